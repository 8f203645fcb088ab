// Adds through the file manager, for files keyed every way an add depends on (one unique key, one
// that ignores case, two unique keys, none), at the start of a transaction and after a long run
// of adds in it: a duplicate inside a transaction, the position of the row just added (written or
// removed at once, asked for after the commit), and two connections adding at the same time.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <thread>

#include "runtime/data/database.h"
#include "runtime/data/driver.h"
#include "runtime/data/file_manager.h"
#include "support/db_fixture.h"

namespace qt1cv {
namespace {

constexpr int kCode = 0, kName = 1, kAmount = 2;

struct Keying {
  const char* what;
  FileLayout layout;
  bool duplicatesRefused;
  // A code the file takes for the same as "K1", where it ignores case.
  const char* sameAsK1;
};

std::vector<Keying> keyings() {
  auto base = [](const char* prefix) {
    return LayoutBuilder(prefix).cstring("CODE", 11).cstring("NAME", 21).longInt("AMOUNT");
  };
  return {
      {"one unique key", base("TAU").key("TAUKEY", {"CODE"}).build(36), true, "K1"},
      {"a unique key that ignores case", base("TAN").key("TANKEY", {"CODE"}, true, true).build(36), true, "k1"},
      {"two unique keys", base("TAW").key("TAWNAME", {"NAME", "CODE"}).key("TAWKEY", {"CODE"}).build(36), true, "K1"},
      {"no unique key", base("TAD").key("TADKEY", {"CODE"}, false).build(36), false, "K1"},
  };
}

// One file of a keying, on the calling thread's connection.
struct File {
  explicit File(const FileLayout& layout) : record(layout), manager(record) { EXPECT_EQ(manager.open(), Level::Benign); }
  ~File() { manager.close(); }
  Level add(const std::string& code, const std::string& name, long amount = 0) {
    record.clear();
    record.setText(kCode, code);
    record.setText(kName, name);
    record.setInteger(kAmount, amount);
    return manager.tryInsert();
  }
  // Name and amount of the row whose code is `code` (as stored), or "-" when there is none.
  std::string row(const std::string& code) {
    auto st = Database::connection().prepare("SELECT NAME, AMOUNT FROM " + record.layout().prefix + " WHERE CODE = ?");
    st->bind(1, code);
    if (!st->step()) return "-";
    return valueToText(st->column(0)) + "/" + valueToText(st->column(1));
  }
  std::int64_t rowIdOf(const std::string& code) {
    auto st = Database::connection().prepare("SELECT _rid FROM " + record.layout().prefix + " WHERE CODE = ?");
    st->bind(1, code);
    return st->step() ? valueToInt(st->column(0)) : 0;
  }
  // Adds that come before, in a long run: codes L0, L1, ...
  void leadIn(int rows) {
    for (int i = 0; i < rows; ++i) ASSERT_EQ(add("L" + std::to_string(i), "antes"), Level::Benign);
  }
  Record record;
  FileManager manager;
};

constexpr int kLongRun = 40;

class FileManagerAddTest : public DbTest {};

// A run in one transaction meets a duplicate: it is reported as one, and the transaction goes on
// to keep every other add, before and after it.
TEST_P(FileManagerAddTest, ADuplicateInsideATransactionIsReportedAndTheRunGoesOn) {
  for (const Keying& k : keyings())
    for (int before : {0, kLongRun}) {
      if (!k.duplicatesRefused) continue;
      SCOPED_TRACE(std::string(k.what) + ", after " + std::to_string(before) + " adds");
      File f(k.layout);
      {
        Transaction tx;
        f.leadIn(before);
        ASSERT_EQ(f.add("K1", "uno"), Level::Benign) << errorStatus().fileError;
        EXPECT_EQ(f.add(k.sameAsK1, "otro"), Level::Notify);
        EXPECT_EQ(errorStatus().code, ErrorCode::DuplicateKey);
        ASSERT_EQ(f.add("K2", "dos"), Level::Benign) << errorStatus().fileError;
        tx.commit();
      }
      EXPECT_EQ(f.manager.records(), 2 + before);
      EXPECT_EQ(f.row("K1"), "uno/0");
      EXPECT_EQ(f.row("K2"), "dos/0");
      Database::connection().execute("DELETE FROM " + k.layout.prefix);
    }
}

// The record just added is the current one: a write or a removal right after the add acts on that
// row, even where the buffer's key was changed in between or a refused add came between, and its
// position is the row's after the transaction.
TEST_P(FileManagerAddTest, TheRecordJustAddedIsWrittenOrRemovedAtOnce) {
  const struct Run {
    const char* what;
    bool inTransaction;
    int before;
  } runs[] = {{"alone", false, 0}, {"first in a transaction", true, 0}, {"after a long run", true, kLongRun}};
  for (const Keying& k : keyings())
    for (const Run& run : runs) {
      SCOPED_TRACE(std::string(k.what) + ", " + run.what);
      File f(k.layout);
      std::optional<Transaction> tx;
      if (run.inTransaction) tx.emplace();
      f.leadIn(run.before);
      ASSERT_EQ(f.add("K1", "uno"), Level::Benign);
      f.record.setText(kCode, "K9");  // the key changed before the write: the row is K1's all the same
      f.record.setText(kName, "cambiado");
      ASSERT_EQ(f.manager.tryUpdate(), Level::Benign) << errorStatus().fileError;

      ASSERT_EQ(f.add("K2", "dos"), Level::Benign);
      if (k.duplicatesRefused) {
        EXPECT_EQ(f.add("K2", "refused"), Level::Notify);
      }
      ASSERT_EQ(f.manager.tryRemove(), Level::Benign) << errorStatus().fileError;

      ASSERT_EQ(f.add("K3", "tres", 7), Level::Benign);
      if (tx) tx->commit();
      std::int64_t position = f.manager.position();
      EXPECT_NE(position, 0);
      EXPECT_EQ(position, f.rowIdOf("K3"));
      f.record.setInteger(kAmount, 8);
      ASSERT_EQ(f.manager.tryUpdate(), Level::Benign) << errorStatus().fileError;

      EXPECT_EQ(f.row("K1"), "-");
      EXPECT_EQ(f.row("K9"), "cambiado/0");
      EXPECT_EQ(f.row("K2"), "-");
      EXPECT_EQ(f.row("K3"), "tres/8");
      EXPECT_EQ(f.manager.records(), 2 + run.before);
      Database::connection().execute("DELETE FROM " + k.layout.prefix);
    }
}

// An add undone with its transaction leaves no record to write: the write is refused, and
// nothing is written onto a row added since with the same key.
TEST_P(FileManagerAddTest, AnAddUndoneWithItsTransactionLeavesNoRecordToWrite) {
  for (const Keying& k : keyings())
    for (int before : {0, kLongRun}) {
      SCOPED_TRACE(std::string(k.what) + ", after " + std::to_string(before) + " adds");
      File f(k.layout);
      {
        Transaction tx;
        f.leadIn(before);
        ASSERT_EQ(f.add("K1", "uno"), Level::Benign);
      }
      File other(k.layout);
      ASSERT_EQ(other.add("K1", "de otro"), Level::Benign) << "the first add was undone";
      f.record.setText(kName, "cambiado");
      EXPECT_EQ(f.manager.tryUpdate(), Level::Notify);
      EXPECT_EQ(f.row("K1"), "de otro/0");
      EXPECT_EQ(f.manager.records(), 1);
      Database::connection().execute("DELETE FROM " + k.layout.prefix);
    }
}

// Two connections adding at once, each in its own transaction, one code added by both: every row
// gets a position of its own, each position is its row's, and the shared code is added once and
// refused to the other as a duplicate.
TEST_P(FileManagerAddTest, TwoConnectionsAddingAtOnceNeverShareAPosition) {
  const std::vector<Keying> all = keyings();
  const FileLayout& layout = all[0].layout;
  { File make(layout); }
  constexpr int kRows = kLongRun;
  struct Outcome {
    std::map<std::string, std::int64_t> positions;
    bool sharedAdded = false;
    int sharedRefusal = ErrorCode::NoError;
    std::string failure;
  };
  auto writer = [&](const std::string& who, Outcome& out) {
    {
      File f(layout);
      Transaction tx;
      for (int i = 0; i < kRows; ++i) {
        std::string code = who + std::to_string(i);
        if (f.add(code, who) != Level::Benign) out.failure = code + ": " + errorStatus().fileError;
        out.positions[code] = f.manager.position();
        if (i == kRows / 2) {
          out.sharedAdded = f.add("SHARED", who) == Level::Benign;
          if (!out.sharedAdded) out.sharedRefusal = errorStatus().code;
          else out.positions["SHARED"] = f.manager.position();
        }
      }
      tx.commit();
    }
    Database::closeThreadConnection();
  };
  Outcome a, b;
  std::thread first(writer, "A", std::ref(a)), second(writer, "B", std::ref(b));
  first.join();
  second.join();
  EXPECT_EQ(a.failure, "");
  EXPECT_EQ(b.failure, "");
  EXPECT_NE(a.sharedAdded, b.sharedAdded);
  EXPECT_EQ((a.sharedAdded ? b : a).sharedRefusal, ErrorCode::DuplicateKey);
  File f(layout);
  std::set<std::int64_t> seen;
  for (const Outcome* o : {&a, &b})
    for (const auto& [code, position] : o->positions) {
      EXPECT_EQ(position, f.rowIdOf(code)) << code;
      EXPECT_TRUE(seen.insert(position).second) << code << " shares position " << position;
    }
  EXPECT_EQ(f.manager.records(), 2 * kRows + 1);
}

QT1CV_INSTANTIATE_DB_SUITE(FileManagerAddTest);

}  // namespace
}  // namespace qt1cv
