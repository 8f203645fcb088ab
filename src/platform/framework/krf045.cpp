// KRF045: the security-definition window that Alt+F12 opens over a window. For the procedure in
// KRF:PROCESO, whether its control rules apply at all, and for a group, an administrator (or a
// user who holds the right to KRF045) edits the rule of each control the window listed
// (mode and letter) and, for its fields under rules, each field's rule (prompt text and the five
// flags) and the settings of their file tags (audit key and the three switches). "&Guardar"
// writes what was edited, so that LEERSCC, LEERSFC and LEERSFL answer it from the next opening
// of a window on. Edits are kept per group while the window is open, so changing the group
// loses nothing.
#include <algorithm>
#include <map>
#include <tuple>

#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "platform/framework/windows.h"
#include "runtime/core/text.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "runtime/core/journal.h"

namespace qt1cv {

namespace {

constexpr const char* kCaption = "Definicion de Seguridad";

// One control's rule for one group, both parts clipped, so a blank rule is two empty strings.
struct ControlRule {
  std::string mode, letter;
};

// The five flags in LEERSFC's order: disabled, not required, required, hidden, disabled on change.
constexpr int kFlags = 5;
// The flags are ints of 0 or 1 because the check boxes are bound straight to them. Their index is
// the position in LEERSFC's answer and in the string setFieldRule takes, so the order must not
// change.
struct FieldRule {
  std::string prompt;
  int flags[kFlags] = {};
};

// Belongs to a file tag and to no group, so all fields of one file share it.
struct FileSettings {
  std::string auditKey;
  int rulesOn = 0, byGroup = 0, forbidden = 0;
};

bool isSet(char c) { return c == '1'; }
char flagChar(int on) { return on ? '1' : '0'; }
std::string yesNo(int on) { return on ? "Si" : "No"; }

ControlRule storedControlRule(const std::string& procedure, const std::string& control, const std::string& group) {
  // Padded so that both substr calls stay within the text however short the answer is. "1D" gives
  // mode "1" and letter "D".
  std::string r = padToWidth(LEERSCC(krf::kApplication, procedure, control, group), 2);
  return {clip(r.substr(0, 1)), clip(r.substr(1, 1))};
}

FieldRule storedFieldRule(const FieldRuleEntry& field, const std::string& group) {
  std::string r = padToWidth(LEERSFC(field.fileTag, field.control, group), 25);
  FieldRule rule;
  rule.prompt = clip(r.substr(0, 20));
  // The prompt takes positions 0 to 19, so flag 0 (disabled) is read at 20 and flag 4 (disabled on
  // change) at 24.
  for (int i = 0; i < kFlags; ++i) rule.flags[i] = isSet(r[static_cast<std::size_t>(20 + i)]);
  return rule;
}

FileSettings storedFileSettings(const std::string& tag) {
  std::string s = padToWidth(LEERSFL(tag, 0), 21);
  // The documented characters 19, 20 and 21 are indexes 18, 19 and 20 here. The group switch
  // counts as on for any digit from 1 to 9, while the other two need exactly '1'.
  return {clip(s.substr(0, 18)), isSet(s[18]), s[19] >= '1' && s[19] <= '9', isSet(s[20])};
}

// Runs the window over two kinds of state: the members bound to the entries, which hold the
// highlighted row only, and three maps of edits, which hold what was changed. An accepted entry
// copies the bound members into a map; showing a row reads the map first and the stored rule
// second. Saving writes from the maps, so a change that never reached one is not written.
class SecurityDefinition {
 public:
  SecurityDefinition(std::string procedure, const std::vector<std::string>& controls,
                     const std::vector<FieldRuleEntry>& fields)
      : procedure_(std::move(procedure)),
        controls_(controls),
        fields_(fields),
        group_(KRF.GRUPO.clip()),
        shownProcedure_(procedure_) {
    // Read once, because the switch belongs to the procedure and does not change with the group.
    // An empty answer counts as off.
    rulesSwitch_ = LEERSPR(krf::kApplication, procedure_).substr(0, 1) == "1";
    build();
  }

  // The lists are filled by showGroup before the first event is taken. Closing or cancelling
  // leaves the loop before anything is written, so the edits are dropped with the object. A
  // refused save falls through to take, which has no case for the button, and the loop goes on.
  void run() {
    w_.open();
    showGroup();
    while (w_.accept()) {
      if (w_.is(EventKind::CloseWindow) || accepted("?Cancel")) break;
      if (accepted("?OK") && save()) break;
      take();
    }
    w_.close();
  }

