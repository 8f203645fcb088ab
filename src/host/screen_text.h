// What a window or message box shows, as transcript lines.
#pragma once
#include <map>
#include <string>

#include "runtime/ui/display.h"

namespace qt1cv::host {

// The window's caption and its controls, one a line, each line starting with `indent`:
//   window "Convenios de Facturacion"
//      ?Insert:3 button "&Insertar" [disabled]
std::string describeWindow(const WindowState& window, const std::string& indent);
// The controls whose text, state or rows differ between two states of one window; a text that
// `toldTexts` (by control id) already holds was reported as it changed and is left out.
std::string describeChanges(const WindowState& before, const WindowState& after, const std::string& indent,
                            const std::map<int, std::string>& toldTexts = {});
// One change of a control's text: "?Saludo: "" -> "Hola"".
std::string describeTextChange(const WindowState& window, int control, const std::string& before,
                               const std::string& after, const std::string& indent);
// "Caption": "text" [Yes No] icon question default No
std::string describeMessage(const MessageRequest& message);

}  // namespace qt1cv::host
