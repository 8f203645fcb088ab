// The field rules and the audit log of the update forms listed in form_members.h.
//
// File settings (LEERSFL, 21 characters): 1-18 audit key (blank: no audit entries), 19 '1' field
// rules on, 20 a digit 1-9 reads the rules of the user's group (else of a blank group), 21 '1' the
// form may not be opened. A field rule (LEERSFC, 25 characters): 1-20 the prompt's new text, then
// '1' flags: 21 disable, 22 not required, 23 required, 24 hide, 25 disable when changing a record.
#pragma once
#include <string>
#include <vector>

#include "runtime/core/levels.h"
#include "runtime/data/record.h"
#include "runtime/ui/form/form_members.h"
#include "runtime/ui/framework_services.h"
#include "runtime/ui/window.h"

namespace qt1cv {

// Once the form's window is open: fills `fieldRuleQueue` with the member's fields, then applies
// each field's rule when the file's rules are on. Level::Program when the settings forbid the form.
Level FieldSecurity(Window& window, const FormMember& member, int request,
                    std::vector<FieldRuleEntry>& fieldRuleQueue);

// The audit record's first 1500 bytes, padded with blanks: the image MAKELOG is given.
constexpr std::size_t kLogImageSize = 1500;
std::vector<unsigned char> logImage(const std::vector<unsigned char>& record);

// The audit log of one run of a form: the record as the form found it, and with the save the
// record before (action 9) and after (action = the request) when the form saves a change that
// changed the record, an insert or a delete. Whether it changed is decided on the whole record;
// what is logged is its first 1500 bytes. The form writes the entries inside the transaction of
// its save, so that the record and its entries are written together or not at all.
class ChangeLog {
 public:
  explicit ChangeLog(std::string fileTag) : fileTag_(std::move(fileTag)) {}
  // With the form's files open, before the record is prepared: the audit key and the saved image
  // (blank on insert).
  void Open(const Record& audit, int request);
  // With the save, after the record was written: false, with ErrorStatus set, when an entry
  // could not be written (the save must then fail).
  bool Write(const Record& audit, int request);
  // The record a save replaces, as it was stored when the save read it: the entries' before image.
  void replaces(const std::vector<unsigned char>& stored) { saved_ = stored; }
  const std::string& key() const { return key_; }

 private:
  std::string fileTag_;
  std::string key_;
  std::vector<unsigned char> saved_;
};

}  // namespace qt1cv
