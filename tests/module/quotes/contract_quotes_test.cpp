// The quotes of a cleaning-service contract as a clerk keeps them: the contract chosen in the
// quote window, its items with their catalogue codes, defaults and type-dependent fields, the
// engine buttons after each run, and the copy of an item.
#include <gtest/gtest.h>

#include <algorithm>

#include "module/quotes/quote_fixture.h"
#include "module/quotes/quotes.h"
#include "module/reports/report_output.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/sql_loop.h"
#include "support/held_lock.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
// Window titles, matched as text by waitWindow, closeLookup and chooseInLookup. The double blank
// in kArticles is part of the match, so a tidied title here would leave a test waiting for a
// window that never turns up.
const char* kQuotes = "Cotizaciones para el Convenio";
const char* kForm = "Registro de Cotizaciones para el convenio";
const char* kContracts = "Convenios de Facturacion";
const char* kArticles = "Precios Por  Articulo";
const char* kTrades = "Oficios";
const char* kConcepts = "Conceptos";
// Listed in screen order, because shown() returns the captions in this order and the tests compare
// whole lists.
const char* kEngine[] = {"?Button8", "?Button9", "?Button10", "?Button11", "?Button12"};

// Holds one agreement A1 with two contracts: K1, which gets items in most tests, and K2, which
// stays without any. The catalogue rows are few on purpose: a code that is not one of them, such
// as NO-HAY, has to open a lookup.
class ContractQuotesTest : public QuoteTest {
 protected:
  // The base SetUp comes first: it sets the data folder and GLO.CIAUSR, and addCompanyMonths
  // writes its rows under that company.
  void SetUp() override {
    QuoteTest::SetUp();
    generalParameters("0001");
    addAgreement("A1", "C");
    // K1 runs from 1 February 2024 to the open end date. A new item on K1 is expected to show
    // these two dates, so they differ from the whole-year default of ItemRow.
    addContract("K1", "A1", day(2, 1), openEndDate());
    addContract("K2", "A1");
    addCompanyMonths(1, 12);
    setVariable("SYS:3", "100");
    setVariable("LCV:TIPOLIQ", "M");
    // Blank at the start, so that the form itself has to supply the warehouse "01" under which the
    // article below is stored.
    GLO.BODEGA = "";
    // QuoteTest::TearDown does not close these files, so the TearDown below goes through the same
    // list. A file added here has to be added there too.
    for (FileManager* f : {&Access.OFI, &Access.ART, &Access.RLP, &Access.MTD, &Access.CPT, &Access.AGC, &Access.CNVO})
      f->open();
    addRow(Access.OFI, [] {
      OFI.OFICIO = "OF01";
      OFI.DESCRIPCION = "Aseador";
    });
    // The post count belongs to the pair A1 and OF01. A trade typed on a K1 item reaches it
    // through the contract's agreement, which gives the 4.00 checked further down.
    addRow(Access.CNVO, [] {
      CNVO.CONVENIO = "A1";
      CNVO.OFICIO = "OF01";
      CNVO.NRO_PLAZAS = 4;
    });
    addRow(Access.ART, [] {
      ART.COMPANIA = "01";
      ART.BODEGA = "01";
      ART.ARTICULO = "ART-1";
      ART.DESCRIPCION = "Escoba de cerda";
    });
    // The list price is linked to the article by its code. 2500 is what the form shows when an
    // article is chosen in the lookup while the rate is zero.
    addRow(Access.RLP, [] {
      RLP.IDENTIFICADOR = "ART-1";
      RLP.LISTA_PRECIOS = "L1";
      RLP.PRECIO = 2500;
    });
    // Exactly four characters, the part of a typed concept that the form compares.
    addRow(Access.CPT, [] { CPT.CONCEPTO = "0001"; });
  }
  void TearDown() override {
    for (FileManager* f : {&Access.OFI, &Access.ART, &Access.RLP, &Access.MTD, &Access.CPT, &Access.AGC, &Access.CNVO})
      while (f->isOpen()) f->close();
    QuoteTest::TearDown();
  }
  // Leaves the remaining columns at the ItemRow defaults: type C, code OF01, quantity 1, the whole
  // of 2024 and no surcharges.
  static ItemRow item(const char* owner, double rate = 100) {
    ItemRow row;
    row.owner = owner;
    row.rate = rate;
    return row;
  }
  TestDisplay::Run quotes() { return runRequest(0, {}, BrwCNVZo); }
  // The captions of the engine buttons on screen. An empty list means that all five are hidden,
  // which is how the tests express that there is nothing to run.
  static Lines shown(const WindowDriver& w) {
    Lines out;
    for (const char* b : kEngine)
      if (!w.hidden(b)) out.push_back(w.text(b));
    return out;
  }
  // The contract form as the browse opens it on contract K1.
  TestDisplay::Run form(int request, long number = 0) {
    // The preparation step captures `number` by value because form() returns while the run may
    // still be going on. It leaves contract K1 in the CNVT buffer and, for a number other than 0,
    // the stored item in CNVZ; with 0 the CNVZ buffer is not touched, which is enough for an
    // insert.
    return runRequest(request, [number] {
      for (FileManager* f : {&Access.CNVT, &Access.CNVZ})
        if (!f->isOpen()) f->open();
      GLO.CONVENIO = "K1";
      GLO.CNV_D = "A1";
      CNVT.clear();
      CNVT.NROCONTRATO = "K1";
      Access.CNVT.tryFetch(CNVT.CNVTLLAVE);
      if (number == 0) return;
      CNVZ.clear();
      CNVZ.CNVCZ = number;
      Access.CNVZ.tryFetch(CNVZ.CNVZLLAVE0);
    }, frmCNVZo);
  }
  static std::string number(const WindowDriver& f, const std::string& entry) { return trim(f.text(entry)); }
  // Returns whole record images, so that two items can be compared in every column at once. The
  // order by number puts an original ahead of a copy that got a later number.
  static std::vector<std::vector<unsigned char>> storedItems(const std::string& owner) {
    std::vector<std::vector<unsigned char>> out;
    SqlQueryLoop q(Access.CNVZ, SqlOnError::E());
    q.each(SqlText("SELECT * FROM CNVZ WHERE CNVZ.CONVENIO = ") + FNSQLFMT(owner) + " ORDER BY CNVZ.CNVCZ",
           [&] { out.push_back(CNVZ.image()); });
    return out;
  }
};

