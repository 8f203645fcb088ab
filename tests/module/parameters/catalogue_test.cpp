// The two catalogue lookups as a clerk uses them: the article lookup with the prices and balances
// of the highlighted article, and the trade catalogue ordered by clicking its column headers,
// narrowed by a query, and showing only the trades the user may see.
#include <gtest/gtest.h>

#include <algorithm>

#include "module/parameters/parameters.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/keys.h"
#include "support/module/module_fixture.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
// Fills the article, price and trade tables, then works the SlcARTRLP and SLCOFI windows and
// checks what their lists show. CatalogueTest opens the files and holds the helpers;
// TradeCatalogueTest adds four trades, hides one and opens the trade list. The lookup runs beside
// the test, so rows and variables are set before it starts, and its window must be ended before
// run.join() can return. Columns count from 1 in column() and clickHeader() but from 0 in
// headers().at() and in a row, so column 2 is headers().at(1).
const char* kArticles = "Precios Por  Articulo";
const char* kTrades = "Consulta de Oficios";

class CatalogueTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    // The same value article() stores in ART.BODEGA; the article window shows it in ?GLO:BODEGA.
    GLO.BODEGA = "01";
    // The helpers below add rows without opening anything, so the files are opened here.
    for (FileManager* f : {&Access.ART, &Access.RLP, &Access.LIP, &Access.SAI, &Access.OFI, &Access.VSV}) f->open();
  }
  static void article(const char* code, const char* description, const char* kind) {
    addRow(Access.ART, [&] {
      ART.COMPANIA = "01";
      ART.BODEGA = "01";
      ART.ARTICULO = code;
      ART.DESCRIPCION = description;
      ART.TIPO = kind;
    });
  }
  // A price carries both the code of its list and the list's number. The code is shown even when
  // no LIP row has that number.
  static void price(const char* article, const char* list, long listNumber, double amount) {
    addRow(Access.RLP, [&] {
      RLP.IDENTIFICADOR = article;
      RLP.LISTA_PRECIOS = list;
      RLP.CNSLIP = listNumber;
      RLP.PRECIO = amount;
      RLP.MONEDA_PATRON = "COP";
    });
  }
  static void priceList(long number, const char* code, const char* kind) {
    addRow(Access.LIP, [&] {
      LIP.CNSLIP = number;
      LIP.LISTA_PRECIOS = code;
      LIP.TIPO_DEPENDENCIA = kind;
    });
  }
  static void trade(long number, const std::string& code, const std::string& description, int posts) {
    addRow(Access.OFI, [&] {
      OFI.CNSOFI = number;
      OFI.OFICIO = code;
      OFI.DESCRIPCION = description;
      OFI.NRO_PLAZAS = posts;
    });
  }
  // The row is hidden from the group KRF.GRUPO holds at the time of the call, so the group has to
  // be in place before.
  static void hideTrade(const char* code) { hideRowFrom(KRF.GRUPO.clip(), kTradeRows, code); }
  // A click on a column header as the display reports it: the press, the key, the release.
  static void clickHeader(WindowDriver& w, int column, int key = KeyCode::MouseLeft, int releaseColumn = -1) {
    w.mouse("?Browse:1", MouseAction::Down, 0, 0, 0, column, ListZone::Header);
    w.key(key, "?Browse:1");
    // The default of -1 releases over the pressed column; another column stands for a pointer
    // dragged away before the release.
    int at = releaseColumn < 0 ? column : releaseColumn;
    w.mouse("?Browse:1", MouseAction::Up, 0, 0, 0, at, ListZone::Header);
  }
  // Every row of the list, paging down to the end.
  static std::vector<Lines> allRows(WindowDriver& w) {
    std::vector<Lines> out;
    w.scroll("?Browse:1", ScrollRequest::Top);
    // At most 100 pages are read, so a list that keeps reporting more rows below makes the test
    // fail instead of hanging.
    for (int guard = 0; guard < 100; ++guard) {
      auto page = w.rows("?Browse:1");
      // Neighbouring pages may overlap, above all the last one, so a row already collected is
      // skipped. Rows equal in every column would merge into one, so test data needs distinct
      // codes.
      for (auto& r : page)
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
      // Asked after the page was collected, so the last page is included.
      if (!w.state().find("?Browse:1")->list.moreBelow) break;
      w.scroll("?Browse:1", ScrollRequest::PageDown);
    }
    return out;
  }
};

