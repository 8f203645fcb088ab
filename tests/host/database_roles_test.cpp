// PostgreSQL shared by several clerks: the owner of the tables sets the database up, the
// registration gives an administrator and a clerk the database rights that go with it, a clerk
// starts without changing the schema, and the server itself refuses a clerk's change of the
// rights or of the audit log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "host/fake_module.h"
#include "host/host.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/budget_keys.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "runtime/data/database.h"
#include "support/pg_cluster.h"

namespace qt1cv::host {
namespace {

struct HostRun {
  int status = 0;
  std::string out, err;
};

class DatabaseRolesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int tests = 0;
    std::string suffix = std::to_string(::getpid()) + "_" + std::to_string(++tests);
    owner = "dueno_" + suffix;
    admin = "jefe_" + suffix;
    clerk = "cajero_" + suffix;
    otherClerk = "cajera_" + suffix;
    schema = "qt1cv_" + suffix;
    PgCluster& pg = PgCluster::shared();
    for (const auto& role : {owner, admin, clerk, otherClerk}) pg.administer("CREATE ROLE " + role + " LOGIN");
    pg.administer("CREATE SCHEMA " + schema + " AUTHORIZATION " + owner);
    config = std::filesystem::temp_directory_path() / ("qt1cv-roles-" + suffix);
    std::filesystem::create_directories(config);
    ::setenv("QT1CV_CONFIG_DIR", config.c_str(), 1);
  }
  void TearDown() override {
    Database::closeThreadConnection();
    std::error_code ec;
    std::filesystem::remove_all(config, ec);
  }

  DatabaseConfig as(const std::string& role) const {
    return {DatabaseConfig::Kind::PostgreSQL,
            PgCluster::shared().conninfo("postgres", role) + " options='-c search_path=" + schema + "'"};
  }
  // The host run by `role`, with the fake module; the database stays configured as that role's.
  HostRun host(const std::string& role, const std::vector<std::string>& args) {
    HostOptions o = parseOptions(args);
    o.database = as(role);
    std::ostringstream out, err;
    std::istringstream in;
    HostRun r;
    r.status = runHost(o, {out, err, in}, {.exports = test::fakeExports});
    r.out = out.str();
    r.err = err.str();
    return r;
  }
  // Runs `sql` on the connection of the role the database is configured for.
  static bool serverAllows(const std::string& sql) {
    try {
      Database::connection().execute(sql);
      return true;
    } catch (const DbError&) {
      return false;
    }
  }

  // The first column of the first row `sql` returns, as text, on the configured role's connection.
  static std::string serverSays(const std::string& sql) {
    auto st = Database::connection().prepare(sql);
    return st->step() ? valueToText(st->column(0)) : std::string();
  }
  // An audit entry of the CNV log in the name of `user`, at the date and time stamp given.
  static std::string auditEntry(const std::string& user, const std::string& stamp) {
    return "INSERT INTO KLOG (LLAVE, ARCHIVO, ACCION, USUARIO, FECHA, HORA, REGISTRADO) VALUES ('CNVLOG', 'CNV', 2, '" +
           user + "', 1, 1, '" + stamp + "')";
  }

  std::string owner, admin, clerk, otherClerk, schema;
  std::filesystem::path config;
};

