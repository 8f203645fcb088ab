/*
 * Arranges the widgets of a window's controls, walking the parent links of the window state from a
 * container downwards. For one container, fill collects the children that have a view and either
 * sets their geometry or builds a grid of rows; fillInside then goes into groups, sheets and
 * option boxes, which calls fill again for the nested containers. In the grid, prompts take column
 * 0 and fields column 1, while wide controls span three columns. The order of the controls in the
 * state decides the order of the rows and which field a small button joins.
 */
#include "display/qt/layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "display/qt/qt_text.h"

namespace qt1cv::qtui {

namespace {

enum class Place { Prompt, Field, Button, Wide, None };

Place placeOf(const ControlState& c) {
  // A list depends on its form: a drop-down is a field on a row, a full list takes the width.
  // Kinds under default are left out by childrenOf.
  switch (c.kind) {
    case ControlKind::Prompt: return Place::Prompt;
    case ControlKind::Entry:
    case ControlKind::String:
    case ControlKind::Check:
    case ControlKind::Progress:
    case ControlKind::Image:
    case ControlKind::Radio: return Place::Field;
    case ControlKind::List: return c.list.drop ? Place::Field : Place::Wide;
    case ControlKind::Button: return Place::Button;
    case ControlKind::TextBox:
    case ControlKind::Page:
    case ControlKind::Sheet:
    case ControlKind::Group:
    case ControlKind::Option: return Place::Wide;
    default: return Place::None;
  }
}

// Lookup and date buttons ("...", "C") sit beside the entry before them.
bool isSideButton(const ControlState& c) { return withoutAccelerator(qs(c.text)).trimmed().size() <= 3; }

// Controls that make the window worth having: with none of them, buttons are stacked.
bool isField(const ControlState& c) {
  // Decides between stacked buttons and a bottom bar in fillRows: a window with three buttons and
  // only prompts stacks them, and a single entry among them is enough for the bar.
  switch (c.kind) {
    case ControlKind::String:
    case ControlKind::Prompt:
    case ControlKind::Button:
    case ControlKind::Image: return false;
    default: return true;
  }
}

class Layout {
 public:
  Layout(const WindowState& state, const ViewMap& views) : state_(state), views_(views) {}

  void fill(QWidget* container, int parent) {
    std::vector<const ControlState*> children = childrenOf(parent);
    // One child without a position sends the whole container to rows, since the grid would
    // override the geometry of the others.
    bool positioned = !children.empty() && std::all_of(children.begin(), children.end(),
                                                        [](const ControlState* c) { return !c->at.empty(); });
    if (positioned) fillPositioned(container, children);
    else fillRows(container, parent, children);
  }

 private:
  std::vector<const ControlState*> childrenOf(int parent) const {
    std::vector<const ControlState*> out;
    // widgetOf looks the id up with at(), which throws for an unknown one, so controls without a
    // view must be dropped here.
    for (const ControlState& c : state_.controls)
      if (c.parent == parent && views_.count(c.id) && placeOf(c) != Place::None && c.kind != ControlKind::Tab)
        out.push_back(&c);
    return out;
  }

  QWidget* widgetOf(int id) const { return views_.at(id)->widget(); }
  template <typename View>
  View* viewOf(int id) const {
    auto it = views_.find(id);
    return it == views_.end() ? nullptr : dynamic_cast<View*>(it->second);
  }

  // Says whether a control can use spare height. A container can when something inside it does: a
  // sheet whose tab holds a full list expands, a group of entries does not.
  bool expands(const ControlState& c) const {
    if ((c.kind == ControlKind::List && !c.list.drop) || c.kind == ControlKind::TextBox || c.kind == ControlKind::Page)
      return true;
    if (c.kind != ControlKind::Sheet && c.kind != ControlKind::Group && c.kind != ControlKind::Tab) return false;
    return std::any_of(state_.controls.begin(), state_.controls.end(),
                       [&](const ControlState& child) { return child.parent == c.id && expands(child); });
  }

  // What a wide control holds: the tabs of a sheet, the radios of an option, a group's controls.
  void fillInside(const ControlState& c) {
    if (c.kind == ControlKind::Group) fill(widgetOf(c.id), c.id);
    if (auto* sheet = viewOf<SheetView>(c.id)) {
      for (const ControlState& tab : state_.controls) {
        auto* page = tab.parent == c.id ? viewOf<TabView>(tab.id) : nullptr;
        if (!page) continue;
        // The tab joins its sheet before its page is filled, and the tabs come in the order of the
        // state.
        sheet->addTab(*page);
        fill(page->widget(), tab.id);
      }
    }
    if (auto* option = viewOf<OptionView>(c.id)) {
      for (const ControlState& radio : state_.controls)
        if (auto* r = radio.parent == c.id ? viewOf<RadioView>(radio.id) : nullptr) option->addRadio(*r);
    }
  }

