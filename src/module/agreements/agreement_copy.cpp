#include "module/agreements/agreement_copy.h"

#include <exception>

#include "module/frame/run_log.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "runtime/core/text.h"
#include "runtime/data/database.h"
#include "runtime/data/error.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {

namespace {

using Image = std::vector<unsigned char>;

SqlText receiversStatement(const AgreementCopy& c) {
  return SqlText("SELECT * FROM CNV  WHERE  CNV.CONVENIO  >= ") + FNSQLFMT(c.first) + SqlText(" AND ") +
         SqlText(" CNV.CONVENIO  <= ") + FNSQLFMT(c.last) + SqlText(" ORDER BY CNV.CONVENIO ");
}

// Takes no period bounds, because a period is compared as one key joined from three trimmed
// columns; periods() filters the rows as they are read.
SqlText periodsStatement(const AgreementCopy& c) {
  return SqlText("SELECT * FROM CPV  WHERE  CPV.CONVENIO  = ") + FNSQLFMT(c.pattern);
}

SqlText conceptsStatement(const AgreementCopy& c) {
  return SqlText("SELECT * FROM CPTV  WHERE  CPTV.CONVENIO   = ") + FNSQLFMT(c.pattern) + SqlText(" AND ") +
         SqlText(" CPTV.CONCEPTO  >= ") + FNSQLFMT(c.lowConcept) + SqlText(" AND ") +
         SqlText(" CPTV.CONCEPTO <= ") + FNSQLFMT(c.highConcept);
}

// Uses the same concept bounds as conceptsStatement, so the variables copied belong to the
// concepts copied just before them.
SqlText variablesStatement(const AgreementCopy& c) {
  return SqlText("SELECT * FROM CVRV  WHERE  CVRV.CONVENIO  = ") + FNSQLFMT(c.pattern) + SqlText(" AND ") +
         SqlText(" CVRV.CONCEPTO  >= ") + FNSQLFMT(c.lowConcept) + SqlText(" AND ") +
         SqlText(" CVRV.CONCEPTO  <= ") + FNSQLFMT(c.highConcept);
}

// A driver's message may run over several lines; the run log takes one line per entry.
std::string oneLine(std::string text) {
  for (char& ch : text)
    if (ch == '\n' || ch == '\r') ch = ' ';
  return text;
}

std::string errorText(const ErrorStatus& e) {
  std::string text = e.text;
  if (!e.fileError.empty()) text += " (" + e.fileError + ")";
  return oneLine(text);
}

std::string lastError() { return errorText(errorStatus()); }

// One step's statement on `file`, logged under `tag` when debugging, refused with `separator`.
// The rows `keep` admits are gathered whole; false when the statement was refused.
bool readPattern(const AgreementCopy& c, FileManager& file, const Record& buffer, const std::string& tag,
                 const std::string& separator, const SqlText& statement, std::vector<Image>& rows,
                 const std::function<bool()>& keep = {}) {
  SqlQueryLoop q(file, SqlOnError::A(separator));
  // The tag is captured by value because the logger is stored in the loop object.
  if (c.debug) q.setDebugLog([tag](const std::string& s) { addRunLogLine(tag + s); });
  if (!q.open(statement)) return false;
  // `keep` takes no argument: it looks at the row now in the global buffer. The image is saved
  // because the next row, and later the inserts, overwrite that buffer.
  while (q.next())
    if (!keep || keep()) rows.push_back(buffer.image());
  return true;
}

enum class Added { Yes, Held, Failed, Sent };

// Adds the row in the file's buffer. A row the receiver holds already adds nothing and leaves the
// receiver's transaction as it was (the add skips a duplicate key, with no savepoint of its own);
// any other refusal ends the receiver's copy, whose transaction is then undone whole. Where the
// database takes adds in batches the row is only sent: its outcome comes with the batch's.
Added add(FileManager& file) {
  std::size_t sent = file.queuedInserts();
  if (file.queueInsert() == Level::Benign) return file.queuedInserts() > sent ? Added::Sent : Added::Yes;
  return errorStatus().code == ErrorCode::DuplicateKey ? Added::Held : Added::Failed;
}

// The rows sent in one batch at most before their outcomes are taken.
constexpr std::size_t kRowsPerBatch = 256;

// Forgets what the files still hold of adds sent, once the receiver's transaction has ended.
struct SentForgotten {
  ~SentForgotten() {
    for (FileManager* f : {&Access.CPV, &Access.CPTV, &Access.CVRV}) f->dropQueued();
  }
};

// The copy onto one receiving agreement, inside its transaction.
class ReceiverCopy {
 public:
  // `c` and `hooks` are held by reference and must outlive this object. shown_ is built from
  // receiver_, not from the moved parameter, so receiver_ must stay declared before it.
  ReceiverCopy(const AgreementCopy& c, const AgreementCopyHooks& hooks, std::string receiver)
      : c_(c), hooks_(hooks), receiver_(std::move(receiver)), shown_(clip(receiver_)) {}

