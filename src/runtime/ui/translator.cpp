/*
 * Looks texts up in a mutex-guarded table and gives them back unchanged when there is no entry,
 * for single strings as well as for a window's caption and the controls that carry a label.
 */
#include "runtime/ui/translator.h"

#include "runtime/ui/window.h"

namespace qt1cv {

void TranslatorClass::Kill() {
  std::lock_guard lock(mutex_);
  table_.clear();
}

void TranslatorClass::AddTranslation(const std::string& text, const std::string& translation) {
  std::lock_guard lock(mutex_);
  table_[text] = translation;
}

std::string TranslatorClass::TranslateString(const std::string& text) const {
  std::lock_guard lock(mutex_);
  auto it = table_.find(text);
  return it == table_.end() ? text : it->second;
}

void TranslatorClass::TranslateWindow(Window& window) const {
  window.setCaption(TranslateString(window.caption()));
  // The loop runs over a copy, because setText locks and changes the same model.
  WindowState s = window.model()->snapshot();
  for (const auto& c : s.controls) {
    bool caption = c.kind == ControlKind::Button || c.kind == ControlKind::Prompt || c.kind == ControlKind::Tab ||
                   c.kind == ControlKind::Group || c.kind == ControlKind::Menu || c.kind == ControlKind::Item ||
                   c.kind == ControlKind::Check || c.kind == ControlKind::Radio;
    // Unnamed controls are skipped, as setText finds its control by name.
    if (!caption || c.name.empty()) continue;
    std::string t = TranslateString(c.text);
    if (t != c.text) window.setText(c.name, t);
  }
}

}  // namespace qt1cv
