// Code fields of a form checked against another file, with their "..." buttons (LookupField),
// and date fields with their "C" buttons (DatePickerButton).
#pragma once
#include <functional>
#include <string>

#include "runtime/data/file_manager.h"

namespace qt1cv {

class FormManager;

// Entry: when the field is not blank, or is required, its code goes into the other file's key
// field (cut to that field's width) and the record is fetched by that key without a message;
// when it is missing, the lookup procedure `call` runs to select: completed copies the chosen
// code into the field, anything else puts the focus back on the field and ends the event there.
// A chosen code that the field cannot hold whole is refused with a message: the field keeps its
// value and the focus.
// Button: the window's edits are taken, the code primed into the key field, the lookup called,
// the chosen code copied back on completion, and the window refreshed; it checks nothing.
struct LookupField {
  std::string entry;   // "?CNV:NROCONTRATO"; blank when the field has no check
  std::string button;  // "?CallLookup:5"; blank when it has no button
  Field& field;        // the form's code field
  FileManager& file;   // the file looked up
  const Key& key;      // its key by code
  Field& code;         // the key's code field in that file's buffer
  int call = 0;        // number of the lookup procedure in the form's Run(Number, Request)
  // Run before the check and before the button's call (the policy kind of a PLT lookup).
  std::function<void()> prepare = {};
  // The entry runs `prepare` as soon as it is accepted, blank or not.
  bool prepareOnAccept = false;
  // A record found for a typed code counts only when this admits it (the row-visibility check).
  std::function<bool()> admits = {};
  // After a code was found or chosen (the looked-up record is then in its buffer).
  std::function<void()> taken = {};
  // The field keeps only the start of a longer chosen code that it is designed to cut (a billing
  // policy of five characters chosen among codes of eight), instead of refusing it.
  bool keepsStart = false;

  // Entry accepted: false when the event ends here (the field was refused).
  bool TakeEntry(FormManager& form) const;
  void TakeButton(FormManager& form) const;
};

// The "C" button beside a date: the window's edits are taken, the date picker is called with the
// field's day number (0 for none), and whatever it answers is stored and shown.
struct DatePickerButton {
  std::string button;  // "?Button7"
  Field& date;

  void TakeButton(FormManager& form) const;
};

}  // namespace qt1cv
