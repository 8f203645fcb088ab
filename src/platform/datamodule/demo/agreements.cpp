// Policies and formats, clients, agreements with their contracts, calendars, concepts and the
// variables of the agreements' concepts.
#include <stdexcept>
#include <string>

#include "platform/datamodule/demo/loader.h"
#include "platform/datamodule/files.h"
#include "runtime/core/date.h"

namespace qt1cv::demo {

namespace {

struct Policy {
  const char* code;
  const char* kind;  // 'Politica' or 'Documento'
  const char* description;
};
// Agreements name these rows by code: OLQCV and CIRCV on each agreement, FCT01 or FCT02 as its
// format. Renaming a code here means changing it there too.
const Policy kPolicies[] = {
    {"OLQCV", "Politica", "Liquidacion de Convenios"},
    {"CIRCV", "Politica", "Cierre de Periodos de Convenios"},
    {"FCT01", "Documento", "Factura de Venta"},
    {"FCT02", "Documento", "Cuenta de Cobro"},
};

struct ThirdParty {
  const char* id;
  const char* name;
};
// The ids are what kAgreements holds as `client`, and they reach both the agreement and its
// contract.
const ThirdParty kThirdParties[] = {
    {"800123456", "Clinica Santa Maria S.A."},
    {"860555321", "Colegio Los Andes"},
    {"900777888", "Centro Comercial La Estacion"},
};

// One row yields two records, the agreement (CNV) and its contract (CNVT), which share the client,
// start date, description, budget and the people named.
struct Agreement {
  const char* code;
  const char* description;
  const char* client;
  const char* format;
  int startMonth;  // of 2024
  bool openEnded;  // else it ends on 31/12/2024
  const char* contract;
  const char* state;
  double budget;
  double quota;
  const char* supervisor;
  const char* responsible;
  const char* address;
};
const Agreement kAgreements[] = {
    {"C001", "Aseo Clinica Santa Maria", "800123456", "FCT01", 1, true, "CT-2024-001", "C", 950000, 100000,
     "Laura Gomez", "Andres Ruiz", "Calle 45 No. 12-30, Bogota"},
    {"C002", "Personal de Apoyo Colegio Los Andes", "860555321", "FCT01", 2, false, "CT-2024-002", "A", 850000,
     70000, "Marta Lucia Perez", "Andres Ruiz", "Carrera 7 No. 80-15, Bogota"},
    {"C003", "Suministro de Insumos C.C. La Estacion", "900777888", "FCT02", 3, true, "CT-2024-003", "C", 300000,
     25000, "Jorge Salazar", "Paola Mendez", "Avenida 68 No. 24-50, Bogota"},
};

struct Concept {
  const char* code;
  const char* description;
};
// The order matters: addConcepts numbers PRIORIDAD by position, from 1 for 0001 to 10 for 0402.
const Concept kConcepts[] = {
    {"0001", "Salario Basico"}, {"0002", "Auxilio de Transporte"}, {"0010", "Insumos de Aseo"},
    {"0020", "Servicios de Aseo"}, {"0100", "AIU"}, {"0200", "IVA"}, {"0300", "Administracion"},
    {"0400", "Cesantias"}, {"0401", "Prima de Servicios"}, {"0402", "Vacaciones"},
};

struct AgreementConcept {
  const char* agreement;
  const char* conceptCode;
};
// Each code must exist in kConcepts, since its description is looked up there and a missing one
// throws.
const AgreementConcept kAgreementConcepts[] = {
    {"C001", "0001"}, {"C001", "0002"}, {"C001", "0010"}, {"C001", "0020"}, {"C001", "0200"},
    {"C002", "0001"}, {"C002", "0002"}, {"C002", "0300"},
    {"C003", "0010"}, {"C003", "0020"}, {"C003", "0200"},
};

// A variable of an agreement's concept; `relation` "No" ties it to nothing.
struct Variable {
  const char* agreement;
  const char* conceptCode;
  const char* name;
  const char* type;  // "Fecha", "Numerica" or "Alfanumerica"
  // Text whatever the type: the numbers are padded with zeros to 12 digits, and the date is the
  // decimal text of a makeDate value.
  const char* value;
  const char* relation;
  const char* argument;
  const char* description;
};
// Must stay defined before kVariables, which stores its c_str() pointer: objects in one file are
// initialised in the order they are defined. Being const and static, the string keeps that pointer
// valid for as long as the table is used.
const std::string kRaiseDay = std::to_string(makeDate(2, 1, kYear));
const Variable kVariables[] = {
    {"C001", "0001", "LCV:TIPOLIQ", "Alfanumerica", "N", "No", "No", "Forma de Liquidacion Convenio P-Periodo "},
    {"C002", "0001", "LCV:TIPOLIQ", "Alfanumerica", "P", "No", "No", "Forma de Liquidacion Convenio P-Periodo "},
    {"C001", "0001", "SALARIO_MINIMO", "Numerica", "000001300000", "No", "No", "Salario minimo del periodo"},
    {"C001", "0001", "RECARGO_CCOSTO", "Numerica", "000000000035", "CC", "200", "Recargo nocturno del centro"},
    {"C001", "0002", "AUXILIO_OFICIO", "Alfanumerica", "S", "OF", "ASEADORA", "Auxilio para el oficio"},
    {"C002", "0001", "FECHA_AUMENTO", "Fecha", kRaiseDay.c_str(), "NM", "0101", "Fecha del aumento anual"},
    {"C002", "0001", "PRESTACIONES", "Alfanumerica", "AG01", "AG", "AG", "Agrupacion de prestaciones"},
};

// Indexed by month - 1 in addCalendars, so running that loop past March needs more names here, or
// it reads beyond the array.
const char* const kMonthNames[] = {"Enero", "Febrero", "Marzo"};

// Searches kConcepts in order, comparing text and not pointers because `code` is a std::string. An
// unknown code throws instead of returning null, so a mistyped table row cannot pass as a concept
// without a description.
const char* conceptDescription(const std::string& code) {
  for (const auto& c : kConcepts)
    if (code == c.code) return c.description;
  throw std::logic_error("the demo data names a concept it lacks: " + code);
}

void addPolicies(Loader& load) {
  for (const auto& p : kPolicies)
    load.add(Access.PLT, PLT.PLTLLAVE, [&] {
      PLT.CODIGO = p.code;
      PLT.TIPO = p.kind;
      PLT.DESCRIPCION = p.description;
    });
}

void addThirdParties(Loader& load) {
  for (const auto& t : kThirdParties)
    load.add(Access.PRO, PRO.PROLLAVE, [&] {
      PRO.IDTERCERO = t.id;
      PRO.NOMBRE = t.name;
    });
}

// C002 is the one agreement that ends on 31 December; C001 and C003 get the open-end date.
long endOf(const Agreement& a) { return a.openEnded ? openEndDate() : makeDate(12, 31, kYear); }

// Both records come from the same row in one pass, so an agreement and its contract number stay
// paired.
void addAgreementRecords(Loader& load) {
  for (const auto& a : kAgreements) {
    load.add(Access.CNV, CNV.CNVLLAVE, [&] {
      CNV.CONVENIO = a.code;
      CNV.DESCRIPCION = a.description;
      CNV.POLITICA = "OLQCV";
      CNV.FORMATO = a.format;
      CNV.PLTFCT = "CIRCV";
      CNV.IDTERCERO = a.client;
      CNV.FECHA_INI = makeDate(a.startMonth, 1, kYear);
      CNV.FECHA_FIN = endOf(a);
      CNV.NROCONTRATO = a.contract;
      CNV.ESTADO = a.state;
      CNV.VALORPRESUPESTO = a.budget;
      CNV.CUPO = a.quota;
      CNV.INTERVENTOR = a.supervisor;
      CNV.RESPONSABLE = a.responsible;
      CNV.DIRECCIONENVIO = a.address;
      CNV.FCTMONEDA = "COP";
      CNV.FCTPLAZO = 30;
    });
    load.add(Access.CNVT, CNVT.CNVTLLAVE, [&] {
      CNVT.NROCONTRATO = a.contract;
      CNVT.DESCRIPCION = a.description;
      CNVT.IDTERCERO = a.client;
      // NIT takes the agreement's code here; the client's id goes to IDTERCERO.
      CNVT.NIT = a.code;
      CNVT.FECHA_INI_DATE = makeDate(a.startMonth, 1, kYear);
      // The contract ends on 31 December even when its agreement is open-ended, so endOf is not
      // used here.
      CNVT.FECHA_FIN_DATE = makeDate(12, 31, kYear);
      CNVT.OBJETO = a.description;
      CNVT.VALORPRESUPESTO = a.budget;
      CNVT.INTERVENTOR = a.supervisor;
      CNVT.RESPONSABLE = a.responsible;
    });
  }
}

// One period a month, January to March, marked for the cleaning quote; the first agreement's
// January is closed, with its payroll, and the others are open.
void addCalendars(Loader& load) {
  // Three agreements by three months give nine periods.
  for (const auto& a : kAgreements)
    for (int month = 1; month <= 3; ++month)
      load.add(Access.CPV, CPV.CPVLLAVE, [&] {
        // Comparing addresses picks out the first table row. It works because `a` is a reference
        // into kAgreements; with a copy the test would never hold. The other eight periods skip
        // this block and set none of its three fields.
        if (&a == &kAgreements[0] && month == 1) {
          CPV.ESTADO = "1";
          CPV.ESTADO_NOM = "1";
          // The closing date, 5 February, falls after the period's last day, 31 January.
          CPV.F_CIERRE = makeDate(2, 5, kYear);
        }
        CPV.CONVENIO = a.code;
        CPV.ANO = std::to_string(kYear);
        CPV.MES = twoDigits(month);
        CPV.PERIODO = "01";
        CPV.DESCRIPCION = std::string(kMonthNames[month - 1]) + " " + std::to_string(kYear);
        CPV.F_INI = makeDate(month, 1, kYear);
        // The year is passed so that February ends on the 29th in a leap year and on the 28th
        // otherwise.
        CPV.F_FIN = makeDate(month, daysInMonth(month, kYear), kYear);
        CPV.MES_CONTABLE = twoDigits(month);
        CPV.CON_PER_01 = "*";
      });
}

void addConcepts(Loader& load) {
  int priority = 0;
  for (const auto& c : kConcepts)
    load.add(Access.CPT, CPT.CPTLLAVE, [&] {
      CPT.CONCEPTO = c.code;
      CPT.DESCRIPCION = c.description;
      CPT.PRIORIDAD = ++priority;
    });
  // Restarts once for the whole table, not for each agreement: C001 gets 1 to 5, C002 6 to 8 and
  // C003 9 to 11.
  priority = 0;
  for (const auto& ac : kAgreementConcepts)
    load.add(Access.CPTV, CPTV.CPTVLLAVE, [&] {
      CPTV.CONVENIO = ac.agreement;
      CPTV.CONCEPTO = ac.conceptCode;
      // The agreement's own concept code is the same as the general one throughout the demo data.
      CPTV.CPTCNV = ac.conceptCode;
      CPTV.DESCRIPCION = conceptDescription(ac.conceptCode);
      CPTV.PRIORIDAD = ++priority;
    });
  // These codes do not go through conceptDescription, so a new variable's agreement and concept
  // must be matched with kAgreementConcepts by hand.
  for (const auto& v : kVariables)
    load.add(Access.CVRV, CVRV.CVRVLLAVE, [&] {
      CVRV.CONVENIO = v.agreement;
      CVRV.CONCEPTO = v.conceptCode;
      CVRV.VARIABLE_ = v.name;
      CVRV.TP_VARIABLE = v.type;
      CVRV.DATO = v.value;
      CVRV.RELACION = v.relation;
      CVRV.ARGUMENTO = v.argument;
      CVRV.DESCRIPCION = v.description;
    });
}

}  // namespace

// Rows that others name are added first: policies and clients before the agreements that hold
// their codes, and agreements before their periods, concepts and variables. Keep that order when
// adding a step.
void addAgreements(Loader& load) {
  addPolicies(load);
  addThirdParties(load);
  addAgreementRecords(load);
  addCalendars(load);
  addConcepts(load);
}

}  // namespace qt1cv::demo
