// What the PostgreSQL server itself keeps, whoever writes:
// - an audit entry (KLOG) is in the name of the session's user, and the server stamps it with its
//   own time in a column of its own (REGISTRADO), whatever the writer gave;
// - a configuration row (VSV) that a clerk adds carries its default only (no value of its own):
//   a value is given, changed or removed only by those who may change the settings (the owner
//   and the administrators; clerks are given no right to change or delete them at all).
// The owner of the tables makes the rules when they are missing; on SQLite the file is the
// user's own and there are none.
#include <cctype>
#include <vector>

#include "platform/datamodule/files/vsv.h"
#include "platform/framework/krf.h"
#include "platform/framework/tables.h"
#include "runtime/data/database.h"

namespace qt1cv::krf {

namespace {

// The column's name as the server keeps it (unquoted names are folded to lower case).
const char* const kAuditStampColumn = "registrado";

std::vector<std::string> auditRuleSql(const std::string& table) {
  return {"ALTER TABLE " + table + " ADD COLUMN IF NOT EXISTS " + kAuditStampColumn + " TIMESTAMPTZ",
          "CREATE OR REPLACE FUNCTION qt1cv_audit_entry() RETURNS trigger LANGUAGE plpgsql AS $rule$ "
          "BEGIN "
          "IF rtrim(NEW.usuario) IS DISTINCT FROM session_user::text THEN "
          "RAISE EXCEPTION 'una entrada de auditoria va a nombre del usuario de la sesion (%), no de %', "
          "session_user, NEW.usuario USING ERRCODE = '42501'; "
          "END IF; "
          "NEW." + std::string(kAuditStampColumn) + " := clock_timestamp(); "
          "RETURN NEW; "
          "END $rule$",
          "CREATE OR REPLACE TRIGGER qt1cv_audit_entry BEFORE INSERT ON " + table +
              " FOR EACH ROW EXECUTE FUNCTION qt1cv_audit_entry()"};
}

std::vector<std::string> settingRuleSql(const std::string& table) {
  return {"CREATE OR REPLACE FUNCTION qt1cv_setting_added() RETURNS trigger LANGUAGE plpgsql AS $rule$ "
          "BEGIN "
          "IF coalesce(NEW.valor, '') <> '' AND NOT has_table_privilege(TG_RELID, 'UPDATE') THEN "
          "RAISE EXCEPTION 'la variable % se agrega solo con su valor por defecto: su valor lo da un administrador', "
          "NEW.idvariable USING ERRCODE = '42501'; "
          "END IF; "
          "RETURN NEW; "
          "END $rule$",
          "CREATE OR REPLACE TRIGGER qt1cv_setting_added BEFORE INSERT ON " + table +
              " FOR EACH ROW EXECUTE FUNCTION qt1cv_setting_added()"};
}

std::string lowered(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

bool hasTrigger(Connection& c, const std::string& table, const std::string& trigger) {
  auto st = c.prepare(
      "SELECT 1 FROM pg_catalog.pg_trigger t JOIN pg_catalog.pg_class r ON r.oid = t.tgrelid "
      "WHERE t.tgname = ? AND r.relname = ? AND r.relnamespace = to_regnamespace(current_schema())::oid");
  st->bind(1, trigger);
  st->bind(2, lowered(table));
  return st->step();
}

bool hasColumn(Connection& c, const std::string& table, const std::string& column) {
  for (const auto& name : c.tableColumns(table))
    if (lowered(name) == column) return true;
  return false;
}

// Runs the statements of one rule in one transaction.
void make(Connection& c, const std::vector<std::string>& statements) {
  Transaction tx;
  for (const auto& sql : statements) c.execute(sql);
  tx.commit();
}

}  // namespace

bool keepDatabaseRules() {
  Connection& c = Database::connection();
  if (c.dialect() != Dialect::PostgreSQL || !c.mayChangeSchema()) return false;
  const std::string audit = auditLayout().prefix;
  const std::string settings = vsvLayout().prefix;
  bool made = false;
  if (c.tableExists(audit) && (!hasColumn(c, audit, kAuditStampColumn) || !hasTrigger(c, audit, "qt1cv_audit_entry"))) {
    make(c, auditRuleSql(audit));
    made = true;
  }
  if (c.tableExists(settings) && !hasTrigger(c, settings, "qt1cv_setting_added")) {
    make(c, settingRuleSql(settings));
    made = true;
  }
  return made;
}

}  // namespace qt1cv::krf
