// An agreement's administrative structure as clerks keep it: the relations and the codes of the
// highlighted one, a code checked in its level's table with the level's caption as its prompt, a
// new code's description from the code's text, and the full form choosing agreement and relation.
#include <gtest/gtest.h>

#include "module/concepts/concepts.h"
#include "module/concepts/concepts_fixture.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
const char* kStructure = "Estructura Administrativa por Convenio";
// The two blanks before "por" are part of the title, as they are in kForm. With the plural at the
// end they set this window apart from the one for a single agreement.
const char* kAll = "Estructura Administrativa  por Convenios";
const char* kForm = "Registro de Estructura Administrativa  por Convenios";
const char* kRelations = "Convenio Relación";

// Adds relations (an agreement uses a level) and codes (the values under a relation) to the seeded
// company. C003 is left without relations on purpose of the empty case.
class StructureCodesTest : public ConceptsTest {
 protected:
  void SetUp() override {
    // The base rows come first: the relations and codes below use the agreements, levels and
    // structure codes it adds.
    ConceptsTest::SetUp();
    relation("C001", "CCOSTO");
    relation("C001", "DEPTO");
    relation("C002", "DEPTO");
    code("C001", "CCOSTO", "C100", "Centro Norte del convenio");
    code("C001", "DEPTO", "D10", "Ventas del convenio");
    // DEPTO is used by both agreements with different codes, so a list filtered by level alone
    // would show a code too many.
    code("C002", "DEPTO", "D20", "Compras del convenio");
  }
  static void relation(const std::string& agreement, const std::string& level) {
    addRow(Access.CNVR, [&] {
      CNVR.CONVENIO = agreement;
      CNVR.INDICETRC = level;
    });
  }
  static void code(const std::string& agreement, const std::string& level, const std::string& value,
                   const std::string& text) {
    addRow(Access.CCOV, [&] {
      CCOV.CONVENIO = agreement;
      CCOV.INDICETRC = level;
      CCOV.CODIGO = value;
      CCOV.DESCRIPCION = text;
    });
  }
  // Besides answering whether the row exists, it leaves CCOV on that row. One test uses it just
  // for that, to position the form on the record to change.
  static bool stored(const std::string& agreement, const std::string& level, const std::string& value) {
    if (!Access.CCOV.isOpen()) Access.CCOV.open();
    CCOV.clear();
    CCOV.CONVENIO = agreement;
    CCOV.INDICETRC = level;
    CCOV.CODIGO = value;
    return Access.CCOV.tryFetch(CCOV.CCOVLLAVE1) == Level::Benign;
  }
};

TEST_P(StructureCodesTest, TheCodesListFollowsTheHighlightedRelation) {
  auto run = runRequest(0, [] { positionAgreement("C001"); }, BrwCCOVCnv);
  auto w = ui.waitWindow(kStructure);
  EXPECT_EQ(w.text("?CNV:DESCRIPCION"), "Aseo Central");
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"CCOSTO", "DEPTO"}));
  EXPECT_EQ(w.column("?Browse:2", 1), Lines{"C100"});
  w.chooseRow("?Browse:1", 2);
  // D20 is also under DEPTO but belongs to C002, so only D10 may appear.
  EXPECT_EQ(w.column("?Browse:2", 1), Lines{"D10"});
  w.press("?Close");
  run.join();
  // C003 has no relations. With nothing highlighted, the codes list must be empty too and not show
  // the codes of other agreements.
  auto none = runRequest(0, [] { positionAgreement("C003"); }, BrwCCOVCnv);
  auto empty = ui.waitWindow(kStructure);
  EXPECT_EQ(empty.rows("?Browse:1").size(), 0u);
  EXPECT_EQ(empty.rows("?Browse:2").size(), 0u);
  empty.press("?Close");
  none.join();
}

TEST_P(StructureCodesTest, ANewCodeBelongsToTheHighlightedRelationAndTakesItsCodesText) {
  auto run = runRequest(0, [] { positionAgreement("C001"); }, BrwCCOVCnv);
  auto w = ui.waitWindow(kStructure);
  w.press("?Insert");
  auto f = ui.waitWindow(kForm);
  // The prompt is the caption seeded for CCOSTO, the highlighted relation.
  EXPECT_EQ(f.prompt("?CCOV:CODIGO"), "Centro de Costos :");
  EXPECT_EQ(f.text("?CNVR:INDICETRC"), "CCOSTO");
  // A description is typed before the code to show that, on an insert, the code's own text
  // replaces it.
  f.type("?CCOV:DESCRIPCION", "escrita antes");
  f.type("?CCOV:CODIGO", "C900");  // another company's cost centre
  // Cancelling the lookup leaves C900 in the field with the focus on it, so the clerk can correct
  // the code.
  closeLookup(kCompanyCodes, kForm);
  EXPECT_EQ(f.focus(), "?CCOV:CODIGO");
  EXPECT_EQ(f.text("?CCOV:CODIGO"), "C900");
  // C200 is one of CIA1's codes, so it is accepted without a lookup, and its text fills both the
  // display field and the description.
  f.type("?CCOV:CODIGO", "C200");
  EXPECT_EQ(f.text("?LOC:DSCUNDORG"), "Centro Sur");
  EXPECT_EQ(f.text("?CCOV:DESCRIPCION"), "Centro Sur");
  EXPECT_EQ(f.status(0), "Registrando Centros de Costos");
  f.press("?OK");
  ui.waitWindow(kStructure);
  EXPECT_EQ(w.column("?Browse:2", 1), (Lines{"C100", "C200"}));
  w.press("?Close");
  run.join();
  ASSERT_TRUE(stored("C001", "CCOSTO", "C200"));
  EXPECT_EQ(CCOV.DESCRIPCION.clip(), "Centro Sur");
}

