#include "module/concepts/variable_copy.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "module/frame/module.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "runtime/core/text.h"
#include "runtime/data/database.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {

namespace {

using Image = std::vector<unsigned char>;

// The rows of `concept4` whose names lie in the copy's range.
SqlText rangeStatement(const VariableCopy& c, const std::string& concept4) {
  return SqlText("SELECT * FROM CVRV  WHERE  CVRV.CONVENIO  = ") + FNSQLFMT(c.agreement) + SqlText(" AND ") +
         SqlText(" CVRV.CONCEPTO  = ") + FNSQLFMT(concept4) + SqlText(" AND ") + SqlText(" CVRV.VARIABLE_  >= ") +
         FNSQLFMT(c.first) + SqlText(" AND ") + SqlText(" CVRV.VARIABLE_ <= ") + FNSQLFMT(c.last);
}

std::string failure(const std::string& what, const ErrorStatus& e = errorStatus()) {
  std::string text = what + ": " + e.text;
  if (!e.fileError.empty()) text += " (" + e.fileError + ")";
  return text;
}

// The pattern's rows of the range, each under the target concept (QCVV). A statement the
// database refuses raises the stop dialog; going on reads nothing.
bool loadRange(const VariableCopy& c, std::vector<Image>& rows) {
  SqlQueryLoop range(Access.CVRV, SqlOnError::A("  CVRV "));
  if (!range.open(rangeStatement(c, c.pattern))) return false;
  while (range.next()) {
    if (c.onRow) c.onRow(" Cargando variables " + CVRV.VARIABLE_.clip());
    CVRV.CONCEPTO = c.target;
    rows.push_back(CVRV.image());
  }
  return true;
}

// Where the target's rows of the range are, by name: the rows the copy writes over.
using Positions = std::unordered_map<std::string, std::int64_t>;
bool targetRows(const VariableCopy& c, Positions& rows) {
  SqlQueryLoop range(Access.CVRV, SqlOnError::A("  CVRV "));
  SqlText names = SqlText("SELECT _rid, VARIABLE_ FROM CVRV WHERE CONVENIO = ") + FNSQLFMT(c.agreement) +
                  SqlText(" AND CONCEPTO = ") + FNSQLFMT(c.target) + SqlText(" AND VARIABLE_ >= ") +
                  FNSQLFMT(c.first) + SqlText(" AND VARIABLE_ <= ") + FNSQLFMT(c.last);
  if (!range.open(names)) return false;
  while (range.next()) rows[CVRV.VARIABLE_.clip()] = Access.CVRV.position();
  return true;
}

// The row in the buffer written over the target's row of the same key that another user added
// since the copy began (the one the refused add names).
bool writeOverAdded(std::string& error) {
  Image row = CVRV.image();
  if (Access.CVRV.tryFetch(CVRV.CVRVLLAVE) != Level::Benign) {
    error = failure("No se pudo leer la variable " + CVRV.VARIABLE_.clip());
    return false;
  }
  CVRV.setImage(row);
  if (Access.CVRV.tryUpdate() != Level::Benign) {
    error = failure("No se pudo reemplazar la variable " + CVRV.VARIABLE_.clip());
    return false;
  }
  return true;
}

// The rows sent in one batch at most before their outcomes are taken.
constexpr std::size_t kRowsPerBatch = 256;

// The outcomes of the adds sent, in their order: each added row counted, a row the target was
// given meanwhile written over; the buffer is left as it was. The first add refused for another
// reason ends the copy, undone whole: the rows after it were not added, and what was written
// before it is undone with them.
bool takeSent(long& written, std::string& error) {
  if (Access.CVRV.queuedInserts() == 0) return true;
  std::vector<FileManager::QueuedRecord> sent = Access.CVRV.takeQueued();
  for (const FileManager::QueuedRecord& r : sent) {
    if (r.added || r.status.code == ErrorCode::DuplicateKey) continue;
    CVRV.setImage(r.image);
    error = failure("No se pudo grabar la variable " + CVRV.VARIABLE_.clip(), r.status);
    return false;
  }
  Image kept = CVRV.image();
  for (const FileManager::QueuedRecord& r : sent) {
    if (!r.added) {
      CVRV.setImage(r.image);
      if (!writeOverAdded(error)) return false;
    }
    ++written;
  }
  CVRV.setImage(kept);
  return true;
}

// Adds the row in the buffer, or writes it over the target's row of the same key: the one read
// before the copy began, or, when another user added it since, the one the refused add names.
// Where the database takes adds in batches the add is only sent, and counted in `written` when
// its outcome is taken; the adds sent are taken before any other write, so the writes keep their
// order.
bool writeRow(const Positions& existing, long& written, std::string& error) {
  if (auto at = existing.find(CVRV.VARIABLE_.clip()); at != existing.end()) {
    if (!takeSent(written, error)) return false;
    if (Access.CVRV.tryUpdateAt(at->second, CVRV.CVRVLLAVE) != Level::Benign) {
      error = failure("No se pudo reemplazar la variable " + CVRV.VARIABLE_.clip());
      return false;
    }
    ++written;
    return true;
  }
  // A duplicate key adds nothing and leaves the copy's transaction as it was (the add skips it,
  // with no savepoint of its own); any other refusal ends the copy, undone whole.
  std::size_t sent = Access.CVRV.queuedInserts();
  Level added = Access.CVRV.queueInsert();
  if (added == Level::Benign && Access.CVRV.queuedInserts() > sent) {
    return Access.CVRV.queuedInserts() < kRowsPerBatch || takeSent(written, error);
  }
  // Known at once: the rows sent before it come first.
  if (added != Level::Benign && errorStatus().code != ErrorCode::DuplicateKey) {
    ErrorStatus refusal = errorStatus();
    if (takeSent(written, error)) error = failure("No se pudo grabar la variable " + CVRV.VARIABLE_.clip(), refusal);
    return false;
  }
  if (!takeSent(written, error)) return false;
  if (added != Level::Benign && !writeOverAdded(error)) return false;
  ++written;
  return true;
}

// The target in the concept master (when missing) and among the agreement's concepts.
bool createTarget(const VariableCopy& c, std::string& error) {
  CPT.clear();
  CPT.CONCEPTO = c.target;
  if (Access.CPT.tryFetch(CPT.CPTLLAVE) != Level::Benign) {
    CPT.clear();
    CPT.CONCEPTO = c.target;
    CPT.DESCRIPCION = "Creado por Convenio " + clip(c.agreement);
    if (Access.CPT.tryInsert() != Level::Benign) {
      error = failure("No se pudo crear el concepto " + clip(c.target));
      return false;
    }
  }
  CPTV.clear();
  CPTV.CONVENIO = c.agreement;
  CPTV.CONCEPTO = c.target;
  CPTV.CPTCNV = c.target;
  CPTV.DESCRIPCION = CPT.DESCRIPCION.clip();
  if (Access.CPTV.tryInsert() != Level::Benign) {
    error = failure("No se pudo crear el concepto " + clip(c.target) + " del convenio");
    return false;
  }
  return true;
}

// Forgets the adds sent whose outcomes were not taken, when the copy's transaction ends without
// them.
struct SentForgotten {
  ~SentForgotten() { Access.CVRV.dropQueued(); }
};

}  // namespace

