// The relations of the agreements as a clerk keeps them: the browse of every relation with the
// agreement's description, the relation form with both lookups, the form under one agreement, and
// a relation whose structure codes keep its agreement and level from changing.
#include <gtest/gtest.h>

#include "module/parameters/parameters.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/ui/globals.h"
#include "support/module/module_fixture.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
// The tests find windows by these titles. Both relation forms, FrmCNVR and FrmCNVRCnv, open under
// kForm, so the title does not tell which one is running.
const char* kBrowse = "Convenio Relación";
const char* kForm = "Registro Convenios Relaciones";
const char* kLevels = "Estructura de la Compania";

// Fixture for the browse and the two relation forms. Its three relations sort as A-1, B-2, Z-9,
// two of them share the level Depto, and the levels belong to two companies. form() loads CNV and
// CNVR before the procedure starts, as the forms expect to find them.
class RelationsTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    for (FileManager* f : {&Access.CNV, &Access.CNVR, &Access.TRC, &Access.CCOV}) f->open();
    agreement("A-1", "Aseo Norte");
    agreement("B-2", "Vigilancia Sur");
    level("01", "Ccosto");
    level("01", "Depto");
    level("02", "Area");  // another company's level
    relation("A-1", "Ccosto");
    relation("B-2", "Depto");
    relation("Z-9", "Depto");  // its agreement is gone
  }
  static void agreement(const char* code, const char* description) {
    addRow(Access.CNV, [&] {
      CNV.CONVENIO = code;
      CNV.DESCRIPCION = description;
    });
  }
  static void level(const char* company, const char* name) {
    addRow(Access.TRC, [&] {
      TRC.COMPANIA = company;
      TRC.INDICE = name;
    });
  }
  static void relation(const char* code, const char* levelName) {
    addRow(Access.CNVR, [&] {
      CNVR.CONVENIO = code;
      CNVR.INDICETRC = levelName;
    });
  }
  // Ties a CCOV row to the relation with the same agreement and level. SetUp adds none, so
  // relations can be changed freely until a test calls this.
  static void structureCode(const char* code, const char* levelName) {
    addRow(Access.CCOV, [&] {
      CCOV.CONVENIO = code;
      CCOV.INDICETRC = levelName;
      CCOV.CODIGO = "100";
    });
  }
  // Fetches by the full key and leaves the row found in CNVR. form() relies on that to load the
  // relation to change or delete; the tests use the returned value.
  static bool stored(const char* code, const char* levelName) {
    CNVR.clear();
    CNVR.CONVENIO = code;
    CNVR.INDICETRC = levelName;
    return Access.CNVR.tryFetch(CNVR.CNVRLLAVE) == Level::Benign;
  }
  static long relations() { return Access.CNVR.records(); }
  // The relation form on the stored relation (change) or a new one (insert), with `agreement` in CNV.
  TestDisplay::Run form(void (*procedure)(), int request, const char* code, const char* levelName,
                        std::string* agreementAfter = nullptr) {
    // A null levelName means an insert, so no relation is loaded. agreementAfter must outlive the
    // run and may be read only after join(), because the run itself writes it.
    return runRequest(
        request,
        [code, levelName] {
          Access.CNV.open();
          Access.CNVR.open();
          CNV.clear();
          CNV.CONVENIO = code;
          Access.CNV.tryFetch(CNV.CNVLLAVE);
          if (levelName) stored(code, levelName);
        },
        [procedure, agreementAfter] {
          procedure();
          // Copied inside the run, straight after the procedure returns, so the value is what the
          // form itself left in the buffer.
          if (agreementAfter) *agreementAfter = CNV.CONVENIO.clip();
        });
  }
};

