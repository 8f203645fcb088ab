/*
 * Fills a drop-down from a fixed list and moves the choice between window and field. Row numbers
 * are 1-based, with 0 for no row, so both methods shift by one against choices_.
 */
#include "runtime/ui/form/drop_field.h"

#include "runtime/core/text.h"

namespace qt1cv {

DropField::DropField(Window& window, std::string control, Field& field, std::vector<Choice> choices,
                     const std::string& parent)
    : window_(window), control_(std::move(control)), field_(field), choices_(std::move(choices)) {
  Control list = window_.addList(control_, {{"", "", "", 40}});
  list.drop();
  if (!parent.empty()) list.in(parent);
}

void DropField::show() {
  std::vector<std::vector<std::string>> rows;
  int selected = 0;
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    rows.push_back({choices_[i].text});
    // The loop runs on after a match: if choices 1 and 3 have equal values, row 3 is highlighted.
    if (upper(clip(choices_[i].value)) == upper(field_.clip())) selected = static_cast<int>(i) + 1;
  }
  window_.setPage(control_, std::move(rows), selected, false, false);
}

bool DropField::take() {
  const Event& e = window_.event();
  if (e.kind != EventKind::NewSelection || e.field != window_.id(control_)) return false;
  int row = window_.selectedRow(control_);
  if (row < 1 || static_cast<std::size_t>(row) > choices_.size()) return false;
  field_ = choices_[static_cast<std::size_t>(row) - 1].value;
  return true;
}

}  // namespace qt1cv
