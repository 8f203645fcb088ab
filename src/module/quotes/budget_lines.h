// The budget of a code: the PTOM lines that share PTOM:PRESUPUESTO. Both quote engines test for
// it, delete it and write its lines through these routines; the code is the one in GLO:CONVENIO.
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/data/error.h"

namespace qt1cv {

class EventPump;

// True when at least one line carries GLO:CONVENIO (reads one row only).
bool ExistePresupuesto();

// Deletes every line of the budget of GLO:CONVENIO, counting each row on `pump`.
// The caller holds the transaction. False when a line could not be deleted (the file error is in
// the thread's ErrorStatus).
bool BorrarLineasPresupuesto(EventPump& pump);

// The structure classifiers of the lines: the administrative structure (CCOV) of GLO:CONVENIO,
// the highest code of each known level. Read once per run; the same on every line of it.
class StructureClassifiers {
 public:
  static constexpr std::size_t kLevels = 19;
  // Reads them (ClasificadoresEstructura).
  static StructureClassifiers read();
  // Puts a new line in the PTOM buffer: cleared, with these classifiers (made once per run).
  void startLine() const;
  const std::string& code(std::size_t level) const { return codes_[level]; }

 private:
  void fill() const;
  std::array<std::string, kLevels> codes_{};
  std::vector<unsigned char> line_;  // the image startLine gives; empty until read

};

// The period of one line (a QCPRL entry).
struct BudgetPeriod {
  std::string year, month, period;
  bool operator<(const BudgetPeriod& o) const;
  bool operator==(const BudgetPeriod& o) const = default;
};

// What the cleaning engine adds to a line.
struct CleaningLineFields {
  std::string clase;      // PTOM:TIPO
  double porcentaje = 0;  // PTOM:PORCENTAJE
  long item = 0;          // PTOM:CNSEMPZ
};

// A budget line that could not be added: the run stops with the file error it keeps.
struct BudgetWriteFailed : std::runtime_error {
  explicit BudgetWriteFailed(const ErrorStatus& e) : std::runtime_error(e.fileError), status(e) {}
  ErrorStatus status;
};

// A REAL as the run log's lines write it ("50", "12.35").
std::string realText(double value);

// GrabarLineaPresupuesto: one line for `period` from the work globals (GLO:CONVENIO, TBC:CONCEPTO,
// GLO:F_FINAL, GLO:W_HRS_LIQ, GLO:W_VLR_LIQ) and the quote item in the CNVZ buffer. The conceptCode is
// stored clipped unless `cleaning` is given. Throws BudgetWriteFailed.
void GrabarLineaPresupuesto(const StructureClassifiers& classifiers, const BudgetPeriod& period,
                            const std::string& kind, bool debug, const CleaningLineFields* cleaning = nullptr);

// ClaveLineaPresupuesto: PTOM:CNSPTOM := today as yyyymmdd and the larger of the clock (CLOCK())
// and the day's next number that no other line, of this process or another, has; then the line is
// added. A key taken all the same (written by an older version) moves the numbers past the day's
// highest key; after `kKeyAttempts` taken keys in a row, or on any other failure, the add is
// reported failed (BudgetWriteFailed with the file error). Where the database takes adds in
// batches the line is only sent: its outcome comes with the batch's.
constexpr int kKeyAttempts = 10;
void ClaveLineaPresupuesto();

// The lines sent in one batch at most.
constexpr std::size_t kLinesPerBatch = 256;

// EnviarLineasPresupuesto: takes the outcomes of the lines sent. When one was refused, the lines
// sent after it are taken back and written again after it, each under a new key, as they would
// have been one after the other. Throws BudgetWriteFailed. The PTOM buffer is kept.
void EnviarLineasPresupuesto();

// The span of a run that writes lines, within its transaction: lines sent whose outcome was not
// taken when it ends are forgotten, as the transaction undoes them.
class BudgetLinesSent {
 public:
  BudgetLinesSent() = default;
  ~BudgetLinesSent();
  BudgetLinesSent(const BudgetLinesSent&) = delete;
  BudgetLinesSent& operator=(const BudgetLinesSent&) = delete;
};

}  // namespace qt1cv
