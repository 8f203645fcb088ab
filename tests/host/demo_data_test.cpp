// The demo data set: it holds together (every code it names exists, in the file where the
// module's windows and lookups look for it) and loading it again adds only what is missing,
// over both databases.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/datamodule/demo_data.h"
#include "platform/datamodule/files.h"
#include "runtime/core/text.h"
#include "support/db_fixture.h"

namespace qt1cv {
namespace {

// Fixture shared by the tests of the demo records. Each test starts with the demo files open and
// loads the data itself, so it can act before the load. The helpers walk a file through its global
// record buffer (CNV for Access.CNV), so a walk overwrites that buffer and the file's position;
// inside one walk, fetch only from other files.
class DemoDataTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    for (FileManager* f : files()) f->open();
  }
  // The reverse of SetUp: the files are closed while the base fixture's set-up is still in place.
  void TearDown() override {
    for (FileManager* f : files()) f->close();
    DbTest::TearDown();
  }
  static std::vector<FileManager*> files() { return demoFiles(); }
  // One number per file, in the order of files(), so two results can be compared as whole vectors,
  // file by file.
  static std::vector<long> counts() {
    std::vector<long> n;
    for (FileManager* f : files()) n.push_back(f->records());
    return n;
  }
  // Every record of the file in the order of `key`, in the file's buffer while `each` runs.
  static void forEach(FileManager& file, const Key& key, const std::function<void()>& each) {
    // The walk ends at the first result other than Benign. On an empty file the callback doesn't
    // run, so checks placed inside it would pass without testing anything.
    file.setStart(key);
    while (file.next() == Level::Benign) each();
  }
  // The values of one field over the whole file.
  static std::set<std::string> values(FileManager& file, const Key& key, const Field& field) {
    std::set<std::string> out;
    // The field must belong to the buffer of the file walked, as it is read again after each
    // record. Repeated values collapse into one.
    forEach(file, key, [&] { out.insert(field.clip()); });
    return out;
  }
};

// Collects the codes of the catalogues first, then walks the files that refer to them. On a fresh
// database nothing may be counted as present, and no demo file may stay empty, which also
// guarantees that the walks below have records to check.
TEST_P(DemoDataTest, EveryCodeTheDemoRecordsNameExists) {
  DemoLoad loaded = loadDemoData();
  EXPECT_GT(loaded.added, 0);
  EXPECT_EQ(loaded.present, 0);
  for (long n : counts()) EXPECT_GT(n, 0);

  std::set<std::string> policies, formats;
  // PLT holds both kinds of template in one file: TIPO "Politica" goes to the policies and any
  // other value to the formats.
  forEach(Access.PLT, PLT.PLTLLAVE, [&] { (PLT.TIPO == "Politica" ? policies : formats).insert(PLT.CODIGO.clip()); });
  auto clients = values(Access.PRO, PRO.PROLLAVE, PRO.IDTERCERO);
  auto contracts = values(Access.CNVT, CNVT.CNVTLLAVE, CNVT.NROCONTRATO);
  auto concepts = values(Access.CPT, CPT.CPTLLAVE, CPT.CONCEPTO);
  auto agreements = values(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO);
  forEach(Access.CNV, CNV.CNVLLAVE, [&] {
    EXPECT_TRUE(policies.count(CNV.POLITICA.clip())) << CNV.CONVENIO.clip();
    // The PLTFCT code is looked up among the policies too, not among the formats.
    EXPECT_TRUE(policies.count(CNV.PLTFCT.clip())) << CNV.CONVENIO.clip();
    EXPECT_TRUE(formats.count(CNV.FORMATO.clip())) << CNV.CONVENIO.clip();
    EXPECT_TRUE(clients.count(CNV.IDTERCERO.clip())) << CNV.CONVENIO.clip();
    EXPECT_TRUE(contracts.count(CNV.NROCONTRATO.clip())) << CNV.CONVENIO.clip();
    // An agreement may begin and end on the same day, while a calendar period below must end after
    // it begins.
    EXPECT_LE(CNV.FECHA_INI.lng(), CNV.FECHA_FIN.lng());
  });
  // In these records CNVT.NIT carries the code of an agreement, and that is what is looked up.
  forEach(Access.CNVT, CNVT.CNVTLLAVE, [&] { EXPECT_TRUE(agreements.count(CNVT.NIT.clip())) << CNVT.NROCONTRATO.clip(); });
  std::set<std::string> calendars, states;
  forEach(Access.CPV, CPV.CPVLLAVE, [&] {
    states.insert(CPV.ESTADO.clip());
    EXPECT_TRUE(agreements.count(CPV.CONVENIO.clip()));
    EXPECT_GT(CPV.F_INI.lng(), 0);
    EXPECT_LT(CPV.F_INI.lng(), CPV.F_FIN.lng());
    calendars.insert(CPV.CONVENIO.clip());
  });
  EXPECT_EQ(calendars, agreements);                      // every agreement has its calendar
  EXPECT_EQ(states, (std::set<std::string>{"", "1"}));  // open periods and a closed one
  std::set<std::string> agreementConcepts;
  forEach(Access.CPTV, CPTV.CPTVLLAVE, [&] {
    EXPECT_TRUE(agreements.count(CPTV.CONVENIO.clip()));
    EXPECT_TRUE(concepts.count(CPTV.CONCEPTO.clip())) << CPTV.CONCEPTO.clip();
    // The concept is kept together with its agreement, as "agreement/concept", so that a variable
    // in CVRV can't pass with a concept that only another agreement has.
    agreementConcepts.insert(CPTV.CONVENIO.clip() + "/" + CPTV.CONCEPTO.clip());
  });
  forEach(Access.CVRV, CVRV.CVRVLLAVE, [&] {
    EXPECT_TRUE(agreementConcepts.count(CVRV.CONVENIO.clip() + "/" + CVRV.CONCEPTO.clip())) << CVRV.VARIABLE_.clip();
  });
}