// Walks both tabs of one browse. Rows added as agreement and level come back with the description
// joined in, and the second tab shows the same relations sorted by level.
TEST_P(RelationsTest, TheBrowseListsEveryRelationWithItsAgreementsDescriptionByAgreementOrByLevel) {
  // Started as a selection, which is why the select button is expected to be visible further down.
  auto run = runRequest(SelectRecord, {}, BrwCNVR);
  auto w = ui.waitWindow(kBrowse);
  EXPECT_EQ(w.state().help, "Qt1cv:BrwCNVR");
  EXPECT_EQ(w.headers("?Browse:1"), (Lines{"Código", "Descripción", "Relacion"}));
  EXPECT_EQ(w.state().find("?Browse:1")->list.columns[1].group, "Convenio");
  // Z-9 has no agreement row, so its description is blank, but the relation is still listed.
  EXPECT_EQ(w.rows("?Browse:1"), (std::vector<Lines>{
                                     {"A-1", "Aseo Norte", "Ccosto"},
                                     {"B-2", "Vigilancia Sur", "Depto"},
                                     {"Z-9", "", "Depto"},
                                 }));
  EXPECT_EQ(w.text("?Tab:1"), "Por Convenio");
  EXPECT_EQ(w.prompt("?CNVR:CONVENIO"), "Convenio :");
  w.selectTab("?CurrentTab", 2);
  EXPECT_EQ(w.text("?Tab:2"), "Por Relación");
  EXPECT_EQ(w.prompt("?CNVR:INDICETRC"), "Relacion :");
  EXPECT_EQ(w.column("?Browse:1", 3), (Lines{"Ccosto", "Depto", "Depto"}));
  w.type("?CNVR:INDICETRC", "Depto");
  // selectedRow() counts from 1 and the vector from 0, hence the minus 1. If row 2 is selected,
  // index 1 is read, and at(2) is its third column, the level. Two relations have Depto, and
  // either one passes.
  EXPECT_EQ(w.rows("?Browse:1").at(static_cast<std::size_t>(w.selectedRow("?Browse:1")) - 1).at(2), "Depto");
  EXPECT_FALSE(w.hidden("?Select:2"));
  EXPECT_EQ(w.text("?Close"), "&Salir");
  w.press("?Close");
  run.join();
  // Leaving without choosing a row answers the selection as cancelled.
  EXPECT_EQ(response, RequestCancelled);
}

// The form gets its agreement from CNV, so the clerk types the level alone. The pair A-1 and Depto
// is not among the relations of SetUp, so finding it afterwards shows that the insert wrote it.
TEST_P(RelationsTest, UnderOneAgreementTheFormShowsItAndSavesARelationOfItLeavingItInTheBuffer) {
  std::string after;
  auto run = form(FrmCNVRCnv, InsertRecord, "A-1", nullptr, &after);
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.state().help, "UpdateCNVR");
  EXPECT_EQ(f.text("?CNV:CONVENIO"), "A-1");
  EXPECT_EQ(f.text("?CNV:DESCRIPCION"), "Aseo Norte");
  EXPECT_EQ(f.status(0), "Adicionando Relaciones");
  f.type("?CNVR:INDICETRC", "Depto");
  EXPECT_EQ(ui.openWindows(), Lines{kForm}) << "a level of the user's company is taken as typed";
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  // Safe to read here because the run has been joined.
  EXPECT_EQ(after, "A-1");
  EXPECT_TRUE(stored("A-1", "Depto"));
}

