// The data runtime over both drivers: keys, key-order reads, adds, puts, deletes, SQL
// pass-through with bound literals, transactions and per-thread buffers.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "runtime/data/database.h"
#include "runtime/data/driver.h"
#include "runtime/data/file_manager.h"
#include "support/db_fixture.h"

namespace qt1cv {
namespace {

// Exercises one table through a record and the manager bound to it: a test sets fields in the
// record, calls the manager, and finds the row it read in those same fields. The record and
// manager belong to the running thread, while the layout is built once for all threads. The
// fixture opens the manager after the database is ready and closes it before the database goes
// away. Its helpers overwrite the shared record, so a test sets its key values after calling them.
// Calls answer with a Level, and errorStatus() holds the reason for a refusal.
const FileLayout& testLayout() {
  // The sum given to build has one term for each field, in the order declared, 91 bytes in all;
  // the nine-digit decimal counts 5. A field added, removed or resized has to change its term as
  // well.
  static const FileLayout layout = LayoutBuilder("TST")
                                       .cstring("CODE", 11)
                                       .cstring("NAME", 41)
                                       .string("PAD", 6)
                                       .byte("B")
                                       .shortInt("S")
                                       .longInt("L")
                                       .real("R")
                                       .decimal("D", 9, 2)
                                       .date("DT")
                                       .time("TM")
                                       .reserved("RES", 5)
                                       .key("TSTKEY", {"CODE"})
                                       .key("TSTNAME", {"NAME"}, false)
                                       .key("TSTCOMP", {"NAME", "CODE"})
                                       .build(11 + 41 + 6 + 1 + 2 + 4 + 8 + 5 + 4 + 4 + 5);
  return layout;
}

// The Record base is constructed before the members, so every Field and Key binds to a record that
// already has its layout. RES has no Field here; tests reach it by its index.
struct TSTRecord : Record {
  TSTRecord() : Record(testLayout()) {}
  Field CODE{*this, "CODE"};
  Field NAME{*this, "NAME"};
  Field PAD{*this, "PAD"};
  Field B{*this, "B"};
  Field S{*this, "S"};
  Field L{*this, "L"};
  Field R{*this, "R"};
  Field D{*this, "D"};
  Field DT{*this, "DT"};
  Field TM{*this, "TM"};
  Key TSTKEY{*this, "TSTKEY"};
  Key TSTNAME{*this, "TSTNAME"};
  Key TSTCOMP{*this, "TSTCOMP"};
};

thread_local TSTRecord TST;
// Being thread_local like TST, it binds to the TST of the same thread; a manager shared between
// threads would fill another thread's buffer.
thread_local FileManager AccessTST(TST);

class FileManagerTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_EQ(AccessTST.open(), Level::Benign);
  }
  // Opens are counted and the manager outlives each test, so one close might not be enough after a
  // test that stopped between an open and its close. The loop closes until none is left, before
  // the base class takes the database down.
  void TearDown() override {
    while (AccessTST.isOpen()) AccessTST.close();
    DbTest::TearDown();
  }
  // Clears first, so that fields not given hold their cleared values and not those of an earlier
  // row. The record is left holding the row just added.
  void add(const std::string& code, const std::string& name, long l = 0) {
    TST.clear();
    TST.CODE = code;
    TST.NAME = name;
    TST.L = l;
    // A failed ASSERT here returns from add only; the calling test is marked as failed but goes
    // on.
    ASSERT_EQ(AccessTST.insert(), Level::Benign) << errorStatus().fileError;
  }
  // The step is next or previous, passed as a member pointer. Anything but Benign ends the list,
  // the end of the rows and an error alike, so callers compare the whole result with what they
  // expect. The start has to be set beforehand.
  std::vector<std::string> readAll(Level (FileManager::*step)()) {
    std::vector<std::string> out;
    while ((AccessTST.*step)() == Level::Benign) out.push_back(TST.CODE.clip());
    return out;
  }
};

TEST_P(FileManagerTest, EveryFieldTypeRoundTripsThroughTheTable) {
  TST.clear();
  TST.CODE = "A1";
  // Quotes of both kinds, a semicolon, a backslash and letters of more than one byte all have to
  // survive the trip to the server and back.
  TST.NAME = "Compañía 'Ñandú'; \\ \"x\"";
  TST.PAD = "ab";
  // Over 127, so a byte treated as signed on the way would come back negative.
  TST.B = 200;
  TST.S = -1234;
  TST.L = 2000000000L;
  TST.R = 1234.5678;
  // Nine digits with two decimals, -1234567.89, fill the whole width of D, sign included.
  TST.D = Decimal(-123456789, 2);
  TST.DT = 80000L;
  TST.TM = 4320001L;
  // The length is given because the second byte is zero: built from the literal alone, the string
  // would stop after one byte.
  TST.setText(testLayout().fieldIndex("RES"), std::string("\x01\x00\x02", 3));
  // Copying into a plain Record keeps only the base part. The Field and Key members stay behind,
  // bound to TST, and the copy is not touched by the clear and the read that follow.
  Record written = TST;
  ASSERT_EQ(AccessTST.insert(), Level::Benign);
  // Wiping everything but the key makes sure that a matching image can only have come from the
  // row.
  TST.clear();
  TST.CODE = "A1";
  ASSERT_EQ(AccessTST.fetch(TST.TSTKEY), Level::Benign);
  EXPECT_TRUE(TST.sameImage(written));
}