// Walks one contract through its whole cycle in a single window: no items, an item without budget,
// a generated budget, a refused deletion and a confirmed one. After each step the visible buttons
// are compared again, because the window has to work them out anew from the stored lines.
TEST_P(ContractQuotesTest, ChoosingAContractFiltersItsItemsAndTheButtonsFollowItsBudget) {
  addItem(item("K1"));
  addItem(item("A1"));
  auto run = quotes();
  auto w = ui.waitWindow(kQuotes);
  EXPECT_EQ(w.state().help, "Qt1cv:BrwCNV");
  EXPECT_EQ(w.prompt("?GLO:CONVENIO"), "Contrato:");
  // K1 was added first, yet A1 is listed first: the list goes by owner, not by the order of
  // insertion.
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"A1", "K1"})) << "before a contract is chosen, every item";
  EXPECT_EQ(shown(w), Lines{});
  // K2 is a stored contract, so no lookup opens; it merely has no items, and therefore no button.
  w.type("?GLO:CONVENIO", "K2");
  EXPECT_EQ(w.column("?Browse:1", 1), Lines{});
  EXPECT_EQ(shown(w), Lines{}) << "a contract without items";
  w.type("?GLO:CONVENIO", "K1");
  EXPECT_EQ(w.column("?Browse:1", 1), Lines{"K1"});
  EXPECT_EQ(w.text("?CNVT:DESCRIPCION"), "Contrato K1");
  // The agreement comes from the contract row: addContract stores it in CNVT.NIT, and choosing K1
  // copies it to GLO.CNV_D.
  EXPECT_EQ(GLO.CNV_D.get(), "A1");
  EXPECT_EQ(shown(w), Lines{"Generacion"});
  w.press("?Button8");
  EXPECT_GT(lineCount("K1"), 0);
  EXPECT_EQ(shown(w), (Lines{"Desgloce", "Facturacion", "Extraccion", "Definitiva"}));
  // Button11 asks before it deletes. The answer No has to leave the budget and the four buttons as
  // they were; only the second press, answered with Ok, empties the budget and brings the
  // generation back.
  w.press("?Button11");
  ui.waitMessage().answer(MessageButton::No);
  EXPECT_EQ(shown(w), (Lines{"Desgloce", "Facturacion", "Extraccion", "Definitiva"}));
  w.press("?Button11");
  ui.waitMessage().answer(MessageButton::Ok);
  EXPECT_EQ(lineCount("K1"), 0);
  EXPECT_EQ(shown(w), Lines{"Generacion"});
  w.press("?Close");
  run.join();
}

