/*
 * Seeds a small set of company, agreement and concept rows before each test, and gives the tests
 * helpers to add, read back and position rows. The add helpers clear a file's shared record
 * buffer, fill it and pass the file to addRow, so whatever that buffer held is lost. The read
 * helpers work the other way round: they set the key fields, fetch, and leave the found row in the
 * buffer for the caller to inspect. The tests expect exact lists and row numbers, so adding or
 * reordering seeded rows changes what they should find.
 */
#include "module/concepts/concepts_fixture.h"

#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"

namespace qt1cv {

void ConceptsTest::SetUp() {
  ModuleTest::SetUp();
  // The forms pick structure levels and company codes by this company. Rows under CIA2 are there
  // to show that another company's data stays out.
  GLO.CIAUSR = "CIA1";
  // A level has an upper-case code and a separate name. The structure codes below are filed under
  // the name ("Ccosto"), not under the code ("CCOSTO").
  addLevel("CIA1", "CCOSTO", "Ccosto", true, "Centro de Costos :");
  addLevel("CIA1", "DEPTO", "Depto", false, "Departamento :");
  // No caption is given here, so ETIQUETA stays blank for this level.
  addLevel("CIA1", "NIVEL", "Nivel", false);
  addLevel("CIA1", "XX", "", false);  // a level without a name
  addLevel("CIA2", "SECCION", "Seccion", false);
  addCompanyCode("CIA1", "Ccosto", "C100", "Centro Norte");
  addCompanyCode("CIA1", "Ccosto", "C200", "Centro Sur");
  addCompanyCode("CIA2", "Ccosto", "C900", "Centro de otra compania");
  addGeneralCode("Depto", "D10", "Ventas");
  addGeneralCode("Depto", "D20", "Compras");
  addGeneralCode("Nivel", "N1", "Nivel uno");
  addAgreement("C001", "Aseo Central");
  addAgreement("C002", "Personal Norte");
  addAgreement("C003", "Vigilancia Sur");
  addMasterConcept("0100", "Salario Basico", 7, "FCT01");
  addMasterConcept("0200", "Horas Extras", 9, "");
  addMasterConcept("0300", "Recargo Nocturno", 11, "FCT02");
  addMasterConcept("0400", "Dominicales", 13, "");
  addPolicy("FCT01");
  addPolicy("FCT02");
  addPolicy("POLLARGO");
  addConcept("C001", "0100", "Salario del convenio");
  // This concept gets no variables, which gives tests a concept with an empty variable list.
  addConcept("C001", "0200", "Extras del convenio");
  addConcept("C002", "0100", "Salario norte");
  addVariable("C001", "0100", "DIAS", "Numerica", "000000000030");
  addVariable("C001", "0100", "TARIFA", "Alfanumerica", "T1");
  addVariable("C002", "0100", "NORTE", "Alfanumerica", "N");
}

// Adds two rows: TRC says that the company uses the level, and DTR describes the level itself. DTR
// has no company, so companies that share a code share one description.
void ConceptsTest::addLevel(const std::string& company, const std::string& code, const std::string& name,
                            bool perCompany, const std::string& caption) {
  TRC.clear();
  TRC.COMPANIA = company;
  TRC.INDICE = code;
  addRow(Access.TRC);
  DTR.clear();
  DTR.INDICE = code;
  DTR.NOMBRE = name;
  DTR.PORCOMPANIA = perCompany ? 1 : 0;
  DTR.ETIQUETA = caption;
  Access.DTR.open();
  // The description is added only when the code has none yet. For a code that is already
  // described, the name, the flag and the caption passed in are ignored and the first ones stay.
  if (Access.DTR.tryFetch(DTR.DTRLLAVE) != Level::Benign) {
    // The failed fetch may have altered the buffer, so the whole row is filled in again before it
    // is added.
    DTR.clear();
    DTR.INDICE = code;
    DTR.NOMBRE = name;
    DTR.PORCOMPANIA = perCompany ? 1 : 0;
    DTR.ETIQUETA = caption;
    addRow(Access.DTR);
  }
  Access.DTR.close();
}

void ConceptsTest::addGeneralCode(const std::string& level, const std::string& code, const std::string& text) {
  DTS.clear();
  DTS.INDICE = level;
  DTS.CODIGO = code;
  DTS.DESCRIPCION = text;
  addRow(Access.DTS);
}

void ConceptsTest::addCompanyCode(const std::string& company, const std::string& level, const std::string& code,
                                  const std::string& text) {
  DTX.clear();
  DTX.COMPANIA = company;
  DTX.INDICE = level;
  DTX.CODIGO = code;
  DTX.DESCRIPCION = text;
  addRow(Access.DTX);
}

void ConceptsTest::addAgreement(const std::string& code, const std::string& name) {
  CNV.clear();
  CNV.CONVENIO = code;
  CNV.DESCRIPCION = name;
  addRow(Access.CNV);
}

void ConceptsTest::addMasterConcept(const std::string& code, const std::string& text, long priority,
                                    const std::string& policy) {
  CPT.clear();
  CPT.CONCEPTO = code;
  CPT.DESCRIPCION = text;
  CPT.PRIORIDAD = priority;
  CPT.POL_FCT = policy;
  addRow(Access.CPT);
}

void ConceptsTest::addConcept(const std::string& agreement, const std::string& code, const std::string& text) {
  CPTV.clear();
  CPTV.CONVENIO = agreement;
  CPTV.CONCEPTO = code;
  // The agreement's own code for the concept is seeded equal to the master's code.
  CPTV.CPTCNV = code;
  CPTV.DESCRIPCION = text;
  addRow(Access.CPTV);
}

void ConceptsTest::addVariable(const std::string& agreement, const std::string& concept4, const std::string& name,
                               const std::string& type, const std::string& value) {
  CVRV.clear();
  CVRV.CONVENIO = agreement;
  CVRV.CONCEPTO = concept4;
  CVRV.VARIABLE_ = name;
  // "No" in both fields is what the form itself stores for a variable without a relation, so
  // seeded rows look like saved ones.
  CVRV.RELACION = "No";
  CVRV.ARGUMENTO = "No";
  CVRV.TP_VARIABLE = type;
  CVRV.DATO = value;
  CVRV.DESCRIPCION = "Variable " + name;
  CVRV.REGLA = "regla de " + name;
  addRow(Access.CVRV);
}

void ConceptsTest::addPolicy(const std::string& code, const std::string& kind) {
  PLT.clear();
  PLT.CODIGO = code;
  PLT.TIPO = kind;
  PLT.DESCRIPCION = "Politica " + code;
  addRow(Access.PLT);
}

bool ConceptsTest::storedConcept(const std::string& agreement, const std::string& concept4) {
  // The file is opened only if needed and then left open, so repeated calls do not stack up opens.
  if (!Access.CPTV.isOpen()) Access.CPTV.open();
  CPTV.clear();
  CPTV.CONVENIO = agreement;
  CPTV.CONCEPTO = concept4;
  // On success CPTV holds the stored row. On false, its fields must not be read as data.
  return Access.CPTV.tryFetch(CPTV.CPTVLLAVE) == Level::Benign;
}

bool ConceptsTest::storedVariable(const std::string& agreement, const std::string& concept4, const std::string& name) {
  if (!Access.CVRV.isOpen()) Access.CVRV.open();
  CVRV.clear();
  CVRV.CONVENIO = agreement;
  CVRV.CONCEPTO = concept4;
  CVRV.VARIABLE_ = name;
  // The fetch needs all three key fields. Tests also rely on its side effect: CVRV stays on the
  // row for the checks or the removal that follow.
  return Access.CVRV.tryFetch(CVRV.CVRVLLAVE) == Level::Benign;
}

std::vector<std::string> ConceptsTest::variablesOf(const std::string& agreement, const std::string& concept4) {
  std::vector<std::string> names;
  Access.CVRV.open();
  // The variable's name stays blank, so reading starts ahead of the concept's first name.
  CVRV.clear();
  CVRV.CONCEPTO = concept4;
  CVRV.CONVENIO = agreement;
  Access.CVRV.setFrom(CVRV.CVRVLLAVE);
  // Rows of one concept lie together in the key, so the first row of another concept or agreement
  // ends the list. For C001/0100 the seed gives DIAS, then TARIFA.
  while (Access.CVRV.next() == Level::Benign && CVRV.CONCEPTO == concept4 && CVRV.CONVENIO == agreement)
    names.push_back(CVRV.VARIABLE_.clip());
  Access.CVRV.close();
  return names;
}

void ConceptsTest::positionAgreement(const std::string& code) {
  if (!Access.CNV.isOpen()) Access.CNV.open();
  CNV.clear();
  CNV.CONVENIO = code;
  // The result is dropped, so a misspelt agreement gives no error here and shows only in what the
  // window displays.
  Access.CNV.tryFetch(CNV.CNVLLAVE);
}

int ConceptsTest::relationRow(const std::string& code) {
  // The order must be that of the form's drop list, because only the position counts. "No" is
  // fifth and gives 5; "CC" is thirteenth and gives 13.
  const std::vector<std::string> codes{"AG", "RS", "RL", "CT", "No", "MT", "NM", "TN", "CN", "AR",
                                       "DE", "OF", "CC", "UB", "GR", "SG", "SC", "NV", "SU", "CL",
                                       "OG", "MA", "BS", "CE", "DV", "SD", "PR", "EM", "TC"};
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == code) return static_cast<int>(i) + 1;
  // Rows count from 1, so 0 means that the code is not in the list. The match is exact, including
  // case.
  return 0;
}

void ConceptsTest::positionConcept(const std::string& agreement, const std::string& concept4) {
  // Leaves both CNV and CPTV positioned, since the variable form shows the concept's description
  // and works within its agreement.
  positionAgreement(agreement);
  storedConcept(agreement, concept4);
}

}  // namespace qt1cv
