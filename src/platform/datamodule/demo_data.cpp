#include "platform/datamodule/demo_data.h"

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/datamodule/files.h"
#include "runtime/core/date.h"
#include "runtime/data/database.h"

namespace qt1cv {

namespace {

struct Policy {
  const char* code;
  const char* kind;  // 'Politica' or 'Documento'
  const char* description;
};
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
const ThirdParty kThirdParties[] = {
    {"800123456", "Clinica Santa Maria S.A."},
    {"860555321", "Colegio Los Andes"},
    {"900777888", "Centro Comercial La Estacion"},
};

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
const Concept kConcepts[] = {
    {"0001", "Salario Basico"}, {"0002", "Auxilio de Transporte"}, {"0010", "Insumos de Aseo"},
    {"0100", "AIU"},            {"0200", "IVA"},                   {"0300", "Administracion"},
};

struct AgreementConcept {
  const char* agreement;
  const char* conceptCode;
};
const AgreementConcept kAgreementConcepts[] = {
    {"C001", "0001"}, {"C001", "0002"}, {"C001", "0010"}, {"C001", "0200"},
    {"C002", "0001"}, {"C002", "0002"}, {"C002", "0300"},
    {"C003", "0010"}, {"C003", "0200"},
};

struct Variable {
  const char* agreement;
  const char* conceptCode;
  const char* name;
  const char* value;
};
const Variable kVariables[] = {
    {"C001", "0001", "LCV:TIPOLIQ", "N"},
    {"C002", "0001", "LCV:TIPOLIQ", "P"},
};

const char* const kMonthNames[] = {"Enero", "Febrero", "Marzo"};
constexpr int kYear = 2024;

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

const char* conceptDescription(const std::string& code) {
  for (const auto& c : kConcepts)
    if (code == c.code) return c.description;
  throw std::logic_error("the demo data names a concept it lacks: " + code);
}

// Adds records that their unique key does not find; the files stay open while it lives.
class Loader {
 public:
  explicit Loader(std::vector<FileManager*> files) : files_(std::move(files)) {
    for (FileManager* f : files_)
      if (f->open() != Level::Benign) throw std::runtime_error("cannot open " + f->prefix() + ": " + errorStatus().text);
  }
  ~Loader() {
    for (FileManager* f : files_) f->close();
  }
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // `fill` sets the record in the cleared buffer, its key fields included.
  void add(FileManager& file, const Key& key, const std::function<void()>& fill) {
    file.buffer().clear();
    fill();
    if (file.tryFetch(key) == Level::Benign) {  // a miss leaves the buffer as filled
      ++result_.present;
      return;
    }
    if (file.tryInsert() != Level::Benign) {
      const ErrorStatus& e = errorStatus();
      throw std::runtime_error("the demo data cannot be added to " + file.prefix() + ": " + e.text +
                               (e.fileError.empty() ? "" : " (" + e.fileError + ")"));
    }
    ++result_.added;
  }

  DemoLoad result() const { return result_; }

 private:
  std::vector<FileManager*> files_;
  DemoLoad result_;
};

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

long endOf(const Agreement& a) { return a.openEnded ? openEndDate() : makeDate(12, 31, kYear); }

void addAgreements(Loader& load) {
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
      CNVT.NIT = a.code;
      CNVT.FECHA_INI_DATE = makeDate(a.startMonth, 1, kYear);
      CNVT.FECHA_FIN_DATE = makeDate(12, 31, kYear);
      CNVT.OBJETO = a.description;
      CNVT.VALORPRESUPESTO = a.budget;
      CNVT.INTERVENTOR = a.supervisor;
      CNVT.RESPONSABLE = a.responsible;
    });
  }
}

// One period a month, January to March, each open for closing and marked for the cleaning quote.
void addCalendars(Loader& load) {
  for (const auto& a : kAgreements)
    for (int month = 1; month <= 3; ++month)
      load.add(Access.CPV, CPV.CPVLLAVE, [&] {
        CPV.CONVENIO = a.code;
        CPV.ANO = std::to_string(kYear);
        CPV.MES = twoDigits(month);
        CPV.PERIODO = "01";
        CPV.DESCRIPCION = std::string(kMonthNames[month - 1]) + " " + std::to_string(kYear);
        CPV.F_INI = makeDate(month, 1, kYear);
        CPV.F_FIN = makeDate(month, daysInMonth(month, kYear), kYear);
        CPV.MES_CONTABLE = twoDigits(month);
        CPV.CON_PER_01 = "*";
      });
}

void addConcepts(Loader& load) {
  for (const auto& c : kConcepts)
    load.add(Access.CPT, CPT.CPTLLAVE, [&] {
      CPT.CONCEPTO = c.code;
      CPT.DESCRIPCION = c.description;
    });
  int priority = 0;
  for (const auto& ac : kAgreementConcepts)
    load.add(Access.CPTV, CPTV.CPTVLLAVE, [&] {
      CPTV.CONVENIO = ac.agreement;
      CPTV.CONCEPTO = ac.conceptCode;
      CPTV.CPTCNV = ac.conceptCode;
      CPTV.DESCRIPCION = conceptDescription(ac.conceptCode);
      CPTV.PRIORIDAD = ++priority;
    });
  for (const auto& v : kVariables)
    load.add(Access.CVRV, CVRV.CVRVLLAVE, [&] {
      CVRV.CONVENIO = v.agreement;
      CVRV.CONCEPTO = v.conceptCode;
      CVRV.VARIABLE_ = v.name;
      CVRV.TP_VARIABLE = "Alfanumerica";
      CVRV.DATO = v.value;
      CVRV.DESCRIPCION = "Forma de Liquidacion Convenio P-Periodo ";
    });
}

}  // namespace

DemoLoad loadDemoData() {
  Transaction transaction;
  DemoLoad result;
  {
    Loader load({&Access.PLT, &Access.PRO, &Access.CNV, &Access.CNVT, &Access.CPV, &Access.CPT, &Access.CPTV,
                 &Access.CVRV});
    addPolicies(load);
    addThirdParties(load);
    addAgreements(load);
    addCalendars(load);
    addConcepts(load);
    result = load.result();
  }
  transaction.commit();
  return result;
}

}  // namespace qt1cv
