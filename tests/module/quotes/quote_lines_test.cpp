// The quote lines of an agreement as a clerk records them: the line form with its defaults, its
// code checks in the agreement's tables and its default quantity, the browse of every line, and
// the select list that offers only the lines of agreements in quotation.
#include <gtest/gtest.h>

#include <mutex>

#include "module/quotes/quote_fixture.h"
#include "module/quotes/quotes.h"
#include "platform/datamodule/files.h"
#include "platform/framework/krf.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
// Matched letter for letter against the windows on screen. The form and the list carry the same
// titles as those of the contract quotes.
const char* kForm = "Registro de Cotizaciones para el convenio";
const char* kList = "Cotizaciones para el Convenio";
const char* kArticles = "Articulos Para el Convenio";
const char* kServices = "Sevicios Por Convenio";
const char* kTrades = "Oficios Por Convenio";

// Two agreements in state C, each with a trade line of its own. OF07 belongs only to B2, so typing
// it on an A1 line has to open the lookup, while OF12 is found at once. The post counts 12 and 7
// differ, so a quantity shows which row it came from.
class QuoteLinesTest : public QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();
    for (FileManager* f : {&Access.CNVA, &Access.CNVS, &Access.CNVO}) f->open();
    // Only A1 has a start date, 1 February, which a new line is expected to take over.
    addAgreement("A1", "C", day(2, 1));
    addAgreement("B2", "C");
    tradeLine("A1", "OF12", 12);
    tradeLine("B2", "OF07", 7);
    articleLine("A1", "ESC-01");
    serviceLine("A1", "LIMP");
  }
  void TearDown() override {
    // The base TearDown does not list these three files, so they are closed here first.
    for (FileManager* f : {&Access.CNVA, &Access.CNVS, &Access.CNVO})
      while (f->isOpen()) f->close();
    QuoteTest::TearDown();
  }
  static void tradeLine(const char* agreement, const char* code, int posts) {
    addRow(Access.CNVO, [&] {
      CNVO.CONVENIO = agreement;
      CNVO.OFICIO = code;
      CNVO.NRO_PLAZAS = posts;
    });
  }
  static void articleLine(const char* agreement, const char* code) {
    addRow(Access.CNVA, [&] {
      CNVA.CONVENIO = agreement;
      CNVA.ARTICULO = code;
    });
  }
  static void serviceLine(const char* agreement, const char* code) {
    addRow(Access.CNVS, [&] {
      CNVS.CONVENIO = agreement;
      CNVS.SERVICIO = code;
    });
  }
  // The agreement `agreement` in CNV, as the management window leaves it; for a change or a
  // delete, the stored line `number` in CNVZ.
  static void position(const std::string& agreement, long number = 0) {
    // Opened only when closed, so that the step can run several times within one test.
    for (FileManager* f : {&Access.CNV, &Access.CNVZ})
      if (!f->isOpen()) f->open();
    CNV.clear();
    CNV.CONVENIO = agreement;
    // The whole agreement row is read, not just its code, because the form also takes the validity
    // dates from the CNV buffer.
    Access.CNV.tryFetch(CNV.CNVLLAVE);
    if (number == 0) return;
    CNVZ.clear();
    CNVZ.CNVCZ = number;
    Access.CNVZ.tryFetch(CNVZ.CNVZLLAVE0);
  }
  TestDisplay::Run form(int request, const std::string& agreement, long number = 0) {
    // Both values are copied into the step, since form() returns while the window is still open.
    return runRequest(request, [agreement, number] { position(agreement, number); }, frmCNVZ);
  }
  // Clears the code OF01 and the quantity 1 that ItemRow would bring along. A test that needs them
  // sets its own, and the dates remain those of 2024.
  static ItemRow blankLine(const std::string& owner, const std::string& type) {
    ItemRow row;
    row.owner = owner;
    row.type = type;
    row.code = "";
    row.quantity = 0;
    return row;
  }
  // A number entry as the user reads it, without the picture's leading blanks.
  static std::string number(const WindowDriver& f, const std::string& entry) { return trim(f.text(entry)); }
  // Besides answering whether the line exists, this leaves it in the CNVZ buffer, and the tests
  // read the columns from there right after the call. A failed fetch has to be told apart first,
  // hence the ASSERT_TRUE around it.
  static bool storedLine(long number) {
    CNVZ.clear();
    CNVZ.CNVCZ = number;
    return Access.CNVZ.tryFetch(CNVZ.CNVZLLAVE0) == Level::Benign;
  }
  // Each audit entry's action and the agreement code its image starts with (blank: an empty image).
  static std::vector<std::pair<int, std::string>> auditEntries() {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& e : krf::auditEntries("LOGCNV")) {
      EXPECT_EQ(e.fileTag, "CNV");
      // The agreement code fills the first 20 characters of the image. Going through c_str() ends
      // the text at the first zero byte, so an image of zero bytes comes out as "" once trimmed.
      out.emplace_back(e.action, trim(std::string(e.image.substr(0, 20).c_str())));
    }
    return out;
  }
  using Entries = std::vector<std::pair<int, std::string>>;
};

