#include "module/quotes/budget_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "module/frame/run_log.h"
#include "module/quotes/quote_run.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/budget_keys.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/date.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "runtime/data/error.h"
#include "runtime/ui/event_pump.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {

namespace {

SqlText budgetRows() {
  return SqlText(" SELECT * FROM PTOM  WHERE  PTOM.PRESUPUESTO = ") + FNSQLFMT(GLO.CONVENIO.get());
}

// The structure levels the lines carry, as the structure names them (compared in upper case).
// A level without a field is recognised and not copied.
struct StructureLevel {
  const char* name;
  Field PTOMRecord::*field;
  std::size_t width;  // 0: the whole code
};
constexpr StructureLevel kStructureLevels[StructureClassifiers::kLevels] = {
    {"AREA", &PTOMRecord::AREA, 0},
    {"DEPTO", &PTOMRecord::DPTO, 0},
    {"OFICIO", &PTOMRecord::OFICIO, 0},
    {"CCOSTO", &PTOMRecord::CCOSTO, 0},
    {"RELACIONSINDICAL", &PTOMRecord::REL_SINDICAL, 0},
    {"RELACIONLABORAL", &PTOMRecord::REL_LABORAL, 0},
    {"GRUPO", &PTOMRecord::GRUPO, 0},
    {"SUBGRUPO", &PTOMRecord::SUBGRUPO, 0},
    {"UBICACION", &PTOMRecord::UBICACION, 0},
    {"NIVEL", &PTOMRecord::NIVEL, 0},
    {"SUCURSAL", &PTOMRecord::SUC_CIA, 0},
    {"SECCION", &PTOMRecord::SECCION, 0},
    {"PROYECTO", &PTOMRecord::PROYECTO, 0},
    {"TIPONOMINA", nullptr, 0},
    {"CLASENOMINA", nullptr, 0},
    {"CLASEEMPLEADO", &PTOMRecord::CLASE_EMP, 0},
    {"CONTRATOTRABAJO", &PTOMRecord::TP_CONTR, 4},
    {"DIVISION", &PTOMRecord::DIVISION, 0},
    {"SUBDIVISION", &PTOMRecord::SUBDIVISION, 0},
};

// The budget is deleted a slice of rows at a time, each slice one statement by row id: a budget
// of tens of thousands of lines costs a few dozen statements, and the window still processes its
// events between slices.
constexpr std::size_t kRowsPerDelete = 1000;

// The row ids of the budget's lines, in ascending order.
std::vector<std::int64_t> budgetRowIds() {
  std::vector<std::int64_t> rows;
  SqlQueryLoop q(Access.PTOM, SqlOnError::B());
  q.each(SqlText(" SELECT PTOM._rid FROM PTOM  WHERE  PTOM.PRESUPUESTO = ") + FNSQLFMT(GLO.CONVENIO.get()) +
             " ORDER BY PTOM._rid",
         [&] { rows.push_back(Access.PTOM.position()); });
  return rows;
}

// Deletes the lines whose row ids are in [first, end), ascending. Ids without a gap between them
// go as one range: every row of the range is one of them, since row ids are never given twice.
// False when the database refused (the file error is in the thread's ErrorStatus).
bool removeRows(const std::int64_t* first, const std::int64_t* end) {
  SqlText statement;
  if (end[-1] - first[0] == end - first - 1) {
    statement = SqlText("DELETE FROM PTOM WHERE _rid BETWEEN ") + SqlText::integer(first[0]) + " AND " +
                SqlText::integer(end[-1]);
  } else {
    statement = SqlText("DELETE FROM PTOM WHERE _rid IN (");
    for (const std::int64_t* row = first; row != end; ++row)
      statement += (row == first ? SqlText() : SqlText(", ")) + SqlText::integer(*row);
    statement += ")";
  }
  return Access.PTOM.sql(statement) == Level::Benign;
}

// The key prefix of `day`, made again only when the day changes (a run past midnight numbers its
// later lines under the new day).
const std::string& dayPrefix(long day) {
  thread_local long madeFor = -1;
  thread_local std::string prefix;
  if (day != madeFor) {
    prefix = budgetKeyPrefix(day);
    madeFor = day;
  }
  return prefix;
}

}  // namespace

std::string realText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

bool BudgetPeriod::operator<(const BudgetPeriod& o) const {
  if (year != o.year) return year < o.year;
  if (month != o.month) return month < o.month;
  return period < o.period;
}

