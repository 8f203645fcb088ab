/*
 * Checks and chooses structure codes in DTX or DTS, and keeps the shared queue of the company's
 * levels. The free functions work on one StructureCode: they prime the table's buffer, then fetch
 * the row or let the user select one. StructureLevels wraps them for forms: a level is found in
 * the queue by name, its copy gets the field's code, and the code that passes goes back into the
 * field. Results travel through record buffers and request globals, so the order of the steps
 * around each call matters.
 */
#include "module/concepts/structure_levels.h"

#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/siblings/lookups.h"
#include "runtime/core/text.h"
#include "runtime/ui/form/form_manager.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {

namespace {

// A file opened for the length of a routine (opening is counted, so a form's own opening stays).
class OpenedFor {
 public:
  explicit OpenedFor(FileManager& file) : file_(file) { file_.open(); }
  // Closing in the destructor covers the early returns of a failed fetch or a cancelled lookup.
  ~OpenedFor() { file_.close(); }
  OpenedFor(const OpenedFor&) = delete;
  OpenedFor& operator=(const OpenedFor&) = delete;

 private:
  FileManager& file_;
};

// The company is part of the key only in DTX. Clearing first keeps values of an earlier row out of
// the key and the rest of the buffer.
void primeCodeTable(const StructureCode& c) {
  if (c.perCompany) {
    DTX.clear();
    DTX.COMPANIA = GLO.CIAUSR.get();
    DTX.INDICE = c.level;
    DTX.CODIGO = c.code;
  } else {
    DTS.clear();
    DTS.INDICE = c.level;
    DTS.CODIGO = c.code;
  }
}

// Reads whatever row the browse left in the buffer, so it must run before anything else fetches
// from that table.
void takeChosenRow(StructureCode& c) {
  c.code = c.perCompany ? DTX.CODIGO.clip() : DTS.CODIGO.clip();
  c.text = c.perCompany ? DTX.DESCRIPCION.clip() : DTS.DESCRIPCION.clip();
}

StructureCode codeOf(const QCLEntry& e) {
  return {.level = e.INDICE.clip(), .code = e.CODIGO.clip(), .perCompany = e.PORCOMPANIA != 0};
}

}  // namespace

bool StructureCodeExists(StructureCode& c) {
  FileManager& file = c.perCompany ? Access.DTX : Access.DTS;
  OpenedFor opened(file);
  primeCodeTable(c);
  if (file.tryFetch(c.perCompany ? DTX.DTXLLAVE : DTS.DTSLLAVE) != Level::Benign) return false;
  c.text = c.perCompany ? DTX.DESCRIPCION.clip() : DTS.DESCRIPCION.clip();
  return true;
}

bool ChooseStructureCode(StructureCode& c) {
  OpenedFor opened(c.perCompany ? Access.DTX : Access.DTS);
  primeCodeTable(c);
  GlobalRequest = SelectRecord;
  GLO.INDICE = c.level;
  if (c.perCompany) pwlc0::BRWDTX();
  else pwlc0::BRWDTS();
  // A cancelled browse returns before `c` is touched, which lets callers keep the typed code.
  if (GlobalResponse != RequestCompleted) return false;
  takeChosenRow(c);
  return true;
}

StructureLevels::StructureLevels(Window& window, StructureLevelSettings settings)
    : window_(window), settings_(std::move(settings)) {}

// AddStructureLevel: the entry of the TRC row in the buffer.
QCLEntry StructureLevels::AddStructureLevel() const {
  QCLEntry e;
  GLO.INDICE = TRC.INDICE.clip();
  std::string name = clip(VERDTR(TRC.INDICE.clip(), 0));
  e.INDICE = settings_.upperCaseNames ? upper(name) : name;
  // Read after VERDTR above, from the DTR buffer; any nonzero value later selects DTX in codeOf.
  e.PORCOMPANIA = static_cast<unsigned char>(DTR.PORCOMPANIA.lng());
  return e;
}

void StructureLevels::Reload() {
  if (settings_.beforeLoad) settings_.beforeLoad();
  Queue<QCLEntry> levels;
  {
    OpenedFor opened(Access.TRC);
    SqlQueryLoop levelsOfCompany(Access.TRC, SqlOnError::A(" TRC "));
    levelsOfCompany.each(SqlText("SELECT * FROM TRC  WHERE  TRC.COMPANIA = ") + FNSQLFMT(GLO.CIAUSR.get()) +
                             SqlText(" ORDER BY TRC.INDICE "),
                         [&] {
                           levels.buffer = AddStructureLevel();
                           if (isBlank(levels.buffer.INDICE.str())) return;
                           // The callback gets the buffer itself, so a code it sets there is
                           // stored with the entry added next.
                           if (settings_.levelAdded) settings_.levelAdded(levels.buffer);
                           levels.addSorted("INDICE");
                         });
  }
  window_.display();
  levels.sort("INDICE");
  // Blanks the working entry so the shared queue does not start out holding the last level read.
  levels.buffer = QCLEntry{};
  *GLO.QCL.lock() = std::move(levels);
}

std::optional<QCLEntry> StructureLevels::Find(std::string_view level) {
  QCLEntry probe;
  probe.INDICE = level;
  return GLO.QCL.lock()->find(probe, "INDICE");
}

bool StructureLevels::Lookup(QCLEntry& entry) {
  StructureCode c = codeOf(entry);
  if (!ChooseStructureCode(c)) return false;
  entry.CODIGO = c.code;
  return true;
}

bool StructureLevels::Validate(QCLEntry& entry) {
  // Reset at each check, so error() speaks of the latest Validate only; Lookup leaves it
  // unchanged.
  error_ = false;
  StructureCode c = codeOf(entry);
  if (StructureCodeExists(c)) return true;
  if (ChooseStructureCode(c)) {
    entry.CODIGO = c.code;
    return true;
  }
  error_ = true;
  return false;
}

bool StructureLevels::TakeCodeAccepted(FormManager& form, std::string_view level, const std::string& control,
                                       Field& field) {
  std::optional<QCLEntry> entry = Find(level);
  // An unused level counts as accepted here, whereas TakeCodeButton returns false for it, since no
  // code was chosen.
  if (!entry) return true;
  // Only the copy gets the field's code; the entry in the shared queue stays as it was.
  entry->CODIGO = field.clip();
  if (!Validate(*entry)) {
    form.selectField(control);
    return false;
  }
  // Written back even when the typed code was found, in its clipped form; after a lookup this puts
  // the chosen code in place of the typed one.
  field = entry->CODIGO.clip();
  return true;
}

bool StructureLevels::TakeCodeButton(std::string_view level, Field& field) {
  std::optional<QCLEntry> entry = Find(level);
  if (!entry) return false;
  entry->CODIGO = field.clip();
  // The lookup opens without checking the present code, which only primes it; cancelling leaves
  // the field unchanged.
  if (!Lookup(*entry)) return false;
  field = entry->CODIGO.clip();
  return true;
}

}  // namespace qt1cv
