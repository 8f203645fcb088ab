// One suite over both drivers: each test gets an empty database of its own as the process's
// database, and a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace qt1cv {

enum class DbKind { SQLite, PostgreSQL };

class DbTest : public ::testing::TestWithParam<DbKind> {
 protected:
  void SetUp() override;
  void TearDown() override;
  DbKind kind() const { return GetParam(); }
  // Removed with everything in it when the test ends.
  const std::filesystem::path& tempDir() const { return tempDir_; }

 private:
  std::filesystem::path tempDir_;
};

// Runs `statement` on a connection of its own, as another user working on the same database at
// the same time would; throws what the database refused.
void runAsOtherUser(const std::string& statement);
// The same for statements run one after the other on that one connection.
void runAsOtherUser(const std::vector<std::string>& statements);

// "SQLite" or "PostgreSQL", in test names and messages.
const char* dbKindName(DbKind kind);
std::string dbTestName(const ::testing::TestParamInfo<DbKind>& info);
inline void PrintTo(DbKind kind, std::ostream* os) { *os << dbKindName(kind); }

}  // namespace qt1cv

// Runs every TEST_P of `suite` (a DbTest) over both drivers: Db/suite.Test/SQLite, .../PostgreSQL.
#define QT1CV_INSTANTIATE_DB_SUITE(suite) \
  INSTANTIATE_TEST_SUITE_P(Db, suite, ::testing::Values(::qt1cv::DbKind::SQLite, ::qt1cv::DbKind::PostgreSQL), \
                           ::qt1cv::dbTestName)