// Area exists only under company 02, so it is refused and the lookup offers company 01's two
// levels. Closing the lookup keeps the typed text and the focus; choosing row 1 puts Ccosto in the
// field.
TEST_P(RelationsTest, ALevelOfAnotherCompanyOpensTheLevelLookupOfTheUsersCompany) {
  auto run = form(FrmCNVRCnv, InsertRecord, "A-1", nullptr);
  auto f = ui.waitWindow(kForm);
  f.type("?CNVR:INDICETRC", "Area");
  auto levels = ui.waitWindow(kLevels);
  EXPECT_EQ(levels.column("?Browse:1", 1), (Lines{"Ccosto", "Depto"}));
  closeLookup(kLevels, kForm);
  EXPECT_EQ(f.focus(), "?CNVR:INDICETRC");
  EXPECT_EQ(f.text("?CNVR:INDICETRC"), "Area");
  // The refused level is typed again to bring the lookup back.
  f.type("?CNVR:INDICETRC", "Area");
  chooseInLookup(kLevels, 1, kForm);
  EXPECT_EQ(f.text("?CNVR:INDICETRC"), "Ccosto");
  f.type("?CNVR:INDICETRC", "");
  EXPECT_EQ(ui.openWindows(), Lines{kForm}) << "a blank level is not looked up";
  f.press("?Cancel");
  run.join();
  EXPECT_EQ(response, RequestCancelled);
  // Still the three relations of SetUp: nothing was written on the way to Cancel.
  EXPECT_EQ(relations(), 3);
}

// Changes part of a relation's key. The description on the form has to follow the typed agreement,
// and the save has to move the row, not add a second one.
TEST_P(RelationsTest, TheFullFormShowsTheRelationsAgreementAndLooksUpATypedAgreement) {
  auto run = form(FrmCNVR, ChangeRecord, "B-2", "Depto");
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.text("?CNVR:CONVENIO"), "B-2");
  EXPECT_EQ(f.text("?CNV:DESCRIPCION"), "Vigilancia Sur");
  EXPECT_EQ(f.status(0), "Cambiando Relaciones");
  // No agreement has this code, so the lookup opens. It is closed without a choice, and the clerk
  // is back on the field.
  f.type("?CNVR:CONVENIO", "NO-HAY");
  closeLookup("Selecion de Convenios", kForm);
  EXPECT_EQ(f.focus(), "?CNVR:CONVENIO");
  f.type("?CNVR:CONVENIO", "A-1");
  EXPECT_EQ(f.text("?CNV:DESCRIPCION"), "Aseo Norte");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  // Both checks are needed: the new key alone would also be found if the old row had been copied
  // and kept.
  EXPECT_TRUE(stored("A-1", "Depto"));
  EXPECT_FALSE(stored("B-2", "Depto"));
}

// One CCOV row under B-2 and Depto is enough to block a change of either key field and a delete.
// After each refusal the form stays open and the stored relation is as before.
TEST_P(RelationsTest, ARelationsStructureCodesKeepItsAgreementAndLevelFromChanging) {
  structureCode("B-2", "Depto");
  for (const char* entry : {"?CNVR:CONVENIO", "?CNVR:INDICETRC"}) {
    SCOPED_TRACE(entry);
    auto run = form(FrmCNVR, ChangeRecord, "B-2", "Depto");
    auto f = ui.waitWindow(kForm);
    // The new keys would be A-1 with Depto or B-2 with Ccosto. Neither exists yet, so the refusal
    // cannot come from a duplicate key; the message has to name CCOV.
    f.type(entry, std::string(entry) == "?CNVR:CONVENIO" ? "A-1" : "Ccosto");
    f.press("?OK");
    auto refused = ui.waitMessage();
    EXPECT_NE(refused.text().find("CCOV"), std::string::npos) << refused.text();
    refused.answer(refused.buttons().front());
    EXPECT_TRUE(f.isOpen());
    // The refusal does not end the form, so the run can be joined only after Cancel.
    f.press("?Cancel");
    run.join();
    EXPECT_TRUE(stored("B-2", "Depto"));
  }
  // On a delete, OK is the confirmation, and the refusal again returns to the open form.
  auto run = form(FrmCNVR, DeleteRecord, "B-2", "Depto");
  ui.waitWindow(kForm).press("?OK");
  auto refused = ui.waitMessage();
  refused.answer(refused.buttons().front());
  ui.waitWindow(kForm).press("?Cancel");
  run.join();
  EXPECT_TRUE(stored("B-2", "Depto")) << "a delete is refused the same way";
}

QT1CV_INSTANTIATE_DB_SUITE(RelationsTest);

}  // namespace
}  // namespace qt1cv