// On a new line the description is a product of type and agreement, rebuilt at each change of
// type: row 1 gives "Cargos para el convenio A1", row 2 "Insumos ...", row 3 "Servicios ...". This
// goes even over what the clerk typed, unlike on a stored line.
TEST_P(QuoteLinesTest, ANewLineTakesTheAgreementsDatesAndADescriptionThatFollowsItsType) {
  ASSERT_TRUE(krf::setFileSettings("CNV", "LOGCNV", ' ', ' ', ' ').ok);
  auto run = form(InsertRecord, "A1");
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.state().help, "Qt1cv:frmCNV");
  EXPECT_EQ(f.text("?Tab:1"), "General");
  EXPECT_EQ(f.text("?Group1"), "Fecha de Vigencia  ");
  EXPECT_EQ(f.text("?CNV:CONVENIO"), "A1");
  EXPECT_EQ(f.text("?CNVZ:CONVENIO"), "A1");
  EXPECT_EQ(f.column("?CNVZ:TIPOCTZ", 1), (Lines{"Cargos", "Insumos", "Servicios"}));
  EXPECT_EQ(f.selectedRow("?CNVZ:TIPOCTZ"), 1);
  EXPECT_EQ(f.text("?CNVZ:DESCRIPCION"), "Cargos para el convenio A1");
  EXPECT_EQ(f.text("?CNVZ:FECHA_INI_DATE"), "01.02.2024");
  EXPECT_EQ(f.text("?CNVZ:FECHA_FIN_DATE"), "31.12.9999");
  f.type("?CNVZ:DESCRIPCION", "Lo que el cliente pidio");
  f.chooseRow("?CNVZ:TIPOCTZ", 2);
  EXPECT_EQ(f.text("?CNVZ:DESCRIPCION"), "Insumos para el convenio A1") << "a typed description is replaced";
  f.chooseRow("?CNVZ:TIPOCTZ", 3);
  EXPECT_EQ(f.text("?CNVZ:DESCRIPCION"), "Servicios para el convenio A1");
  // LIMP is A1's service, so it is accepted without a lookup, and the quantity nobody typed
  // becomes the 1 checked on the stored row.
  f.type("?CNVZ:CODIGOTIPO", "LIMP");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  // The log follows the agreement's file, although a quote line is being saved. Before an insert
  // the entry with action 9 has an empty image; the entry of the insert itself starts with A1.
  EXPECT_EQ(auditEntries(), (Entries{{9, ""}, {InsertRecord, "A1"}})) << "the agreement's image";
  ASSERT_EQ(Access.CNVZ.records(), 1);
  SqlQueryLoop stored(Access.CNVZ, SqlOnError::E());
  ASSERT_TRUE(stored.open(SqlText("SELECT * FROM CNVZ")) && stored.next());
  // Reads the query to its end. The count above guarantees a single row, and the checks below rely
  // on CNVZ still holding it after the last next().
  while (stored.next()) {
  }
  EXPECT_EQ(CNVZ.CONVENIO.clip(), "A1");
  EXPECT_EQ(CNVZ.TIPOCTZ.clip(), "S");
  EXPECT_EQ(CNVZ.CODIGOTIPO.clip(), "LIMP");
  EXPECT_EQ(CNVZ.VALORTIPO.num(), 1);
  EXPECT_EQ(CNVZ.FECHA_INI_DATE.lng(), day(2, 1));
}

