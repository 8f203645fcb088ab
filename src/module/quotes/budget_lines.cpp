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

void ClaveLineaPresupuesto() {
  long day = today();
  const std::string& prefix = dayPrefix(day);
  for (int attempt = 0; attempt < kKeyAttempts; ++attempt) {
    try {
      PTOM.CNSPTOM = prefix + std::to_string(nextBudgetKeyNumber(day, clockTime()));
    } catch (const BudgetKeysExhausted& e) {
      errorStatus().set(ErrorCode::NumbersExhausted, "PTOM", e.what());
      break;
    } catch (const std::exception& e) {
      errorStatus().set(ErrorCode::FileSystemError, "PTOM", e.what());
      break;
    }
    if (Access.PTOM.tryInsert() == Level::Benign) return;
    if (errorStatus().code != ErrorCode::DuplicateKey) break;
    budgetKeyTaken(day);
  }
  throw BudgetWriteFailed(errorStatus());
}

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
