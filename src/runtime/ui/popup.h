// A list's right-click menu: items that press a button of the window (mimics).
#pragma once
#include <string>
#include <vector>

#include "runtime/ui/window.h"

namespace qt1cv {

class PopupClass {
 public:
  // An item that presses `button` of `window`, with the button's text unless one is given.
  void AddItemMimic(Window& window, const std::string& button, const std::string& text = {}) {
    items_.push_back({text.empty() ? window.text(button) : text, window.id(button)});
  }
  void Clear() { items_.clear(); }
  // The items become the right-click menu of `list`.
  void Attach(Window& window, const std::string& list) const { window.setPopup(list, items_); }
  const std::vector<PopupItem>& items() const { return items_; }

 private:
  std::vector<PopupItem> items_;
};

}  // namespace qt1cv
