// The runtime's dialogs as Qt dialogs: message boxes and the date picker. Both are built here
// and shown by the display, which decides on their owner and modality.
#pragma once
#include <QDialog>
#include <QMessageBox>

#include "runtime/ui/display.h"

class QCalendarWidget;

namespace qt1cv::qtui {

// The box of a request: its icon, caption, lines ('|' breaks), buttons and default button.
QMessageBox* makeMessageBox(const MessageRequest& request, QWidget* parent);
// The MessageButton value of the button the user chose in a finished box.
int chosenButton(const QMessageBox& box, const MessageRequest& request);
// What a box answers when the user cannot answer it (the program is ending): Cancel when it is
// offered, otherwise the default button.
int answerWithoutUser(const MessageRequest& request);

// Day numbers of the runtime and calendar dates.
QDate dateOfDay(long day);
long dayOfDate(const QDate& date);

class DatePicker : public QDialog {
 public:
  DatePicker(long day, QWidget* parent);
  // The day chosen, or `day` when the user cancelled.
  long answer() const;
  QCalendarWidget* calendar() const { return calendar_; }

 private:
  long day_;
  QCalendarWidget* calendar_;
};

}  // namespace qt1cv::qtui