using Codes = std::set<std::string>;

// Two codes as one ("0101" for payroll type 01 and class 01), as the lookups take them.
std::string pair(const Field& a, const Field& b) { return a.clip() + "/" + b.clip(); }

// Builds the sets from the top down: levels and their descriptors, then the codes under each
// level, then the parent-child links, the catalogues and the agreements' relations. Each walk
// relies on the sets filled by those before it.
TEST_P(DemoDataTest, EveryStructureLevelHasItsDescriptorAndEveryCodeItsLevel) {
  loadDemoData();
  Codes levels, perCompany, shared, withDependents;  // levels by code, the others by name
  forEach(Access.TRC, TRC.TRCLLAVE, [&] {
    EXPECT_EQ(TRC.COMPANIA.clip(), "01");
    levels.insert(TRC.INDICE.clip());
    // DTR is a different file, so fetching from it leaves the walk over TRC where it is. The clear
    // keeps values of the previous descriptor out of the key.
    DTR.clear();
    DTR.INDICE = TRC.INDICE.clip();
    // ASSERT returns from the lambda only: a level without a descriptor is reported and skipped,
    // and the walk goes on with the next level.
    ASSERT_EQ(Access.DTR.tryFetch(DTR.DTRLLAVE), Level::Benign) << TRC.INDICE.clip();
    EXPECT_EQ(upper(DTR.NOMBRE.clip()), TRC.INDICE.clip());  // the code is the name in upper case
    (DTR.PORCOMPANIA.lng() ? perCompany : shared).insert(DTR.NOMBRE.clip());
    if (TRC.DEPENDENCIA == "1") withDependents.insert(DTR.NOMBRE.clip());
  });
  EXPECT_TRUE(perCompany.count("Ccosto") && perCompany.count("Depto") && shared.count("Area")) << perCompany.size();
  Codes levelCodes;
  forEach(Access.DTX, DTX.DTXLLAVE, [&] {
    EXPECT_TRUE(perCompany.count(DTX.INDICE.clip())) << DTX.INDICE.clip();
    // Here levels go by their descriptor's name, giving keys such as "Ccosto/200". DTX supplies
    // the codes of per-company levels and DTS those of shared ones, both into the same set.
    levelCodes.insert(pair(DTX.INDICE, DTX.CODIGO));
  });
  forEach(Access.DTS, DTS.DTSLLAVE, [&] {
    EXPECT_TRUE(shared.count(DTS.INDICE.clip())) << DTS.INDICE.clip();
    levelCodes.insert(pair(DTS.INDICE, DTS.CODIGO));
  });
  // The parent's level must be one marked as having dependents; for the child it is enough that
  // its level and code exist.
  forEach(Access.DTUP, DTUP.DTUPLLAVE, [&] {
    EXPECT_TRUE(withDependents.count(DTUP.INDICEPAPA.clip())) << DTUP.INDICEPAPA.clip();
    EXPECT_TRUE(levelCodes.count(pair(DTUP.INDICEPAPA, DTUP.CODIGOPAPA))) << DTUP.CODIGOPAPA.clip();
    EXPECT_TRUE(levelCodes.count(pair(DTUP.INDICEHIJO, DTUP.CODIGOHIJO))) << DTUP.CODIGOHIJO.clip();
  });
  for (auto [file, key, code, level] : {std::tuple{&Access.ARE, &ARE.ARELLAVE, &ARE.CODIGO, "Area"},
                                        {&Access.DPT, &DPT.DPTLLAVE, &DPT.CODIGO, "Depto"},
                                        {&Access.CCO, &CCO.CCOLLAVE, &CCO.CODIGO, "Ccosto"}})
    forEach(*file, *key, [&] { EXPECT_TRUE(levelCodes.count(std::string(level) + "/" + code->clip())); });

  // The forms fetch a level by its name and a level's codes by the level's code: both find them.
  TRC.clear();
  TRC.COMPANIA = "01";
  // The TRC records hold this code in upper case, as checked above, so finding it as "Depto"
  // requires a key that ignores case. The DTX fetch below asks the other way round, with "CCOSTO"
  // for the name "Ccosto".
  TRC.INDICE = "Depto";
  EXPECT_EQ(Access.TRC.tryFetch(TRC.TRCLLAVE), Level::Benign);
  DTX.clear();
  DTX.COMPANIA = "01";
  DTX.INDICE = "CCOSTO";
  DTX.CODIGO = "200";
  EXPECT_EQ(Access.DTX.tryFetch(DTX.DTXLLAVE), Level::Benign);

  // The agreements' relations name levels by code, as the level lookup leaves them, and the
  // structure codes under them are codes of those levels.
  Codes relations, levelCodesByLevelCode;
  // CCOV names its level by the upper-case code, while levelCodes uses the name. Raising the whole
  // key turns "Ccosto/200" into "CCOSTO/200", so the two can be compared; the code part then
  // ignores case as well.
  for (const std::string& c : levelCodes) levelCodesByLevelCode.insert(upper(c));
  forEach(Access.CNVR, CNVR.CNVRLLAVE, [&] {
    EXPECT_TRUE(levels.count(CNVR.INDICETRC.clip())) << CNVR.INDICETRC.clip();
    relations.insert(pair(CNVR.CONVENIO, CNVR.INDICETRC));
  });
  // An agreement may only use structure codes of a level it is related to, so the relations have
  // to be collected before this walk.
  forEach(Access.CCOV, CCOV.CCOVLLAVE1, [&] {
    EXPECT_TRUE(relations.count(pair(CCOV.CONVENIO, CCOV.INDICETRC))) << CCOV.CONVENIO.clip();
    EXPECT_TRUE(levelCodesByLevelCode.count(upper(pair(CCOV.INDICETRC, CCOV.CODIGO)))) << CCOV.CODIGO.clip();
  });
}