// An add binds a text as it lies in the image while it is plain ASCII and converts it otherwise,
// wherever its first letter beyond ASCII falls (the image is checked eight bytes at a time).
TEST_P(FileManagerTest, ALetterBeyondAsciiAnywhereInATextIsStoredAndReadBack) {
  const std::size_t places[] = {0, 7, 8, 9, 16, 39};
  for (std::size_t place : places) {
    std::string name = std::string(place, 'x') + "ñ";
    std::string code = "N" + std::to_string(place);
    add(code, name);
    TST.clear();
    TST.CODE = code;
    ASSERT_EQ(AccessTST.fetch(TST.TSTKEY), Level::Benign);
    EXPECT_EQ(TST.NAME.clip(), name) << place;
    auto stored = Database::connection().prepare("SELECT NAME FROM TST WHERE CODE = ?");
    stored->bind(1, Value(code));
    ASSERT_TRUE(stored->step());
    EXPECT_EQ(valueToText(stored->column(0)), name) << place;  // as UTF-8 in the table
  }
}

// A read writes every field from the row: what the buffer held before (a longer text, other
// numbers, other bytes) leaves nothing behind, so no clear is needed before it.
TEST_P(FileManagerTest, AReadWritesEveryFieldOverWhatTheBufferHeld) {
  add("A1", "corto", 7);
  // The insert leaves the manager placed on the new row, so its position can be taken without
  // reading it first.
  std::int64_t position = AccessTST.position();
  const Record stored = TST;
  // Leaves CODE alone, since the fetch below looks the row up by it.
  auto dirty = [] {
    TST.NAME = "Descripción larguísima que ocupa el campo";
    TST.PAD = "zzzzzz";
    TST.B = 9;
    TST.R = 3.5;
    TST.D = Decimal(99999, 2);
    TST.setText(testLayout().fieldIndex("RES"), "\xFF\xFF\xFF\xFF\xFF");
  };
  dirty();
  ASSERT_EQ(AccessTST.fetch(TST.TSTKEY), Level::Benign);
  EXPECT_TRUE(TST.sameImage(stored));
  // Dirtied again because the fetch has just restored the buffer; otherwise the reget would pass
  // without writing anything. Reget goes by position and not by key.
  dirty();
  ASSERT_EQ(AccessTST.reget(position), Level::Benign);
  EXPECT_TRUE(TST.sameImage(stored));
}

TEST_P(FileManagerTest, TryFetchOfAMissingKeyIsSilentAndKeepsTheBuffer) {
  add("A1", "uno");
  TST.clear();
  TST.CODE = "ZZ";
  // Set after the clear, so it is still there at the end only if the failed fetch wrote nothing to
  // the buffer.
  TST.NAME = "kept";
  EXPECT_EQ(AccessTST.tryFetch(TST.TSTKEY), Level::Notify);
  EXPECT_EQ(errorStatus().code, ErrorCode::RecordNotFound);
  EXPECT_EQ(TST.NAME.clip(), "kept");
}

TEST_P(FileManagerTest, TrailingBlanksDoNotCountInKeys) {
  add("A1   ", "uno");
  TST.clear();
  TST.CODE = "A1";
  EXPECT_EQ(AccessTST.tryFetch(TST.TSTKEY), Level::Benign);
}

TEST_P(FileManagerTest, DuplicateKeyIsADistinguishableErrorAndAddsNothing) {
  add("A1", "uno");
  // NAME is left blank, so the new row differs from the stored one. CODE alone repeats, and that
  // is enough for the unique TSTKEY to refuse it.
  TST.clear();
  TST.CODE = "A1";
  EXPECT_EQ(AccessTST.tryInsert(), Level::Notify);
  EXPECT_EQ(errorStatus().code, ErrorCode::DuplicateKey);
  EXPECT_EQ(AccessTST.records(), 1);
}