// Starts from a stored line, where the description belongs to the clerk: a change of type must not
// rebuild it. The quantity 3 differs from the trade's 12 posts, so a default applied by mistake
// would be seen.
TEST_P(QuoteLinesTest, ChangingALineKeepsItsDescriptionAndLogsNothingWhileADeleteLogsTheAgreement) {
  ASSERT_TRUE(krf::setFileSettings("CNV", "LOGCNV", ' ', ' ', ' ').ok);
  ItemRow row = blankLine("A1", "C");
  row.code = "OF12";
  row.quantity = 3;
  long number = addItem(row);
  auto run = form(ChangeRecord, "A1", number);
  auto f = ui.waitWindow(kForm);
  f.type("?CNVZ:DESCRIPCION", "Aseo nocturno");
  f.chooseRow("?CNVZ:TIPOCTZ", 2);
  EXPECT_EQ(f.text("?CNVZ:DESCRIPCION"), "Aseo nocturno");
  // Back to the staff type before saving, because OF12 is stored only among the trades.
  f.chooseRow("?CNVZ:TIPOCTZ", 1);
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(storedLine(number));
  EXPECT_EQ(CNVZ.DESCRIPCION.clip(), "Aseo nocturno");
  EXPECT_EQ(CNVZ.VALORTIPO.num(), 3) << "a quantity above zero is never replaced";
  EXPECT_TRUE(auditEntries().empty());

  auto gone = form(DeleteRecord, "A1", number);
  ui.waitWindow(kForm).press("?OK");
  gone.join();
  EXPECT_FALSE(storedLine(number));
  // On a delete the entry with action 9 carries the agreement's image as well, whereas on an
  // insert it is empty.
  EXPECT_EQ(auditEntries(), (Entries{{9, "A1"}, {DeleteRecord, "A1"}}));
}

// Another clerk saves the line while the form is open: refused once, then both kept.
TEST_P(QuoteLinesTest, ASaveKeepsWhatAnotherClerkSavedMeanwhile) {
  ItemRow row = blankLine("A1", "C");
  row.code = "OF12";
  row.quantity = 3;
  long number = addItem(row);
  auto run = form(ChangeRecord, "A1", number);
  auto f = ui.waitWindow(kForm);
  f.type("?CNVZ:DESCRIPCION", "Aseo nocturno");
  // The other clerk writes quantity and observations, the form only the description. No column is
  // written by both, so after the refusal the second OK can keep all three: "Aseo nocturno", 7 and
  // "de B".
  runAsOtherUser("UPDATE CNVZ SET VALORTIPO = 7, OBSERVACIONES = 'de B' WHERE CNVCZ = " + std::to_string(number));
  refusedAsChangedMeanwhile(f);
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(storedLine(number));
  EXPECT_EQ(CNVZ.DESCRIPCION.clip(), "Aseo nocturno");
  EXPECT_EQ(CNVZ.VALORTIPO.num(), 7);
  EXPECT_EQ(CNVZ.OBSERVACIONES.clip(), "de B");
}

