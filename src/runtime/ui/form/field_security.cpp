/*
 * Applies a form's field rules to its open window and writes its audit entries. Both work from
 * settings strings read by 1-based position, and a string too short for a flag counts as not
 * having it. ChangeLog needs Open before Write: Open keeps the audit key and the image that Write
 * compares with.
 */
#include "runtime/ui/form/field_security.h"

#include <algorithm>

#include "runtime/core/date.h"
#include "runtime/core/text.h"

namespace qt1cv {

namespace {

bool set(const std::string& s, std::size_t position) { return s.size() >= position && s[position - 1] == '1'; }

bool isDigit1to9(const std::string& s, std::size_t position) {
  return s.size() >= position && s[position - 1] >= '1' && s[position - 1] <= '9';
}

void applyFieldRule(Window& window, const std::string& control, const std::string& rule, int request) {
  std::string prompt = clip(sub(rule, 1, 20));
  if (!prompt.empty()) window.setPrompt(control, prompt);
  // Tested apart from the chain below, where the first flag set wins: hide (24) beats disable
  // (21). With 22 and 25 set, a change request both disables the control and drops its required
  // state.
  if (request == ChangeRecord && set(rule, 25)) window.ruleDisable(control);
  if (set(rule, 24)) window.ruleHide(control);
  else if (set(rule, 21)) window.ruleDisable(control);
  else if (set(rule, 22)) window.setRequired(control, false);
  else if (set(rule, 23)) window.setRequired(control, true);
}

}  // namespace

Level FieldSecurity(Window& window, const FormMember& member, int request,
                    std::vector<FieldRuleEntry>& fieldRuleQueue) {
  FrameworkServices& f = framework();
  fieldRuleQueue.clear();
  for (const auto& control : member.fields) fieldRuleQueue.push_back({clip(control), clip(member.fileTag)});
  std::string settings = f.fileSettings(member.fileTag);
  // Checked before position 19, so a forbidden form is stopped even when field rules are off; the
  // queue is already filled by then.
  if (set(settings, 21)) return Level::Program;
  if (!set(settings, 19)) return Level::Benign;
  std::string group = isDigit1to9(settings, 20) ? f.userGroup() : std::string();
  for (const auto& control : member.fields) {
    std::string rule = f.fieldRule(member.fileTag, control, group);
    if (window.has(control)) applyFieldRule(window, control, rule, request);
  }
  return Level::Benign;
}

std::vector<unsigned char> logImage(const std::vector<unsigned char>& record) {
  std::vector<unsigned char> image(kLogImageSize, ' ');
  std::copy_n(record.begin(), std::min(record.size(), kLogImageSize), image.begin());
  return image;
}

void ChangeLog::Open(const Record& audit, int request) {
  key_ = sub(framework().fileSettings(fileTag_), 1, 18);
  saved_ = request == InsertRecord ? std::vector<unsigned char>(audit.size(), ' ') : audit.image();
}

bool ChangeLog::Write(const Record& audit, int request) {
  if (isBlank(key_)) return true;
  const std::vector<unsigned char>& current = audit.image();
  // The whole image is compared, so a change past byte 1500 is logged although both entries look
  // alike; a delete is logged even with an unchanged image.
  if (current == saved_ && request != DeleteRecord) return true;
  FrameworkServices& f = framework();
  return f.makeLog(key_, fileTag_, logImage(saved_), 9, today(), clockTime()) &&
         f.makeLog(key_, fileTag_, logImage(current), request, today(), clockTime());
}

}  // namespace qt1cv