bool ExistePresupuesto() {
  ensureOpen(Access.PTOM);
  SqlQueryLoop q(Access.PTOM, SqlOnError::B());
  if (!q.open(budgetRows() + " LIMIT 1")) return false;
  bool found = q.next();
  while (q.next()) {  // ends the statement
  }
  return found;
}

bool BorrarLineasPresupuesto(EventPump& pump) {
  showProgress(GLO.NMBEMP, "BORRANDO Liquidacion");
  ensureOpen(Access.PTOM);
  std::vector<std::int64_t> rows = budgetRowIds();
  for (std::size_t first = 0; first < rows.size(); first += kRowsPerDelete) {
    std::size_t end = std::min(rows.size(), first + kRowsPerDelete);
    if (!removeRows(rows.data() + first, rows.data() + end)) return false;
    for (std::size_t i = first; i < end; ++i) pump.row();
  }
  return true;
}

StructureClassifiers StructureClassifiers::read() {
  StructureClassifiers c;
  ensureOpen(Access.CCOV);
  SqlQueryLoop q(Access.CCOV, SqlOnError::B());
  q.each(SqlText("SELECT * FROM CCOV  WHERE  CCOV.CONVENIO = ") + FNSQLFMT(GLO.CONVENIO.get()) +
             " ORDER BY CCOV.INDICETRC,CCOV.CODIGO ",
         [&] {
           std::string level = upper(clip(CCOV.INDICETRC.str()));
           for (std::size_t i = 0; i < kLevels; ++i)
             if (level == kStructureLevels[i].name) c.codes_[i] = CCOV.CODIGO.str();
         });
  std::vector<unsigned char> kept = PTOM.image();
  PTOM.clear();
  c.fill();
  c.line_ = PTOM.image();
  PTOM.setImage(kept);
  return c;
}

void StructureClassifiers::startLine() const {
  if (line_.empty()) {
    PTOM.clear();
    fill();
    return;
  }
  PTOM.setImage(line_);
}

void StructureClassifiers::fill() const {
  for (std::size_t i = 0; i < kLevels; ++i) {
    if (!kStructureLevels[i].field) continue;
    const std::string& code = codes_[i];
    PTOM.*(kStructureLevels[i].field) = kStructureLevels[i].width ? sub(code, 1, static_cast<int>(kStructureLevels[i].width)) : code;
  }
}

namespace {

// PTOM:CNSPTOM := a key of `day`; false (the file error set) when the day has none left or the
// key source failed.
bool giveKey(long day) {
  try {
    PTOM.CNSPTOM = dayPrefix(day) + std::to_string(nextBudgetKeyNumber(day, clockTime()));
    return true;
  } catch (const BudgetKeysExhausted& e) {
    errorStatus().set(ErrorCode::NumbersExhausted, "PTOM", e.what());
  } catch (const std::exception& e) {
    errorStatus().set(ErrorCode::FileSystemError, "PTOM", e.what());
  }
  return false;
}

// Adds the line in the buffer under up to `attempts` keys of today, the first only sent when
// `batched`. Throws BudgetWriteFailed.
void addUnderTodaysKeys(int attempts, bool batched) {
  long day = today();
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (!giveKey(day)) break;
    Level added = batched && attempt == 0 ? Access.PTOM.queueInsert() : Access.PTOM.tryInsert();
    if (added == Level::Benign) return;
    if (errorStatus().code != ErrorCode::DuplicateKey) break;
    budgetKeyTaken(day);
  }
  throw BudgetWriteFailed(errorStatus());
}

// Takes back the lines added at `rows` (ascending). Throws BudgetWriteFailed.
void takeBack(const std::vector<std::int64_t>& rows) {
  for (std::size_t first = 0; first < rows.size(); first += kRowsPerDelete) {
    std::size_t end = std::min(rows.size(), first + kRowsPerDelete);
    if (!removeRows(rows.data() + first, rows.data() + end)) throw BudgetWriteFailed(errorStatus());
  }
}

