// What a window or message box shows, as transcript lines.
#pragma once
#include <map>
#include <string>

#include "runtime/ui/display.h"
#include "runtime/ui/test_display.h"

namespace qt1cv::host {

// The window's caption and its controls, one a line, each line starting with `indent`:
//   window "Convenios de Facturacion"
//      ?Insert:3 button "&Insertar" [disabled]
std::string describeWindow(const WindowState& window, const std::string& indent);
// The controls whose text, state or rows differ between two states of one window; a text that
// `toldTexts` (by control id) already holds was reported as it changed and is left out.
std::string describeChanges(const WindowState& before, const WindowState& after, const std::string& indent,
                            const std::map<int, std::string>& toldTexts = {});
// One change of a control's text: "?Saludo: "" -> "Hola"" in `current` (the current window as it
// is now), else with the caption of the window it changed in: "in "Caption": ?Saludo: ...".
std::string describeTextChange(const TestDisplay::TextChange& change, const WindowState* current,
                               const std::string& indent);
// "entry", "button", ...: how the transcript names a kind of control.
const char* controlKindName(ControlKind kind);
// "Caption": "text" [Yes No] icon question default No
std::string describeMessage(const MessageRequest& message);

}  // namespace qt1cv::host