// The budget is generated, counted and removed again, so the window finds none and offers the
// generation. A second run then fills the budget behind the window's back, and the press on the
// stale button has to look at the stored lines again instead of relying on what the window last
// showed.
TEST_P(ContractQuotesTest, AGenerationOfferedBeforeAnotherClerkGeneratedWritesNothingAndSaysSo) {
  addItem(item("K1"));
  contractRun(2, "K1");
  // Taken from a real run instead of a fixed number, so the test holds whatever count of lines one
  // generation writes.
  const long budget = lineCount("K1");
  removeLines("K1");
  auto run = quotes();
  auto w = ui.waitWindow(kQuotes);
  w.type("?GLO:CONVENIO", "K1");
  ASSERT_EQ(shown(w), Lines{"Generacion"});
  contractRun(2, "K1");  // another clerk's, while the window shows the button
  w.press("?Button8");
  auto notice = ui.waitMessage();
  EXPECT_EQ(notice.text(), "Otro usuario acaba de generar el presupuesto de este convenio.");
  EXPECT_EQ(notice.caption(), "Atencion");
  notice.answer(notice.buttons().front());
  EXPECT_EQ(lineCount("K1"), budget);
  // After the notice the buttons match the other clerk's budget, without the contract being chosen
  // again.
  EXPECT_EQ(shown(w), (Lines{"Desgloce", "Facturacion", "Extraccion", "Definitiva"}));
  w.press("?Close");
  run.join();
  // The check belongs to the window's button. Called directly with option 2, the engine writes a
  // second set beside the first, hence twice the count.
  contractRun(2, "K1");
  EXPECT_EQ(lineCount("K1"), 2 * budget) << "a call of the engine itself adds to the budget, as it always did";
}

// A cancelled lookup has to put the focus back on the entry. The lookup button is then tried on
// its own; row 2 of the contracts is K2, and both the global and the entry must receive it.
TEST_P(ContractQuotesTest, AContractNotInTheFileOpensTheContractLookup) {
  auto run = quotes();
  auto w = ui.waitWindow(kQuotes);
  w.type("?GLO:CONVENIO", "NO-HAY");
  closeLookup(kContracts, kQuotes);
  EXPECT_EQ(w.focus(), "?GLO:CONVENIO");
  w.press("?CallLookup");
  chooseInLookup(kContracts, 2, kQuotes);
  EXPECT_EQ(GLO.CONVENIO.get(), "K2");
  EXPECT_EQ(w.text("?GLO:CONVENIO"), "K2");
  w.press("?Close");
  run.join();
}

// The number has 24 characters. If it were cut to fit GLO.CONVENIO, the window would go on with a
// contract that is not the one chosen, so the choice is refused by a message that names the full
// number and K2 stays selected.
TEST_P(ContractQuotesTest, AContractNumberLongerThanTheFieldIsRefusedNotCut) {
  addContract("K-1234567890123456789012", "A1");
  auto run = quotes();
  auto w = ui.waitWindow(kQuotes);
  // A valid contract is chosen first, so that the checks at the end can tell a kept choice from an
  // emptied one.
  w.type("?GLO:CONVENIO", "K2");
  w.press("?CallLookup");
  auto contracts = ui.waitWindow(kContracts);
  Lines numbers = contracts.column("?Browse:1", 1);
  // The row is searched for instead of assumed, since its place depends on the list's order.
  // chooseRow counts from 1, hence the + 1 on the iterator distance.
  auto at = std::find(numbers.begin(), numbers.end(), "K-1234567890123456789012");
  ASSERT_NE(at, numbers.end());
  contracts.chooseRow("?Browse:1", static_cast<int>(at - numbers.begin()) + 1);
  contracts.press("?Select:2");
  auto refused = ui.waitMessage();
  EXPECT_NE(refused.text().find("K-1234567890123456789012"), std::string::npos) << refused.text();
  refused.answer(refused.buttons().front());
  ui.waitWindow(kQuotes);
  EXPECT_EQ(GLO.CONVENIO.get(), "K2");
  EXPECT_EQ(w.text("?CNVT:DESCRIPCION"), "Contrato K2");
  w.press("?Close");
  run.join();
}