TEST_P(CatalogueTest, TheArticleLookupShowsThePricesAndBalancesOfTheHighlightedArticle) {
  article("A-2", "Balde", "C");
  article("A-1", "Alcohol", "U");
  article("A-3", "Cera", "");
  priceList(7, "GEN", "Contado");
  price("A-1", "GEN", 7, 1200);
  price("A-1", "MAY", 99, 1100);  // its price list is missing
  price("A-2", "GEN", 7, 3400);
  addRow(Access.SAI, [&] {
    SAI.COMPANIA = "01";
    SAI.BODEGA = "01";
    SAI.ARTICULO = "A-1";
    SAI.ANO = "2024";
    SAI.MES = "3";
    SAI.EXIST = 15;
  });
  auto run = runRequest(SelectRecord, {}, SlcARTRLP);
  auto w = ui.waitWindow(kArticles);
  EXPECT_EQ(w.state().help, "Pwlc1:SlcARTSAI");
  EXPECT_EQ(w.text("?GLO:BODEGA"), "01");
  EXPECT_EQ(w.value("?CurrentTab"), 1);
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"Alcohol", "Balde", "Cera"})) << "by description";
  // One article for each kind: U, C and a blank, in the order of the descriptions and not of
  // insertion.
  EXPECT_EQ(w.column("?Browse:1", 10), (Lines{"Unico", "Compuesto", "Indefinido"}));
  // Price list 7 exists and its "Contado" shows as C. Number 99 has no LIP row, so the MAY price
  // stays in the list with its last column blank.
  EXPECT_EQ(w.rows("?List:2"), (std::vector<Lines>{{"GEN", "       1,200.00", "COP", "C"},
                                                     {"MAY", "       1,100.00", "COP", ""}}));
  EXPECT_EQ(w.column("?List", 1), Lines{"2024"});
  // The second row is Balde, article A-2, which has one price and no balance; ?List must therefore
  // become empty and not keep the 2024 row of A-1.
  w.chooseRow("?Browse:1", 2);
  EXPECT_EQ(w.column("?List:2", 1), Lines{"GEN"}) << "the prices follow the highlighted article";
  EXPECT_TRUE(w.rows("?List").empty());
  w.press("?Select:2");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
}

TEST_P(CatalogueTest, AFixedListInEitherCaseShowsOnlyThatListsPrices) {
  article("A-1", "Alcohol", "U");
  price("A-1", "GEN", 7, 1200);
  price("A-1", "MAY", 8, 1100);
  // The two variables work together: the first, here in small letters, fixes the list and the
  // second names it. This test adds no LIP rows, so the price is kept by its list code alone.
  setVariable("PAF:TIPOLISTA", "f");
  setVariable("PAF:LISTA", "MAY");
  auto run = runRequest(0, {}, SlcARTRLP);
  auto w = ui.waitWindow(kArticles);
  EXPECT_EQ(w.column("?List:2", 1), Lines{"MAY"});
  EXPECT_TRUE(w.hidden("?Select:2"));
  w.press("?Close");
  run.join();
}

// The trades are chosen so that different orders give different results. By number they run VIG,
// ASE, COC; by code ASE, COC, VIG; by posts COC with 2, VIG with 4, ASE with 10. SEC is stored and
// then hidden, so a list or query that shows it has ignored the user's group.
class TradeCatalogueTest : public CatalogueTest {
 protected:
  void SetUp() override {
    // Runs first because it opens the trade file that trade() writes to.
    CatalogueTest::SetUp();
    trade(1, "VIG", "vigilante", 4);
    trade(2, "ASE", "Aseador", 10);
    trade(3, "COC", "Cocinero", 2);
    trade(4, "SEC", "secreto", 1);
    hideTrade("SEC");
  }
  TestDisplay::Run open() { return runRequest(SelectRecord, {}, SLCOFI); }
};

