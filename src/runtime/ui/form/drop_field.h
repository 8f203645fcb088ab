// A drop-down list of fixed choices that edits a text field: each row shows its text and stands
// for its value. Choosing a row stores its value; show() highlights the row of the field's value
// (compared without regard to case and trailing blanks).
//
//   DropField type(window, "?CVRV:TP_VARIABLE", CVRV.TP_VARIABLE, {{"Fecha", "Fecha"}, ...});
//   ... when the window has opened: type.show();
//   ... in the event handler: if (type.take()) SetRelationControls();
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "runtime/data/record.h"
#include "runtime/ui/window.h"

namespace qt1cv {

class DropField {
 public:
  struct Choice {
    std::string value;
    std::string text;
  };
  // Adds the list to the window (in `parent` when given).
  DropField(Window& window, std::string control, Field& field, std::vector<Choice> choices,
            const std::string& parent = {});

  const std::string& control() const { return control_; }
  // The rows shown and the field's row highlighted (none when the field holds no listed value).
  void show();
  // True when the current event chose a row of the list: the field then holds its value.
  bool take();

 private:
  Window& window_;
  std::string control_;
  Field& field_;
  std::vector<Choice> choices_;
};

}  // namespace qt1cv