// The buttons have to follow an insert made from the browse itself, without the contract being
// typed again. The new item takes its owner from the chosen contract, its dates from K1's
// validity, and starts with no description.
TEST_P(ContractQuotesTest, TheFirstItemOfAContractBringsTheGenerationButton) {
  auto run = quotes();
  auto w = ui.waitWindow(kQuotes);
  w.type("?GLO:CONVENIO", "K1");
  EXPECT_EQ(shown(w), Lines{});
  w.press("?Insert:3");
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.text("?CNVZ:CONVENIO"), "K1");
  EXPECT_EQ(f.text("?CNVZ:FECHA_INI_DATE"), "01.02.2024");
  EXPECT_EQ(f.text("?CNVZ:FECHA_FIN_DATE"), "31.12.9999");
  EXPECT_EQ(f.text("?CNVZ:DESCRIPCION"), "");
  EXPECT_FALSE(f.hidden("?CNVZ:AGRUPACIONTIPO"));
  f.type("?CNVZ:CODIGOTIPO", "OF01");
  f.press("?OK");
  ui.waitWindow(kQuotes);
  EXPECT_EQ(w.column("?Browse:1", 1), Lines{"K1"});
  EXPECT_EQ(shown(w), Lines{"Generacion"});
  w.press("?Close");
  run.join();
}

// Rate, grouping and IVA differ from their defaults, so a column left out of the copy would show
// up as a difference.
TEST_P(ContractQuotesTest, ADuplicatedItemIsTheSameItemUnderANumberOfItsOwn) {
  ItemRow row = item("K1", 350);
  row.grouping = "AG01";
  row.iva = 19;
  long original = addItem(row);
  auto run = quotes();
  auto w = ui.waitWindow(kQuotes);
  w.type("?GLO:CONVENIO", "K1");
  w.press("?Button13");
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"K1", "K1"}));
  w.press("?Close");
  run.join();
  auto items = storedItems("K1");
  ASSERT_EQ(items.size(), 2u);
  // Loads the copy into the buffer, checks that its number is new, then puts the original's number
  // in its place. After that the two images must be equal byte for byte.
  CNVZ.setImage(items[1]);
  EXPECT_NE(CNVZ.CNVCZ.lng(), original);
  CNVZ.CNVCZ = original;
  EXPECT_EQ(CNVZ.image(), items[0]) << "every other column as the original's";
}

// Restricted to SQLite because the test depends on a lock that shuts out writes to the whole
// database while it is held.
TEST_P(ContractQuotesTest, ADuplicationTheDatabaseRefusesIsToldOnceAndAddsNothing) {
  if (GetParam() != DbKind::SQLite) GTEST_SKIP() << "the write lock of the embedded database";
  addItem(item("K1", 350));
  auto run = quotes();
  auto w = ui.waitWindow(kQuotes);
  w.type("?GLO:CONVENIO", "K1");
  // Counted beforehand so that the later comparison proves exactly one message: a second one, from
  // a retry or from an outer error handler, would make it before + 2.
  std::size_t before = ui.messagesShown().size();
  {
    HeldWriteLock other;  // another process writes meanwhile
    w.press("?Button13");
    auto box = ui.waitMessage();
    EXPECT_EQ(box.lines().at(0), "Otro usuario esta grabando en la base de datos. Intente de nuevo en un momento.");
    box.answer(MessageButton::Ok);
    // Waits for the window to be back while the lock is still held. The list and the stored rows
    // are checked after the release, when a late insert could have gone through.
    ui.waitWindow(kQuotes);
  }
  EXPECT_EQ(ui.messagesShown().size(), before + 1);
  EXPECT_EQ(w.column("?Browse:1", 1), Lines{"K1"});
  w.press("?Close");
  run.join();
  EXPECT_EQ(storedItems("K1").size(), 1u);
}

