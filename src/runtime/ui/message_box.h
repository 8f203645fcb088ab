// Message boxes: the calling thread waits until the user answers.
#pragma once
#include <string>

#include "runtime/ui/display.h"

namespace qt1cv {

// MESSAGE(text, caption, icon, buttons, default): '|' in the text starts a new line. Returns
// the button chosen. Without a display the default button is the answer.
int message(const std::string& text, const std::string& caption = {}, Icon icon = Icon::None,
            int buttons = MessageButton::Ok, int defaultButton = 0);
// The same, as a message box of `owner` rather than of the current window.
int messageOf(Window& owner, const std::string& text, const std::string& caption = {}, Icon icon = Icon::None,
              int buttons = MessageButton::Ok, int defaultButton = 0);

// "Ok", "Yes", ... for a MessageButton value; "none" for anything else.
const char* messageButtonName(int button);

}  // namespace qt1cv