TEST_P(DemoDataTest, EveryEmployeeNamesCodesThatExistAndHasItsSalaryHistory) {
  loadDemoData();
  auto payrolls = [] {
    Codes out;
    Access.NOM.setStart(NOM.NOMLLAVE);
    while (Access.NOM.next() == Level::Benign) out.insert(pair(NOM.TIPO, NOM.CLASE));
    return out;
  }();
  // Both sides of the comparison write the day with str(), so the keys match only if the dates are
  // the same.
  Codes salaries;  // employee/day
  forEach(Access.HSL, HSL.HSLLLAVE, [&] { salaries.insert(HSL.EMPLEADO.clip() + "/" + HSL.FECHA.str()); });
  struct Check {
    const char* what;
    // A reference into the global EMP buffer, not a copy: during the walk over EMP it shows the
    // value of the current employee.
    const Field& field;
    Codes codes;
  };
  // All the catalogues are read here, before the walk over EMP, so each is walked once and not
  // again for every employee.
  std::vector<Check> checks = {
      {"trade", EMP.OFICIO, values(Access.OFI, OFI.OFILLAVE, OFI.OFICIO)},
      {"shift", EMP.TURNO, values(Access.TUR, TUR.TURLLAVE, TUR.CODIGO)},
      {"schedule", EMP.HORARIO, values(Access.HOR, HOR.HORLLAVE, HOR.CODIGO)},
      {"labour relation", EMP.REL_LABORAL, values(Access.REL, REL.RELLLAVE, REL.CODIGO)},
      {"union relation", EMP.REL_SINDICAL, values(Access.RSI, RSI.RSILLAVE, RSI.CODIGO)},
      {"contract", EMP.TP_CONTR, values(Access.CTB, CTB.CTBLLAVE, CTB.CODIGO)},
      {"section", EMP.SECCION, values(Access.SEC, SEC.SECLLAVE, SEC.CODIGO)},
      {"branch", EMP.SUC_CIA, values(Access.SCI, SCI.SCILLAVE, SCI.CODIGO)},
      {"area", EMP.AREA, values(Access.ARE, ARE.ARELLAVE, ARE.CODIGO)},
      {"department", EMP.DPTO, values(Access.DPT, DPT.DPTLLAVE, DPT.CODIGO)},
      {"cost centre", EMP.CCOSTO, values(Access.CCO, CCO.CCOLLAVE, CCO.CODIGO)},
  };
  Codes employees;
  forEach(Access.EMP, EMP.EMPLLAVE, [&] {
    SCOPED_TRACE(EMP.EMPLEADO.clip());
    employees.insert(EMP.EMPLEADO.clip());
    EXPECT_TRUE(payrolls.count(pair(EMP.TIPO_NOM, EMP.CLASE_NOM)));
    for (const Check& c : checks) EXPECT_TRUE(c.codes.count(c.field.clip())) << c.what << " " << c.field.clip();
    EXPECT_TRUE(salaries.count(EMP.EMPLEADO.clip() + "/" + EMP.F_ULT_SALAR.str())) << "the last salary's row";
    EXPECT_TRUE(salaries.count(EMP.EMPLEADO.clip() + "/" + EMP.F_ANTIGUEDAD.str())) << "the hiring salary's row";
  });
  EXPECT_GE(employees.size(), 3u);
  auto types = values(Access.TNM, TNM.TNMLLAVE, TNM.TIPO);
  auto classes = values(Access.CNM, CNM.CNMLLAVE, CNM.CODIGO);
  forEach(Access.NOM, NOM.NOMLLAVE, [&] { EXPECT_TRUE(types.count(NOM.TIPO.clip()) && classes.count(NOM.CLASE.clip())); });
  auto trades = values(Access.OFI, OFI.OFILLAVE, OFI.OFICIO);
  auto unions = values(Access.RSI, RSI.RSILLAVE, RSI.CODIGO);
  forEach(Access.OSA, OSA.OSALLAVE, [&] {
    EXPECT_TRUE(trades.count(OSA.OFICIO.clip()) && unions.count(OSA.REL_SINDICAL.clip())) << OSA.OFICIO.clip();
  });
  auto agreements = values(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO);
  Codes assignments;
  forEach(Access.EMPV, EMPV.EMPVLAVE, [&] {
    EXPECT_TRUE(employees.count(EMPV.EMPLEADO.clip()) && agreements.count(EMPV.CONVENIO.clip()));
    EXPECT_EQ(EMPV.ESTADO.clip(), "");  // active
    // Kept as employee and assignment together, so that an EMPZ record must match an assignment of
    // that same employee to that same agreement.
    assignments.insert(pair(EMPV.EMPLEADO, EMPV.CONVENIO));
  });
  forEach(Access.EMPZ, EMPZ.EMPZLLAVE, [&] { EXPECT_TRUE(assignments.count(pair(EMPZ.EMPLEADO, EMPZ.CONVENIO))); });
  auto groupings = values(Access.AGR, AGR.AGRLLAVE, AGR.AGRUPACION);
  forEach(Access.AGD, AGD.AGDLLAVE, [&] { EXPECT_TRUE(groupings.count(AGD.AGRUPACION.clip())); });
}