// The reports read the item, the month count and the name as their device dialog opens; the
// test's dialog notes them and cancels.
TEST_P(ContractQuotesTest, TheReportsGetTheItemTheMonthsCountedAfreshAndTheThirdPartysName) {
  long number = addItem(item("K1"));
  contractRun(2, "K1");
  // Values the reports must replace. If the window left the name alone, "Otro" would appear in the
  // noted lines.
  GLO.NOMBRE = "Otro";
  GLO.CNVCZ = 0;
  std::vector<std::string> seen;
  ReportServices services = reportServices();
  // Runs on the window's side and writes to the local `seen`, which the test reads only after
  // run.join(). Setting RequestCancelled ends each report at its device dialog, so nothing is
  // printed.
  services.chooseDevice = [&seen] {
    seen.push_back(std::to_string(GLO.CNVCZ.get()) + " " + std::to_string(GLO.MESES.get()) + " '" +
                   GLO.NOMBRE.get() + "'");
    GlobalRequest = RequestCancelled;
  };
  ReportServices previous = setReportServices(services);
  auto run = quotes();
  auto w = ui.waitWindow(kQuotes);
  w.type("?GLO:CONVENIO", "K1");
  w.press("?Button12");
  w.press("?Button12");
  w.press("?Button9");
  w.press("?Close");
  run.join();
  // Put back before `seen` goes out of scope, since the installed function refers to it.
  setReportServices(previous);
  std::string n = std::to_string(number);
  // Button12 is pressed twice to show that the months are not added up: the second report gets 12
  // again, not 24. Button9 passes the item's number instead and finds the month count at 0.
  EXPECT_EQ(seen, (Lines{"0 12 ''", "0 12 ''", n + " 0 ''"}))
      << "twelve company months each time; no agreement is numbered K1, so no name";
  EXPECT_EQ(GLO.MESES.get(), 0);
}

// ----- the contract item form -----

TEST_P(ContractQuotesTest, TheGroupingIsOfferedForStaffItemsAndTheLayoutUndoesARuleThatHidTheRate) {
  // The rule hides the rate entry when the form opens. The first check proves that it took effect;
  // without that, finding the entry visible later would say nothing about the layout.
  ASSERT_TRUE(krf::setFieldRule("CNV", "?CNVZ:TARIFA", "", "", "00010").ok);
  ASSERT_TRUE(krf::setFileSettings("CNV", "", '1', ' ', ' ').ok);
  auto run = form(InsertRecord);
  auto f = ui.waitWindow(kForm);
  EXPECT_TRUE(f.hidden("?CNVZ:TARIFA")) << "the field rule";
  EXPECT_EQ(f.column("?CNVZ:TIPOCTZ", 1), (Lines{"Cargos", "Cargos + Subsidio", "Cargos Medio Tiempo",
                                                 "Cargos Medio Tiempo + Subsidio", "Insumos", "Servicios"}));
  struct Case {
    int row;
    bool grouping;
  } cases[] = {{5, false}, {6, false}, {2, true}, {3, true}, {4, true}, {1, true}};
  // Starts with rows 5 and 6, supplies and services, and ends with row 1, the staff type. Row 1 is
  // thus chosen as a real change from another type, and the grouping has to come back after it was
  // hidden.
  for (const Case& c : cases) {
    f.chooseRow("?CNVZ:TIPOCTZ", c.row);
    EXPECT_EQ(!f.hidden("?CNVZ:AGRUPACIONTIPO"), c.grouping) << c.row;
    EXPECT_EQ(!f.hidden("?CallLookup"), c.grouping) << c.row;
    EXPECT_FALSE(f.hidden("?CNVZ:TARIFA"));
  }
  f.chooseRow("?CNVZ:TIPOCTZ", 5);
  f.press("?CNVZ:IND_AIU");
  EXPECT_TRUE(f.hidden("?CNVZ:AGRUPACIONTIPO")) << "an indicator runs the same layout";
  f.press("?Cancel");
  run.join();
}