TEST_P(TradeCatalogueTest, AHeaderClickSortsByTheColumnWithoutCaseAndASecondReversesIt) {
  auto run = open();
  auto w = ui.waitWindow(kTrades);
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"ASE", "COC", "VIG"})) << "by code; the hidden trade is not shown";
  clickHeader(w, 2);
  EXPECT_EQ(w.headers("?Browse:1").at(1), "Descripción[+]");
  EXPECT_EQ(w.column("?Browse:1", 2), (Lines{"Aseador", "Cocinero", "vigilante"}));
  clickHeader(w, 2);
  EXPECT_EQ(w.headers("?Browse:1").at(1), "Descripción[-]");
  EXPECT_EQ(w.column("?Browse:1", 2), (Lines{"vigilante", "Cocinero", "Aseador"}));
  clickHeader(w, 3);
  EXPECT_EQ(w.headers("?Browse:1"), (Lines{"Oficio", "Descripción", "Número[+]", "Ocupados", "Nivel del Oficio",
                                           "Porcentaje de Costo", "Porcentaje de Gasto"}))
      << "a plain click keeps only the clicked column";
  // The posts compare as numbers, 2, 4, 10; compared as text, the 10 of ASE would come first.
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"COC", "VIG", "ASE"}));
  w.press("?Close");
  run.join();
}

TEST_P(TradeCatalogueTest, CtrlClicksSortOnSeveralColumnsAndShiftClickClearsTheMarks) {
  auto run = open();
  auto w = ui.waitWindow(kTrades);
  clickHeader(w, 3);
  // Ctrl adds a column to the sort and keeps the earlier ones. The figure in a mark is the
  // column's rank, so column 3, clicked first, has 1 and column 1, clicked last, has 3.
  clickHeader(w, 2, KeyCode::CtrlMouseLeft);
  clickHeader(w, 1, KeyCode::CtrlMouseLeft);
  auto headers = w.headers("?Browse:1");
  EXPECT_EQ(Lines(headers.begin(), headers.begin() + 3), (Lines{"Oficio[+3]", "Descripción[+2]", "Número[+1]"}));
  // Ctrl+click on a column already in the sort turns its direction and keeps its rank: +2 becomes
  // -2, and Número stays at +1.
  clickHeader(w, 2, KeyCode::CtrlMouseLeft);
  EXPECT_EQ(w.headers("?Browse:1").at(1), "Descripción[-2]");
  EXPECT_EQ(w.headers("?Browse:1").at(2), "Número[+1]");
  // The other columns leave the sort, so the remaining mark needs no rank figure.
  clickHeader(w, 2);
  EXPECT_EQ(w.headers("?Browse:1").at(1), "Descripción[-]") << "a plain click after Ctrl+click on it sorts it descending";
  EXPECT_EQ(w.headers("?Browse:1").at(0), "Oficio");
  // Shift+click clears the sort of every column, even though the column clicked here carries no
  // mark itself.
  clickHeader(w, 1, KeyCode::ShiftMouseLeft);
  EXPECT_EQ(w.headers("?Browse:1").at(1), "Descripción");
  // The order is now that of the numbers 1, 2, 3 given to trade(), not the order by code in which
  // the window opened.
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"VIG", "ASE", "COC"})) << "the unique key's order alone";
  w.press("?Close");
  run.join();
}

TEST_P(TradeCatalogueTest, AReleaseOutsideThePressedCellSortsNothingAndATabChangeDropsTheSort) {
  auto run = open();
  auto w = ui.waitWindow(kTrades);
  // Pressed on column 2 and released on column 4: neither column is marked and the focus stays on
  // the list.
  clickHeader(w, 2, KeyCode::MouseLeft, 4);
  EXPECT_EQ(w.headers("?Browse:1").at(1), "Descripción");
  EXPECT_TRUE(w.hidden("?SortHeader:?Browse:1"));
  EXPECT_EQ(w.focus(), "?Browse:1");
  // The click is taken apart here, without clickHeader(), to look at the window between the press
  // and the release.
  w.mouse("?Browse:1", MouseAction::Down, 0, 0, 0, 3, ListZone::Header);
  w.key(KeyCode::MouseLeft, "?Browse:1");
  EXPECT_FALSE(w.hidden("?SortHeader:?Browse:1"));
  EXPECT_EQ(w.state().find("?SortHeader:?Browse:1")->at.y, 1) << "a column of a group presses its own line";
  w.mouse("?Browse:1", MouseAction::Move, 0, 0, 0, 4, ListZone::Header);
  // The pressed header follows the pointer: 0 while it is over another column, 1 once it is back.
  // The button is still down, so nothing has been sorted yet.
  EXPECT_EQ(w.value("?SortHeader:?Browse:1"), 0);
  w.mouse("?Browse:1", MouseAction::Move, 0, 0, 0, 3, ListZone::Header);
  EXPECT_EQ(w.value("?SortHeader:?Browse:1"), 1);
  w.mouse("?Browse:1", MouseAction::Up, 0, 0, 0, 3, ListZone::Header);
  EXPECT_EQ(w.headers("?Browse:1").at(2), "Número[+]") << "back over the cell before the release: it sorts";
  w.selectTab("?CurrentTab", 2);
  EXPECT_EQ(w.headers("?Browse:1").at(2), "Número");
  // The second tab has its own order, by description, which replaces the sort by posts.
  EXPECT_EQ(w.column("?Browse:1", 2), (Lines{"Aseador", "Cocinero", "vigilante"}));
  w.press("?Close");
  run.join();
}

