// The embedded database when another process holds its write lock: a write waits a bounded
// time, telling whoever shows the wait cursor, and then fails as busy without writing; a lock
// given up during the wait lets the write through. Reads under a snapshot hold no write lock.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "runtime/data/database.h"
#include "runtime/data/file_manager.h"
#include "runtime/data/lock_wait.h"
#include "support/db_fixture.h"
#include "support/held_lock.h"

namespace qt1cv {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const FileLayout& waitLayout() {
  static const FileLayout layout =
      LayoutBuilder("LCK").cstring("CODE", 11).cstring("NAME", 21).key("LCKKEY", {"CODE"}).build(32);
  return layout;
}

struct LCKRecord : Record {
  LCKRecord() : Record(waitLayout()) {}
  Field CODE{*this, "CODE"};
  Field NAME{*this, "NAME"};
  Key LCKKEY{*this, "LCKKEY"};
};

thread_local LCKRecord LCK;
thread_local FileManager AccessLCK(LCK);

class LockWaitTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_EQ(AccessLCK.open(), Level::Benign);
    setLockWaitObserver([this](bool waiting) {
      std::lock_guard lock(m);
      told.push_back(waiting);
    });
  }
  void TearDown() override {
    setLockWaitObserver({});
    AccessLCK.close();
    DbTest::TearDown();
  }
  std::vector<bool> waits() {
    std::lock_guard lock(m);
    return told;
  }

  std::mutex m;
  std::vector<bool> told;
};

TEST_P(LockWaitTest, AWriteUnderAHeldLockWaitsTheLimitThenFailsBusyAndNamesTheRecord) {
  HeldWriteLock other(300ms);
  LCK.CODE = "K1";
  LCK.NAME = "uno";
  auto start = Clock::now();
  EXPECT_EQ(AccessLCK.tryInsert(), Level::Fatal);
  auto waited = Clock::now() - start;
  EXPECT_GE(waited, 300ms);
  EXPECT_LT(waited, 5s);
  EXPECT_EQ(errorStatus().code, ErrorCode::DatabaseBusy);
  EXPECT_EQ(errorStatus().record, "K1");
  EXPECT_EQ(waits(), (std::vector<bool>{true, false}));

  other.release();
  EXPECT_EQ(AccessLCK.tryInsert(), Level::Benign);
  EXPECT_EQ(AccessLCK.records(), 1);
  EXPECT_EQ(waits().size(), 2u) << "a write that finds the lock free shows no wait";
}

TEST_P(LockWaitTest, ATransactionUnderAHeldLockIsRefusedAsBusyAndTheConnectionStaysUsable) {
  HeldWriteLock other(200ms);
  try {
    Transaction tx;
    ADD_FAILURE() << "the transaction began under another connection's lock";
  } catch (const DbError& e) {
    EXPECT_EQ(errorCodeOf(e), ErrorCode::DatabaseBusy);
    EXPECT_EQ(failureText(e), "Otro usuario esta grabando en la base de datos. Intente de nuevo en un momento.");
  }
  other.release();
  Transaction tx;  // the connection is usable again
  LCK.CODE = "K2";
  EXPECT_EQ(AccessLCK.tryInsert(), Level::Benign);
  tx.commit();
}

TEST_P(LockWaitTest, ALockGivenUpDuringTheWaitLetsTheWriteThrough) {
  HeldWriteLock other(10s);
  std::thread releaser([&other] {
    std::this_thread::sleep_for(200ms);
    other.release();
  });
  LCK.CODE = "K3";
  auto start = Clock::now();
  EXPECT_EQ(AccessLCK.tryInsert(), Level::Benign);
  auto waited = Clock::now() - start;
  releaser.join();
  EXPECT_GE(waited, 150ms);
  EXPECT_LT(waited, 5s);
  EXPECT_EQ(waits(), (std::vector<bool>{true, false}));
}

// Reads under a snapshot see the database as it was at the first of them and take no write lock:
// another connection writes meanwhile without waiting, and its write is seen once the snapshot
// has ended.
TEST_P(LockWaitTest, ReadsUnderASnapshotSeeOneMomentAndLeaveTheWriteLockFree) {
  LCK.CODE = "K4";
  LCK.NAME = "antes";
  ASSERT_EQ(AccessLCK.tryInsert(), Level::Benign);
  auto nameNow = [] {
    LCK.clear();
    LCK.CODE = "K4";
    return AccessLCK.tryFetch(LCK.LCKKEY) == Level::Benign ? LCK.NAME.clip() : std::string("missing");
  };
  auto other = openSqlite(Database::config().location);
  {
    ReadSnapshot snapshot;
    EXPECT_EQ(nameNow(), "antes");
    auto start = Clock::now();
    EXPECT_NO_THROW(other->execute("UPDATE LCK SET NAME = 'despues'"));
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_EQ(nameNow(), "antes") << "a read under the snapshot saw a later write";
  }
  EXPECT_EQ(nameNow(), "despues");
  Transaction tx;  // no transaction is left open
  tx.commit();
  EXPECT_TRUE(waits().empty());
}

INSTANTIATE_TEST_SUITE_P(Db, LockWaitTest, ::testing::Values(DbKind::SQLite), dbTestName);

}  // namespace
}  // namespace qt1cv