// A run of adds that differ in a few fields: whatever happens between two of them (a change of
// another row, a refused add, a read, the file closed and opened, the buffer taken whole from
// another record), each row holds what the buffer held when it was added.
TEST_P(FileManagerTest, EachAddOfARunHoldsWhatTheBufferHeldWhateverCameBetween) {
  add("Z9", "Ñandú viejo");
  const std::vector<std::pair<const char*, std::function<void()>>> between = {
      {"nothing", [] {}},
      {"a change of another row",
       [] {
         TST.clear();
         TST.CODE = "Z9";
         ASSERT_EQ(AccessTST.fetch(TST.TSTKEY), Level::Benign);
         TST.NAME = "Ñu cambiado";
         TST.R = 7.5;
         ASSERT_EQ(AccessTST.update(), Level::Benign);
       }},
      {"a refused add",
       [] {
         TST.clear();
         TST.CODE = "Z9";
         TST.NAME = "Otro ñame";
         EXPECT_EQ(AccessTST.tryInsert(), Level::Notify);
       }},
      {"a read in key order",
       [] {
         AccessTST.setStart(TST.TSTKEY);
         while (AccessTST.next() == Level::Benign) {
         }
       }},
      {"the file closed and opened",
       [] {
         AccessTST.close();
         ASSERT_EQ(AccessTST.open(), Level::Benign);
       }},
      {"the buffer taken whole from another record",
       [] {
         TSTRecord other;
         other.NAME = "Señal ajena";
         other.DT = 5;
         static_cast<Record&>(TST) = other;
       }},
  };
  struct Added {
    std::string code, name, pad;
    double r;
    long dt;
  };
  std::vector<Added> added;
  auto addRow = [&](const std::string& name, double r) {
    Added a{"A" + std::to_string(10 + added.size()), name, added.size() % 2 ? "xx" : "yy", r,
            static_cast<long>(100 + added.size() / 3)};
    TST.clear();
    TST.CODE = a.code;
    TST.NAME = a.name;
    TST.PAD = a.pad;
    TST.R = a.r;
    TST.DT = a.dt;
    ASSERT_EQ(AccessTST.insert(), Level::Benign) << errorStatus().fileError;
    added.push_back(a);
  };
  for (bool inOneTransaction : {false, true}) {
    std::optional<Transaction> tx;
    if (inOneTransaction) tx.emplace();
    for (const auto& [what, act] : between) {
      SCOPED_TRACE(what);
      addRow("Señal común", 1.25);
      act();
      addRow("Señal común", 1.25);
      act();
      addRow("Pingüino", 2.5);
    }
    if (tx) tx->commit();
  }
  for (const Added& a : added) {
    SCOPED_TRACE(a.code);
    TST.clear();
    TST.CODE = a.code;
    ASSERT_EQ(AccessTST.fetch(TST.TSTKEY), Level::Benign);
    EXPECT_EQ(TST.NAME.clip(), a.name);
    EXPECT_EQ(TST.PAD.str(), a.pad + "    ");
    EXPECT_EQ(TST.R.num(), a.r);
    EXPECT_EQ(TST.DT.lng(), a.dt);
    EXPECT_EQ(TST.L.lng(), 0);
  }
}

// Adds that differ from the one before in a single field, or in two fields whose bytes lie side
// by side, wherever the change falls: in the first or last byte of a field, in the bytes that
// end the image (numbers, and texts made longer, since a text is bound where it lies).
// Each row holds the whole image the buffer held, fields left alone included.
TEST_P(FileManagerTest, AnAddChangingAnyFieldOrNeighbouringFieldsStoresTheWholeBuffer) {
  const int reserved = testLayout().fieldIndex("RES");
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"the first letter of NAME, next to the code", [] { TST.NAME = "x" + std::string(38, 'n'); }},
      {"the last letter of NAME", [] { TST.NAME = std::string(39, 'n'); }},
      {"a letter of NAME, the length kept", [] { TST.NAME = std::string(20, 'n') + "x" + std::string(17, 'n'); }},
      {"PAD", [] { TST.PAD = "ppz"; }},
      {"B alone", [] { TST.B = 7; }},
      {"B and S", [] { TST.B = 8, TST.S = -2; }},
      {"S and L", [] { TST.S = 300, TST.L = 70000L; }},
      {"R", [] { TST.R = 0.5; }},
      {"R and D", [] { TST.R = -1e300, TST.D = Decimal(-1, 2); }},
      {"DT", [] { TST.DT = 90000L; }},
      {"TM and the reserved bytes", [reserved] {
         TST.TM = 1L;
         TST.setText(reserved, "\x01\x02");
       }},
      {"the last byte of the image", [reserved] { TST.setText(reserved, std::string("\0\0\0\0\x09", 5)); }},
      {"TM and the last byte of the image", [reserved] {
         TST.TM = 2L;
         TST.setText(reserved, std::string("\0\0\0\0\x0A", 5));
       }},
  };
  auto base = [](const std::string& code) {
    TST.clear();
    TST.CODE = code;
    TST.NAME = std::string(38, 'n');
    TST.PAD = "pp";
    TST.B = 1, TST.S = 2, TST.L = 3L, TST.R = 4.0, TST.D = Decimal(5, 2), TST.DT = 6L, TST.TM = 7L;
  };
  std::vector<std::pair<std::string, Record>> written;
  auto addAs = [&](const std::string& code) {
    ASSERT_EQ(AccessTST.insert(), Level::Benign) << errorStatus().fileError;
    written.emplace_back(code, TST);
  };
  Transaction tx;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::string code = "C" + std::to_string(i);
    base(code + "a");
    addAs(code + "a");
    base(code + "b");
    changes[i].second();
    addAs(code + "b");
    base(code + "c");
    addAs(code + "c");
  }
  tx.commit();
  for (const auto& [code, image] : written) {
    SCOPED_TRACE(code + ": " + changes[static_cast<std::size_t>(std::stoi(code.substr(1)))].first);
    TST.clear();
    TST.CODE = code;
    ASSERT_EQ(AccessTST.fetch(TST.TSTKEY), Level::Benign);
    EXPECT_TRUE(TST.sameImage(image));
  }
}

