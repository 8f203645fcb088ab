// Users, groups and rights per procedure.
#include <pwd.h>
#include <unistd.h>

#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "platform/framework/tables.h"
#include "runtime/data/database.h"
#include "runtime/core/journal.h"

namespace qt1cv {

namespace {

using krf::frameworkFiles;

// On a hit the user's row stays loaded in the shared f.users buffer, and callers read ADMIN, GRUPO
// and the rest from there. Each further call replaces that row.
bool findUser(const std::string& user) {
  auto& f = frameworkFiles();
  // addUser inserts from this same buffer after a miss, so nothing of the previously loaded user
  // may remain in it.
  f.users.clear();
  f.users.USUARIO = user;
  return f.usersFile.tryFetch(f.users.USRLLAVE) == Level::Benign;
}

void setFlags(int add, int change, int remove, int viewOnly) {
  KRF.A_ADI = static_cast<unsigned char>(add);
  KRF.A_MOD = static_cast<unsigned char>(change);
  KRF.A_BOR = static_cast<unsigned char>(remove);
  KRF.A_VERONLY = static_cast<unsigned char>(viewOnly);
}

}  // namespace

// An administrator gets every right without a look at the rights table. Anyone else needs a row
// for application, group and procedure: no row refuses, while a row with all four flags at 0 still
// admits, with no right to add, change or remove.
std::optional<RightsFlags> krf::rightsOf(const std::string& user, const std::string& application,
                                              const std::string& procedure) {
  auto& f = frameworkFiles();
  if (!findUser(clip(user))) return std::nullopt;
  if (f.users.ADMIN.lng() == 1) return RightsFlags{true, true, true, false};
  f.rights.clear();
  f.rights.APLICACION = clip(application);
  f.rights.GRUPO = f.users.GRUPO.clip();
  f.rights.PROCEDIMIENTO = clip(procedure);
  if (f.rightsFile.tryFetch(f.rights.DERLLAVE) != Level::Benign) return std::nullopt;
  return RightsFlags{f.rights.A_ADI.lng() != 0, f.rights.A_MOD.lng() != 0, f.rights.A_BOR.lng() != 0,
                     f.rights.A_VERONLY.lng() != 0};
}

bool O_VERIFI(const std::string& user, const std::string& application, const std::string& procedure) {
  if (journal::on())
    journal::call("O_VERIFI", {journal::text(user), journal::text(application), journal::text(procedure)},
                  "KRF:PROCESO=" + journal::text(KRF.PROCESO.clip()));
  auto flags = krf::rightsOf(user, application, procedure);
  // A refusal leaves the KRF flags of the previous check in place, so they mean something only
  // after a true result.
  if (!flags) return false;
  setFlags(flags->add, flags->change, flags->remove, flags->viewOnly);
  return true;
}

namespace krf {

std::string authenticatedUser() {
  if (Database::config().kind == DatabaseConfig::Kind::PostgreSQL) return Database::connection().sessionUser();
  // An account without a passwd entry goes by its number, so user id 1000 becomes "1000".
  if (const passwd* pw = ::getpwuid(::geteuid())) return pw->pw_name;
  return std::to_string(::geteuid());
}

namespace {

// A user name is carried in KRF:USUARIO: a longer one would be cut into another user's.
std::string userNameTooLong(const std::string& user) {
  return nameTooLong(KRF.USUARIO.capacity(), user, "El nombre de usuario");
}

long administrators() {
  auto st = Database::connection().prepare("SELECT COUNT(*) FROM KUSR WHERE ADMIN = 1");
  return st->step() ? static_cast<long>(valueToInt(st->column(0))) : 0;
}

}  // namespace

SignOn signOn() {
  SignOn result;
  result.user = authenticatedUser();
  // Checked before the name is stored or looked up, since a cut name could match another user's
  // row.
  if (std::string m = userNameTooLong(result.user); !m.empty()) {
    result.message = m + ": no se puede registrar en QT1CV";
    return result;
  }
  auto& f = frameworkFiles();
  // Only an empty users table gets this row; the lookup below then finds it like any other
  // registration.
  if (f.usersFile.records() == 0) {
    // The creator of a new database administers it.
    f.users.clear();
    f.users.USUARIO = result.user;
    f.users.GRUPO = "ADM";
    f.users.NOMBRE = result.user;
    f.users.ADMIN = 1;
    f.users.CIAUSR = "01";
    f.users.EMPRESA = "Empresa";
    f.usersFile.insert();
  }
  if (!findUser(result.user)) {
    result.message = "El usuario " + result.user + " no esta registrado en QT1CV";
    return result;
  }
  // The globals are set only once the user is found. currentUserIsAdmin later looks up the name
  // kept here.
  KRF.USUARIO = result.user;
  KRF.GRUPO = f.users.GRUPO.clip();
  KRF.APLICACION = kApplication;
  GLO.USUARIO = result.user;
  GLO.EMPRESA = f.users.EMPRESA.clip();
  GLO.CIAUSR = f.users.CIAUSR.clip();
  result.accepted = true;
  return result;
}

// Reads the table at each call, so a changed ADMIN counts without a new sign-on. It also leaves
// the current user's row in f.users, so call it before loading another user.
bool currentUserIsAdmin() { return findUser(KRF.USUARIO.clip()) && frameworkFiles().users.ADMIN.lng() == 1; }

namespace {
AdminResult refused() { return {false, "Solo un administrador puede definir usuarios, derechos y reglas"}; }
}  // namespace

AdminResult addUser(const std::string& user, const std::string& group, bool admin, const std::string& company) {
  if (!currentUserIsAdmin()) return refused();
  auto& f = frameworkFiles();
  if (std::string m = firstRefusal({userNameTooLong(user), nameTooLong(f.users.GRUPO, group, "El grupo"),
                                    nameTooLong(f.users.CIAUSR, company, "La compania")});
      !m.empty())
    return {false, m};
  // Loads the stored row too, so an update keeps what is not assigned below, such as EMPRESA, or
  // CIAUSR when no company is given.
  bool exists = findUser(user);
  // Tests the stored ADMIN before it is overwritten: with a count of 1, taking it from that user
  // is refused; with 2 it goes through.
  if (exists && f.users.ADMIN.lng() == 1 && !admin && administrators() <= 1)
    return {false, "El usuario " + user + " es el unico administrador: no se le puede quitar la administracion"};
  f.users.USUARIO = user;
  f.users.GRUPO = group;
  f.users.ADMIN = admin ? 1 : 0;
  if (!company.empty()) f.users.CIAUSR = company;
  if (f.users.NOMBRE.clip().empty()) f.users.NOMBRE = user;
  // The registration and the database rights that go with it are one change.
  try {
    Transaction tx;
    std::string note = giveDatabaseRights(user, admin);
    Level l = exists ? f.usersFile.tryUpdate() : f.usersFile.tryInsert();
    if (l != Level::Benign) return {false, errorStatus().text + " " + errorStatus().fileError};
    tx.commit();
    // The note can be non-blank although the registration succeeded, so callers must judge by ok,
    // not by an empty message.
    return {true, note};
  } catch (const DbError& e) {
    return {false, "El servidor no dio los derechos al usuario " + user + ": " + e.what()};
  }
}

AdminResult grantRights(const std::string& group, const std::string& procedure, bool add, bool change, bool remove,
                        bool viewOnly) {
  if (!currentUserIsAdmin()) return refused();
  auto& f = frameworkFiles();
  if (std::string m = firstRefusal({nameTooLong(f.rights.GRUPO, group, "El grupo"),
                                    nameTooLong(f.rights.PROCEDIMIENTO, procedure, "El procedimiento")});
      !m.empty())
    return {false, m};
  f.rights.clear();
  f.rights.APLICACION = kApplication;
  f.rights.GRUPO = group;
  f.rights.PROCEDIMIENTO = procedure;
  // The flags are assigned after this fetch because a hit loads the stored ones into the same
  // buffer.
  bool exists = f.rightsFile.tryFetch(f.rights.DERLLAVE) == Level::Benign;
  f.rights.A_ADI = add ? 1 : 0;
  f.rights.A_MOD = change ? 1 : 0;
  f.rights.A_BOR = remove ? 1 : 0;
  f.rights.A_VERONLY = viewOnly ? 1 : 0;
  try {
    Transaction tx;
    Level l = exists ? f.rightsFile.tryUpdate() : f.rightsFile.tryInsert();
    if (l != Level::Benign) return {false, errorStatus().text + " " + errorStatus().fileError};
    // Runs after the row is written and before the commit, so a DbError here keeps the commit from
    // being reached. A blank group refreshes the users of every group.
    refreshDatabaseRights(clip(group));
    tx.commit();
    return {true, ""};
  } catch (const DbError& e) {
    return {false, "El servidor no dio los derechos al grupo " + group + ": " + e.what()};
  }
}

}  // namespace krf
}  // namespace qt1cv
