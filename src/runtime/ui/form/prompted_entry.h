// The entries of a form window as its procedures lay them out: a prompt, named after its entry
// with ":Prompt" ("?CNV:CONVENIO:Prompt"), then the entry, both in a tab or group.
#pragma once
#include <string>

#include "runtime/ui/window.h"

namespace qt1cv {

// The entry, for its status text and further settings.
Control addPromptedEntry(Window& window, const std::string& prompt, const std::string& entry, Binding value,
                         const std::string& picture, const std::string& parent);
// A multi-line text box under its prompt.
Control addPromptedTextBox(Window& window, const std::string& prompt, const std::string& box, Binding value,
                           const std::string& parent);

}  // namespace qt1cv