TEST_P(StructureCodesTest, AChangeKeepsTheDescriptionAndTheRelationThroughTheAcceptAllPass) {
  // The form takes the record to change from CCOV, so the buffer is positioned in the request's
  // setup step.
  auto run = runRequest(ChangeRecord, [] { stored("C001", "DEPTO", "D10"); }, FrmCCOV);
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.prompt("?CCOV:CODIGO"), "Departamento :");
  EXPECT_EQ(f.text("?CNV:DESCRIPCION"), "Aseo Central");
  EXPECT_EQ(f.status(0), "Cambiando Estructuras");
  // D20 is a valid code whose text is "Compras", yet the description stays. On a change the code's
  // text does not overwrite what the agreement already has.
  f.type("?CCOV:CODIGO", "D20");
  EXPECT_EQ(f.text("?CCOV:DESCRIPCION"), "Ventas del convenio");
  f.type("?CCOV:CODIGO_EQV", "EQ-1");
  f.press("?OK");
  run.join();
  // The list covers the whole run, so it also shows that the checks made on ?OK opened no lookup
  // after the code had changed.
  EXPECT_EQ(ui.windowsOpened(), Lines{kForm});  // neither the relations nor the codes were looked up
  EXPECT_EQ(response, RequestCompleted);
  // The code is part of the key, so the changed row is found under D20. C002 has a D20 of its own,
  // but the agreement keeps the two keys apart.
  ASSERT_TRUE(stored("C001", "DEPTO", "D20"));
  EXPECT_EQ(CCOV.CODIGO_EQV.clip(), "EQ-1");
  EXPECT_EQ(CCOV.DESCRIPCION.clip(), "Ventas del convenio");
}

TEST_P(StructureCodesTest, TheAgreementLookupSetsAgreementAndRelationAndRelabelsTheCode) {
  auto run = runRequest(InsertRecord, {}, FrmCCOV);
  auto f = ui.waitWindow(kForm);
  // Without a relation there is no caption to use, so the prompt is the general one.
  EXPECT_EQ(f.prompt("?CCOV:CODIGO"), "Codigo de la Estructura :");
  f.press("?CallLookup:2");
  closeLookup(kRelations, kForm);
  // A cancelled lookup must leave the agreement blank and not take over the row that was
  // highlighted in it.
  EXPECT_EQ(f.text("?CCOV:CONVENIO"), "");
  f.press("?CallLookup:2");
  chooseInLookup(kRelations, 1, kForm);  // C001 / CCOSTO
  EXPECT_EQ(f.text("?CCOV:CONVENIO"), "C001");
  // One choice fills two fields, because a row of this lookup is a pair of agreement and relation.
  // The new relation then relabels the code field below.
  EXPECT_EQ(f.text("?CCOV:INDICETRC"), "CCOSTO");
  EXPECT_EQ(f.text("?CNV:DESCRIPCION"), "Aseo Central");
  EXPECT_EQ(f.prompt("?CCOV:CODIGO"), "Centro de Costos :");
  // The level chosen in the lookup decides where the code is checked: C200 is known for CCOSTO in
  // CIA1, so no further window opens.
  f.type("?CCOV:CODIGO", "C200");
  f.press("?OK");
  run.join();
  EXPECT_TRUE(stored("C001", "CCOSTO", "C200"));
}

TEST_P(StructureCodesTest, TheBrowseOfAllCodesLocatesByAgreementWithoutRegardToCase) {
  auto run = runRequest(0, {}, BrwCCOV);
  auto w = ui.waitWindow(kAll);
  EXPECT_EQ(w.column("?Browse:1", 2), (Lines{"CCOSTO", "DEPTO", "DEPTO"}));
  // On the first tab the list is located by level, although the entry field is named for the code.
  // DEPTO is in rows 2 and 3, and the first of them is highlighted.
  w.type("?CCOV:CODIGO", "DEPTO");
  EXPECT_EQ(w.selectedRow("?Browse:1"), 2);
  w.selectTab("?CurrentTab", "Por Convenio");
  w.type("?CCOV:CONVENIO", "c002");
  // Highlighted rows count from 1 and the vector from 0, hence the subtraction. The check reads
  // the agreement in the row's first column, so it does not depend on where this tab's order puts
  // the row.
  EXPECT_EQ(w.rows("?Browse:1")[static_cast<std::size_t>(w.selectedRow("?Browse:1")) - 1][0], "C002");
  w.press("?Close");
  run.join();
}

QT1CV_INSTANTIATE_DB_SUITE(StructureCodesTest);

}  // namespace
}  // namespace qt1cv