// The quantity a line gets when its code is accepted: 1 for supplies and services, the posts of
// the agreement's trade for staff; a quantity above zero stays; a staff line with no trade read
// keeps its quantity even after another trade was read on the form.
TEST_P(QuoteLinesTest, TheDefaultQuantityComesFromTheTypeOrTheTradeJustRead) {
  // Each row is read as type row, typed quantity, typed code and resulting quantity. -2 is treated
  // like 0 and becomes 1. The last row is the delicate one: a staff line with a blank code has to
  // stay at 0.00, although a trade with 7 posts was read just before.
  struct Case {
    int typeRow;
    const char* quantity;
    const char* code;
    const char* expected;
  } cases[] = {
      {2, "0", "ESC-01", "1.00"},   {3, "0", "LIMP", "1.00"}, {1, "0", "OF12", "12.00"},
      {1, "3", "OF12", "3.00"},     {2, "-2", "ESC-01", "1.00"}, {2, "0", "", "1.00"},
      {1, "0", "", "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.quantity);
    auto run = form(InsertRecord, "A1");
    auto f = ui.waitWindow(kForm);
    f.chooseRow("?CNVZ:TIPOCTZ", 1);
    // OF07 is not a trade of A1, so typing it opens the lookup, and row 2 there is B2's line.
    f.type("?CNVZ:CODIGOTIPO", "OF07");
    chooseInLookup(kTrades, 2, kForm);  // B2's trade with 7 posts: the CNVO buffer holds a row
    // Typed after the lookup, because choosing OF07 has already set the quantity. A 7 left
    // standing is above zero and would keep the default under test from being applied.
    f.type("?CNVZ:VALORTIPO", c.quantity);
    f.chooseRow("?CNVZ:TIPOCTZ", c.typeRow);
    f.type("?CNVZ:CODIGOTIPO", c.code);
    // None of the codes may open a lookup, the blank ones included.
    EXPECT_EQ(ui.openWindows(), Lines{kForm});
    EXPECT_EQ(number(f, "?CNVZ:VALORTIPO"), c.expected);
    f.press("?Cancel");
    run.join();
  }
}

// The code is looked up by the agreement and the code cut to the key's width: 16 characters for
// articles and services, 20 for trades.
TEST_P(QuoteLinesTest, TheCodeIsCheckedOnTheWidthOfItsTablesKey) {
  // The stored code has 16 characters, A to P, and the typed one 20, A to T. Cut to 16, the typed
  // code equals the stored article and service; compared on 20 characters it does not match the
  // trade, so only that case opens its lookup.
  articleLine("A1", "ABCDEFGHIJKLMNOP");
  serviceLine("A1", "ABCDEFGHIJKLMNOP");
  tradeLine("A1", "ABCDEFGHIJKLMNOP", 2);
  struct Case {
    int typeRow;
    const char* lookup;  // nullptr: found without a lookup
  } cases[] = {{2, nullptr}, {3, nullptr}, {1, kTrades}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeRow);
    auto run = form(InsertRecord, "A1");
    auto f = ui.waitWindow(kForm);
    f.chooseRow("?CNVZ:TIPOCTZ", c.typeRow);
    f.type("?CNVZ:CODIGOTIPO", "ABCDEFGHIJKLMNOPQRST");
    if (c.lookup) closeLookup(c.lookup, kForm);
    EXPECT_EQ(ui.openWindows(), Lines{kForm});
    // The cut serves the search alone: the entry keeps all 20 characters, whether the code was
    // found or its lookup was closed.
    EXPECT_EQ(f.text("?CNVZ:CODIGOTIPO"), "ABCDEFGHIJKLMNOPQRST");
    f.press("?Cancel");
    run.join();
  }
}

// The check goes by the agreement and the code, but the lookup lists the lines of all agreements,
// which is why OF07 of B2 can be taken for a line of A1. After a cancel the refused code stays in
// the entry with the focus on it, so the clerk can correct it.
TEST_P(QuoteLinesTest, AMissingCodeOpensTheTypesLookupWhichMayGiveAnotherAgreementsRow) {
  auto run = form(InsertRecord, "A1");
  auto f = ui.waitWindow(kForm);
  f.type("?CNVZ:CODIGOTIPO", "NO-EXISTE");
  auto trades = ui.waitWindow(kTrades);
  EXPECT_EQ(trades.column("?Browse:1", 1), (Lines{"A1", "B2"}));
  closeLookup(kTrades, kForm);
  EXPECT_EQ(f.focus(), "?CNVZ:CODIGOTIPO");
  EXPECT_EQ(f.text("?CNVZ:CODIGOTIPO"), "NO-EXISTE");
  EXPECT_EQ(number(f, "?CNVZ:VALORTIPO"), "0.00") << "a refused code gives no default";
  f.type("?CNVZ:CODIGOTIPO", "NO-EXISTE");
  chooseInLookup(kTrades, 2, kForm);
  EXPECT_EQ(f.text("?CNVZ:CODIGOTIPO"), "OF07");
  EXPECT_EQ(number(f, "?CNVZ:VALORTIPO"), "7.00");
  // Changing the type leaves OF07 in the entry of a supplies line. Only typing a code again starts
  // the check, now against the articles, and their lookup opens instead of the one for trades.
  f.chooseRow("?CNVZ:TIPOCTZ", 2);
  EXPECT_EQ(ui.openWindows(), Lines{kForm}) << "a new type does not check the code again";
  f.type("?CNVZ:CODIGOTIPO", "NO-EXISTE");
  chooseInLookup(kArticles, 1, kForm);
  EXPECT_EQ(f.text("?CNVZ:CODIGOTIPO"), "ESC-01");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
}