// Articles are compared with prices and stock in both directions. Billed lines must name an
// existing article, service or trade, and a concept assigned to their own agreement.
TEST_P(DemoDataTest, EveryArticleHasItsPricesAndStockAndEveryBilledLineItsCatalogueRow) {
  loadDemoData();
  Codes articles;
  forEach(Access.ART, ART.ARTLLAVE, [&] {
    EXPECT_EQ(pair(ART.COMPANIA, ART.BODEGA), "01/01");  // the user's company, the default warehouse
    articles.insert(ART.ARTICULO.clip());
  });
  Codes lists, priced, stocked;
  forEach(Access.LIP, LIP.LIPLLAVE0, [&] { lists.insert(LIP.CNSLIP.str() + "/" + LIP.LISTA_PRECIOS.clip()); });
  forEach(Access.RLP, RLP.RLPLLAVE1, [&] {
    // A price row must match its list on both number and name; either one alone is not enough.
    EXPECT_TRUE(lists.count(RLP.CNSLIP.str() + "/" + RLP.LISTA_PRECIOS.clip())) << RLP.LISTA_PRECIOS.clip();
    EXPECT_TRUE(articles.count(RLP.IDENTIFICADOR.clip()));
    EXPECT_GT(RLP.PRECIO.num(), 0);
    priced.insert(RLP.IDENTIFICADOR.clip());
  });
  forEach(Access.SAI, SAI.SAILLAVE1, [&] {
    EXPECT_TRUE(articles.count(SAI.ARTICULO.clip()));
    // An article may be out of stock, but it needs a stock row; a price, by contrast, has to be
    // above zero.
    EXPECT_GE(SAI.EXIST.num(), 0);
    stocked.insert(SAI.ARTICULO.clip());
  });
  // The walks showed that no price or stock row names an unknown article; equality adds the
  // converse, that no article lacks one.
  EXPECT_EQ(priced, articles);
  EXPECT_EQ(stocked, articles);

  // The service codes are in the table the service setting names.
  VSV.clear();
  VSV.IDVARIABLE = "CNV:SERVICIO";
  ASSERT_EQ(Access.VSV.tryFetch(VSV.VSVLLAVE), Level::Benign);
  // Which MTD table holds the services is a setting, so the test reads it instead of fixing a
  // name. MTD holds other tables too, hence the filter on INDICE below.
  std::string serviceTable = VSV.VALOR.clip();
  Codes services;
  forEach(Access.MTD, MTD.MTDLLAVE, [&] {
    if (MTD.INDICE.clip() == serviceTable) services.insert(MTD.CODIGO.clip());
  });
  EXPECT_FALSE(services.empty());

  Codes agreementConcepts;
  forEach(Access.CPTV, CPTV.CPTVLLAVE, [&] { agreementConcepts.insert(pair(CPTV.CONVENIO, CPTV.CONCEPTO)); });
  auto trades = values(Access.OFI, OFI.OFILLAVE, OFI.OFICIO);
  forEach(Access.CNVA, CNVA.CNVALLAVE, [&] {
    EXPECT_TRUE(articles.count(CNVA.ARTICULO.clip())) << CNVA.ARTICULO.clip();
    EXPECT_TRUE(agreementConcepts.count(pair(CNVA.CONVENIO, CNVA.CPTCONVENIO))) << CNVA.CPTCONVENIO.clip();
  });
  forEach(Access.CNVS, CNVS.CNVSLLAVE, [&] {
    EXPECT_TRUE(services.count(CNVS.SERVICIO.clip())) << CNVS.SERVICIO.clip();
    EXPECT_TRUE(agreementConcepts.count(pair(CNVS.CONVENIO, CNVS.CPTCONVENIO))) << CNVS.CPTCONVENIO.clip();
  });
  forEach(Access.CNVO, CNVO.CNVOLLAVE, [&] {
    EXPECT_TRUE(trades.count(CNVO.OFICIO.clip())) << CNVO.OFICIO.clip();
    EXPECT_TRUE(agreementConcepts.count(pair(CNVO.CONVENIO, CNVO.CPTCONVENIO))) << CNVO.CPTCONVENIO.clip();
  });

  // Quote items: each code in the catalogue of its type, each grouping and concept known.
  auto owners = values(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO);
  // A quote item may belong to an agreement or to a contract, so both kinds of code are accepted
  // as its owner.
  owners.merge(values(Access.CNVT, CNVT.CNVTLLAVE, CNVT.NROCONTRATO));
  auto concepts = values(Access.CPT, CPT.CPTLLAVE, CPT.CONCEPTO);
  auto groupings = values(Access.AGC, AGC.AGCLLAVE, AGC.AGRUPACION);
  forEach(Access.CNVZ, CNVZ.CNVZLLAVE, [&] {
    SCOPED_TRACE(CNVZ.CNVCZ.str());
    EXPECT_TRUE(owners.count(CNVZ.CONVENIO.clip()));
    // "I" is looked up among the articles, "S" among the services and any other type among the
    // trades.
    const Codes& catalogue = CNVZ.TIPOCTZ == "I" ? articles : CNVZ.TIPOCTZ == "S" ? services : trades;
    EXPECT_TRUE(catalogue.count(CNVZ.CODIGOTIPO.clip())) << CNVZ.CODIGOTIPO.clip();
    // The grouping is optional, but the four concepts below are not: a blank one fails unless the
    // catalogue has a blank code.
    EXPECT_TRUE(CNVZ.AGRUPACIONTIPO.clip().empty() || groupings.count(CNVZ.AGRUPACIONTIPO.clip()));
    for (const Field* c : {&CNVZ.CPTCONVENIO, &CNVZ.CPTAUI, &CNVZ.CPTIVA, &CNVZ.CPTADMON})
      EXPECT_TRUE(concepts.count(c->clip())) << c->clip();
  });
  forEach(Access.CAD, CAD.CADLLAVE, [&] {
    EXPECT_TRUE(groupings.count(CAD.AGRUPACION.clip()) && concepts.count(CAD.CONCEPTO.clip())) << CAD.CONCEPTO.clip();
  });
}