 private:
  using FieldKey = std::tuple<std::string, std::string, std::string>;  // group, file tag, control

  // Only declares the controls and binds them to members; the values arrive later through
  // showGroup. The control names used here are the ones take compares events with, so renaming one
  // means changing both.
  void build() {
    w_.addPrompt("?Procedimiento:Prompt", "Procedimiento :", "?Procedimiento");
    w_.addEntry("?Procedimiento", Binding(shownProcedure_), "").readOnly();
    w_.addPrompt("?Grupo:Prompt", "Grupo :", "?Grupo");
    w_.addEntry("?Grupo", Binding(group_, 20), "@s20").status("Grupo de usuarios al que se aplican las reglas");
    w_.addSheet("?CurrentTab");

    w_.addTab("?Tab:1", "Controles", "?CurrentTab");
    w_.addList("?Controles", {{"Control", "", "", 41}, {"Modo", "", "", 4}, {"Letra", "", "", 5}}).in("?Tab:1");
    // The page is as long as the list of controls, so setPage can hand over all rows at once. An
    // empty list still gets a page of one row.
    w_.setPageSize("?Controles", std::max<int>(1, static_cast<int>(controls_.size())));
    addPromptedEntry(w_, "Modo :", "?Modo", Binding(mode_), "@s1", "?Tab:1")
        .status("1: oculta el control (con la letra D lo deshabilita); 2: lo deshabilita al cambiar");
    addPromptedEntry(w_, "Letra :", "?Letra", Binding(letter_), "@s1", "?Tab:1");
    w_.addCheck("?ReglasControl", "Reglas de Control Activas", Binding(rulesSwitch_))
        .in("?Tab:1")
        .status("Aplica las reglas de control del procedimiento, para todos los grupos");

    w_.addTab("?Tab:2", "Campos", "?CurrentTab");
    w_.addList("?Campos", {{"Campo", "", "", 41},
                           {"Archivo", "", "", 10},
                           {"Texto", "", "", 20},
                           {"Deshabilitado", "", "", 4},
                           {"No Requerido", "", "", 4},
                           {"Requerido", "", "", 4},
                           {"Oculto", "", "", 4},
                           {"Deshabilitado al Cambiar", "", "", 4}})
        .in("?Tab:2");
    w_.setPageSize("?Campos", std::max<int>(1, static_cast<int>(fields_.size())));
    addPromptedEntry(w_, "Texto :", "?Texto", Binding(rule_.prompt), "@s20", "?Tab:2")
        .status("Nuevo texto del campo; en blanco lo deja");
    const char* flagNames[kFlags] = {"?Deshabilitado", "?NoRequerido", "?Requerido", "?Oculto",
                                     "?DeshabilitadoAlCambiar"};
    const char* flagTexts[kFlags] = {"Deshabilitado", "No Requerido", "Requerido", "Oculto",
                                     "Deshabilitado al Cambiar"};
    // One index ties the control name, its text and rule_.flags[i] together, and through them the
    // position in the stored rule. The names are kept so that take can recognise any of the five
    // check boxes in a loop.
    for (int i = 0; i < kFlags; ++i) {
      flagControls_[i] = flagNames[i];
      w_.addCheck(flagNames[i], flagTexts[i], Binding(rule_.flags[i])).in("?Tab:2");
    }
    w_.addGroup("?Archivo", "Archivo").in("?Tab:2");
    // The group below edits the file of the highlighted field, so the tag tells the user which
    // file that is.
    w_.addString("?ArchivoTag", Binding(tag_), "").in("?Archivo");
    addPromptedEntry(w_, "Llave de Auditoria :", "?LlaveLog", Binding(settings_.auditKey), "@s18", "?Archivo");
    w_.addCheck("?ReglasActivas", "Reglas de Campos Activas", Binding(settings_.rulesOn)).in("?Archivo");
    w_.addCheck("?ReglasPorGrupo", "Reglas por Grupo", Binding(settings_.byGroup)).in("?Archivo");
    w_.addCheck("?Bloqueado", "Formulario Bloqueado", Binding(settings_.forbidden)).in("?Archivo");

    w_.addButton("?OK", "&Guardar").isDefault();
    w_.addButton("?Cancel", "Cancelar");
  }

  bool accepted(const std::string& control) const { return w_.is(EventKind::Accepted, control); }
  bool newSelection(const std::string& list) const { return w_.is(EventKind::NewSelection, list); }

