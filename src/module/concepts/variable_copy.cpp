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

std::string failure(const std::string& what) {
  const ErrorStatus& e = errorStatus();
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

// Adds the row in the buffer, or writes it over the target's row of the same key: the one read
// before the copy began, or, when another user added it since, the one the refused add names.
bool writeRow(const Positions& existing, std::string& error) {
  if (auto at = existing.find(CVRV.VARIABLE_.clip()); at != existing.end()) {
    if (Access.CVRV.tryUpdateAt(at->second, CVRV.CVRVLLAVE) == Level::Benign) return true;
    error = failure("No se pudo reemplazar la variable " + CVRV.VARIABLE_.clip());
    return false;
  }
  // A duplicate key adds nothing and leaves the copy's transaction as it was (the add skips it,
  // with no savepoint of its own); any other refusal ends the copy, undone whole.
  if (Access.CVRV.tryInsert() == Level::Benign) return true;
  if (errorStatus().code != ErrorCode::DuplicateKey) {
    error = failure("No se pudo grabar la variable " + CVRV.VARIABLE_.clip());
    return false;
  }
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
  for (const Image& row : rows) {
    CVRV.setImage(row);
    if (c.onRow) c.onRow(" Grabando variables " + CVRV.VARIABLE_.clip());
    if (!writeRow(existing, result.error)) {
      result.written = 0;
      return refuse(VariableCopyResult::Outcome::Failed);
    }
    ++result.written;
  }
  if (c.createTarget && !createTarget(c, result.error)) {
    result.written = 0;
    return refuse(VariableCopyResult::Outcome::Failed);
  }
  tx->commit();
  return result;
}

}  // namespace qt1cv