  void fillPositioned(QWidget* container, const std::vector<const ControlState*>& children) {
    QRect bounds;
    for (const ControlState* c : children) {
      if (c->kind == ControlKind::Radio && state_.find(c->parent) &&
          state_.find(c->parent)->kind == ControlKind::Option)
        continue;  // inside its option box
      QWidget* w = widgetOf(c->id);
      // Geometry is relative to the parent, so the widget moves into the container first.
      w->setParent(container);
      w->setGeometry(dialogRect(c->at));
      bounds |= w->geometry();
      fillInside(*c);
    }
    // No layout reports a size here, so the container gets a minimum: a control at x 10 and 100
    // wide has right() 109, giving 117.
    container->setMinimumSize(bounds.right() + 8, bounds.bottom() + 8);
  }

  void fillRows(QWidget* container, int parent, const std::vector<const ControlState*>& children) {
    // The grid installs itself on the container, which must not have a layout yet.
    auto* grid = new QGridLayout(container);
    int row = 0;
    std::map<int, QHBoxLayout*> promptedRows;  // entry -> the row its prompt started
    std::map<int, int> placedRows;              // field -> its row
    std::vector<QHBoxLayout*> fieldRows;
    QHBoxLayout* lastRow = nullptr;
    std::vector<QWidget*> buttons;
    bool stretched = false, fields = false;
    auto newFieldRow = [&](int at) {
      auto* box = new QHBoxLayout;
      grid->addLayout(box, at, 1);
      fieldRows.push_back(box);
      return box;
    };
    for (const ControlState* c : children) {
      QWidget* w = widgetOf(c->id);
      fields = fields || isField(*c);
      switch (placeOf(*c)) {
        case Place::Prompt: {
          const ControlState* target = state_.find(c->forControl);
          // A prompt may come after its field in the state; it then goes into column 0 of the row
          // the field already has.
          if (target && placedRows.count(target->id)) {
            grid->addWidget(w, placedRows[target->id], 0, Qt::AlignLeft | Qt::AlignVCenter);  // after its field
          } else if (target && target->parent == parent && placeOf(*target) == Place::Field) {
            grid->addWidget(w, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
            // The prompt opens the row and the field, met later, finds it here. With row at 2 both
            // land on row 2, and row becomes 3.
            promptedRows[target->id] = newFieldRow(row++);
          } else {
            grid->addWidget(w, row++, 0, 1, 3);  // a prompt over a text box or list
          }
          if (target) {
            auto* label = qobject_cast<QLabel*>(w);
            auto it = views_.find(target->id);
            // The accelerator in the prompt's text moves the focus to its buddy.
            if (label && it != views_.end()) label->setBuddy(it->second->focusTarget());
          }
          // A small button joins only a row whose field came before it with no prompt, wide
          // control or bottom button between.
          lastRow = nullptr;
          break;
        }
        case Place::Field: {
          auto it = promptedRows.find(c->id);
          // Noted before newFieldRow(row++) moves row on; afterwards it would name the next row.
          if (it == promptedRows.end()) placedRows[c->id] = row;
          lastRow = it != promptedRows.end() ? it->second : newFieldRow(row++);
          lastRow->addWidget(w);
          break;
        }
        case Place::Button:
          if (lastRow && isSideButton(*c)) {
            w->setMaximumWidth(std::max(w->fontMetrics().horizontalAdvance(qs(c->text)) + 20, 2 * w->sizeHint().height()));
            lastRow->addWidget(w);
          } else {
            buttons.push_back(w);
            lastRow = nullptr;
          }
          break;
        case Place::Wide:
          grid->addWidget(w, row, 0, 1, 3);
          if (expands(*c)) {
            grid->setRowStretch(row, 1);
            stretched = true;
          }
          ++row;
          fillInside(*c);
          lastRow = nullptr;
          break;
        case Place::None: break;
      }
    }
    // Added last, because side buttons may join a row long after its field; the stretch must stay
    // to the right of them.
    for (QHBoxLayout* box : fieldRows) box->addStretch(1);
    bool stacked = !fields && buttons.size() > 2;
    if (stacked)
      for (QWidget* b : buttons) grid->addWidget(b, row++, 0, 1, 3);
    // When no wide control takes the spare height, an empty row does. Stacked buttons come before
    // it and stay at the top; the bar comes after it and is pushed to the bottom.
    if (!stretched) grid->setRowStretch(row++, 1);
    if (!stacked && !buttons.empty()) {
      auto* bar = new QHBoxLayout;
      bar->addStretch(1);
      for (QWidget* b : buttons) bar->addWidget(b);
      grid->addLayout(bar, row++, 0, 1, 3);
    }
    grid->setColumnStretch(1, 1);
  }

  const WindowState& state_;
  const ViewMap& views_;
};

}  // namespace

void layoutControls(QWidget* container, int parent, const WindowState& state, const ViewMap& views) {
  Layout(state, views).fill(container, parent);
}

}  // namespace qt1cv::qtui
