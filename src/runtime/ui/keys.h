// Key codes as the windows see them: a virtual key plus the modifier bases, so that
// Ctrl with the virtual key DEh is 0x200 + 0xDE = 734 (the field-history key).
#pragma once

namespace qt1cv::KeyCode {

constexpr int ShiftBase = 0x100;
constexpr int CtrlBase = 0x200;
constexpr int AltBase = 0x400;

// Mouse buttons.
constexpr int MouseLeft = 0x01;
constexpr int MouseRight = 0x02;
constexpr int MouseCenter = 0x04;
constexpr int MouseLeft2 = 0x0E;  // double-click of the left button
constexpr int ShiftMouseLeft = ShiftBase + MouseLeft;
constexpr int CtrlMouseLeft = CtrlBase + MouseLeft;

// Keyboard.
constexpr int Tab = 0x09;
constexpr int Enter = 0x0D;
constexpr int Esc = 0x1B;
constexpr int PageUp = 0x21;
constexpr int PageDown = 0x22;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Up = 0x26;
constexpr int Down = 0x28;
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int F1 = 0x70;
constexpr int F11 = 0x7A;
constexpr int F12 = 0x7B;

constexpr int CtrlEnter = CtrlBase + Enter;
constexpr int AltF11 = AltBase + F11;
constexpr int AltF12 = AltBase + F12;
constexpr int FieldHistory = CtrlBase + 0xDE;  // 734

}  // namespace qt1cv::KeyCode