  // The copy in one transaction, committed when every row was read and written; false (nothing
  // kept) when a row could not be: error() says why.
  bool runWhole() {
    try {
      SentForgotten forgotten;
      Transaction tx;
      if (c_.calendars && !periods()) return false;
      if (c_.concepts && !(concepts() && variables())) return false;
      tx.commit();
      return true;
    } catch (const std::exception& e) {
      added_ = 0;
      error_ = oneLine(failureText(e));  // the write lock not had in time is said in Spanish
      return false;
    }
  }
  std::int64_t added() const { return added_; }
  const std::string& error() const { return error_; }

 private:
  void progress(const std::string& text) const {
    if (hooks_.progress) hooks_.progress(text);
  }

  // Adds the rows under the receiver; `logged` writes the debug line of the row in the buffer.
  // The rows sent in a batch are counted and logged when their outcomes are taken, in the order
  // they were sent: every batch before the next row known at once and before the step's count.
  bool addAll(FileManager& file, Record& buffer, Field& agreement, const std::vector<Image>& rows, const char* what,
              const std::function<std::string()>& logged) {
    std::int64_t copied = 0;
    std::vector<std::string> sentLines;  // the debug lines of the rows sent, in their order
    for (const Image& row : rows) {
      if (hooks_.row) hooks_.row();
      buffer.setImage(row);
      agreement = receiver_;
      Added a = add(file);
      if (a == Added::Sent) {
        if (c_.debug) sentLines.push_back(logged());
        if (file.queuedInserts() >= kRowsPerBatch && !takeSent(file, sentLines, copied)) return false;
        continue;
      }
      if (!takeSent(file, sentLines, copied)) return false;  // the rows sent before it come first
      if (a == Added::Failed) {
        error_ = lastError();
        return false;
      }
      if (c_.debug) addRunLogLine(logged());
      if (a == Added::Yes) ++copied;
    }
    if (!takeSent(file, sentLines, copied)) return false;
    added_ += copied;
    progress("Se Duplicaron " + std::to_string(copied) + " Registros de " + what + " Para el convenio " + shown_);
    return true;
  }

  // The outcomes of the rows sent, in their order: each counted when added and logged; false at
  // the first refused for another reason than the receiver holding it already (error() says why).
  bool takeSent(FileManager& file, std::vector<std::string>& lines, std::int64_t& copied) {
    if (file.queuedInserts() == 0) return true;
    std::vector<FileManager::QueuedRecord> sent = file.takeQueued();
    for (std::size_t i = 0; i < sent.size(); ++i) {
      const FileManager::QueuedRecord& r = sent[i];
      if (!r.added && r.status.code != ErrorCode::DuplicateKey) {
        error_ = errorText(r.status);
        return false;
      }
      if (c_.debug) addRunLogLine(lines[i]);
      if (r.added) ++copied;
    }
    lines.clear();
    return true;
  }

  bool refused() {
    error_ = lastError();
    return false;
  }