TEST_F(DatabaseRolesTest, TheOwnerSetsItUpAndAClerkWorksButCannotChangeRightsOrAudit) {
  HostRun init = host(owner, {"--init-database"});
  ASSERT_EQ(init.status, kExitOk) << init.err;
  for (const auto& args : std::vector<std::vector<std::string>>{{"--add-user", admin, "--group", "ADM", "--admin"},
                                                                {"--add-user", clerk, "--group", "CAJA"},
                                                                {"--grant", "CAJA", "Qt1cv:BrwCNV", "AMD"}}) {
    HostRun r = host(owner, args);
    ASSERT_EQ(r.status, kExitOk) << args[0] << ": " << r.err;
  }
  // The administrator passes on what he holds.
  HostRun byAdmin = host(admin, {"--add-user", otherClerk, "--group", "CAJA"});
  ASSERT_EQ(byAdmin.status, kExitOk) << byAdmin.err;

  // The clerk starts (no DDL) and works with agreements.
  HostRun start = host(clerk, {"--procedure", "QT1CV:QUIET", "--script", "-"});
  ASSERT_EQ(start.status, kExitOk) << start.err;
  ASSERT_EQ(Access.CNV.open(), Level::Benign);
  CNV.clear();
  CNV.CONVENIO = "C001";
  CNV.DESCRIPCION = "Aseo";
  ASSERT_EQ(Access.CNV.insert(), Level::Benign);
  CNV.DESCRIPCION = "Aseo Sede Norte";
  ASSERT_EQ(Access.CNV.update(), Level::Benign);
  MAKELOG("CNVLOG", "CNV", std::string(1500, ' '), 2, clerk, 80000, 100);
  Access.CNV.close();
  EXPECT_TRUE(serverAllows("SELECT * FROM KDER"));
  EXPECT_FALSE(serverAllows("UPDATE KDER SET A_ADI = 1"));
  EXPECT_FALSE(serverAllows("INSERT INTO KUSR (USUARIO, GRUPO, ADMIN) VALUES ('" + clerk + "x', 'ADM', 1)"));
  EXPECT_FALSE(serverAllows("DELETE FROM KLOG"));
  EXPECT_FALSE(serverAllows("UPDATE KLOG SET ACCION = 9"));
  EXPECT_FALSE(serverAllows("CREATE TABLE OTRA (A INTEGER)"));
  Database::closeThreadConnection();

  // The other clerk, registered by the administrator, starts too; the administrator may do all.
  EXPECT_EQ(host(otherClerk, {"--procedure", "QT1CV:QUIET", "--script", "-"}).status, kExitOk);
  ASSERT_EQ(host(admin, {"--procedure", "QT1CV:QUIET", "--script", "-"}).status, kExitOk);
  EXPECT_TRUE(serverAllows("UPDATE KDER SET A_VERONLY = 0"));
  EXPECT_TRUE(serverAllows("DELETE FROM KLOG"));
}

TEST_F(DatabaseRolesTest, AnAuditEntryIsTheSessionUsersAndAClerkOnlyAddsMissingSettingsWithTheirDefault) {
  ASSERT_EQ(host(owner, {"--init-database"}).status, kExitOk);
  ASSERT_EQ(host(owner, {"--add-user", admin, "--group", "ADM", "--admin"}).status, kExitOk);
  ASSERT_EQ(host(owner, {"--add-user", clerk, "--group", "CAJA"}).status, kExitOk);
  ASSERT_TRUE(serverAllows("INSERT INTO VSV (IDVARIABLE, DEFECTO, VALOR) VALUES ('Qtcv:Storecnv', '', 'qt1cv_export')"));
  Database::closeThreadConnection();

  ASSERT_EQ(host(clerk, {"--procedure", "QT1CV:QUIET", "--script", "-"}).status, kExitOk);
  // The clerk's entries are his own, stamped by the server whatever time they claim.
  EXPECT_TRUE(serverAllows(auditEntry(clerk, "2000-01-01 00:00:00+00")));
  EXPECT_FALSE(serverAllows(auditEntry(otherClerk, "2000-01-01 00:00:00+00")));
  EXPECT_NE(MAKELOG("CNVLOG", "CNV", std::string(1500, ' '), 2, otherClerk, 80000, 100), Level::Benign);
  EXPECT_EQ(MAKELOG("CNVLOG", "CNV", std::string(1500, ' '), 2, clerk, 80000, 100), Level::Benign);
  EXPECT_EQ(serverSays("SELECT count(*) FROM KLOG WHERE USUARIO <> session_user"), "0");
  EXPECT_EQ(serverSays("SELECT count(*) FROM KLOG WHERE REGISTRADO IS NULL OR REGISTRADO < now() - interval '1 hour'"),
            "0");
  // A missing variable is added with its default; an existing one is neither changed nor removed.
  EXPECT_EQ(LEERVSV("CNVZ:Nueva", 0, "Nueva", "Numerica", "7"), "7");
  EXPECT_EQ(serverSays("SELECT DEFECTO FROM VSV WHERE IDVARIABLE = 'CNVZ:Nueva'"), "7");
  EXPECT_FALSE(serverAllows("INSERT INTO VSV (IDVARIABLE, VALOR) VALUES ('CNVZ:Otra', 'elegido')"));
  EXPECT_FALSE(serverAllows("UPDATE VSV SET VALOR = 'otro_procedimiento' WHERE IDVARIABLE = 'Qtcv:Storecnv'"));
  EXPECT_FALSE(serverAllows("DELETE FROM VSV WHERE IDVARIABLE = 'Qtcv:Storecnv'"));
  EXPECT_EQ(LEERVSV("Qtcv:Storecnv", 0, "", "Alfanumerica", ""), "qt1cv_export");
  Database::closeThreadConnection();

  // The administrator and the owner keep every right on the settings.
  ASSERT_EQ(host(admin, {"--procedure", "QT1CV:QUIET", "--script", "-"}).status, kExitOk);
  EXPECT_TRUE(serverAllows("INSERT INTO VSV (IDVARIABLE, VALOR) VALUES ('CNVZ:Otra', 'elegido')"));
  EXPECT_TRUE(serverAllows("UPDATE VSV SET VALOR = '9' WHERE IDVARIABLE = 'CNVZ:Nueva'"));
  EXPECT_TRUE(serverAllows("DELETE FROM VSV WHERE IDVARIABLE = 'CNVZ:Otra'"));
  Database::closeThreadConnection();
  ASSERT_EQ(host(owner, {"--procedure", "QT1CV:QUIET", "--script", "-"}).status, kExitOk);
  EXPECT_TRUE(serverAllows("UPDATE VSV SET VALOR = 'qt1cv_export2' WHERE IDVARIABLE = 'Qtcv:Storecnv'"));
  EXPECT_TRUE(serverAllows("DELETE FROM VSV WHERE IDVARIABLE = 'CNVZ:Nueva'"));
  Database::closeThreadConnection();

  // A database set up before the rules existed gets them at its owner's next start.
  PgCluster::shared().administer("DROP TRIGGER qt1cv_setting_added ON " + schema + ".vsv");
  PgCluster::shared().administer("ALTER TABLE " + schema + ".klog DROP COLUMN registrado CASCADE");
  ASSERT_EQ(host(owner, {"--procedure", "QT1CV:QUIET", "--script", "-"}).status, kExitOk);
  Database::closeThreadConnection();
  ASSERT_EQ(host(clerk, {"--procedure", "QT1CV:QUIET", "--script", "-"}).status, kExitOk);
  EXPECT_FALSE(serverAllows("INSERT INTO VSV (IDVARIABLE, VALOR) VALUES ('CNVZ:Tercera', 'elegido')"));
  EXPECT_TRUE(serverAllows(auditEntry(clerk, "2000-01-01 00:00:00+00")));
  EXPECT_EQ(serverSays("SELECT count(*) FROM KLOG WHERE REGISTRADO > now() - interval '1 hour'"), "1")
      << "the entry added since is stamped";
}