// The button opens the lookup even though LIMP is valid. What follows a cancel depends on the
// type: a service gets its fixed 1, a staff line has no trade row to take posts from and stays at
// 0 until row 1, OF12 with 12 posts, is chosen.
TEST_P(QuoteLinesTest, TheCodesButtonOpensTheLookupAtOnceAndACancelStillGivesTheDefaultQuantity) {
  auto run = form(InsertRecord, "A1");
  auto f = ui.waitWindow(kForm);
  f.chooseRow("?CNVZ:TIPOCTZ", 3);
  f.type("?CNVZ:CODIGOTIPO", "LIMP");
  // Accepting LIMP has already set the quantity to 1, so it is put back to 0 to show that the
  // button's path applies the default too.
  f.type("?CNVZ:VALORTIPO", "0");
  f.press("?Button4");
  closeLookup(kServices, kForm);
  EXPECT_EQ(f.text("?CNVZ:CODIGOTIPO"), "LIMP");
  EXPECT_EQ(number(f, "?CNVZ:VALORTIPO"), "1.00");
  f.chooseRow("?CNVZ:TIPOCTZ", 1);
  f.type("?CNVZ:VALORTIPO", "0");
  f.press("?Button4");
  closeLookup(kTrades, kForm);
  EXPECT_EQ(number(f, "?CNVZ:VALORTIPO"), "0.00") << "no trade was chosen";
  f.press("?Button4");
  chooseInLookup(kTrades, 1, kForm);
  EXPECT_EQ(f.text("?CNVZ:CODIGOTIPO"), "OF12");
  EXPECT_EQ(number(f, "?CNVZ:VALORTIPO"), "12.00");
  f.press("?Cancel");
  run.join();
}

// ----- the browse and the select list -----

class QuoteLineListsTest : public QuoteLinesTest {
 protected:
  void SetUp() override {
    QuoteLinesTest::SetUp();
    addAgreement("AP", "A");
    addAgreement("BL", "");
    for (const char* owner : {"A1", "B2", "AP", "BL", "K-2024-01"}) {
      ItemRow row = blankLine(owner, "C");
      row.code = "OF12";
      row.quantity = 1;
      numbers.push_back(addItem(row));
    }
  }
  // Item numbers in the order of insertion: index 0 is A1, 1 is B2, 2 is AP, 3 is BL and 4 is
  // K-2024-01. The lists go by owner, so a row on screen and an index here do not coincide.
  std::vector<long> numbers;
};

// The browse does not filter by agreement, yet a line inserted from it takes the agreement in the
// CNV buffer: after the insert A1 is listed twice. Opened with request 0, it hides its select
// button.
TEST_P(QuoteLineListsTest, TheBrowseListsEveryLineAndANewLineBelongsToTheAgreementShown) {
  auto run = runRequest(0, [] { position("A1"); }, BrwCNVZ);
  auto w = ui.waitWindow(kList);
  EXPECT_EQ(w.state().help, "Qt1cv:BrwCNV");
  EXPECT_EQ(w.text("?Tab:1"), "Por Cotizacion");
  EXPECT_EQ(w.text("?CNV:CONVENIO"), "A1");
  EXPECT_EQ(w.headers("?Browse:1"),
            (Lines{"Convenio", "Descripción", "Tipo", "Codigo del Tipo", "Cantidad", "Fecha Inicial", "Fecha Final",
                   "Indicador de AIU ?", "Porcentaje AIU", "Ind IVA", "Porcentaje IVA", "Indicador de Admon ?",
                   "Porcentaje ADMON", "Cotizacion", "Numero"}));
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"A1", "AP", "B2", "BL", "K-2024-01"}));
  EXPECT_TRUE(w.hidden("?Select:2"));
  w.press("?Insert:3");
  auto f = ui.waitWindow(kForm);
  f.type("?CNVZ:CODIGOTIPO", "OF12");
  f.press("?OK");
  ui.waitWindow(kList);
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"A1", "A1", "AP", "B2", "BL", "K-2024-01"}));
  w.press("?Close");
  run.join();
}

