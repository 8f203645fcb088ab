/*
 * Turns what the models hold (UTF-8 values, pictures, dialog units) into what the widgets need:
 * display strings and pixels. Picture questions go through one parse helper that answers an
 * unreadable picture with an empty optional, and pixel sizes come from the application font's
 * metrics, read anew at each call.
 */
#include "display/qt/qt_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <stdexcept>

#include "runtime/core/picture.h"

namespace qt1cv::qtui {

namespace {

std::optional<Picture> readPicture(const std::string& picture) {
  if (picture.empty()) return std::nullopt;
  try {
    return Picture::parse(picture);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

QFontMetrics metrics() { return QFontMetrics(QApplication::font()); }

}  // namespace

// At an '&' the loop steps on to the next character and copies that one unexamined, so the second
// of two '&' survives; one at the very end is dropped.
QString withoutAccelerator(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    else if (text[i] == '&') continue;
    out += text[i];
  }
  return out;
}

QString shownValue(const std::string& text, const std::string& picture) {
  QString value = qs(text);
  if (isNumberPicture(picture) || isDatePicture(picture)) return value.trimmed();
  while (value.endsWith(' ')) value.chop(1);
  return value;
}

bool isNumberPicture(const std::string& picture) {
  auto p = readPicture(picture);
  return p && p->kind() == Picture::Kind::Number;
}

bool isDatePicture(const std::string& picture) {
  auto p = readPicture(picture);
  return p && (p->kind() == Picture::Kind::Date || p->kind() == Picture::Kind::Time);
}

int pictureWidth(const std::string& picture) {
  auto p = readPicture(picture);
  return p ? p->width() : 0;
}

// Multiplies before dividing to lose less to integer rounding: 10 units at an average width of 7
// give 70 / 4 = 17 pixels, where 10 / 4 * 7 would give 14.
int dialogUnitsX(int units) { return units * metrics().averageCharWidth() / 4; }
int dialogUnitsY(int units) { return units * metrics().height() / 8; }

QRect dialogRect(const Rect& at) {
  return QRect(dialogUnitsX(at.x), dialogUnitsY(at.y), dialogUnitsX(at.width), dialogUnitsY(at.height));
}

// Digits are the widest characters that fields and columns commonly show (codes, dates, amounts).
int characterWidth(int characters) {
  return characters * std::max(metrics().averageCharWidth(), metrics().horizontalAdvance('0'));
}

}  // namespace qt1cv::qtui
