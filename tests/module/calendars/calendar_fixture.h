// Agreements and their periods as the calendar tests need them, written on the test's thread.
#pragma once
#include <string>

#include "platform/datamodule/files.h"
#include "runtime/core/date.h"
#include "support/module/module_fixture.h"

namespace qt1cv {

struct PeriodRow {
  std::string agreement, year, month, period;
  std::string description = {};
  std::string state = {};         // CPV:ESTADO
  std::string payrollState = {};  // CPV:ESTADO_NOM
};

class CalendarTest : public ModuleTest {
 protected:
  static void addAgreement(const std::string& code, const std::string& name) {
    if (!Access.CNV.isOpen()) Access.CNV.open();
    addRow(Access.CNV, [&] {
      CNV.CONVENIO = code;
      CNV.DESCRIPCION = name;
      CNV.POLITICA = "OLQCV";
      CNV.FORMATO = "FCT01";
      CNV.FECHA_FIN = openEndDate();
    });
  }
  static void addPeriod(const PeriodRow& p) {
    if (!Access.CPV.isOpen()) Access.CPV.open();
    addRow(Access.CPV, [&] {
      CPV.CONVENIO = p.agreement;
      CPV.ANO = p.year;
      CPV.MES = p.month;
      CPV.PERIODO = p.period;
      CPV.DESCRIPCION = p.description.empty() ? p.year + "/" + p.month + "/" + p.period : p.description;
      CPV.ESTADO = p.state;
      CPV.ESTADO_NOM = p.payrollState;
    });
  }
  // The stored period in the CPV buffer of the calling thread; false when there is none.
  static bool storedPeriod(const std::string& agreement, const std::string& year, const std::string& month,
                           const std::string& period) {
    if (!Access.CPV.isOpen()) Access.CPV.open();
    CPV.clear();
    CPV.CONVENIO = agreement;
    CPV.ANO = year;
    CPV.MES = month;
    CPV.PERIODO = period;
    return Access.CPV.tryFetch(CPV.CPVLLAVE) == Level::Benign;
  }
  static long periodCount() {
    if (!Access.CPV.isOpen()) Access.CPV.open();
    return Access.CPV.records();
  }
  // The agreement in the CNV buffer of the calling thread, as a caller leaves it.
  static void agreementInBuffer(const std::string& code, const std::string& name = {}) {
    CNV.clear();
    CNV.CONVENIO = code;
    CNV.DESCRIPCION = name;
  }
  // A structure code of `agreement` at `level` with `code`.
  static void addStructureCode(const std::string& agreement, const std::string& level, const std::string& code) {
    if (!Access.CCOV.isOpen()) Access.CCOV.open();
    addRow(Access.CCOV, [&] {
      CCOV.CONVENIO = agreement;
      CCOV.INDICETRC = level;
      CCOV.CODIGO = code;
      CCOV.DESCRIPCION = level + " " + code;
    });
  }
  static std::string highlighted(const WindowDriver& w, const std::string& list = "?Browse:1", int column = 0) {
    int row = w.selectedRow(list);
    if (row < 1) return {};
    return w.rows(list).at(static_cast<std::size_t>(row) - 1).at(static_cast<std::size_t>(column));
  }
};

}  // namespace qt1cv
