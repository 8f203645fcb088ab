// Conversions shared by the display's widgets: texts (UTF-8 in the models), accelerators and
// the window's dialog units.
#pragma once
#include <QRect>
#include <QString>
#include <string>

#include "runtime/ui/window.h"

namespace qt1cv::qtui {

inline QString qs(const std::string& text) { return QString::fromStdString(text); }
inline std::string ss(const QString& text) { return text.toStdString(); }

// "&Insertar" -> "Insertar" ("&&" stands for one '&').
QString withoutAccelerator(const QString& text);
// A value as a field shows it: trailing blanks dropped, and leading ones too for numbers and
// dates, which the field aligns itself.
QString shownValue(const std::string& text, const std::string& picture);
// Picture helpers that never throw: a picture the runtime cannot read counts as plain text.
bool isNumberPicture(const std::string& picture);
bool isDatePicture(const std::string& picture);
int pictureWidth(const std::string& picture);  // characters; 0 when the picture gives none

// Dialog units of window and control positions: a quarter of the average character width
// across, an eighth of the line height down.
int dialogUnitsX(int units);
int dialogUnitsY(int units);
QRect dialogRect(const Rect& at);
// Pixels that `characters` average characters take (list columns, field widths).
int characterWidth(int characters);

}  // namespace qt1cv::qtui