TEST_P(TradeCatalogueTest, TiesPageCorrectlyInMixedDirections) {
  // Without case, these 23 rows share one description, and i % 5 leaves only five values of posts,
  // so each pair of sort values is shared by four or five rows. Numbers from 10 and codes from
  // T100 keep clear of the four trades of SetUp.
  for (int i = 0; i < 23; ++i)
    trade(10 + i, "T" + std::to_string(100 + i), i % 2 ? "Operario" : "operario", i % 5);
  auto run = open();
  auto w = ui.waitWindow(kTrades);
  // Pages of four rows are smaller than a tie of five, so some ties must run over a page boundary,
  // where rows are easily lost or repeated.
  w.setPageSize("?Browse:1", 4);
  clickHeader(w, 2);                           // description, ascending, without case
  clickHeader(w, 3, KeyCode::CtrlMouseLeft);   // then posts
  clickHeader(w, 3, KeyCode::CtrlMouseLeft);   // descending
  auto rows = allRows(w);
  // The 23 new trades and the three visible ones; a row skipped between two pages shows up here.
  ASSERT_EQ(rows.size(), 26u);
  std::vector<std::pair<std::string, int>> seen;
  for (const auto& r : rows) seen.push_back({r[1], std::stoi(r[2])});
  auto expected = seen;
  // The sort is stable, so rows equal in both columns stay as they were shown. The comparison
  // below then checks the order by description and posts, without demanding a particular order
  // inside a tie.
  std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
    std::string x = a.first, y = b.first;
    for (auto* s : {&x, &y}) std::transform(s->begin(), s->end(), s->begin(), ::toupper);
    // Description ascending without case, then posts descending: "operario" with 4 posts comes
    // before "Operario" with 3.
    return x != y ? x < y : a.second > b.second;
  });
  EXPECT_EQ(seen, expected);
  w.press("?Close");
  run.join();
}

TEST_P(TradeCatalogueTest, TheQueryNarrowsTheListWithItsValuesBound) {
  auto run = open();
  auto w = ui.waitWindow(kTrades);
  w.press("?Query");
  auto q = ui.waitWindow("Buscar");
  // Pasted into the statement, the quote would end the text and OR 1=1 would let every row
  // through. As a bound value it is an odd description that no trade has.
  q.type("?Query:2", "o' OR 1=1 --");
  q.press("?OK");
  EXPECT_TRUE(w.rows("?Browse:1").empty()) << "the text is a value, never SQL";
  w.press("?Query");
  q = ui.waitWindow("Buscar");
  // Emptied so that only the condition on column 3 goes into the saved query.
  q.type("?Query:2", "");
  q.type("?Query:3", ">=4");
  q.type("?Query:Name", "muchos");
  q.press("?Query:Save");
  q.press("?OK");
  // ASE has 10 posts and VIG has 4, which >= still includes; COC with 2 drops out.
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"ASE", "VIG"}));
  w.press("?Query");
  q = ui.waitWindow("Buscar");
  // Cleared before loading, so the ">=4" found afterwards can only come from the query saved as
  // "muchos".
  q.press("?Query:Clear");
  q.type("?Query:Name", "muchos");
  q.press("?Query:Load");
  EXPECT_EQ(q.text("?Query:3"), ">=4");
  q.press("?Cancel");
  w.press("?Close");
  run.join();
}

