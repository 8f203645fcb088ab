// Field history: each thread keeps, per data file, a copy of the last record a form saved in it.
// The history key (734, Ctrl with the virtual key DEh) in an entry of a form puts back the value
// that entry's field has in that copy. The copy starts blank the first time a thread uses it.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "runtime/data/record.h"
#include "runtime/ui/window.h"

namespace qt1cv {

class FieldHistory {
 public:
  explicit FieldHistory(Record& record) : record_(record) {}
  // Every entry and text box of the window bound to a field of the record: the field's ordinal
  // is remembered and the history key alerted on the control.
  void BindAll(Window& window);
  // One more control bound by BindAll (an option or check box bound to a field of the record),
  // named before the window opens.
  void AddControl(std::string control) { extra_.push_back(std::move(control)); }
  // True when the event was the history key on a bound control (the field then shows its value
  // in the copy).
  bool TakeEvent(Window& window);
  // The record just saved becomes the thread's copy.
  void Save() const;
  // The thread's copy of the record's file.
  const Record& copy() const;

 private:
  Record& record_;
  std::map<int, int> fields_;  // control id -> field index
  std::vector<std::string> extra_;
};

}  // namespace qt1cv
