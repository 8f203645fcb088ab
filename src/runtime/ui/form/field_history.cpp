#include "runtime/ui/form/field_history.h"

#include <algorithm>

#include "runtime/ui/keys.h"

namespace qt1cv {

namespace {

Record& threadCopy(const FileLayout& layout) {
  static thread_local std::map<std::string, Record> copies;
  // The map is thread-local, so it needs no lock. A prefix seen again finds its existing record,
  // and only a new one is cleared.
  auto [it, added] = copies.try_emplace(layout.prefix, layout);
  if (added) it->second.clear();
  return it->second;
}

// The field of `record` that `binding` shows, or -1.
int boundField(Record& record, const Binding& binding) {
  const auto& fields = record.layout().fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    Field field(record, fields[i].name);
    if (Binding(field).sameAs(binding)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void FieldHistory::BindAll(Window& window) {
  fields_.clear();
  for (const auto& control : window.model()->snapshot().controls) {
    bool named = std::find(extra_.begin(), extra_.end(), control.name) != extra_.end();
    if (control.kind != ControlKind::Entry && control.kind != ControlKind::TextBox && !named) continue;
    int field = boundField(record_, window.binding(control.name));
    if (field < 0) continue;
    fields_[control.id] = field;
    window.alert(control.name, KeyCode::FieldHistory);
  }
}

bool FieldHistory::TakeEvent(Window& window) {
  const Event& e = window.event();
  if (e.kind != EventKind::AlertKey || e.key != KeyCode::FieldHistory) return false;
  auto it = fields_.find(e.field);
  // The key on a control that BindAll did not map stays unhandled, so the caller can go on with
  // the event.
  if (it == fields_.end()) return false;
  record_.setValue(it->second, copy().value(it->second));
  window.display(window.name(e.field));
  return true;
}

void FieldHistory::Save() const { threadCopy(record_.layout()) = record_; }

const Record& FieldHistory::copy() const { return threadCopy(record_.layout()); }

}  // namespace qt1cv