// With a rate of 0 the list price 2500 is taken; a typed 5000 stays. In both cases the typed
// description gives way to the article's, and the quantity goes from zero to 1.
TEST_P(ContractQuotesTest, AnArticleChosenInTheLookupGivesItsPriceDescriptionAndQuantity) {
  struct Case {
    const char* rate;
    const char* expected;
  } cases[] = {{"0", "2,500.00"}, {"5000", "5,000.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    // Reset for each case, as the case before has left "01" in this global.
    GLO.BODEGA = "";
    auto run = form(InsertRecord);
    auto f = ui.waitWindow(kForm);
    f.chooseRow("?CNVZ:TIPOCTZ", 5);
    f.type("?CNVZ:TARIFA", c.rate);
    f.type("?CNVZ:DESCRIPCION", "lo que pidio el cliente");
    f.type("?CNVZ:CODIGOTIPO", "NO-HAY");
    chooseInLookup(kArticles, 1, kForm);
    EXPECT_EQ(f.text("?CNVZ:CODIGOTIPO"), "ART-1");
    EXPECT_EQ(number(f, "?CNVZ:TARIFA"), c.expected);
    EXPECT_EQ(f.text("?CNVZ:DESCRIPCION"), "Escoba de cerda");
    EXPECT_EQ(number(f, "?CNVZ:VALORTIPO"), "1.00");
    f.press("?Cancel");
    run.join();
    EXPECT_EQ(GLO.BODEGA.get(), "01") << "a blank warehouse becomes '01' and stays";
  }
}

// The counterpart of the lookup case: ART-1 is found directly, so no price line is chosen and the
// rate stays 0.00, although a price of 2500 is stored for the article. The description still comes
// from the article row.
TEST_P(ContractQuotesTest, AnArticleFoundByItsCodeTakesNoPriceFromALineReadBefore) {
  auto run = form(InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.chooseRow("?CNVZ:TIPOCTZ", 5);
  f.type("?CNVZ:CODIGOTIPO", "ART-1");
  EXPECT_EQ(ui.openWindows(), Lines{kForm});
  EXPECT_EQ(number(f, "?CNVZ:TARIFA"), "0.00");
  EXPECT_EQ(f.text("?CNVZ:DESCRIPCION"), "Escoba de cerda");
  f.press("?Cancel");
  run.join();
}

// Three ways to reach the trade are checked in turn: a blank code, which changes nothing, a code
// found in the file, and the lookup button followed by a cancel.
TEST_P(ContractQuotesTest, ATradeGivesItsDescriptionAndThePostsOfTheAgreementsTrade) {
  auto run = form(InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?CNVZ:DESCRIPCION", "escrita");
  f.type("?CNVZ:CODIGOTIPO", "");
  EXPECT_EQ(f.text("?CNVZ:DESCRIPCION"), "escrita") << "a blank code keeps the description";
  EXPECT_EQ(number(f, "?CNVZ:VALORTIPO"), "0.00");
  f.type("?CNVZ:CODIGOTIPO", "OF01");
  EXPECT_EQ(f.text("?CNVZ:DESCRIPCION"), "Aseador");
  EXPECT_EQ(number(f, "?CNVZ:VALORTIPO"), "4.00") << "the posts of the trade in the contract's agreement";
  // Description and quantity are both overwritten first, so the values seen after the cancelled
  // lookup can only have been filled in again.
  f.type("?CNVZ:DESCRIPCION", "otra");
  f.type("?CNVZ:VALORTIPO", "0");
  f.press("?Button4");
  closeLookup(kTrades, kForm);
  EXPECT_EQ(f.text("?CNVZ:DESCRIPCION"), "Aseador") << "a cancelled lookup still gives the code's description";
  EXPECT_EQ(number(f, "?CNVZ:VALORTIPO"), "4.00");
  f.press("?Cancel");
  run.join();
}

// 0001XY passes because its first four characters are a stored concept, and the entry keeps the
// full text. 0099 has no row, so the lookup opens, and closing it returns the focus to the entry
// that was refused.
TEST_P(ContractQuotesTest, AConceptIsCheckedOnItsFirstFourCharacters) {
  auto run = form(InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?CNVZ:CPTCONVENIO", "0001XY");
  EXPECT_EQ(ui.openWindows(), Lines{kForm});
  EXPECT_EQ(f.text("?CNVZ:CPTCONVENIO"), "0001XY");
  f.type("?CNVZ:CPTIVA", "0099");
  closeLookup(kConcepts, kForm);
  EXPECT_EQ(f.focus(), "?CNVZ:CPTIVA");
  f.press("?Cancel");
  run.join();
}

// Supplies the database kinds that GetParam() returns; without it the TEST_P cases above would not
// be run.
QT1CV_INSTANTIATE_DB_SUITE(ContractQuotesTest);

}  // namespace
}  // namespace qt1cv