TEST_F(DatabaseRolesTest, OnlyTheOwnerSetsTheDatabaseUp) {
  HostRun refused = host(clerk, {"--init-database"});
  EXPECT_EQ(refused.status, kExitFailed);
  EXPECT_NE(refused.err.find("only the owner of the database's tables sets them up"), std::string::npos) << refused.err;
  ASSERT_EQ(host(owner, {"--init-database"}).status, kExitOk);
  ASSERT_EQ(host(owner, {"--add-user", clerk, "--group", "CAJA"}).status, kExitOk);
  // A table the tables lack is made by the owner only: the clerk is told so and changes nothing.
  PgCluster::shared().administer("DROP INDEX " + schema + ".cnv_cnvllave1");
  HostRun clerkStart = host(clerk, {"--procedure", "QT1CV:QUIET", "--script", "-"});
  EXPECT_EQ(clerkStart.status, kExitFailed);
  EXPECT_NE(clerkStart.err.find("qt1cv --init-database"), std::string::npos) << clerkStart.err;
  EXPECT_EQ(host(owner, {"--init-database"}).status, kExitOk);
  EXPECT_EQ(host(clerk, {"--procedure", "QT1CV:QUIET", "--script", "-"}).status, kExitOk);
}

// The numbers of budget line keys come from a counter the clerk moves on a connection of its own.
TEST_F(DatabaseRolesTest, AClerkTakesBudgetKeyNumbersFromTheDaysCounter) {
  ASSERT_EQ(host(owner, {"--init-database"}).status, kExitOk);
  ASSERT_EQ(host(owner, {"--add-user", clerk, "--group", "CAJA"}).status, kExitOk);
  ASSERT_EQ(host(clerk, {"--procedure", "QT1CV:QUIET", "--script", "-"}).status, kExitOk);
  BudgetKeyRun run;
  long long first = nextBudgetKeyNumber(80000, 500);
  EXPECT_EQ(first, 500);
  EXPECT_EQ(nextBudgetKeyNumber(80000, 1), 501);
}

}  // namespace
}  // namespace qt1cv::host