TEST_P(TradeCatalogueTest, TheQueryMatchesPercentAndUnderscoreAsTyped) {
  trade(5, "SUP", "SUPERVISOR", 1);
  trade(6, "NOC", "Recargo 50% nocturno", 1);
  trade(7, "TRB", "turno_b", 1);
  trade(8, "AVI", "Aviso! urgente", 1);
  auto run = open();
  auto w = ui.waitWindow(kTrades);
  // The empty results matter most. As a wildcard, the underscore of "S_P" would find SUPERVISOR,
  // and the percent sign of "%noc" would find "nocturno"; as typed, neither text occurs, since a
  // space follows the sign in "50% nocturno". "sup" and "O_B" show that case is still ignored.
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"_", {"TRB"}},  {"%", {"NOC"}},  {"S_P", {}},        {"0%", {"NOC"}},
      {"!", {"AVI"}},  {"O_B", {"TRB"}}, {"%noc", {}},      {"sup", {"SUP"}},
  };
  for (const auto& [typed, codes] : cases) {
    w.press("?Query");
    auto q = ui.waitWindow("Buscar");
    q.type("?Query:2", typed);
    q.press("?OK");
    EXPECT_EQ(w.column("?Browse:1", 1), codes) << typed;
  }
  w.press("?Close");
  run.join();
}

TEST_P(TradeCatalogueTest, TheQueryRefusesWhatTheColumnCannotHoldAndKeepsTheDialogAsTyped) {
  struct Case {
    const char* entry;
    std::string typed;
    std::string message;
  };
  const std::string number = "no es un número: escriba en la columna Número un número decimal, como 125 o -12.50";
  // The comparison sign is taken off before the value is judged, so ">inf" is reported as "inf".
  // Column 3 takes whole numbers from -32768 to 32767, so 70000 and 2.5 are refused for different
  // reasons. The byte \xff is not valid UTF-8, while \xc5\x82 is valid but stands for a letter the
  // column cannot store; each has its own message.
  const std::vector<Case> cases = {
      {"?Query:3", "0x14", "\"0x14\" " + number},
      {"?Query:3", "nan", "\"nan\" " + number},
      {"?Query:3", ">inf", "\"inf\" " + number},
      {"?Query:3", "1e400", "\"1e400\" " + number},
      {"?Query:3", "70000", "El valor 70000 no cabe en la columna Número: admite de -32768 a 32767"},
      {"?Query:3", "<=-32769", "El valor -32769 no cabe en la columna Número: admite de -32768 a 32767"},
      {"?Query:3", "2.5", "La columna Número admite solo números enteros: escriba 2.5 sin decimales"},
      {"?Query:6", "1e400", "\"1e400\" no es un número: escriba en la columna Porcentaje de Costo un número "
                            "decimal, como 125 o -12.50"},
      {"?Query:2", "vig\xff", "El texto de la columna Descripción no es texto válido: bórrelo y escríbalo de nuevo"},
      {"?Query:2", "\xc5\x82", "El texto de la columna Descripción contiene el carácter \"\xc5\x82\", que ninguna "
                               "fila puede tener: quítelo"},
  };
  auto run = open();
  auto w = ui.waitWindow(kTrades);
  for (const Case& c : cases) {
    w.press("?Query");
    auto q = ui.waitWindow("Buscar");
    q.type(c.entry, c.typed);
    q.press("?OK");
    auto box = ui.waitMessage();
    EXPECT_EQ(box.text(), c.message) << c.typed;
    box.answer(MessageButton::Ok);
    // The dialog is waited for again after the message, and must come back with the same entry
    // focused and its text unchanged, so the user can correct it.
    q = ui.waitWindow("Buscar");
    EXPECT_EQ(q.text(c.entry), c.typed) << "what was typed stays";
    EXPECT_EQ(q.focus(), c.entry);
    // Cancelling drops the refused text, so the next case starts from the unfiltered list.
    q.press("?Cancel");
    EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"ASE", "COC", "VIG"})) << c.typed << ": no query ran";
  }
  w.press("?Query");
  auto q = ui.waitWindow("Buscar");
  // "+04.000" is accepted where 2.5 was not, because its decimals are zeros and the value is the
  // whole number 4. Both conditions apply together: VIG has 4 posts, and trade() leaves the
  // percentage unset, which matches 0.00.
  for (const auto& [entry, typed] : std::vector<std::pair<const char*, const char*>>{{"?Query:3", "+04.000"},
                                                                                      {"?Query:6", "0.00"}})
    q.type(entry, typed);
  q.press("?OK");
  EXPECT_EQ(w.column("?Browse:1", 1), Lines{"VIG"}) << "plain decimal forms the field holds are asked";
  w.press("?Close");
  run.join();
}

QT1CV_INSTANTIATE_DB_SUITE(CatalogueTest);
// Tests of a derived fixture form a suite of their own in GoogleTest, so it has to be instantiated
// separately from its base.
QT1CV_INSTANTIATE_DB_SUITE(TradeCatalogueTest);

}  // namespace
}  // namespace qt1cv
