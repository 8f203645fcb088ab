// Entries bound to record fields, as a user meets them: what is taken back from an entry, what
// an untouched entry leaves alone, and what an entry refuses.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/data/layout.h"
#include "runtime/data/record.h"
#include "runtime/ui/test_display.h"

namespace qt1cv {
namespace {

const FileLayout& itemLayout() {
  static const FileLayout layout = LayoutBuilder("ITM")
                                       .cstring("CODE", 21)
                                       .cstring("NAME", 101)
                                       .string("NOTE", 30)
                                       .real("AMOUNT")
                                       .real("RATE")
                                       .decimal("PRICE", 15, 3)
                                       .byte("LEVEL")
                                       .shortInt("COUNT")
                                       .longInt("TOTAL")
                                       .build(21 + 101 + 30 + 8 + 8 + 8 + 1 + 2 + 4);
  return layout;
}

struct ItemRecord : Record {
  ItemRecord() : Record(itemLayout()) {}
  Field CODE{*this, "CODE"};
  Field NAME{*this, "NAME"};
  Field NOTE{*this, "NOTE"};
  Field AMOUNT{*this, "AMOUNT"};
  Field RATE{*this, "RATE"};
  Field PRICE{*this, "PRICE"};
  Field LEVEL{*this, "LEVEL"};
  Field COUNT{*this, "COUNT"};
  Field TOTAL{*this, "TOTAL"};
};

// A form over one item: each field in an entry with its picture; "Aceptar" takes every entry
// back into the record (UPDATE) and leaves the window open, "Salir" closes it.
class ItemForm {
 public:
  explicit ItemForm(ItemRecord& item) : item_(item) {}
  int saves() const { return saves_; }

  void run() {
    Window w("Articulo");
    w.addEntry("?CODE", item_.CODE, "@s20");
    w.addEntry("?NAME", item_.NAME, "@s30");
    w.addEntry("?NOTE", item_.NOTE, "@s10");
    w.addEntry("?AMOUNT", item_.AMOUNT, "@n11");
    w.addEntry("?RATE", item_.RATE, "@n10.2");
    w.addEntry("?PRICE", item_.PRICE, "@n12.2");
    w.addEntry("?LEVEL", item_.LEVEL, "@n3");
    w.addEntry("?COUNT", item_.COUNT, "@n-7");
    w.addEntry("?TOTAL", item_.TOTAL, "@n-14");
    w.addButton("?OK", "Aceptar");
    w.addButton("?Close", "Salir");
    w.open();
    while (w.accept()) {
      if (w.is(EventKind::Accepted, "?OK")) {
        w.update();
        ++saves_;
      }
      if (w.is(EventKind::Accepted, "?Close") || w.is(EventKind::CloseWindow)) w.close();
    }
  }