  // Sends one event to one handler. Events that match nothing here are ignored.
  void take() {
    if (accepted("?Grupo")) return showGroup();
    if (newSelection("?Controles")) return showControl();
    if (accepted("?Modo") || accepted("?Letra")) return takeControlRule();
    // The check box is bound to rulesSwitch_, so the new value is already there; only the fact
    // that the user touched it has to be noted.
    if (accepted("?ReglasControl")) switchEdited_ = true;
    if (newSelection("?Campos")) return showField();
    if (accepted("?Texto")) return takeFieldRule();
    for (const std::string& flag : flagControls_)
      if (accepted(flag)) return takeFieldRule();
    if (accepted("?LlaveLog") || accepted("?ReglasActivas") || accepted("?ReglasPorGrupo") || accepted("?Bloqueado"))
      return takeFileSettings();
  }

  // ----- what is shown -----

  ControlRule controlRule(const std::string& control) const {
    auto it = controlEdits_.find({group_, control});
    return it != controlEdits_.end() ? it->second : storedControlRule(procedure_, control, group_);
  }

  FieldRule fieldRule(const FieldRuleEntry& field) const {
    auto it = fieldEdits_.find({group_, field.fileTag, field.control});
    return it != fieldEdits_.end() ? it->second : storedFieldRule(field, group_);
  }

  // Looked up by tag alone, so an edit made through one field also shows for the other fields of
  // the same file, and under each group.
  FileSettings fileSettings(const std::string& tag) const {
    auto it = fileEdits_.find(tag);
    return it != fileEdits_.end() ? it->second : storedFileSettings(tag);
  }

  void showGroup() {
    // The group is part of the edit keys, so trailing blanks must go first; otherwise "VENTAS" and
    // "VENTAS " would keep separate edits.
    group_ = clip(group_);
    // The lists come before the details, because the details belong to the row highlighted in
    // them.
    showControlRows();
    showFieldRows();
    showControl();
    showField();
  }

  void showControlRows() {
    std::vector<std::vector<std::string>> rows;
    for (const auto& c : controls_) {
      ControlRule r = controlRule(c);
      rows.push_back({c, r.mode, r.letter});
    }
    // The highlighted row is handed back with the new rows, so refreshing the list after an edit
    // stays on the control being edited.
    w_.setPage("?Controles", std::move(rows), selected("?Controles", controls_.size()), false, false);
  }

  void showFieldRows() {
    std::vector<std::vector<std::string>> rows;
    for (const auto& f : fields_) {
      FieldRule r = fieldRule(f);
      std::vector<std::string> row = {f.control, f.fileTag, r.prompt};
      // The flags follow control, tag and prompt in LEERSFC's order, which is also the order of
      // the last five list columns.
      for (int flag : r.flags) row.push_back(yesNo(flag));
      rows.push_back(std::move(row));
    }
    w_.setPage("?Campos", std::move(rows), selected("?Campos", fields_.size()), false, false);
  }

  // The highlighted row, the first when none is (0 for an empty list).
  int selected(const std::string& list, std::size_t count) const {
    int row = w_.selectedRow(list);
    return count == 0 ? 0 : (row >= 1 && row <= static_cast<int>(count) ? row : 1);
  }

  const std::string* currentControl() const {
    int row = selected("?Controles", controls_.size());
    return row ? &controls_[static_cast<std::size_t>(row) - 1] : nullptr;
  }

  const FieldRuleEntry* currentField() const {
    int row = selected("?Campos", fields_.size());
    return row ? &fields_[static_cast<std::size_t>(row) - 1] : nullptr;
  }

  void showControl() {
    const std::string* c = currentControl();
    // With no control listed, the entries are blanked instead of keeping the last values.
    ControlRule r = c ? controlRule(*c) : ControlRule{};
    mode_ = r.mode;
    letter_ = r.letter;
    w_.display();
  }

  void showField() {
    const FieldRuleEntry* f = currentField();
    // Loads the working copies that the entries are bound to. The rule and the settings of the
    // file are loaded together, so the two halves of the tab describe the same field.
    rule_ = f ? fieldRule(*f) : FieldRule{};
    tag_ = f ? f->fileTag : std::string();
    settings_ = f ? fileSettings(f->fileTag) : FileSettings{};
    w_.display();
  }

  // ----- edits -----

  void takeControlRule() {
    if (const std::string* c = currentControl()) {
      controlEdits_[{group_, *c}] = {clip(mode_), clip(letter_)};
      showControlRows();
    }
  }

  // The whole rule is stored, prompt and five flags, even when one check box changed. A later edit
  // of the same field and group replaces the earlier one.
  void takeFieldRule() {
    if (const FieldRuleEntry* f = currentField()) {
      rule_.prompt = clip(rule_.prompt);
      fieldEdits_[{group_, f->fileTag, f->control}] = rule_;
      showFieldRows();
    }
  }