// A run of adds whose texts change in place, their lengths kept (a code as it lies in the buffer,
// a name converted for the database), stores each text as the buffer held it; so too on a
// database kept in UTF-16, which takes a copy of each text bound to it.
TEST_P(FileManagerTest, AddsChangingTextsInPlaceStoreEachText) {
  auto addAndRead = [this](const std::string& prefix) {
    {
      Transaction tx;
      for (int i = 1; i <= 9; ++i) add(prefix + std::to_string(i), "Señal " + std::to_string(i));
      tx.commit();
    }
    for (int i = 1; i <= 9; ++i) {
      TST.clear();
      TST.CODE = prefix + std::to_string(i);
      ASSERT_EQ(AccessTST.fetch(TST.TSTKEY), Level::Benign) << prefix << i;
      EXPECT_EQ(TST.NAME.clip(), "Señal " + std::to_string(i)) << prefix << i;
    }
  };
  addAndRead("A");
  if (kind() != DbKind::SQLite) return;
  AccessTST.close();
  const std::string path = (tempDir() / "utf16.sqlite").string();
  sqlite3* made = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &made), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(made, "PRAGMA encoding = 'UTF-16le'; CREATE TABLE made_first (x)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(made);
  Database::closeThreadConnection();
  Database::resetSchemaCache();
  Database::configure({DatabaseConfig::Kind::SQLite, path});
  ASSERT_EQ(AccessTST.open(), Level::Benign);
  addAndRead("B");
}

// Adds sent in a batch: a read in between sees them, and each outcome is known once, at once or
// when the batch's outcomes are taken, in the order the adds were made.
TEST_P(FileManagerTest, AddsOfABatchAreSeenByAReadAndEachOutcomeIsKnownOnceInOrder) {
  add("A1", "uno");
  Transaction tx;
  std::vector<std::string> refused;
  for (const char* code : {"B1", "A1", "B2", "B2", "B3"}) {
    TST.clear();
    TST.CODE = code;
    TST.NAME = std::string("n") + code;
    if (AccessTST.queueInsert() == Level::Benign) continue;
    EXPECT_EQ(errorStatus().code, ErrorCode::DuplicateKey);
    refused.push_back(code);
  }
  AccessTST.setStart(TST.TSTKEY);
  EXPECT_EQ(readAll(&FileManager::next), (std::vector<std::string>{"A1", "B1", "B2", "B3"}));
  std::set<std::int64_t> positions;
  for (const FileManager::QueuedRecord& r : AccessTST.takeQueued()) {
    TST.setImage(r.image);
    if (r.added) positions.insert(r.position);
    else EXPECT_EQ(r.status.code, ErrorCode::DuplicateKey);
    if (!r.added) refused.push_back(TST.CODE.clip());
  }
  EXPECT_EQ(refused, (std::vector<std::string>{"A1", "B2"}));
  EXPECT_EQ(AccessTST.queuedInserts(), 0u);
  EXPECT_EQ(positions.size(), kind() == DbKind::PostgreSQL ? 3u : 0u) << "each added row has its own position";
  EXPECT_FALSE(positions.count(0));
  tx.commit();
  EXPECT_EQ(AccessTST.records(), 4);
}