  bool periods() {
    progress("Un momento por favor..... Duplicando Calendarios");
    std::vector<Image> rows;
    // The keys are compared as text, bounds included: between "2024011" and "2024061", "2024031"
    // is kept and "2024071" is not. Text order follows the calendar only while each part has the
    // same width in the rows and in the bounds.
    auto inRange = [this] {
      std::string key = periodKey(CPV.ANO.str(), CPV.MES.str(), CPV.PERIODO.str());
      return !(key < c_.lowPeriod) && !(key > c_.highPeriod);
    };
    if (!readPattern(c_, Access.CPV, CPV, " FILTRADO CPV ", "  CPV ", periodsStatement(c_), rows, inRange)) return refused();
    return addAll(Access.CPV, CPV, CPV.CONVENIO, rows, "Calendarios", [this] {
      return " DUPLICANDO CONVENIO " + shown_ + " PERIODO " + CPV.ANO.str() + CPV.MES.str() + CPV.PERIODO.str();
    });
  }

  bool concepts() {
    progress("Un momento por favor..... Duplicando Conceptos");
    std::vector<Image> rows;
    if (!readPattern(c_, Access.CPTV, CPTV, " FILTRADO CPTV ", "  CPTV ", conceptsStatement(c_), rows)) return refused();
    return addAll(Access.CPTV, CPTV, CPTV.CONVENIO, rows, "Conceptos", [this] {
      return " DUPLICANDO CONCEPTO CONVENIO " + shown_ + " CONCEPTO " + CPTV.CONCEPTO.str();
    });
  }

  bool variables() {
    progress("Un momento por favor..... Duplicando Variables de Conceptos");
    std::vector<Image> rows;
    if (!readPattern(c_, Access.CVRV, CVRV, " FILTRADO CVRV ", "  CVRV ", variablesStatement(c_), rows)) return refused();
    return addAll(Access.CVRV, CVRV, CVRV.CONVENIO, rows, "Variables de Conceptos", [this] {
      return " DUPLICANDO VARIABLES CONVENIO " + shown_ + " CONCEPTO " + CVRV.CONCEPTO.str() + " VARIABLE " +
             CVRV.VARIABLE_.str();
    });
  }

  const AgreementCopy& c_;
  const AgreementCopyHooks& hooks_;
  std::string receiver_;
  std::string shown_;  // the receiver without trailing blanks, as the texts show it
  std::int64_t added_ = 0;
  std::string error_;
};

// The receiving agreements of the range, in code order.
std::vector<std::string> receivers(const AgreementCopy& c) {
  // The codes are collected before any copy starts, so no loop on CNV is open during the
  // transactions. A refused statement gives an empty list, just as an empty range does.
  std::vector<std::string> codes;
  SqlQueryLoop q(Access.CNV, SqlOnError::A("  CNV "));
  if (c.debug) q.setDebugLog([](const std::string& s) { addRunLogLine(" FILTRADO CNV " + s); });
  if (q.open(receiversStatement(c)))
    while (q.next()) codes.push_back(CNV.CONVENIO.str());
  return codes;
}

}  // namespace

std::string periodKey(const std::string& year, const std::string& month, const std::string& period) {
  // Each part is trimmed before joining, since a blank left in the middle would upset the
  // comparison: "2024", "03 " and "1 " give "2024031".
  return clip(year) + clip(month) + clip(period);
}

AgreementCopyResult DuplicarConvenios(const AgreementCopy& c, const AgreementCopyHooks& hooks) {
  AgreementCopyResult result;
  std::vector<std::string> codes = receivers(c);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (hooks.row) hooks.row();
    // Counted before the copy runs, so agreements that fail are included.
    ++result.agreements;
    ReceiverCopy copy(c, hooks, codes[i]);
    if (copy.runWhole()) {
      result.rowsAdded += copy.added();
    } else {
      std::string shown = clip(codes[i]);
      result.failed.push_back(shown);
      addRunLogLine(" NO SE DUPLICO EL CONVENIO " + shown + " : " + copy.error());
      if (hooks.progress) hooks.progress("NO se Duplico el convenio " + shown);
    }
    // Not asked after the last agreement: with three codes the question comes after the first and
    // second, so a complete run never reports `stopped`.
    if (i + 1 < codes.size() && hooks.stopAsked && hooks.stopAsked()) {
      result.stopped = true;
      break;
    }
  }
  return result;
}

}  // namespace qt1cv
