/*
 * Turns a Qt key and its modifiers into one number: a code for the key plus the sum of the
 * modifier bases. virtualKey gives the key's code or 0, and both keyCodeOf and isCommandKey take
 * that 0 to mean that the key has none.
 */
#include "display/qt/key_codes.h"

#include "runtime/ui/keys.h"

namespace qt1cv::qtui {

namespace {

int virtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // same codes
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
  // Qt numbers F1 to F24 in sequence, so the distance from F1 carries over: F5 gives KeyCode::F1 +
  // 4.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return KeyCode::F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return KeyCode::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyCode::Enter;
    case Qt::Key_Escape: return KeyCode::Esc;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return KeyCode::PageUp;
    case Qt::Key_PageDown: return KeyCode::PageDown;
    case Qt::Key_End: return KeyCode::End;
    case Qt::Key_Home: return KeyCode::Home;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return KeyCode::Up;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return KeyCode::Down;
    case Qt::Key_Insert: return KeyCode::Insert;
    case Qt::Key_Delete: return KeyCode::Delete;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 0xDE;  // the field-history key with Ctrl
    default: return 0;
  }
}

bool isFunctionKey(int key) { return key >= Qt::Key_F1 && key <= Qt::Key_F24; }

}  // namespace

int modifierBase(Qt::KeyboardModifiers modifiers) {
  int base = 0;
  if (modifiers & Qt::ShiftModifier) base += KeyCode::ShiftBase;
  if (modifiers & Qt::ControlModifier) base += KeyCode::CtrlBase;
  if (modifiers & Qt::AltModifier) base += KeyCode::AltBase;
  return base;
}

int keyCodeOf(int key, Qt::KeyboardModifiers modifiers) {
  int code = virtualKey(key);
  // Qt reports Shift+Tab as Key_Backtab. Setting the flag instead of adding a base counts Shift
  // once, also when it was already set.
  if (key == Qt::Key_Backtab) modifiers |= Qt::ShiftModifier;
  // An unknown key stays 0 with modifiers held; adding the bases would turn it into a code.
  return code ? code + modifierBase(modifiers) : 0;
}

bool isCommandKey(int key, Qt::KeyboardModifiers modifiers) {
  // This comes before the modifier test, so Tab is refused with Ctrl or Alt as well.
  if (virtualKey(key) == 0 || key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
  if (isFunctionKey(key) || (modifiers & (Qt::ControlModifier | Qt::AltModifier))) return true;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Insert:
    case Qt::Key_Delete: return true;
    default: return false;
  }
}

}  // namespace qt1cv::qtui
