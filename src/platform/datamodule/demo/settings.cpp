// Settings and reference rows: the configuration rows the reports and the service lookups read,
// the general parameters, the company calendar and the concept groupings the quote engines
// expand into budget lines.
#include <string>

#include "platform/datamodule/demo/loader.h"
#include "platform/datamodule/files.h"
#include "runtime/core/date.h"

namespace qt1cv::demo {

namespace {

struct Setting {
  const char* name;
  const char* description;
  const char* value;
};
// The reports' data pass runs over the 'Rpt:Logo' row: without it no report has a page.
const Setting kSettings[] = {
    {"Rpt:Logo", "Logo de los Reportes", ""},
    {"CNV:SERVICIO", "Indice de Tabla de Tipo de SERVICIOS", kServiceTable},
    {"CNVZ:INDICEMTD", "Indice de los servicios", kServiceTable},
};

struct GroupingConcept {
  const char* grouping;
  const char* conceptCode;
  double percentage;
  const char* kind;  // 'P' of the rate, 'S' of the rate less the transport subsidy, 'H' of the hourly rate
};
const GroupingConcept kGroupingConcepts[] = {
    {"AG01", "0400", 8.33, "S"},
    {"AG01", "0401", 8.33, "S"},
    {"AG01", "0402", 4.17, "P"},
    {"AG02", "0010", 5.0, "P"},
};

void addConfiguration(Loader& load) {
  for (const auto& s : kSettings)
    load.add(Access.VSV, VSV.VSVLLAVE, [&] {
      VSV.IDVARIABLE = s.name;
      VSV.DESCRIPCION = s.description;
      VSV.TIPO = "Alfanumerica";
      VSV.DEFECTO = s.value;
      VSV.VALOR = s.value;
    });
  load.addSole(Access.VSY, [] {
    VSY.CPTO_BASICO = "0001";
    VSY.REL_LABORAL = "01";
    VSY.FACT_PREST = 1.0;
  });
}

void addCompanyCalendar(Loader& load) {
  for (int month = 1; month <= 12; ++month)
    load.add(Access.CPC, CPC.CPCLLAVE, [&] {
      CPC.COMPANIA = kCompany;
      CPC.ANO = std::to_string(kYear);
      CPC.MES = twoDigits(month);
      CPC.F_INI = makeDate(month, 1, kYear);
      CPC.F_FIN = makeDate(month, daysInMonth(month, kYear), kYear);
    });
}

void addGroupings(Loader& load) {
  addCodeRows(load, Access.AGC, AGC.AGCLLAVE, AGC.AGRUPACION, AGC.DESCRIPCION,
              {{"AG01", "Prestaciones Sociales"}, {"AG02", "Dotacion y Seguridad"}});
  for (const auto& g : kGroupingConcepts)
    load.add(Access.CAD, CAD.CADLLAVE, [&] {
      CAD.AGRUPACION = g.grouping;
      CAD.CONCEPTO = g.conceptCode;
      CAD.PORCENTAJE = g.percentage;
      CAD.CLASE = g.kind;
    });
}

}  // namespace

void addSettings(Loader& load) {
  addConfiguration(load);
  addCompanyCalendar(load);
  addGroupings(load);
}

}  // namespace qt1cv::demo
