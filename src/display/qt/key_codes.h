// Qt keys as the windows' key codes (runtime/ui/keys.h): the virtual key plus the modifier bases.
#pragma once
#include <Qt>

namespace qt1cv::qtui {

// The code of `key` with `modifiers`, or 0 for a key the windows have no code for.
int keyCodeOf(int key, Qt::KeyboardModifiers modifiers);
// Keys that a window gets as key input (it may have alerted them): function keys, Enter, Esc,
// Insert, Delete and any key with Ctrl or Alt. Plain typing stays with the field.
bool isCommandKey(int key, Qt::KeyboardModifiers modifiers);
// The modifier bases of a mouse click (Shift or Ctrl held).
int modifierBase(Qt::KeyboardModifiers modifiers);

}  // namespace qt1cv::qtui