// A batch's add that the database refuses for another reason is reported as such, never as
// added, and the transaction of the batch keeps nothing.
TEST_P(FileManagerTest, AFailedAddOfABatchIsReportedAndItsTransactionKeepsNothing) {
  Connection& c = Database::connection();
  if (kind() == DbKind::SQLite) {
    c.execute("CREATE TRIGGER tst_fail BEFORE INSERT ON TST WHEN NEW.NAME = 'FAIL' "
              "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
  } else {
    c.execute("CREATE OR REPLACE FUNCTION tst_fail() RETURNS trigger AS $$ BEGIN IF NEW.name = 'FAIL' THEN "
              "RAISE EXCEPTION 'rechazado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    c.execute("CREATE TRIGGER tst_fail BEFORE INSERT ON tst FOR EACH ROW EXECUTE FUNCTION tst_fail()");
  }
  {
    Transaction tx;
    std::vector<std::string> failed, added;
    for (const char* name : {"uno", "FAIL", "tres"}) {
      TST.clear();
      TST.CODE = name;
      TST.NAME = name;
      if (AccessTST.queueInsert() != Level::Benign) failed.push_back(name);
    }
    for (const FileManager::QueuedRecord& r : AccessTST.takeQueued()) {
      TST.setImage(r.image);
      (r.added ? added : failed).push_back(TST.NAME.clip());
      if (!r.added) {
        EXPECT_NE(r.status.code, ErrorCode::DuplicateKey);
        EXPECT_FALSE(r.status.fileError.empty());
      }
    }
    EXPECT_NE(std::find(failed.begin(), failed.end(), "FAIL"), failed.end());
    EXPECT_EQ(std::find(added.begin(), added.end(), "FAIL"), added.end());
    if (kind() == DbKind::PostgreSQL) {
      EXPECT_THROW(tx.commit(), DbError);
    }
  }
  EXPECT_EQ(AccessTST.records(), 0);
}

// A record another user removed after it was read is not there to be written: the save says so
// and adds nothing back, whichever way it writes.
TEST_P(FileManagerTest, AChangeOfARecordRemovedSinceItWasReadFails) {
  add("A1", "uno");
  for (bool keepingTheKey : {false, true}) {
    SCOPED_TRACE(keepingTheKey);
    TST.CODE = "A1";
    ASSERT_EQ(AccessTST.tryFetch(TST.TSTKEY), Level::Benign);
    std::int64_t position = AccessTST.position();
    // Goes straight to the connection, so AccessTST is not told and still takes the deleted row
    // for its current one.
    Database::connection().execute("DELETE FROM TST");
    TST.NAME = "cambiado";
    // Two ways to save: one names the row by position and key, the other relies on the record last
    // read. Both have to notice that no row was written.
    Level l = keepingTheKey ? AccessTST.tryUpdateAt(position, TST.TSTKEY) : AccessTST.tryUpdate();
    EXPECT_EQ(l, Level::Notify);
    EXPECT_EQ(errorStatus().code, ErrorCode::RecordNotFound);
    EXPECT_EQ(AccessTST.records(), 0);
    // Puts the row back for the next round and, after the last round, for the update below that
    // must succeed.
    add("A1", "uno");
  }
  TST.CODE = "A1";
  ASSERT_EQ(AccessTST.tryFetch(TST.TSTKEY), Level::Benign);
  TST.NAME = "cambiado";
  EXPECT_EQ(AccessTST.tryUpdate(), Level::Benign) << "a record that is there is written as before";
}

// A record read again for a write stays as it was read until the write's transaction ends:
// another writer of that row waits (here: is refused after a short wait) while it lasts, and
// goes through after. On SQLite the write transaction itself holds the whole file.
TEST_P(FileManagerTest, ARecordReadForAWriteIsLockedAgainstOtherWritersUntilTheTransactionEnds) {
  if (kind() == DbKind::SQLite) GTEST_SKIP() << "the write transaction holds every row";
  add("A1", "uno");
  TST.CODE = "A1";
  ASSERT_EQ(AccessTST.tryFetch(TST.TSTKEY), Level::Benign);
  const std::vector<std::string> otherWrite{"SET lock_timeout = '100ms'",
                                            "UPDATE TST SET NAME = 'de otro' WHERE CODE = 'A1'"};
  {
    Transaction write;
    ASSERT_EQ(AccessTST.regetForWrite(AccessTST.position()), Level::Benign);
    EXPECT_THROW(runAsOtherUser(otherWrite), DbError);
    TST.NAME = "mio";
    ASSERT_EQ(AccessTST.tryUpdate(), Level::Benign);
    write.commit();
  }
  EXPECT_NO_THROW(runAsOtherUser(otherWrite));
}

// A run that adds what is missing and changes what exists, in one transaction: a duplicate on the
// way neither ends the transaction nor loses what was added before or after it.
TEST_P(FileManagerTest, ADuplicateInsideATransactionLeavesItGoingOn) {
  add("A1", "uno");
  {
    Transaction tx;
    // B2 is new, A1 is already there and C3 is new. A1 takes the path of fetch and update between
    // two adds, so three records remain, not four.
    for (auto [code, name] : {std::pair{"B2", "dos"}, {"A1", "otro"}, {"C3", "tres"}}) {
      TST.clear();
      TST.CODE = code;
      TST.NAME = name;
      if (AccessTST.tryInsert() == Level::Notify) {
        EXPECT_EQ(errorStatus().code, ErrorCode::DuplicateKey) << code;
        ASSERT_EQ(AccessTST.tryFetch(TST.TSTKEY), Level::Benign);
        // The fetch found the row by the CODE still in the buffer and replaced NAME with the
        // stored "uno", so the new name has to be set again before the update.
        TST.NAME = name;
        EXPECT_EQ(AccessTST.tryUpdate(), Level::Benign);
      }
    }
    tx.commit();
  }
  EXPECT_EQ(AccessTST.records(), 3);
  TST.CODE = "A1";
  ASSERT_EQ(AccessTST.tryFetch(TST.TSTKEY), Level::Benign);
  EXPECT_EQ(TST.NAME.clip(), "otro");
}

TEST_P(FileManagerTest, ReadsInKeyOrderAcrossPagesBothWays) {
  std::vector<std::string> codes;
  {
    Transaction tx;
    for (int i = 0; i < 150; ++i) {
      char code[8];
      // 37 and 150 share no factor, so i * 37 % 150 gives every number from 0 to 149 once, out of
      // order: 0, 37, 74, 111, 148, 35 and so on. Rows that come back sorted were therefore not
      // just read in the order they were added.
      std::snprintf(code, sizeof code, "C%03d", (i * 37) % 150);
      add(code, "n");
      codes.push_back(code);
    }
    tx.commit();
  }
  // Three padded digits make text order the same as number order.
  std::sort(codes.begin(), codes.end());
  AccessTST.setStart(TST.TSTKEY);
  EXPECT_EQ(readAll(&FileManager::next), codes);

  TST.CODE = "C100";
  // Starts at the key value now in the buffer and includes it: the first next returns C100 itself.
  // setStart, used above, takes no value from the buffer.
  AccessTST.setFrom(TST.TSTKEY);
  ASSERT_EQ(AccessTST.next(), Level::Benign);
  EXPECT_EQ(TST.CODE.clip(), "C100");
  ASSERT_EQ(AccessTST.next(), Level::Benign);
  EXPECT_EQ(TST.CODE.clip(), "C101");
  // Turning round reads back from the record last read, whatever the buffer holds now.
  TST.CODE = "ZZZ";
  ASSERT_EQ(AccessTST.previous(), Level::Benign);
  EXPECT_EQ(TST.CODE.clip(), "C100");
  ASSERT_EQ(AccessTST.previous(), Level::Benign);
  EXPECT_EQ(TST.CODE.clip(), "C099");
}

// A read under a condition asks for as many rows as its reader expects, page after page: whatever
// the first page's size, and with pages of several sizes kept from reads before, every row that
// meets the condition comes once, in key order.
TEST_P(FileManagerTest, AReadUnderAConditionLosesNoRowWhateverThePagesSize) {
  std::vector<std::string> meeting;
  {
    Transaction tx;
    for (int i = 0; i < 150; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "C%03d", i);
      add(code, "n", i % 3);
      if (i % 3 == 1) meeting.push_back(code);
    }
    tx.commit();
  }
  for (std::size_t expected : {11, 3, 1, 32, 11}) {
    AccessTST.setStart(TST.TSTKEY, SqlText("L = ") + SqlText::integer(1));
    AccessTST.expectRows(expected);
    EXPECT_EQ(readAll(&FileManager::next), meeting) << expected << " rows expected";
  }
}

// Two unique keys over the same two fields, in both orders, each linked whole to a file with
// keys in both orders too: a read under one EXISTS over that file comes in the order of the key
// read, whichever key was read before with the same condition.
TEST_P(FileManagerTest, AnExistsReadKeepsTheOrderOfEachKeyOverTheSameFields) {
  static const FileLayout pairLayout = LayoutBuilder("TSTP")
                                           .cstring("A", 5)
                                           .cstring("B", 5)
                                           .key("TSTPAB", {"A", "B"})
                                           .key("TSTPBA", {"B", "A"})
                                           .build(10);
  static const FileLayout linkLayout = LayoutBuilder("TSTQ")
                                           .cstring("X", 5)
                                           .cstring("Y", 5)
                                           .key("TSTQXY", {"X", "Y"})
                                           .key("TSTQYX", {"Y", "X"})
                                           .build(10);
  Record pair(pairLayout), link(linkLayout);
  Field a(pair, "A"), b(pair, "B"), x(link, "X"), y(link, "Y");
  Key byAB(pair, "TSTPAB"), byBA(pair, "TSTPBA");
  FileManager pairs(pair), links(link);
  ASSERT_EQ(pairs.open(), Level::Benign);
  ASSERT_EQ(links.open(), Level::Benign);
  // Picked so that the two keys give opposite orders: by A then B the rows come as 12, 21, 30, and
  // by B then A as 30, 21, 12. A read in the wrong key's order cannot pass.
  for (auto [first, second] : {std::pair{"1", "2"}, {"2", "1"}, {"3", "0"}}) {
    a = first, b = second;
    ASSERT_EQ(pairs.insert(), Level::Benign);
    x = first, y = second;
    ASSERT_EQ(links.insert(), Level::Benign);
  }
  SemiJoin linked;
  linked.other = "TSTQ";
  // Each link pairs a field of the file being read with the field of the other file it must equal.
  // The two together cover every field of either key.
  linked.links = {{"TSTP.A", "TSTQ.X"}, {"TSTP.B", "TSTQ.Y"}};
  linked.otherKeys = {{"X", "Y"}, {"Y", "X"}};
  SqlText condition = SqlText::exists(linked);
  auto readAllOf = [&](const Key& key) {
    // The same condition object serves both keys, so whatever is kept for a condition must also
    // tell the keys apart. Returning to byAB in the third read checks this in the other direction.
    pairs.setStart(key, condition);
    std::vector<std::string> out;
    while (pairs.next() == Level::Benign) out.push_back(a.clip() + b.clip());
    return out;
  };
  EXPECT_EQ(readAllOf(byAB), (std::vector<std::string>{"12", "21", "30"}));
  EXPECT_EQ(readAllOf(byBA), (std::vector<std::string>{"30", "21", "12"}));
  EXPECT_EQ(readAllOf(byAB), (std::vector<std::string>{"12", "21", "30"}));
  pairs.close();
  links.close();
}

// A read under one EXISTS that walks the other file's key reads what the same EXISTS tested row
// by row reads, in the same order: forwards, backwards, from a value, turning round, whatever
// the size of the first page, with a condition on both files.
TEST_P(FileManagerTest, AnExistsThatWalksTheOtherFileReadsAsTheExistsTestedRowByRow) {
  static const FileLayout mainLayout =
      LayoutBuilder("TSTE").cstring("CODE", 6).cstring("NAME", 6).key("TSTEKEY", {"CODE"}).build(12);
  static const FileLayout otherLayout =
      LayoutBuilder("TSTF").cstring("CODE", 6).longInt("YEAR").key("TSTFKEY", {"CODE", "YEAR"}).build(10);
  Record main(mainLayout), other(otherLayout);
  Field code(main, "CODE"), name(main, "NAME"), otherCode(other, "CODE"), year(other, "YEAR");
  Key byCode(main, "TSTEKEY");
  FileManager mains(main), others(other);
  ASSERT_EQ(mains.open(), Level::Benign);
  ASSERT_EQ(others.open(), Level::Benign);
  std::vector<std::string> meeting;
  {
    Transaction tx;
    for (int i = 0; i < 60; ++i) {
      char c[16];
      std::snprintf(c, sizeof c, "E%03d", i);
      code = c, name = i % 7 == 0 ? "skip" : "n";
      ASSERT_EQ(mains.insert(), Level::Benign);
      std::vector<long> years;
      if (i % 3 == 0) years.insert(years.end(), {2019, 2021});
      if (i % 4 == 0) years.insert(years.end(), {2020, 2022, 2023});
      if (i % 5 == 0) years.push_back(2018);
      for (long y : years) {
        otherCode = c, year = y;
        ASSERT_EQ(others.insert(), Level::Benign);
      }
      if ((i % 3 == 0 || i % 4 == 0) && i % 7 != 0) meeting.push_back(c);
    }
    tx.commit();
  }
  SemiJoin linked;
  linked.other = "TSTF";
  linked.links = {{"TSTE.CODE", "TSTF.CODE"}};
  linked.condition = SqlText("TSTF.YEAR >= ") + SqlText::integer(2020) + " AND NAME <> " + SqlText::literal("skip");
  linked.otherKeys = {{"CODE", "YEAR"}};
  const SqlText walked = SqlText::exists(linked);
  const SqlText tested = SqlText(" ") + walked;  // the same text, read as written
  ASSERT_TRUE(walked.semiJoin());
  ASSERT_FALSE(tested.semiJoin());
  auto steps = [&](const SqlText& condition, std::size_t firstPage) {
    std::vector<std::string> out;
    auto take = [&](Level (FileManager::*step)(), int times, char tag) {
      for (int i = 0; i < times; ++i)
        out.push_back(tag + ((mains.*step)() == Level::Benign ? code.clip() : std::string("-")));
    };
    mains.setStart(byCode, condition);
    mains.expectRows(firstPage);
    take(&FileManager::next, 40, 'n');
    mains.setStart(byCode, condition);
    mains.expectRows(firstPage);
    take(&FileManager::previous, 40, 'p');
    for (const char* from : {"E030", "E031", ""}) {
      code = from;
      mains.setFrom(byCode, condition);
      mains.expectRows(firstPage);
      take(&FileManager::next, 4, 'n');
      take(&FileManager::previous, 7, 'p');
      take(&FileManager::next, 3, 'n');
      code = from;
      mains.setFrom(byCode, condition);
      mains.expectRows(firstPage);
      take(&FileManager::previous, 5, 'p');
    }
    return out;
  };
  for (std::size_t firstPage : {1, 3, 32}) {
    SCOPED_TRACE(firstPage);
    std::vector<std::string> read = steps(walked, firstPage);
    EXPECT_EQ(read, steps(tested, firstPage));
    std::vector<std::string> forwards;
    for (const auto& m : meeting) forwards.push_back("n" + m);
    while (forwards.size() < 40) forwards.push_back("n-");
    EXPECT_EQ(std::vector<std::string>(read.begin(), read.begin() + 40), forwards);
  }
  mains.close();
  others.close();
}

TEST_P(FileManagerTest, NonUniqueKeyKeepsEveryDuplicateInAStableOrder) {
  // Odd values of i get "same", so 35 of the 70 rows share that name.
  for (int i = 0; i < 70; ++i) add("D" + std::to_string(100 + i), i % 2 ? "same" : "other");
  TST.NAME = "same";
  AccessTST.setFrom(TST.TSTNAME);
  int same = 0;
  while (AccessTST.next() == Level::Benign && TST.NAME == "same") ++same;
  EXPECT_EQ(same, 35);
}

TEST_P(FileManagerTest, PutAndDeleteActOnTheRecordLastRead) {
  add("A1", "uno");
  add("A2", "dos");
  TST.CODE = "A1";
  ASSERT_EQ(AccessTST.fetch(TST.TSTKEY), Level::Benign);
  TST.NAME = "cambiado";
  ASSERT_EQ(AccessTST.update(), Level::Benign);
  TST.CODE = "A2";
  ASSERT_EQ(AccessTST.fetch(TST.TSTKEY), Level::Benign);
  ASSERT_EQ(AccessTST.remove(), Level::Benign);
  AccessTST.setStart(TST.TSTKEY);
  // The only row left is A1 with its new name, so the update went to A1 and the delete to A2, each
  // the row read just before.
  ASSERT_EQ(AccessTST.next(), Level::Benign);
  EXPECT_EQ(TST.NAME.clip(), "cambiado");
  EXPECT_EQ(AccessTST.next(), Level::Notify);
}

TEST_P(FileManagerTest, ALiteralCannotChangeTheStatement) {
  const std::string hostile[] = {"x' OR '1'='1", "a'; DELETE FROM TST; --", "back\\slash'", "Ñandú ü € 'q'"};
  add("A1", "uno");
  // CODE takes 11 bytes with its terminator, hence the first 10 bytes of each value. In the last
  // value they end exactly after a two-byte letter, so none is split.
  for (const auto& v : hostile) add(v.substr(0, 10), v);
  for (const auto& v : hostile) {
    ASSERT_EQ(AccessTST.sql(SqlText("SELECT * FROM TST WHERE TST.NAME = ") + SqlText::literal(v)), Level::Benign)
        << errorStatus().fileError;
    ASSERT_EQ(AccessTST.next(), Level::Benign) << v;
    EXPECT_EQ(TST.NAME.clip(), v);
    // A second row here would mean that the quoted OR had been run as part of the statement.
    EXPECT_EQ(AccessTST.next(), Level::Notify);
  }
  // The first row plus the four values: the DELETE inside one of them stayed text.
  EXPECT_EQ(AccessTST.records(), 5);
  SqlText st = SqlText("SELECT * FROM TST WHERE TST.NAME = ") + SqlText::literal("O'Brien");
  EXPECT_EQ(st.text(), "SELECT * FROM TST WHERE TST.NAME = 'O''Brien'");
}

TEST_P(FileManagerTest, AddsWhileAStatementOnTheSameFileIsBeingRead) {
  for (int i = 0; i < 120; ++i) add("P" + std::to_string(1000 + i), "pattern", i);
  ASSERT_EQ(AccessTST.sql(SqlText("SELECT * FROM TST WHERE TST.NAME = ") + SqlText::literal("pattern") +
                          " ORDER BY TST.CODE"),
            Level::Benign);
  int copied = 0;
  while (AccessTST.next() == Level::Benign) {
    // P1000 becomes Q1000, a free key, and the name "copy" keeps the new row out of the condition
    // being read. The inserts go through the manager that is reading, and it must not lose its
    // place.
    TST.CODE = "Q" + TST.CODE.clip().substr(1);
    TST.NAME = "copy";
    ASSERT_EQ(AccessTST.insert(), Level::Benign);
    ++copied;
  }
  EXPECT_EQ(copied, 120);
  EXPECT_EQ(AccessTST.records(), 240);
}

TEST_P(FileManagerTest, ARefusedStatementSetsTheErrorBeforeAnyRow) {
  EXPECT_EQ(AccessTST.sql("SELECT * FROM NO_SUCH_TABLE"), Level::Notify);
  EXPECT_EQ(errorStatus().code, ErrorCode::FileSystemError);
  EXPECT_FALSE(errorStatus().text.empty());
  EXPECT_FALSE(errorStatus().fileError.empty());
  // After the refusal there is no result to read, and next says so instead of going on with an
  // earlier read.
  EXPECT_EQ(AccessTST.next(), Level::Notify);
}

TEST_P(FileManagerTest, RolledBackTransactionLeavesNothingAndSavepointsNest) {
  {
    Transaction outer;
    add("T1", "kept");
    {
      // Never committed, so leaving the block undoes T2 alone; the outer transaction goes on and
      // its commit keeps T1.
      Transaction inner;
      add("T2", "dropped");
    }
    outer.commit();
  }
  {
    Transaction tx;
    add("T3", "dropped");
  }
  AccessTST.setStart(TST.TSTKEY);
  EXPECT_EQ(readAll(&FileManager::next), std::vector<std::string>{"T1"});
}

TEST_P(FileManagerTest, OpeningIsCounted) {
  // SetUp has already opened it once, so this is the second open and the close below leaves one
  // standing.
  AccessTST.open();
  AccessTST.close();
  EXPECT_TRUE(AccessTST.isOpen());
  add("A1", "still open");
}

TEST_P(FileManagerTest, EachThreadHasItsOwnBuffer) {
  add("A1", "uno");
  TST.CODE = "main";
  std::string seenByOther;
  std::thread other([&] {
    // The lambda does not capture TST: the name means the new thread's own record, freshly
    // constructed and so empty, not "main".
    seenByOther = TST.CODE.clip();
    TST.CODE = "other";
  });
  other.join();
  EXPECT_EQ(seenByOther, "");
  EXPECT_EQ(TST.CODE.clip(), "main");
}

const FileLayout& numberedLayout() {
  // autoNumber applies to the field declared just before it, NUM. The size is 4 bytes for the
  // number and 11 for the text.
  static const FileLayout layout =
      LayoutBuilder("TSN").longInt("NUM").autoNumber().cstring("TXT", 11).key("TSNKEY", {"NUM"}).build(15);
  return layout;
}

TEST_P(FileManagerTest, ANumberedFieldAddedAsZeroGetsTheNextFreeNumber) {
  Record rec(numberedLayout());
  FileManager file(rec);
  ASSERT_EQ(file.open(), Level::Benign);
  // A zero asks for a number and any other value is kept. After 10 is given, the next is 11:
  // numbering goes on from the highest and does not fill the gap at 3.
  for (long given : {0L, 0L, 10L, 0L}) {
    rec.clear();
    rec.setInteger(0, given);
    ASSERT_EQ(file.insert(), Level::Benign);
  }
  std::vector<long> numbers;
  file.setStart(Key(rec, "TSNKEY"));
  while (file.next() == Level::Benign) numbers.push_back(rec.integer(0));
  EXPECT_EQ(numbers, (std::vector<long>{1, 2, 10, 11}));
  file.close();
}

// The first statement is 12 characters long and fits in 16; the second needs 27. The refused
// assign leaves the earlier text whole.
TEST(StatementBuffer, AStatementThatDoesNotFitIsRefusedNotCut) {
  StatementBuffer buffer(16);
  EXPECT_TRUE(buffer.assign(SqlText("SELECT ") + SqlText::literal("abc")));
  EXPECT_FALSE(buffer.assign(SqlText("SELECT * FROM CNV WHERE ") + SqlText::literal("x")));
  EXPECT_EQ(buffer.text(), "SELECT 'abc'");
}

// TEST_P cases run only for a suite that is instantiated. The StatementBuffer test is a plain TEST
// and runs without a database.
QT1CV_INSTANTIATE_DB_SUITE(FileManagerTest);

}  // namespace
}  // namespace qt1cv
