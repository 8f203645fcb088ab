// What a clerk is told of a failed file operation: in Spanish, what happened to which record
// (its file and the key it was looked for or written with, dates as a clerk types them) and what
// he can do, the driver's text on a line of its own.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/core/date.h"
#include "runtime/data/database.h"
#include "runtime/data/file_manager.h"
#include "support/db_fixture.h"

namespace qt1cv {
namespace {

// Makes two fetches and an insert fail on a table with one row, and compares the messages a user
// would see. The operations fill the shared PER buffer and run through AccessPER, which works on
// that buffer. The fixture's presenter collects the reports in shown, and told() runs one
// operation and splits its single message into lines.
const FileLayout& periodLayout() {
  static const FileLayout layout = LayoutBuilder("PER")
                                       .cstring("OWNER", 11)
                                       .date("START")
                                       .cstring("NAME", 21)
                                       .key("PERKEY", {"OWNER", "START"})
                                       .key("PERNAME", {"NAME"})
                                       .build(11 + 4 + 21);
  return layout;
}

// The Record base is built before the members, so each field and key is bound to a finished
// record; the names must match those in the layout.
struct PERRecord : Record {
  PERRecord() : Record(periodLayout()) {}
  Field OWNER{*this, "OWNER"};
  Field START{*this, "START"};
  Field NAME{*this, "NAME"};
  Key PERKEY{*this, "PERKEY"};
  Key PERNAME{*this, "PERNAME"};
};

thread_local PERRecord PER;
thread_local FileManager AccessPER(PER);

class FileErrorTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_EQ(AccessPER.open(), Level::Benign);
    ErrorClass::setPresenter([this](const ErrorReport& r) {
      shown.push_back(r);
      return true;
    });
    PER.clear();
    PER.OWNER = "C001";
    PER.START = makeDate(2, 1, 2024);
    PER.NAME = "Febrero";
    // This is the only row: C001 with 1 February 2024. makeDate takes month, day, year, while the
    // messages show day/month/year, here 01/02/2024.
    ASSERT_EQ(AccessPER.insert(), Level::Benign);
  }
  void TearDown() override {
    // The presenter holds a pointer to this fixture, so it is replaced before the object goes
    // away; a later error would otherwise call into a destroyed test.
    ErrorClass::setPresenter({});
    AccessPER.close();
    DbTest::TearDown();
  }
  // The lines of the one message the operation showed, its support line left out.
  std::vector<std::string> told(const std::function<void()>& operation) {
    shown.clear();
    operation();
    // ASSERT cannot be used in a function that returns a value, so an empty list is handled
    // separately before front() is called.
    EXPECT_EQ(shown.size(), 1u);
    if (shown.empty()) return {};
    std::vector<std::string> lines(1);
    for (char c : shown.front().message) {
      if (c == '|') lines.emplace_back();
      else lines.back().push_back(c);
    }
    // Only a third or later line can be dropped: "a|b|PER: x" gives a and b, while a message of
    // two lines is kept whole.
    if (lines.size() > 2 && lines.back().rfind("PER: ", 0) == 0) lines.pop_back();
    return lines;
  }
  std::vector<ErrorReport> shown;
};

TEST_P(FileErrorTest, AFailedOperationNamesTheRecordAndSaysWhatToDo) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(told([] {
              PER.clear();
              PER.OWNER = "C002";
              PER.START = makeDate(3, 1, 2024);
              AccessPER.fetch(PER.PERKEY);
            }),
            (Lines{"No se encontro el registro C002, 01/03/2024 del archivo PER: otro usuario pudo haberlo borrado.",
                   "Cierre la ventana y vuelva a buscar el registro."}));
  EXPECT_EQ(told([] {
              PER.clear();
              PER.NAME = "Marzo";
              AccessPER.fetch(PER.PERNAME);
            }).front(),
            "No se encontro el registro Marzo del archivo PER: otro usuario pudo haberlo borrado.")
      << "the key it was looked for by";
  // Owner and date equal those of the row added in SetUp and only the name differs, so PERKEY is
  // the key that collides.
  EXPECT_EQ(told([] {
              PER.clear();
              PER.OWNER = "C001";
              PER.START = makeDate(2, 1, 2024);
              PER.NAME = "Otro";
              if (AccessPER.insert() != Level::Benign)
                defaultErrorManager().throwFileError(errorStatus().code, AccessPER.prefix());
            }),
            (Lines{"Ya existe el registro C001, 01/02/2024 en el archivo PER.",
                   "Cambie la clave y vuelva a grabar, o busque el registro que ya existe."}));
  // told() clears shown only when it starts, so the report of the failed insert is still there.
  EXPECT_EQ(shown.front().caption, "Error");
  EXPECT_EQ(shown.front().message.substr(shown.front().message.rfind('|') + 1, 5), "PER: ") << "the driver's text for support";
}

QT1CV_INSTANTIATE_DB_SUITE(FileErrorTest);

}  // namespace
}  // namespace qt1cv
