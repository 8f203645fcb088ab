/*
 * Adds each prompt just before its control, ties it to that control by name and puts both under
 * the same parent; the control is what returns, so chained settings apply to it, not the prompt.
 */
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

Control addPromptedEntry(Window& window, const std::string& prompt, const std::string& entry, Binding value,
                         const std::string& picture, const std::string& parent) {
  window.addPrompt(entry + ":Prompt", prompt, entry).in(parent);
  return window.addEntry(entry, std::move(value), picture).in(parent);
}

Control addPromptedTextBox(Window& window, const std::string& prompt, const std::string& box, Binding value,
                           const std::string& parent) {
  window.addPrompt(box + ":Prompt", prompt, box).in(parent);
  return window.addTextBox(box, std::move(value)).in(parent);
}

}  // namespace qt1cv
