// One control of a window model shown by one widget. Each kind of control has its view; the
// view shows the model's state (apply) and turns what the user does into Input for the model.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/window.h"

class QWidget;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;
class QGroupBox;
class QButtonGroup;
class QRadioButton;
class QTabWidget;
class QProgressBar;
class QComboBox;

namespace qt1cv::qtui {

// Where a control's input goes: the window's model (through the view, which tracks what waits).
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void post(Input input) = 0;
};

class ControlView {
 public:
  ControlView(InputSink& sink, const ControlState& state);
  virtual ~ControlView() = default;
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  int id() const { return id_; }
  ControlKind kind() const { return kind_; }
  virtual QWidget* widget() const = 0;
  virtual QWidget* focusTarget() const { return widget(); }

  // Shows the control as the model has it. `settled` is false while input of the user still
  // waits in the model: what the user changes himself (texts, checks, tabs) is then left alone,
  // so that an older state never undoes his typing.
  void apply(const ControlState& now, bool settled);
  // An entry hands over what the user typed (he leaves it, or presses Enter).
  virtual void acceptPending() {}

 protected:
  virtual void show(const ControlState& now, const ControlState* before, bool settled) = 0;
  virtual void showHidden(bool hidden);
  virtual void showDisabled(bool disabled);
  virtual void showRequired(bool required);
  // Marks the widget as this control's (name and id), for focus tracking and for tests.
  void tag(QWidget* widget) const;
  Input input(Input::Kind kind) const;
  void send(Input input) { sink_.post(std::move(input)); }
  bool applying() const { return applying_; }

 private:
  InputSink& sink_;
  int id_;
  ControlKind kind_;
  std::string name_;
  std::optional<ControlState> last_;
  bool applying_ = false;
};

// The control shown by `widget` or by one of its ancestors; 0 when none.
int controlOfWidget(const QWidget* widget);

class EntryView : public ControlView {
 public:
  EntryView(InputSink& sink, const ControlState& state);
  QWidget* widget() const override;
  void acceptPending() override;

 private:
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  void showRequired(bool required) override;
  void usePicture(const std::string& picture);
  void acceptNow();
  QLineEdit* edit_;
  std::string picture_;
  bool dirty_ = false;  // typed since the last Accept
};

class TextBoxView : public ControlView {
 public:
  TextBoxView(InputSink& sink, const ControlState& state);
  QWidget* widget() const override;
  void acceptPending() override;

 private:
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  void showRequired(bool required) override;
  QPlainTextEdit* edit_;
  bool dirty_ = false;
};

// Prompts and display strings.
class LabelView : public ControlView {
 public:
  LabelView(InputSink& sink, const ControlState& state);
  QWidget* widget() const override;
  QLabel* label() const { return label_; }

 private:
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  QLabel* label_;
};

class ButtonView : public ControlView {
 public:
  ButtonView(InputSink& sink, const ControlState& state);
  QWidget* widget() const override;

 private:
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  QPushButton* button_;
};

class CheckView : public ControlView {
 public:
  CheckView(InputSink& sink, const ControlState& state);
  QWidget* widget() const override;

 private:
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  QCheckBox* check_;
};

class RadioView : public ControlView {
 public:
  RadioView(InputSink& sink, const ControlState& state);
  QWidget* widget() const override;
  QRadioButton* radio() const { return radio_; }

 private:
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  QRadioButton* radio_;
};

class OptionView : public ControlView {
 public:
  OptionView(InputSink& sink, const ControlState& state);
  QWidget* widget() const override;
  void addRadio(RadioView& radio);  // in window order

 private:
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  QGroupBox* box_;
  QButtonGroup* group_;
  std::vector<QRadioButton*> radios_;
};

class GroupView : public ControlView {
 public:
  GroupView(InputSink& sink, const ControlState& state);
  QWidget* widget() const override;

 private:
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  QGroupBox* box_;
};

class TabView;

class SheetView : public ControlView {
 public:
  SheetView(InputSink& sink, const ControlState& state);
  QWidget* widget() const override;
  QTabWidget* tabs() const { return tabs_; }
  void addTab(TabView& tab);

 private:
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  QTabWidget* tabs_;
  bool shown_ = false;  // adding the tabs changes the current tab: that is not the user's
};

class TabView : public ControlView {
 public:
  TabView(InputSink& sink, const ControlState& state);
  QWidget* widget() const override;
  void attach(QTabWidget* sheet) { sheet_ = sheet; }

 private:
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  void showHidden(bool hidden) override;
  void showDisabled(bool disabled) override;
  int index() const;
  QWidget* page_;
  QTabWidget* sheet_ = nullptr;
};

class ProgressView : public ControlView {
 public:
  ProgressView(InputSink& sink, const ControlState& state);
  QWidget* widget() const override;

 private:
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  QProgressBar* bar_;
};

class ImageView : public ControlView {
 public:
  ImageView(InputSink& sink, const ControlState& state);
  QWidget* widget() const override;

 private:
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  QLabel* image_;
};

// A drop-down list: its page of rows as the items of a combo box.
class DropListView : public ControlView {
 public:
  DropListView(InputSink& sink, const ControlState& state);
  QWidget* widget() const override;

 private:
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  void showRequired(bool required) override;
  QComboBox* combo_;
};

// The view of a control, or nullptr for controls that have no widget of their own (menus,
// items and regions).
std::unique_ptr<ControlView> makeControlView(InputSink& sink, const ControlState& state);

// Shared by the field views: a field that must be filled shows a tinted background.
void markRequired(QWidget* widget, bool required);

}  // namespace qt1cv::qtui