 private:
  ItemRecord& item_;
  int saves_ = 0;
};

struct EntryTest : ::testing::Test {
  // Runs the form on `item` (on the form's own thread) and lets `act` work it as the user.
  void withForm(const std::function<void(WindowDriver&)>& act) {
    ItemForm form(item);
    auto run = ui.start([&] { form.run(); });
    auto w = ui.waitWindow("Articulo");
    act(w);
    w.press("?Close");
    run.join();
  }
  TestDisplay ui;
  ItemRecord item;
};

// Saving untouched entries keeps every stored value exactly, whatever the picture shows of it.
TEST_F(EntryTest, UntouchedEntriesKeepTheirStoredValuesAcrossSaves) {
  const std::string longName = "Servicio de aseo integral de la sede norte y la sur";  // 51 characters
  item.CODE = "A-1";
  item.NAME = longName;
  item.NOTE = "Nota con mas de diez letras";
  item.AMOUNT = 66666.666667;
  item.RATE = 1234.567;
  item.PRICE = Decimal(1500125, 3);
  const std::vector<unsigned char> before = item.image();
  withForm([](WindowDriver& w) {
    EXPECT_EQ(w.text("?NAME"), "Servicio de aseo integral de l");
    EXPECT_EQ(w.text("?AMOUNT"), "     66,667");
    for (int i = 0; i < 3; ++i) w.press("?OK");
  });
  EXPECT_TRUE(item.image() == before);
  EXPECT_EQ(item.NAME.str(), longName);
  EXPECT_EQ(item.AMOUNT.num(), 66666.666667);
  EXPECT_EQ(item.RATE.num(), 1234.567);
  EXPECT_EQ(item.PRICE.str(), "1500.125");
}

// An entry the user changed writes back; one typed back to what it showed does not.
TEST_F(EntryTest, OnlyAnEntryWhoseTextTheUserChangedWritesBack) {
  item.NAME = "Sede norte";
  item.RATE = 1234.567;
  item.AMOUNT = 66666.666667;
  withForm([](WindowDriver& w) {
    w.type("?NAME", "Sede sur");
    w.type("?AMOUNT", "     66,667");  // what it showed
    w.press("?OK");
  });
  EXPECT_EQ(item.NAME.str(), "Sede sur");
  EXPECT_EQ(item.AMOUNT.num(), 66666.666667);
  EXPECT_EQ(item.RATE.num(), 1234.567);
}


// A number its field's type cannot hold is refused with a message; the entry keeps what was
// typed and the focus, and the value keeps what it held.
TEST_F(EntryTest, ANumberItsFieldCannotHoldIsRefusedAndTheValueKept) {
  struct Case {
    const char* entry;
    const char* typed;
    bool refused;
    long long stored;  // the field's value afterwards (PRICE in thousandths)
  } cases[] = {
      {"?LEVEL", "258", true, 7},
      {"?LEVEL", "255", false, 255},
      {"?COUNT", "40000", true, 7},
      {"?COUNT", "-32769", true, 7},
      {"?COUNT", "-32768", false, -32768},
      {"?TOTAL", "2147483648", true, 7},
      {"?TOTAL", "-2147483648", false, -2147483648LL},
      {"?PRICE", "12345678901234.5", true, 7000},
      {"?PRICE", "123456789012.34", false, 123456789012340LL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + c.typed);
    item.LEVEL = 7;
    item.COUNT = 7;
    item.TOTAL = 7;
    item.PRICE = Decimal(7000, 3);
    withForm([&](WindowDriver& w) {
      w.type(c.entry, c.typed);
      if (c.refused) {
        auto box = ui.waitMessage();
        EXPECT_EQ(box.caption(), "Revise");
        EXPECT_NE(box.text().find("no cabe en este campo"), std::string::npos) << box.text();
        box.answer(MessageButton::Ok);
        EXPECT_EQ(w.focus(), c.entry);
        EXPECT_EQ(w.text(c.entry), c.typed);
      } else {
        EXPECT_FALSE(ui.messagePending());
      }
    });
    const std::string field = std::string(c.entry).substr(1);
    if (field == "PRICE") EXPECT_EQ(item.PRICE.record().decimal(item.PRICE.index()).units(), c.stored);
    else EXPECT_EQ((field == "LEVEL" ? item.LEVEL : field == "COUNT" ? item.COUNT : item.TOTAL).lng(), c.stored);
  }
}

// Widths count characters: a code of 20 letters with accents fits a CSTRING(21), 30 'é' fit an
// @s30 entry, and the image holds one byte per character.
TEST_F(EntryTest, WidthsCountCharactersAndTheImageHoldsOneBytePerCharacter) {
  std::string accents;
  for (int i = 0; i < 30; ++i) accents += "é";
  withForm([&](WindowDriver& w) {
    w.type("?CODE", "ÑANDÚ-0123456789ABCD");
    w.type("?NAME", accents + "xyz");
    w.type("?NOTE", "Año € 2024 y más");
    EXPECT_EQ(w.text("?NAME"), accents);
    w.press("?OK");
  });
  EXPECT_EQ(item.CODE.str(), "ÑANDÚ-0123456789ABCD");
  EXPECT_EQ(item.NAME.str(), accents);
  EXPECT_EQ(item.NOTE.str(), "Año € 2024                    ");  // @s10, then padded to 30
  const unsigned char* image = item.data();
  EXPECT_EQ(image[0], 0xD1);   // Ñ
  EXPECT_EQ(image[4], 0xDA);   // Ú
  EXPECT_EQ(image[19], 'D');
  EXPECT_EQ(image[20], 0);     // the terminator
  EXPECT_EQ(image[21], 0xE9);  // é
}

// A character the code page cannot hold, or a NUL, is refused at entry instead of being stored
// mangled or cut; the value keeps what it held.
TEST_F(EntryTest, ACharacterTheImageCannotHoldIsRefusedAtEntry) {
  for (const std::string& typed : {std::string("Omega Ω"), std::string("漢字"), std::string("a\0b", 3)}) {
    SCOPED_TRACE(typed);
    item.NAME = "Sede norte";
    withForm([&](WindowDriver& w) {
      w.type("?NAME", typed);
      auto box = ui.waitMessage();
      EXPECT_NE(box.text().find("que no se puede guardar"), std::string::npos) << box.text();
      box.answer(MessageButton::Ok);
      EXPECT_EQ(w.focus(), "?NAME");
    });
    EXPECT_EQ(item.NAME.str(), "Sede norte");
  }
}

}  // namespace
}  // namespace qt1cv