// "g " behaves like "G", so case and trailing blanks do not count, while a blank or another letter
// lists everything. The filter changes what stands second: with G it is B2, index 1; without it AP
// comes between A1 and B2, index 2.
TEST_P(QuoteLineListsTest, InModeGTheSelectListOffersOnlyLinesOfAgreementsInQuotation) {
  struct Case {
    const char* mode;
    Lines owners;
    int secondRow;  // index in `numbers` of the line shown second
  } cases[] = {{"G", {"A1", "B2"}, 1},
               {"g ", {"A1", "B2"}, 1},
               {"", {"A1", "AP", "B2", "BL", "K-2024-01"}, 2},
               {"X", {"A1", "AP", "B2", "BL", "K-2024-01"}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::mutex m;
    std::string agreementAfter;
    long chosen = 0;
    std::string mode = c.mode;
    // Runs the list and then notes the buffers before the run ends. The references to m,
    // agreementAfter and chosen stay valid because each pass of the loop joins its run before
    // these variables go out of scope.
    auto run = runRequest(SelectRecord, [] { position("A1"); }, [&, mode] {
      SlcCNVZ(mode.c_str());
      std::lock_guard lock(m);
      agreementAfter = CNV.CONVENIO.clip() + "/" + CNV.DESCRIPCION.clip();
      chosen = CNVZ.CNVCZ.lng();
    });
    auto w = ui.waitWindow(kList);
    EXPECT_EQ(w.column("?Browse:1", 1), c.owners);
    // Two column titles differ from the browse's, which has "Ind IVA" and "Numero" in the same
    // places.
    EXPECT_EQ(w.headers("?Browse:1")[9], "Indicador de IVA?");
    EXPECT_EQ(w.headers("?Browse:1")[13], "CNVCZ");
    EXPECT_FALSE(w.has("?Insert:3"));
    w.chooseRow("?Browse:1", 2);
    w.press("?Select:2");
    run.join();
    EXPECT_EQ(response, RequestCompleted);
    std::lock_guard lock(m);
    // To judge the state of each owner the list needs agreement data, so this guards against the
    // last agreement read being left in the caller's buffer.
    EXPECT_EQ(agreementAfter, "A1/Convenio A1") << "the caller's agreement is as it was";
    EXPECT_EQ(chosen, numbers[static_cast<std::size_t>(c.secondRow)]);
  }
}

// The browse's own rights decide here, as the form's allow the updates in both halves. With only
// the first flag set, Insert is shown and the other two buttons are hidden.
TEST_P(QuoteLineListsTest, TheRightsFlagsChooseTheUpdateButtonsAndWithNoneTheFormOnlyShows) {
  actAs("clerk", "CAJA", {{"Qt1cv:BrwCNVZ", {true, false, false, false}}, {"Qt1cv:frmCNVZ", {true, true, true, false}}});
  auto run = runRequest(0, [] { position("A1"); }, BrwCNVZ);
  auto w = ui.waitWindow(kList);
  EXPECT_FALSE(w.hidden("?Insert:3"));
  EXPECT_TRUE(w.hidden("?Change:3"));
  EXPECT_TRUE(w.hidden("?Delete:3"));
  w.press("?Close");
  run.join();

  actAs("viewer", "CAJA", {{"Qt1cv:BrwCNVZ", {}}, {"Qt1cv:frmCNVZ", {true, true, true, false}}});
  auto view = runRequest(0, [] { position("A1"); }, BrwCNVZ);
  auto v = ui.waitWindow(kList);
  // With no flag at all the three buttons are visible again, but the list has no popup menu and
  // the form opens for viewing: Delete followed by OK leaves all five lines.
  for (const char* button : {"?Insert:3", "?Change:3", "?Delete:3"}) EXPECT_FALSE(v.hidden(button)) << button;
  EXPECT_TRUE(v.popup("?Browse:1").empty());
  v.press("?Delete:3");
  auto f = ui.waitWindow(kForm);
  f.press("?OK");
  ui.waitWindow(kList);
  EXPECT_EQ(v.column("?Browse:1", 1).size(), 5u) << "the form only showed the line";
  v.press("?Close");
  view.join();
}

// Each class needs its own line. The derived fixture does not run the tests of its base again,
// since a TEST_P belongs only to the class it names.
QT1CV_INSTANTIATE_DB_SUITE(QuoteLinesTest);
QT1CV_INSTANTIATE_DB_SUITE(QuoteLineListsTest);

}  // namespace
}  // namespace qt1cv