TEST_P(DemoDataTest, TheReportsFindTheirLogoRowAndTheEnginesTheCompanyCalendar) {
  loadDemoData();
  VSV.clear();
  VSV.IDVARIABLE = "RPT:LOGO";  // the reports look for it in upper case
  EXPECT_EQ(Access.VSV.tryFetch(VSV.VSVLLAVE), Level::Benign);
  EXPECT_EQ(Access.VSY.records(), 1);
  Codes months;
  forEach(Access.CPC, CPC.CPCLLAVE, [&] {
    EXPECT_EQ(CPC.COMPANIA.clip(), "01");
    EXPECT_LT(CPC.F_INI.lng(), CPC.F_FIN.lng());
    months.insert(pair(CPC.ANO, CPC.MES));
  });
  // Counts distinct year and month pairs, so two periods of the same month count once and would
  // leave the total short.
  EXPECT_EQ(months.size(), 12u);
}

TEST_P(DemoDataTest, EveryVariableRelationArgumentNamesARowOfItsFile) {
  loadDemoData();
  Codes payrolls;
  // Joined without the slash of pair(), as the argument of a variable is written: type 01 and
  // class 01 give "0101".
  forEach(Access.NOM, NOM.NOMLLAVE, [&] { payrolls.insert(NOM.TIPO.clip() + NOM.CLASE.clip()); });
  Codes costCentres;
  forEach(Access.DTX, DTX.DTXLLAVE, [&] {
    if (DTX.INDICE == "Ccosto") costCentres.insert(DTX.CODIGO.clip());
  });
  // Which values ARGUMENTO may take under each relation. For "AG" the argument is just "AG" again,
  // and the grouping itself is in DATO, checked separately below.
  std::map<std::string, Codes> byRelation = {
      {"CC", costCentres},
      {"NM", payrolls},
      {"OF", values(Access.OFI, OFI.OFILLAVE, OFI.OFICIO)},
      {"AG", {"AG"}},
  };
  auto groupings = values(Access.AGC, AGC.AGCLLAVE, AGC.AGRUPACION);
  std::set<std::string> relationsUsed;
  forEach(Access.CVRV, CVRV.CVRVLLAVE, [&] {
    SCOPED_TRACE(CVRV.VARIABLE_.clip());
    std::string relation = CVRV.RELACION.clip();
    relationsUsed.insert(relation);
    if (relation == "No") {
      EXPECT_EQ(CVRV.ARGUMENTO.clip(), "No");
      // Leaves the lambda for this record only; the walk continues.
      return;
    }
    // Has to come before the lookup with [], which would add an empty entry for an unknown
    // relation and so change the size compared at the end.
    ASSERT_TRUE(byRelation.count(relation)) << relation;
    EXPECT_TRUE(byRelation[relation].count(CVRV.ARGUMENTO.clip())) << CVRV.ARGUMENTO.clip();
    if (relation == "AG") {
      EXPECT_TRUE(groupings.count(CVRV.DATO.clip())) << CVRV.DATO.clip();
    }
  });
  // With the four relations of the map, five different values must occur, so that no kind of
  // relation goes untested.
  EXPECT_EQ(relationsUsed.size(), byRelation.size() + 1);  // every relation above, and "No"
}