// The key numbers of today's lines [first, end), when they follow one another, go back to the
// key source: the lines written again take them as they would have one after the other.
void giveBackNumbers(std::vector<FileManager::QueuedRecord>::const_iterator first,
                     std::vector<FileManager::QueuedRecord>::const_iterator end) {
  long day = today();
  const std::string& prefix = dayPrefix(day);
  std::vector<long long> numbers;
  for (auto line = first; line != end; ++line) {
    PTOM.setImage(line->image);
    std::string key = PTOM.CNSPTOM.clip();
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return;
    numbers.push_back(std::stoll(key.substr(prefix.size())));
  }
  std::sort(numbers.begin(), numbers.end());
  for (std::size_t i = 1; i < numbers.size(); ++i)
    if (numbers[i] != numbers[i - 1] + 1) return;
  if (!numbers.empty()) budgetKeysUnused(day, numbers.front(), numbers.back());
}

}  // namespace

void ClaveLineaPresupuesto() {
  addUnderTodaysKeys(kKeyAttempts, true);
  if (Access.PTOM.queuedInserts() >= kLinesPerBatch) EnviarLineasPresupuesto();
}

void EnviarLineasPresupuesto() {
  if (Access.PTOM.queuedInserts() == 0) return;
  std::vector<FileManager::QueuedRecord> sent = Access.PTOM.takeQueued();
  auto refused = std::find_if(sent.begin(), sent.end(), [](const auto& line) { return !line.added; });
  if (refused == sent.end()) return;
  for (auto line = refused; line != sent.end(); ++line)
    if (!line->added && line->status.code != ErrorCode::DuplicateKey) throw BudgetWriteFailed(line->status);
  std::vector<std::int64_t> rows;
  for (auto line = refused; line != sent.end(); ++line)
    if (line->added) rows.push_back(line->position);
  std::sort(rows.begin(), rows.end());
  takeBack(rows);
  std::vector<unsigned char> kept = PTOM.image();
  giveBackNumbers(refused, sent.end());
  PTOM.setImage(refused->image);
  budgetKeyTaken(today());
  addUnderTodaysKeys(kKeyAttempts - 1, false);
  for (auto line = refused + 1; line != sent.end(); ++line) {
    PTOM.setImage(line->image);
    addUnderTodaysKeys(kKeyAttempts, false);
  }
  PTOM.setImage(kept);
}

BudgetLinesSent::~BudgetLinesSent() { Access.PTOM.dropQueued(); }

void GrabarLineaPresupuesto(const StructureClassifiers& classifiers, const BudgetPeriod& period,
                            const std::string& kind, bool debug, const CleaningLineFields* cleaning) {
  ensureOpen(Access.PTOM);
  std::string conceptCode = lineConcept();
  classifiers.startLine();
  PTOM.PRESUPUESTO = GLO.CONVENIO.clip();
  PTOM.CODIGO = CNVZ.CODIGOTIPO.str();
  if (cleaning) PTOM.TIPO = cleaning->clase;
  PTOM.ANO = period.year;
  PTOM.MES = period.month;
  PTOM.PRD = period.period;
  PTOM.CONCEPTO = cleaning ? conceptCode : clip(conceptCode);
  PTOM.FECHA = GLO.F_FINAL.get();
  PTOM.HORAS = GLO.W_HRS_LIQ.get();
  PTOM.VALOR = roundHalfAway(GLO.W_VLR_LIQ.get(), 1);
  PTOM.CANTIDAD = CNVZ.VALORTIPO.num();
  if (cleaning) {
    PTOM.PORCENTAJE = cleaning->porcentaje;
    PTOM.CNSEMPZ = cleaning->item;
  }
  PTOM.TP_ITEM = upper(clip(CNVZ.TIPOCTZ.str()));
  PTOM.CONVENIO = GLO.CONVENIO.clip();
  PTOM.DESCRIPCION = conceptCode;
  PTOM.TP_NOVEDAD = kind;
  ClaveLineaPresupuesto();
  if (!debug) return;
  std::string policy;
  {
    auto q = GLO.QPTOI.lock();
    policy = q->buffer.POLITICA.clip();
  }
  addRunLogLine("   Grabando PTOM del Concepto " + conceptCode + " gLO:TP_ITEM " + GLO.TP_ITEM.clip() +
                " Para Empleado " + clip(EMP.EMPLEADO.str()) + " POLITICA " + policy + " PTOM:PERIODO " +
                PTOM.ANO.str() + PTOM.MES.str() + PTOM.PRD.str() + " Valor " + realText(PTOM.VALOR.num()));
}

}  // namespace qt1cv
