/*
 * Builds a message box from a request and reads its answer back, and offers a calendar for picking
 * a day number. makeMessageBox stores on its buttons the MessageButton value as a property;
 * chosenButton reads it from the clicked button and falls back to answerWithoutUser when there is
 * none. The picker takes and returns day numbers but works with QDate inside, and dateOfDay and
 * dayOfDate convert between the two from one fixed day zero.
 */
#include "display/qt/dialogs.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "display/qt/qt_text.h"
#include "runtime/core/date.h"

namespace qt1cv::qtui {

namespace {

const char* const kButtonProperty = "qt1cv.button";

struct ButtonLook {
  int button;
  QMessageBox::StandardButton standard;
  const char* text;
};

// The buttons in MessageButton order, with the texts of a Spanish desktop.
constexpr ButtonLook kButtons[] = {
    {MessageButton::Ok, QMessageBox::Ok, "Aceptar"},
    {MessageButton::Yes, QMessageBox::Yes, "&Sí"},
    {MessageButton::No, QMessageBox::No, "&No"},
    {MessageButton::Abort, QMessageBox::Abort, "&Anular"},
    {MessageButton::Retry, QMessageBox::Retry, "&Reintentar"},
    {MessageButton::Ignore, QMessageBox::Ignore, "&Omitir"},
    {MessageButton::Cancel, QMessageBox::Cancel, "Cancelar"},
};

QMessageBox::Icon iconOf(Icon icon) {
  switch (icon) {
    case Icon::Stop: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

// Day 0 of the count: day 4 is 1 January 1801, and dayOfDate of that date gives 4 again.
const QDate kDayZero(1800, 12, 28);

}  // namespace

QMessageBox* makeMessageBox(const MessageRequest& request, QWidget* parent) {
  auto* box = new QMessageBox(parent);
  box->setWindowTitle(qs(request.caption));
  box->setIcon(iconOf(request.icon));
  box->setTextFormat(Qt::PlainText);  // the text may hold data; never markup
  QStringList lines;
  for (const auto& line : request.lines()) lines << qs(line);
  box->setText(lines.join('\n'));
  // Without a default in the request the first button of its list takes Enter, so that list must
  // not be empty.
  int wanted = request.defaultButton ? request.defaultButton : request.buttonList().front();
  for (const auto& look : kButtons) {
    // The request holds its buttons as bits; the boxes' buttons are added in table order, whatever
    // the default is.
    if (!(request.buttons & look.button)) continue;
    QPushButton* button = box->addButton(look.standard);
    button->setText(QString::fromUtf8(look.text));
    button->setProperty(kButtonProperty, look.button);
    if (look.button == wanted) box->setDefaultButton(button);
  }
  return box;
}

int chosenButton(const QMessageBox& box, const MessageRequest& request) {
  QAbstractButton* clicked = box.clickedButton();
  if (clicked && clicked->property(kButtonProperty).isValid()) return clicked->property(kButtonProperty).toInt();
  return answerWithoutUser(request);
}

int answerWithoutUser(const MessageRequest& request) {
  if (request.buttons & MessageButton::Cancel) return MessageButton::Cancel;
  return request.defaultButton ? request.defaultButton : request.buttonList().front();
}

QDate dateOfDay(long day) { return kDayZero.addDays(day); }
long dayOfDate(const QDate& date) { return static_cast<long>(kDayZero.daysTo(date)); }

// A day of 0 or less opens the calendar on today, while day_ keeps the value as it was given, so
// cancelling hands back that value and not today.
DatePicker::DatePicker(long day, QWidget* parent) : QDialog(parent), day_(day), calendar_(new QCalendarWidget) {
  setWindowTitle(QString::fromUtf8("Calendario"));
  calendar_->setObjectName("calendar");
  calendar_->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
  calendar_->setFirstDayOfWeek(Qt::Monday);
  calendar_->setGridVisible(true);
  calendar_->setSelectedDate(dateOfDay(day > 0 ? day : today()));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText("&Aceptar");
  buttons->button(QDialogButtonBox::Cancel)->setText("&Cancelar");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Double-clicking a day, or Enter on it, accepts without the Ok button.
  connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  // The calendar and the button box were made without a parent; the layout gives them to the
  // dialog, which then deletes them.
  layout->addWidget(calendar_);
  layout->addWidget(buttons);
}

long DatePicker::answer() const {
  // Until the dialog is accepted result() is not Accepted, so an early call gives day_ too.
  return result() == QDialog::Accepted ? dayOfDate(calendar_->selectedDate()) : day_;
}

}  // namespace qt1cv::qtui
