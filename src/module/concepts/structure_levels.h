// The structure levels of the user's company and the check of a structure code, written once for
// every form that edits structure codes: the variable form, the two assignment forms and the
// rotation form. A form keeps one StructureLevels and says how it differs in its settings.
//
// GLO:QCL holds one entry per level of the company (GLO:CIAUSR) whose name VERDTR gives, sorted
// by name; names compare without regard to case. The queue is shared by every thread, so:
//  - Reload() builds the new contents aside and swaps them in under the queue's one lock; a form
//    on another thread sees the old contents or the new ones, never a half-filled queue;
//  - Find() hands out a copy of an entry; Validate() and Lookup() work on the caller's copy and
//    keep the level in their own locals, writing GLO:INDICE just before each call that reads it.
//
// How a form uses it (the variable form's argument, the assignment forms' structure fields):
//
//   StructureLevels levels(window, {});             // the variable form: names as VERDTR gives them
//   levels.Reload();                                // when the form opens
//   // the field accepted: false when the code was refused (the focus is back on the field)
//   if (!levels.TakeCodeAccepted(form, "Ccosto", "?EMPV:CCOSTO", EMPV.CCOSTO)) return;
//   // its "..." button
//   levels.TakeCodeButton("Ccosto", EMPV.CCOSTO);
//
// The assignment forms store the names in upper case and enable each level's controls as it is
// added (settings.upperCaseNames, settings.levelAdded), and hide some lookup buttons before the
// load (settings.beforeLoad). The rotation form never reloads: it uses what the queue holds.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/datamodule/globals.h"
#include "runtime/data/record.h"
#include "runtime/ui/window.h"

namespace qt1cv {

class FormManager;

// One structure code being checked or chosen, outside any shared state.
struct StructureCode {
  std::string level;        // the level's name: the index of its codes in DTX/DTS
  std::string code;         // the code typed, then the code chosen
  bool perCompany = false;  // the codes are kept per company (DTX), else in the general table (DTS)
  std::string text = {};    // the code's description, once found or chosen
};

// True when the code exists in its table (its text is then in `code.text`).
bool StructureCodeExists(StructureCode& code);
// PWLC0:BRWDTX or PWLC0:BRWDTS to select, primed with the code, GLO:INDICE set to the level just
// before the call. True when the user chose a row: its code and text are then in `code`.
bool ChooseStructureCode(StructureCode& code);

struct StructureLevelSettings {
  // Level names stored in upper case (the assignment forms); as VERDTR gives them otherwise.
  bool upperCaseNames = false;
  // Run for every level with a name, after its name and flag are set and before it is added
  // (the assignment forms' EnableStructureLevel, which may set the entry's code).
  std::function<void(QCLEntry&)> levelAdded;
  // Run before the levels are read (the assignment forms hide some lookup buttons).
  std::function<void()> beforeLoad;
};

class StructureLevels {
 public:
  explicit StructureLevels(Window& window, StructureLevelSettings settings = {});

  // ReloadStructureLevels: the levels of the company read again (LoadStructureLevels, one
  // statement ordered by level code; AddStructureLevel per row), the window redisplayed, and the
  // new contents put in place of the queue's under its lock. A statement the database refuses
  // raises the stop dialog; going on leaves the queue empty.
  void Reload();

  // The entry of a level, copied out of the queue; nullopt when the company does not use it.
  static std::optional<QCLEntry> Find(std::string_view level);

  // LookupStructureCode on the caller's entry: true when the user chose a code (then in
  // entry.CODIGO); otherwise the entry is as it was.
  bool Lookup(QCLEntry& entry);
  // ValidateStructureCode on the caller's entry: true when entry.CODIGO exists in the level's
  // table or the user chose one in its place; false (error() set) when the lookup was cancelled.
  bool Validate(QCLEntry& entry);
  bool error() const { return error_; }

  // A structure field of a form accepted: when the company uses `level`, the field is checked
  // (and replaced by the code chosen); false when it was refused, the focus is then back on
  // `control`. A level the company does not use keeps the field unchecked.
  bool TakeCodeAccepted(FormManager& form, std::string_view level, const std::string& control, Field& field);
  // Its "..." button: the level's lookup, the chosen code into the field; nothing when the company
  // does not use the level. True when a code was chosen.
  bool TakeCodeButton(std::string_view level, Field& field);

 private:
  QCLEntry AddStructureLevel() const;

  Window& window_;
  StructureLevelSettings settings_;
  bool error_ = false;
};

}  // namespace qt1cv
