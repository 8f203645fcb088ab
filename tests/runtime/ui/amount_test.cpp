// Amounts typed into entries travel exactly: read and rounded in decimal (half away from zero),
// kept in the record, written to and read from the database, and shown again by the picture.
#include <gtest/gtest.h>

#include <charconv>

#include "runtime/data/database.h"
#include "runtime/data/file_manager.h"
#include "runtime/ui/test_display.h"
#include "support/db_fixture.h"

namespace qt1cv {
namespace {

const FileLayout& amountLayout() {
  static const FileLayout layout = LayoutBuilder("UIAMT")
                                       .longInt("ID")
                                       .real("AMOUNT")
                                       .decimal("PRICE", 17, 2)
                                       .key("AMTID", {"ID"})
                                       .build(4 + 8 + 9);
  return layout;
}

struct AmountRecord : Record {
  AmountRecord() : Record(amountLayout()) {}
  Field ID{*this, "ID"};
  Field AMOUNT{*this, "AMOUNT"};
  Field PRICE{*this, "PRICE"};
  Key AMTID{*this, "AMTID"};
};

constexpr const char* kPicture = "@n-24.2";

// Types `typed` into an entry of each kind, as a user does, and takes it into the record.
void typeInto(AmountRecord& r, const std::string& typed) {
  TestDisplay ui;
  auto run = ui.start([&r] {
    Window w("Importe");
    w.addEntry("?AMOUNT", r.AMOUNT, kPicture);
    w.addEntry("?PRICE", r.PRICE, kPicture);
    w.addButton("?OK", "Aceptar");
    w.open();
    while (w.accept())
      if (w.is(EventKind::Accepted, "?OK")) w.close();
  });
  auto w = ui.waitWindow("Importe");
  w.type("?AMOUNT", typed);
  w.type("?PRICE", typed);
  w.press("?OK");
  run.join();
}

double nearest(const std::string& decimal) {
  double v = 0;
  std::from_chars(decimal.data(), decimal.data() + decimal.size(), v);
  return v;
}

class AmountTest : public DbTest {};

TEST_P(AmountTest, AmountsOfFifteenAndSixteenDigitsRoundTripExactly) {
  Database::registerLayout(amountLayout());
  struct Case {
    const char* typed;
    const char* stored;  // the amount kept, at the picture's two places
    const char* shown;
  } cases[] = {
      {"12345678901", "12345678901.00", "       12,345,678,901.00"},
      {"1234567890123.45", "1234567890123.45", "    1,234,567,890,123.45"},
      {"9999999999999.99", "9999999999999.99", "    9,999,999,999,999.99"},
      {"12345678901234.56", "12345678901234.56", "   12,345,678,901,234.56"},
      {"70,368,744,177,663.99", "70368744177663.99", "   70,368,744,177,663.99"},
      {"-45678901234567.89", "-45678901234567.89", "  -45,678,901,234,567.89"},
      {"1500.125", "1500.13", "                1,500.13"},
      {"1.005", "1.01", "                    1.01"},
      {"-2.675", "-2.68", "                   -2.68"},
      {"0.01", "0.01", "                    0.01"},
  };
  AmountRecord r;
  FileManager file(r);
  ASSERT_EQ(file.open(), Level::Benign);
  const Picture picture = Picture::parse(kPicture);
  long id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    r.clear();
    r.ID = ++id;
    typeInto(r, c.typed);
    EXPECT_EQ(r.AMOUNT.num(), nearest(c.stored));
    EXPECT_EQ(r.PRICE.str(), c.stored);
    ASSERT_EQ(file.insert(), Level::Benign);
    r.clear();
    r.ID = id;
    ASSERT_EQ(file.fetch(r.AMTID), Level::Benign);
    EXPECT_EQ(r.AMOUNT.num(), nearest(c.stored));
    EXPECT_EQ(r.PRICE.str(), c.stored);
    EXPECT_EQ(picture.formatNumber(r.AMOUNT.num()), c.shown);
    EXPECT_EQ(picture.formatDecimal(r.PRICE.record().decimal(r.PRICE.index())), c.shown);
    // Shown and read again, any number of times, it stays what it was.
    EXPECT_EQ(picture.parseNumber(picture.formatNumber(r.AMOUNT.num())), nearest(c.stored));
  }
  file.close();
}

QT1CV_INSTANTIATE_DB_SUITE(AmountTest);

}  // namespace
}  // namespace qt1cv
