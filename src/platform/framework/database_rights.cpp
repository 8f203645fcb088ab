// What a registered user may do in the database itself on PostgreSQL, given with the
// registration: clerks read the framework's users, rights, rules and settings but cannot write
// them, add audit entries but never change or delete one, add a missing configuration variable
// but never change or delete one (database_rules.cpp keeps what they add to its default), and
// work with the data module's other tables; administrators may do all, and pass it on to the
// users they register. On SQLite the file is the user's own and there is nothing to give.
#include "platform/datamodule/files/vsv.h"
#include "platform/framework/krf.h"
#include "platform/framework/tables.h"
#include "runtime/core/text.h"
#include "runtime/data/database.h"

#include <set>

namespace qt1cv::krf {

namespace {

std::string quotedIdentifier(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string listed(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The framework's tables a clerk only reads; the audit log a clerk only adds to.
bool readOnlyForClerks(const std::string& table) {
  for (const FileLayout* l : {&usersLayout(), &rightsLayout(), &controlRulesLayout(), &fileSettingsLayout(),
                              &fieldRulesLayout(), &hiddenRowsLayout(), &procedureSettingsLayout()})
    if (l->prefix == table) return true;
  return false;
}

// The tables a clerk reads and adds to, but never changes or deletes from.
bool addOnlyForClerks(const std::string& table) { return table == auditLayout().prefix || table == vsvLayout().prefix; }

std::string sequenceOf(const std::string& table) { return table + "__rid_seq"; }

struct Tables {
  std::vector<std::string> all, sequences, writable, writableSequences, readOnly, addOnly;
};

// The registered files whose tables exist in the schema.
Tables tablesByUse(Connection& c) {
  std::set<std::string> existing;
  auto st = c.prepare("SELECT upper(tablename) FROM pg_catalog.pg_tables WHERE schemaname = current_schema()");
  while (st->step()) existing.insert(valueToText(st->column(0)));
  Tables t;
  for (const auto& layout : Database::registeredLayouts()) {
    const std::string& table = layout.prefix;
    if (!existing.count(upper(table))) continue;
    t.all.push_back(table);
    t.sequences.push_back(sequenceOf(table));
    if (readOnlyForClerks(table)) {
      t.readOnly.push_back(table);
    } else {
      (addOnlyForClerks(table) ? t.addOnly : t.writable).push_back(table);
      t.writableSequences.push_back(sequenceOf(table));
    }
  }
  return t;
}

std::string currentSchema(Connection& c) {
  auto st = c.prepare("SELECT current_schema()");
  return st->step() ? valueToText(st->column(0)) : std::string("public");
}

bool roleExists(Connection& c, const std::string& user) {
  auto st = c.prepare("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?");
  st->bind(1, user);
  return st->step();
}

}  // namespace

std::string giveDatabaseRights(const std::string& user, bool admin) {
  Connection& c = Database::connection();
  if (c.dialect() != Dialect::PostgreSQL) return {};
  if (!roleExists(c, user))
    return "el servidor no tiene el rol " + user + ": se le dan sus derechos al registrarlo de nuevo cuando lo tenga";
  std::string role = quotedIdentifier(user);
  std::string schema = quotedIdentifier(currentSchema(c));
  Tables t = tablesByUse(c);
  if (t.all.empty()) return {};
  c.execute("REVOKE ALL ON TABLE " + listed(t.all) + " FROM " + role);
  c.execute("REVOKE ALL ON SEQUENCE " + listed(t.sequences) + " FROM " + role);
  if (admin) {
    c.execute("GRANT USAGE ON SCHEMA " + schema + " TO " + role + " WITH GRANT OPTION");
    c.execute("GRANT ALL ON TABLE " + listed(t.all) + " TO " + role + " WITH GRANT OPTION");
    c.execute("GRANT ALL ON SEQUENCE " + listed(t.sequences) + " TO " + role + " WITH GRANT OPTION");
    return {};
  }
  c.execute("GRANT USAGE ON SCHEMA " + schema + " TO " + role);
  if (!t.writable.empty()) c.execute("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE " + listed(t.writable) + " TO " + role);
  if (!t.readOnly.empty()) c.execute("GRANT SELECT ON TABLE " + listed(t.readOnly) + " TO " + role);
  if (!t.addOnly.empty()) c.execute("GRANT SELECT, INSERT ON TABLE " + listed(t.addOnly) + " TO " + role);
  c.execute("GRANT USAGE ON SEQUENCE " + listed(t.writableSequences) + " TO " + role);
  return {};
}

void refreshDatabaseRights(const std::string& group) {
  if (Database::connection().dialect() != Dialect::PostgreSQL) return;
  UserRecord user;
  FileManager users(user);
  users.open();
  std::vector<std::pair<std::string, bool>> found;
  users.setStart(user.USRLLAVE);
  while (users.next() == Level::Benign)
    if (group.empty() || user.GRUPO.clip() == group) found.emplace_back(user.USUARIO.clip(), user.ADMIN.lng() == 1);
  users.close();
  for (const auto& [name, admin] : found) giveDatabaseRights(name, admin);
}

}  // namespace qt1cv::krf