TEST_P(DemoDataTest, LoadingAgainAddsOnlyWhatIsMissing) {
  DemoLoad first = loadDemoData();
  std::vector<long> full = counts();
  DemoLoad second = loadDemoData();
  EXPECT_EQ(second.added, 0);
  // Every record the first load added must be recognised by the second, none skipped or counted
  // twice.
  EXPECT_EQ(second.present, first.added);
  EXPECT_EQ(counts(), full);

  // One period removed comes back, and only it.
  Access.CPV.setStart(CPV.CPVLLAVE);
  ASSERT_EQ(Access.CPV.next(), Level::Benign);
  // Removes the record that next() has just left in the buffer, the first in key order.
  ASSERT_EQ(Access.CPV.tryRemove(), Level::Benign);
  DemoLoad third = loadDemoData();
  EXPECT_EQ(third.added, 1);
  EXPECT_EQ(counts(), full);
}

// The user's record is inserted before the load, so the loader meets its code already taken and
// must leave the record as it is.
TEST_P(DemoDataTest, ARecordOfTheUsersOwnUnderADemoCodeIsKept) {
  CNV.clear();
  CNV.CONVENIO = "C001";
  CNV.DESCRIPCION = "Convenio propio";
  ASSERT_EQ(Access.CNV.tryInsert(), Level::Benign);
  loadDemoData();
  // Empties the buffer, so that the description compared below can only come from the fetch and
  // not from what was assigned before the load.
  CNV.clear();
  CNV.CONVENIO = "C001";
  ASSERT_EQ(Access.CNV.tryFetch(CNV.CNVLLAVE), Level::Benign);
  EXPECT_EQ(CNV.DESCRIPCION.clip(), "Convenio propio");
}

// The TEST_P bodies run only through this instantiation, once for each database it supplies.
QT1CV_INSTANTIATE_DB_SUITE(DemoDataTest);

}  // namespace
}  // namespace qt1cv