VariableCopyResult CopyVariables(const VariableCopy& c) {
  VariableCopyResult result;
  auto refuse = [&](VariableCopyResult::Outcome outcome) {
    result.outcome = outcome;
    return result;
  };
  std::vector<Image> rows;
  if (!loadRange(c, rows)) return refuse(VariableCopyResult::Outcome::Refused);
  result.read = static_cast<long>(rows.size());

  std::optional<Transaction> tx;
  try {
    tx.emplace();
  } catch (const DbError& e) {  // the database's write lock not had in time: nothing is written
    moduleErrors().throwFailure(e, "CVRV", clip(c.agreement) + ", " + clip(c.target));
    return refuse(VariableCopyResult::Outcome::Refused);
  }
  Positions existing;
  if (!rows.empty() && !targetRows(c, existing)) return refuse(VariableCopyResult::Outcome::Refused);
  SentForgotten forgotten;
  auto failed = [&] {
    result.written = 0;
    return refuse(VariableCopyResult::Outcome::Failed);
  };
  for (const Image& row : rows) {
    CVRV.setImage(row);
    if (c.onRow) c.onRow(" Grabando variables " + CVRV.VARIABLE_.clip());
    if (!writeRow(existing, result.written, result.error)) return failed();
  }
  if (!takeSent(result.written, result.error)) return failed();
  if (c.createTarget && !createTarget(c, result.error)) {
    result.written = 0;
    return refuse(VariableCopyResult::Outcome::Failed);
  }
  tx->commit();
  return result;
}

}  // namespace qt1cv
