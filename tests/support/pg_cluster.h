// A throwaway PostgreSQL cluster for tests: private to the test process, on a unix socket in a
// folder of its own, started on first use and stopped when the process ends.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/data/driver.h"

namespace qt1cv {

class PgCluster {
 public:
  // The process's cluster, started on the first call. Throws std::runtime_error when the server
  // cannot be started (a missing server is a failure, never a skip).
  static PgCluster& shared();

  // The libpq connection string of database `db`, as the cluster's superuser or as `user`.
  std::string conninfo(const std::string& db) const;
  std::string conninfo(const std::string& db, const std::string& user) const;
  // Runs a statement as the cluster's superuser (roles and schemas of a test).
  void administer(const std::string& sql);
  // The connection string of an empty schema of its own in database "postgres": the schema is
  // first on the search path, so the tables a test makes are seen by that test alone.
  std::string freshDatabase();

  ~PgCluster();
  PgCluster(const PgCluster&) = delete;
  PgCluster& operator=(const PgCluster&) = delete;

 private:
  PgCluster();
  void stop();

  std::filesystem::path root_;  // the socket folder; the data folder is root_/data
  pid_t owner_ = 0;             // the process that started the server (forks leave it alone)
  pid_t server_ = 0;            // the child that runs the server
  std::mutex mutex_;
  std::unique_ptr<Connection> admin_;
  int schemas_ = 0;
};

}  // namespace qt1cv
