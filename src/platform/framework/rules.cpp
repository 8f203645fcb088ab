// Control rules, file settings and field rules, as the security-definition window saves them.
#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "platform/framework/tables.h"
#include "runtime/core/journal.h"

namespace qt1cv {

namespace {

using krf::frameworkFiles;

// The result is one character even for a blank field, because the LEER functions join these flags
// into texts that are read by position.
std::string flag(const Field& f) {
  std::string v = f.clip();
  return v.empty() ? " " : v.substr(0, 1);
}

// Looks for any rule of the procedure, whatever its control or group. The key is set with only
// application and procedure filled in, and the first record from there on is compared: if it
// belongs to another procedure, this one has no rules.
bool hasRuleRows(const std::string& application, const std::string& procedure) {
  auto& f = frameworkFiles();
  f.controlRules.clear();
  f.controlRules.APLICACION = clip(application);
  f.controlRules.PROCEDIMIENTO = clip(procedure);
  f.controlRulesFile.setFrom(f.controlRules.SCCLLAVE);
  return f.controlRulesFile.next() == Level::Benign && f.controlRules.APLICACION == clip(application) &&
         f.controlRules.PROCEDIMIENTO == clip(procedure);
}

}  // namespace

// Tells whether the control rules of the procedure apply: "1" when they do, a blank when not. A
// stored setting decides alone, so "0" gives a blank even when the procedure has rules.
std::string LEERSPR(const std::string& application, const std::string& procedure) {
  if (journal::on()) journal::call("LEERSPR", {journal::text(application), journal::text(procedure)});
  auto& f = frameworkFiles();
  f.procedureSettings.clear();
  f.procedureSettings.APLICACION = clip(application);
  f.procedureSettings.PROCEDIMIENTO = clip(procedure);
  if (f.procedureSettingsFile.tryFetch(f.procedureSettings.SPRLLAVE) == Level::Benign)
    return f.procedureSettings.REGLAS == "1" ? "1" : " ";
  // Rules defined before procedures had the setting keep applying until it is set.
  return hasRuleRows(application, procedure) ? "1" : " ";
}

// Returns two characters, the mode and then the letter. A rule with mode "2" and no letter gives
// "2 ", and a missing rule gives two blanks, so the length is the same in each case.
std::string LEERSCC(const std::string& application, const std::string& procedure, const std::string& control,
                    const std::string& group) {
  if (journal::on())
    journal::call("LEERSCC", {journal::text(application), journal::text(procedure), journal::text(control),
                              journal::text(group)});
  auto& f = frameworkFiles();
  f.controlRules.clear();
  f.controlRules.APLICACION = clip(application);
  f.controlRules.PROCEDIMIENTO = clip(procedure);
  f.controlRules.CONTROL = clip(control);
  f.controlRules.GRUPO = clip(group);
  if (f.controlRulesFile.tryFetch(f.controlRules.SCCLLAVE) != Level::Benign) return "  ";
  return flag(f.controlRules.MODO) + flag(f.controlRules.LETRA);
}

// Returns 21 characters: the audit key in the first 18, then SEGC, SEGU and SEGT in positions 19,
// 20 and 21. A file without settings gives 21 blanks. A change of the width 18 must also be made
// in the blank result and in the code that reads the positions.
std::string LEERSFL(const std::string& fileTag, int) {
  if (journal::on()) journal::call("LEERSFL", {journal::text(fileTag), journal::number(0)});
  auto& f = frameworkFiles();
  f.fileSettings.clear();
  f.fileSettings.ARCHIVO = clip(fileTag);
  if (f.fileSettingsFile.tryFetch(f.fileSettings.SFLLLAVE) != Level::Benign) return std::string(21, ' ');
  return padToWidth(f.fileSettings.LLAVELOG.clip(), 18) + flag(f.fileSettings.SEGC) + flag(f.fileSettings.SEGU) +
         flag(f.fileSettings.SEGT);
}

// Returns 25 characters: the prompt in the first 20, then NC, NR, SR, NV and NM in positions 21 to
// 25. Without a rule for this file, control and group, all 25 are blank.
std::string LEERSFC(const std::string& fileTag, const std::string& control, const std::string& group) {
  if (journal::on())
    journal::call("LEERSFC", {journal::text(fileTag), journal::text(control), journal::text(group)});
  auto& f = frameworkFiles();
  f.fieldRules.clear();
  f.fieldRules.ARCHIVO = clip(fileTag);
  f.fieldRules.CONTROL = clip(control);
  f.fieldRules.GRUPO = clip(group);
  if (f.fieldRulesFile.tryFetch(f.fieldRules.SFCLLAVE) != Level::Benign) return std::string(25, ' ');
  return padToWidth(f.fieldRules.PROMPT.clip(), 20) + flag(f.fieldRules.NC) + flag(f.fieldRules.NR) +
         flag(f.fieldRules.SR) + flag(f.fieldRules.NV) + flag(f.fieldRules.NM);
}

namespace krf {

namespace {

AdminResult refused() {
  return {false, "Solo un administrador o quien tenga el derecho a KRF045 puede definir reglas"};
}

// Rules are defined by administrators and by whoever holds a right to the security definition
// (KRF045) that is not only to view.
bool mayDefineRules() {
  if (currentUserIsAdmin()) return true;
  // Reached only by users who are not administrators; an empty result, for lack of a rights
  // record, means no.
  auto rights = rightsOf(KRF.USUARIO.clip(), kApplication, "KRF045");
  return rights && !rights->viewOnly;
}

// Tells whether a setting is stored, not whether it is on: a stored "0" also counts. That is how
// setControlRule can leave alone rules that were switched off on purpose.
bool hasSwitch(const std::string& procedure) {
  auto& f = frameworkFiles();
  f.procedureSettings.clear();
  f.procedureSettings.APLICACION = kApplication;
  f.procedureSettings.PROCEDIMIENTO = procedure;
  return f.procedureSettingsFile.tryFetch(f.procedureSettings.SPRLLAVE) == Level::Benign;
}

// Adds the record in the buffer, or writes it over the one with the same key.
AdminResult save(FileManager& file, const Key& key) {
  // The fetch that looks for an existing record loads it into this same buffer. Without the copy,
  // the update would write the old values back: with mode "1" stored and "2" to be saved, the
  // fetch brings "1" and the next assignment puts "2" back.
  Record copy = file.buffer();
  bool exists = file.tryFetch(key) == Level::Benign;
  file.buffer() = copy;
  // The whole buffer is written, so a field the caller cleared and did not set replaces the stored
  // value too.
  Level l = exists ? file.tryUpdate() : file.tryInsert();
  return {l == Level::Benign, l == Level::Benign ? "" : errorStatus().text + " " + errorStatus().fileError};
}

}  // namespace

// Stores "1" or "0" for the procedure. Off is a record of its own and not a missing one, since
// without a record LEERSPR goes by whether the procedure has rules.
AdminResult setControlRuleSwitch(const std::string& procedure, bool on) {
  if (!mayDefineRules()) return refused();
  auto& f = frameworkFiles();
  if (std::string m = nameTooLong(f.procedureSettings.PROCEDIMIENTO, procedure, "El procedimiento"); !m.empty())
    return {false, m};
  f.procedureSettings.clear();
  f.procedureSettings.APLICACION = kApplication;
  f.procedureSettings.PROCEDIMIENTO = procedure;
  f.procedureSettings.REGLAS = on ? "1" : "0";
  return save(f.procedureSettingsFile, f.procedureSettings.SPRLLAVE);
}

// Adds or replaces the rule for one control and one group of the procedure. The names are checked
// before anything is written, so a name that is too long does not leave the switch set without its
// rule.
AdminResult setControlRule(const std::string& procedure, const std::string& control, const std::string& group,
                           const std::string& mode, const std::string& letter) {
  if (!mayDefineRules()) return refused();
  {
    auto& f = frameworkFiles();
    if (std::string m = firstRefusal({nameTooLong(f.controlRules.PROCEDIMIENTO, procedure, "El procedimiento"),
                                      nameTooLong(f.controlRules.CONTROL, control, "El control"),
                                      nameTooLong(f.controlRules.GRUPO, group, "El grupo")});
        !m.empty())
      return {false, m};
  }
  // The first rule of a procedure switches its rules on; a switch set before stays as it is.
  if (!hasSwitch(procedure))
    if (AdminResult r = setControlRuleSwitch(procedure, true); !r.ok) return r;
  // Reached only with a switch stored, whether just now or before; when it could not be saved, the
  // rule is not written.
  auto& f = frameworkFiles();
  f.controlRules.clear();
  f.controlRules.APLICACION = kApplication;
  f.controlRules.PROCEDIMIENTO = procedure;
  f.controlRules.CONTROL = control;
  f.controlRules.GRUPO = group;
  f.controlRules.MODO = mode;
  f.controlRules.LETRA = letter;
  return save(f.controlRulesFile, f.controlRules.SCCLLAVE);
}

// Stores what LEERSFL reads back: the audit key and three flags of one character each. A second
// call for the same file replaces all four values.
AdminResult setFileSettings(const std::string& fileTag, const std::string& auditKey, char fieldRulesOn,
                            char groupSwitch, char forbidden) {
  if (!mayDefineRules()) return refused();
  auto& f = frameworkFiles();
  if (std::string m = firstRefusal({nameTooLong(f.fileSettings.ARCHIVO, fileTag, "El archivo"),
                                    nameTooLong(f.fileSettings.LLAVELOG, auditKey, "La llave de auditoria")});
      !m.empty())
    return {false, m};
  // Cleared after the checks and before the fields are set, so that nothing remains of the
  // settings LEERSFL may have read into this buffer.
  f.fileSettings.clear();
  f.fileSettings.ARCHIVO = fileTag;
  f.fileSettings.LLAVELOG = auditKey;
  f.fileSettings.SEGC = std::string(1, fieldRulesOn);
  f.fileSettings.SEGU = std::string(1, groupSwitch);
  f.fileSettings.SEGT = std::string(1, forbidden);
  return save(f.fileSettingsFile, f.fileSettings.SFLLLAVE);
}

// Stores the rule LEERSFC reads back, with `flags` giving NC, NR, SR, NV and NM in that order, one
// character each.
AdminResult setFieldRule(const std::string& fileTag, const std::string& control, const std::string& group,
                         const std::string& prompt, const std::string& flags) {
  if (!mayDefineRules()) return refused();
  auto& f = frameworkFiles();
  if (std::string m = firstRefusal({nameTooLong(f.fieldRules.ARCHIVO, fileTag, "El archivo"),
                                    nameTooLong(f.fieldRules.CONTROL, control, "El control"),
                                    nameTooLong(f.fieldRules.GRUPO, group, "El grupo"),
                                    nameTooLong(f.fieldRules.PROMPT, prompt, "El texto")});
      !m.empty())
    return {false, m};
  // Padded so that each of the five positions exists: "10" gives NC "1", NR "0" and blanks for the
  // other three. Without it, substr would throw on a text shorter than the position asked for.
  std::string five = padToWidth(flags, 5);
  f.fieldRules.clear();
  f.fieldRules.ARCHIVO = fileTag;
  f.fieldRules.CONTROL = control;
  f.fieldRules.GRUPO = group;
  f.fieldRules.PROMPT = prompt;
  f.fieldRules.NC = five.substr(0, 1);
  f.fieldRules.NR = five.substr(1, 1);
  f.fieldRules.SR = five.substr(2, 1);
  f.fieldRules.NV = five.substr(3, 1);
  f.fieldRules.NM = five.substr(4, 1);
  return save(f.fieldRulesFile, f.fieldRules.SFCLLAVE);
}

}  // namespace krf
}  // namespace qt1cv
