/*
 * Points the process-wide database configuration at a new store before each test: a file in the
 * test's temporary folder for SQLite, a new schema of the shared cluster for PostgreSQL. The
 * calling thread's connection and the schema cache are dropped before and after, so neither
 * carries one test's database into the next. Helper statements run on a second thread, because
 * connections belong to threads.
 */
#include "support/db_fixture.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>

#include "runtime/data/database.h"
#include "support/pg_cluster.h"
#include "support/temp_folder.h"

namespace qt1cv {

void DbTest::SetUp() {
  Database::closeThreadConnection();
  Database::resetSchemaCache();
  tempDir_ = makeTempFolder("qt1cv-test");
  DatabaseConfig config;
  if (kind() == DbKind::SQLite) {
    config.kind = DatabaseConfig::Kind::SQLite;
    config.location = (tempDir_ / "data.sqlite").string();
  } else {
    config.kind = DatabaseConfig::Kind::PostgreSQL;
    config.location = PgCluster::shared().freshDatabase();
  }
  Database::configure(config);
}

void DbTest::TearDown() {
  Database::closeThreadConnection();
  Database::resetSchemaCache();
  // With an error code, a failed removal does not throw out of the teardown.
  std::error_code ec;
  if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_, ec);
}

void runAsOtherUser(const std::string& statement) { runAsOtherUser(std::vector<std::string>{statement}); }

void runAsOtherUser(const std::vector<std::string>& statements) {
  // An exception leaving the thread's function would end the process, so the first failure is
  // carried across the join and rethrown to the caller; later statements are not run.
  std::exception_ptr failure;
  std::thread other([&] {
    try {
      for (const auto& statement : statements) Database::connection().execute(statement);
    } catch (...) {
      failure = std::current_exception();
    }
    Database::closeThreadConnection();
  });
  other.join();
  if (failure) std::rethrow_exception(failure);
}

const char* dbKindName(DbKind kind) { return kind == DbKind::SQLite ? "SQLite" : "PostgreSQL"; }

std::string dbTestName(const ::testing::TestParamInfo<DbKind>& info) { return dbKindName(info.param); }

}  // namespace qt1cv