  // No list shows these settings, so nothing is rebuilt; fileSettings finds the edit the next time
  // a field of this file is highlighted.
  void takeFileSettings() {
    if (const FieldRuleEntry* f = currentField()) {
      settings_.auditKey = clip(settings_.auditKey);
      fileEdits_[f->fileTag] = settings_;
    }
  }

  // ----- saving -----

  // Writes every edit; on a refusal the message is shown, the edits not yet written are kept
  // and the window stays open.
  bool save() {
    // An edit is erased only after it was written, so a second try starts at the one refused. With
    // three edits and the second refused, the first is gone and the other two are still waiting.
    for (auto it = controlEdits_.begin(); it != controlEdits_.end(); it = controlEdits_.erase(it)) {
      // These are references into the map entry, so they may be used only until the erase in the
      // loop header.
      const auto& [group, control] = it->first;
      if (!written(krf::setControlRule(procedure_, control, group, it->second.mode, it->second.letter), control))
        return false;
    }
    for (auto it = fieldEdits_.begin(); it != fieldEdits_.end(); it = fieldEdits_.erase(it)) {
      const auto& [group, tag, control] = it->first;
      std::string flags;
      // Builds the five characters setFieldRule expects: disabled and hidden alone give "10010".
      for (int flag : it->second.flags) flags += flagChar(flag);
      if (!written(krf::setFieldRule(tag, control, group, it->second.prompt, flags), control)) return false;
    }
    for (auto it = fileEdits_.begin(); it != fileEdits_.end(); it = fileEdits_.erase(it)) {
      const FileSettings& s = it->second;
      if (!written(krf::setFileSettings(it->first, s.auditKey, flagChar(s.rulesOn), flagChar(s.byGroup),
                                        flagChar(s.forbidden)),
                   it->first))
        return false;
    }
    // Last, so that the first rule saved above (which switches the rules on) does not undo it.
    if (switchEdited_) {
      // The mark is cleared only after a successful write, so a refused switch is tried again at
      // the next save.
      if (!written(krf::setControlRuleSwitch(procedure_, rulesSwitch_ != 0), procedure_)) return false;
      switchEdited_ = false;
    }
    return true;
  }

  // Reports a refusal to the user and passes the outcome on, so save can stop at the first one.
  // The text names the control, tag or procedure concerned.
  bool written(const krf::AdminResult& result, const std::string& what) {
    if (result.ok) return true;
    message("No se pudo guardar la regla de " + what + "|" + result.message, kCaption, Icon::Stop);
    return false;
  }

  Window w_{kCaption};
  std::string procedure_;
  std::vector<std::string> controls_;
  std::vector<FieldRuleEntry> fields_;
  // Starts as the current user's group, KRF:GRUPO, and is then whatever is typed in the entry.
  std::string group_;
  int rulesSwitch_ = 0;
  // Keeps an untouched switch from being written. Without it, saving a procedure's first rule
  // would switch the rules on and then write back the "off" read when the window opened.
  bool switchEdited_ = false;

  // What the entries and check boxes show and edit.
  std::string shownProcedure_, mode_, letter_, tag_;
  // Working copies for the highlighted field; they are overwritten whenever another field is
  // shown, so changes survive only through the edit maps.
  FieldRule rule_;
  FileSettings settings_;
  std::string flagControls_[kFlags];

  std::map<std::pair<std::string, std::string>, ControlRule> controlEdits_;  // (group, control)
  std::map<FieldKey, FieldRule> fieldEdits_;
  std::map<std::string, FileSettings> fileEdits_;  // by file tag
};

}  // namespace

// Takes the procedure from the shared KRF:PROCESO as it stands at the call. The journal entry is
// made before the window opens, so the call is on record ahead of what happens in the window.
void KRF045(const std::vector<std::string>& controlNames, const std::vector<FieldRuleEntry>& fieldRules) {
  if (journal::on()) {
    std::vector<std::string> controls, fields;
    for (const auto& c : controlNames) controls.push_back(journal::text(c));
    for (const auto& f : fieldRules) fields.push_back(journal::text(f.control) + " " + journal::text(f.fileTag));
    journal::call("KRF045", {journal::list(controls), journal::list(fields)}, "KRF:PROCESO=" + journal::text(KRF.PROCESO.clip()));
  }
  SecurityDefinition(KRF.PROCESO.clip(), controlNames, fieldRules).run();
}

}  // namespace qt1cv
