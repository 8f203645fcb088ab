/*
 * Shows the state of a window's controls in Qt widgets and turns what the user does there into
 * Input messages for a sink. makeControlView picks a view by the control's kind;
 * ControlView::apply then compares each new state with the last one applied and passes both to the
 * view's show, which touches the widget where they differ. Typed text, ticks and selections are
 * rewritten on the first state or a settled one, so an unsettled state does not overwrite what the
 * user is typing. Text fields send each edit at once and an accept when the user leaves or presses
 * Enter, with a dirty flag marking edits not yet accepted. Radios and tabs must be joined to their
 * option or sheet, whose 1-based value selects among them.
 */
#include "display/qt/controls.h"

#include "display/qt/page_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "display/qt/list_view.h"
#include "display/qt/qt_text.h"

namespace qt1cv::qtui {

namespace {

const char* const kControlProperty = "qt1cv.control";

// Calls `left` when the user moves the focus away from the watched widget inside its window
// (not when another window, a popup or a dialog takes it for a while).
class FocusOutWatcher : public QObject {
 public:
  // The watched widget is the parent, so Qt deletes the watcher together with it and nobody else
  // has to keep the pointer.
  FocusOutWatcher(QWidget* watched, std::function<void()> left)
      : QObject(watched), watched_(watched), left_(std::move(left)) {
    watched->installEventFilter(this);
  }
  // Returns false on each path, so the widget still handles the focus event itself.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::FocusOut) return false;
    auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A window that a dialog disables takes the focus away too; the user did not leave.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && watched_->isEnabled()) left_();
    return false;
  }

 private:
  QWidget* watched_;
  std::function<void()> left_;
};

QString textOf(const ControlState& c) { return qs(c.text); }

// With no earlier state everything counts as changed, which is how the first apply sets up the
// whole widget. The field is a pointer to a ControlState member.
bool changed(const ControlState* before, auto field, const ControlState& now) {
  return !before || before->*field != now.*field;
}

// Keeps what the user may type into a field with this picture: digits and signs for numbers,
// digits and separators for dates and times.
QValidator* validatorFor(const std::string& picture, QObject* parent) {
  // The patterns limit the characters, not the form: "1-2,," passes as a number, and an empty
  // field is accepted too. Other pictures get a null validator, which leaves typing free.
  if (isNumberPicture(picture))
    return new QRegularExpressionValidator(QRegularExpression("[-+0-9.,() ]*"), parent);
  if (isDatePicture(picture)) return new QRegularExpressionValidator(QRegularExpression("[0-9./:\\- ]*"), parent);
  return nullptr;
}

}  // namespace

// ----- ControlView -----

ControlView::ControlView(InputSink& sink, const ControlState& state)
    : sink_(sink), id_(state.id), kind_(state.kind), name_(state.name) {}

void ControlView::apply(const ControlState& now, bool settled) {
  const ControlState* before = last_ ? &*last_ : nullptr;
  // Setting a widget's value can fire the same signal as a user's change. Handlers of such signals
  // test applying(), so the program's own updates are not sent back as input.
  applying_ = true;
  if (changed(before, &ControlState::hidden, now)) showHidden(now.hidden);
  if (changed(before, &ControlState::disabled, now)) showDisabled(now.disabled);
  if (changed(before, &ControlState::required, now)) showRequired(now.required);
  if (changed(before, &ControlState::tip, now)) widget()->setToolTip(qs(now.tip));
  show(now, before, settled);
  applying_ = false;
  // Stored last because before points into last_; an earlier assignment would make the old and new
  // states equal and hide each change from show.
  last_ = now;
}

void ControlView::showHidden(bool hidden) { widget()->setHidden(hidden); }
void ControlView::showDisabled(bool disabled) { widget()->setEnabled(!disabled); }
// Does nothing by default; entries, text boxes and drop-down lists override it with a tint.
void ControlView::showRequired(bool) {}

void ControlView::tag(QWidget* widget) const {
  widget->setObjectName(qs(name_));
  widget->setProperty(kControlProperty, id_);
}

Input ControlView::input(Input::Kind kind) const {
  Input in;
  in.kind = kind;
  in.control = id_;
  return in;
}

// Climbs from the widget to the nearest tagged one, since the widget at hand may be an inner part
// of a control, such as the viewport of a text box. The window itself is still looked at, but the
// climb ends there, so a dialog does not resolve to a control of its parent window. Returns 0 when
// nothing is tagged.
int controlOfWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant id = w->property(kControlProperty);
    if (id.isValid()) return id.toInt();
    if (w->isWindow()) break;
  }
  return 0;
}

void markRequired(QWidget* widget, bool required) {
  if (!required) {
    // An empty palette drops the widget's own colours, so it inherits them again from its parent
    // and the application.
    widget->setPalette(QPalette());
    return;
  }
  QPalette tinted = widget->palette();
  tinted.setColor(QPalette::Base, QColor(255, 243, 196));
  widget->setPalette(tinted);
}

// ----- entries -----

EntryView::EntryView(InputSink& sink, const ControlState& state) : ControlView(sink, state), edit_(new QLineEdit) {
  tag(edit_);
  QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& text) {
    if (applying()) return;
    dirty_ = true;
    Input in = input(Input::Kind::Edit);
    in.text = ss(text);
    send(in);
  });
  // Enter accepts even an unchanged text, whereas leaving the field accepts only after an edit.
  QObject::connect(edit_, &QLineEdit::returnPressed, edit_, [this] { acceptNow(); });
  new FocusOutWatcher(edit_, [this] { acceptPending(); });
}

QWidget* EntryView::widget() const { return edit_; }

void EntryView::acceptPending() {
  if (dirty_) acceptNow();
}

void EntryView::acceptNow() {
  // Cleared before sending: if handling the input moves the focus away, acceptPending finds
  // nothing waiting and the text is not accepted twice.
  dirty_ = false;
  Input in = input(Input::Kind::Accept);
  in.text = ss(edit_->text());
  send(in);
}

void EntryView::usePicture(const std::string& picture) {
  picture_ = picture;
  int width = pictureWidth(picture);
  edit_->setMaxLength(width > 0 ? width : 32767);
  edit_->setAlignment(isNumberPicture(picture) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
  // The line edit does not own its validator and setValidator does not delete the old one, so
  // without this each change of picture would leave another behind as a child of the edit.
  delete edit_->validator();
  edit_->setValidator(validatorFor(picture, edit_));
  // One character more than the picture, kept between 4 and 60: a width of 10 gives 11, 2 gives 4
  // and 150 gives 60. A picture without a width gets 20.
  int shown = std::clamp(width > 0 ? width + 1 : 20, 4, 60);
  edit_->setMinimumWidth(characterWidth(shown) + 12);
}

void EntryView::show(const ControlState& now, const ControlState* before, bool settled) {
  if (changed(before, &ControlState::picture, now)) usePicture(now.picture);
  if (changed(before, &ControlState::readOnly, now)) edit_->setReadOnly(now.readOnly);
  if (changed(before, &ControlState::secret, now))
    edit_->setEchoMode(now.secret ? QLineEdit::Password : QLineEdit::Normal);
  if (!before || settled) {
    QString value = shownValue(now.text, now.picture);
    // Equal text is left alone, which keeps the cursor and the selection, and also keeps a pending
    // edit marked as dirty.
    if (value != edit_->text()) {
      int cursor = edit_->cursorPosition();
      edit_->setText(value);
      // setText puts the cursor at the end, so it goes back to where the user had it, or to the
      // end of a shorter value: position 8 in a new text of 5 becomes 5.
      if (edit_->hasFocus()) edit_->setCursorPosition(std::min<int>(cursor, static_cast<int>(value.size())));
      dirty_ = false;
    }
  }
}

void EntryView::showRequired(bool required) { markRequired(edit_, required); }

// ----- multi-line texts -----

TextBoxView::TextBoxView(InputSink& sink, const ControlState& state)
    : ControlView(sink, state), edit_(new QPlainTextEdit) {
  tag(edit_);
  edit_->setTabChangesFocus(true);
  QObject::connect(edit_, &QPlainTextEdit::textChanged, edit_, [this] {
    // Unlike a line edit's textEdited, textChanged also fires for setPlainText, so without this
    // test each value shown would come back as an edit.
    if (applying()) return;
    dirty_ = true;
    Input in = input(Input::Kind::Edit);
    in.text = ss(edit_->toPlainText());
    send(in);
  });
  new FocusOutWatcher(edit_, [this] { acceptPending(); });
}

QWidget* TextBoxView::widget() const { return edit_; }

void TextBoxView::acceptPending() {
  if (!dirty_) return;
  dirty_ = false;
  Input in = input(Input::Kind::Accept);
  in.text = ss(edit_->toPlainText());
  send(in);
}

void TextBoxView::show(const ControlState& now, const ControlState* before, bool settled) {
  if (changed(before, &ControlState::readOnly, now)) edit_->setReadOnly(now.readOnly);
  if (!before || settled) {
    QString value = textOf(now);
    // toPlainText gives bare line feeds. Without this, a text with "\r\n" would differ on each
    // settled state and be set again, losing the cursor position.
    value.replace("\r\n", "\n");
    if (value != edit_->toPlainText()) {
      edit_->setPlainText(value);
      dirty_ = false;
    }
  }
}

void TextBoxView::showRequired(bool required) { markRequired(edit_, required); }

// ----- prompts and strings -----

LabelView::LabelView(InputSink& sink, const ControlState& state) : ControlView(sink, state), label_(new QLabel) {
  tag(label_);
  label_->setTextFormat(Qt::PlainText);  // strings show data: never markup
  if (state.kind == ControlKind::String) label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

QWidget* LabelView::widget() const { return label_; }

void LabelView::show(const ControlState& now, const ControlState* before, bool) {
  if (!changed(before, &ControlState::text, now) && !changed(before, &ControlState::picture, now)) return;
  if (kind() == ControlKind::Prompt) {
    // A prompt with an entry keeps its accelerator: Alt and the letter go to the entry.
    label_->setText(label_->buddy() ? textOf(now) : withoutAccelerator(textOf(now)));
    return;
  }
  label_->setText(shownValue(now.text, now.picture));
  // A string keeps room for what its picture can show, whatever it shows now (a description
  // filled in after the window opened).
  if (changed(before, &ControlState::picture, now) && kind() == ControlKind::String)
    label_->setMinimumWidth(std::clamp(pictureWidth(now.picture), 0, 60) * label_->fontMetrics().averageCharWidth());
  label_->setAlignment(isNumberPicture(now.picture) ? Qt::AlignRight | Qt::AlignVCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter);
}

// ----- buttons, checks, radios -----

ButtonView::ButtonView(InputSink& sink, const ControlState& state)
    : ControlView(sink, state), button_(new QPushButton) {
  tag(button_);
  // In a dialog, Qt lets a focused auto-default button take over Enter; with this off, the default
  // button is the one whose state says isDefault.
  button_->setAutoDefault(false);
  QObject::connect(button_, &QPushButton::clicked, button_, [this] { send(input(Input::Kind::Press)); });
}

QWidget* ButtonView::widget() const { return button_; }

void ButtonView::show(const ControlState& now, const ControlState* before, bool) {
  if (changed(before, &ControlState::text, now)) button_->setText(textOf(now));
  if (changed(before, &ControlState::isDefault, now)) button_->setDefault(now.isDefault);
}

CheckView::CheckView(InputSink& sink, const ControlState& state) : ControlView(sink, state), check_(new QCheckBox) {
  tag(check_);
  // clicked fires for the user's action but not for setChecked, so show can set the tick without
  // sending a press.
  QObject::connect(check_, &QCheckBox::clicked, check_, [this] { send(input(Input::Kind::Press)); });
}

QWidget* CheckView::widget() const { return check_; }

void CheckView::show(const ControlState& now, const ControlState* before, bool settled) {
  if (changed(before, &ControlState::text, now)) check_->setText(textOf(now));
  if ((!before || settled) && check_->isChecked() != (now.value != 0)) check_->setChecked(now.value != 0);
}

RadioView::RadioView(InputSink& sink, const ControlState& state) : ControlView(sink, state), radio_(new QRadioButton) {
  tag(radio_);
  QObject::connect(radio_, &QRadioButton::clicked, radio_, [this](bool checked) {
    if (checked) send(input(Input::Kind::Press));
  });
}

QWidget* RadioView::widget() const { return radio_; }

// Handles the caption alone; which radio is checked comes from the value of the option, in
// OptionView::show.
void RadioView::show(const ControlState& now, const ControlState* before, bool) {
  if (changed(before, &ControlState::text, now)) radio_->setText(textOf(now));
}

OptionView::OptionView(InputSink& sink, const ControlState& state)
    : ControlView(sink, state), box_(new QGroupBox), group_(new QButtonGroup(box_)) {
  tag(box_);
  new QVBoxLayout(box_);
}

QWidget* OptionView::widget() const { return box_; }

// The order of the calls numbers the radios: the first one added stands for value 1 of the option.
void OptionView::addRadio(RadioView& radio) {
  radios_.push_back(radio.radio());
  group_->addButton(radio.radio());
  box_->layout()->addWidget(radio.radio());
}

void OptionView::show(const ControlState& now, const ControlState* before, bool settled) {
  if (changed(before, &ControlState::text, now)) {
    box_->setTitle(textOf(now));
    box_->setFlat(now.text.empty());
  }
  if (before && !settled) return;
  // Value 2 checks the second radio. Zero, a negative value (raised to 0) or one above the number
  // of radios leaves none checked.
  std::size_t chosen = static_cast<std::size_t>(std::max(0, now.value));
  if (chosen >= 1 && chosen <= radios_.size()) {
    radios_[chosen - 1]->setChecked(true);
  } else if (QAbstractButton* checked = group_->checkedButton()) {
    group_->setExclusive(false);  // an exclusive group cannot have none checked
    checked->setChecked(false);
    group_->setExclusive(true);
  }
}

// ----- groups, sheets and tabs -----

GroupView::GroupView(InputSink& sink, const ControlState& state) : ControlView(sink, state), box_(new QGroupBox) {
  tag(box_);
}

QWidget* GroupView::widget() const { return box_; }

void GroupView::show(const ControlState& now, const ControlState* before, bool) {
  if (changed(before, &ControlState::text, now)) box_->setTitle(textOf(now));
}

SheetView::SheetView(InputSink& sink, const ControlState& state) : ControlView(sink, state), tabs_(new QTabWidget) {
  tag(tabs_);
  QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this](int index) {
    // Adding the first tab to an empty sheet already changes the current index, so nothing is sent
    // until the first show. After that, applying() holds back the changes show makes itself, and
    // -1 means there is no current tab.
    if (applying() || !shown_ || index < 0) return;
    Input in = input(Input::Kind::ChooseTab);
    in.row = index + 1;
    send(in);
  });
}

QWidget* SheetView::widget() const { return tabs_; }

// The tab gets its title from its own state, so attach must come before the first apply of the
// TabView. Until then its index is -1 and the title is skipped, yet apply records the state, and
// the same title would not be tried again.
void SheetView::addTab(TabView& tab) {
  tabs_->addTab(tab.widget(), QString());
  tab.attach(tabs_);
}

void SheetView::show(const ControlState& now, const ControlState* before, bool settled) {
  shown_ = true;
  if (before && !settled) return;
  // Tabs count from 1 in the state and from 0 in Qt. A value of 0 or past the last tab keeps the
  // current one.
  int index = now.value - 1;
  if (index >= 0 && index < tabs_->count() && index != tabs_->currentIndex()) tabs_->setCurrentIndex(index);
}

TabView::TabView(InputSink& sink, const ControlState& state) : ControlView(sink, state), page_(new QWidget) {
  tag(page_);
}

QWidget* TabView::widget() const { return page_; }

int TabView::index() const { return sheet_ ? sheet_->indexOf(page_) : -1; }

void TabView::show(const ControlState& now, const ControlState* before, bool) {
  if (changed(before, &ControlState::text, now) && index() >= 0) sheet_->setTabText(index(), textOf(now));
}

// Works on the tab's button in the sheet, because the tab widget itself decides when a page is
// visible.
void TabView::showHidden(bool hidden) {
  if (index() >= 0) sheet_->setTabVisible(index(), !hidden);
}

void TabView::showDisabled(bool disabled) {
  if (index() >= 0) sheet_->setTabEnabled(index(), !disabled);
}

// ----- progress bars and images -----

ProgressView::ProgressView(InputSink& sink, const ControlState& state)
    : ControlView(sink, state), bar_(new QProgressBar) {
  tag(bar_);
}

QWidget* ProgressView::widget() const { return bar_; }

void ProgressView::show(const ControlState& now, const ControlState*, bool) {
  // The ends may come in either order, and clamp needs the lower one first. With a range of 100 to
  // 0, a value of 120 shows as 100; Qt would ignore a value outside the range. Two zeros make Qt
  // show a busy bar.
  int low = std::min(now.rangeLow, now.rangeHigh), high = std::max(now.rangeLow, now.rangeHigh);
  if (bar_->minimum() != low || bar_->maximum() != high) bar_->setRange(low, high);
  bar_->setValue(std::clamp(now.value, low, high));
}

ImageView::ImageView(InputSink& sink, const ControlState& state) : ControlView(sink, state), image_(new QLabel) {
  tag(image_);
}

QWidget* ImageView::widget() const { return image_; }

void ImageView::show(const ControlState& now, const ControlState* before, bool) {
  // The control's text is the name of the picture file. One that cannot be loaded gives a null
  // pixmap, and the label shows nothing.
  if (changed(before, &ControlState::text, now)) image_->setPixmap(QPixmap(textOf(now)));
}

// ----- drop-down lists -----

DropListView::DropListView(InputSink& sink, const ControlState& state)
    : ControlView(sink, state), combo_(new QComboBox) {
  tag(combo_);
  // activated fires for a choice by the user, even of the row already chosen, and not for
  // setCurrentIndex, so no applying() test is needed.
  QObject::connect(combo_, &QComboBox::activated, combo_, [this](int index) {
    Input in = input(Input::Kind::ChooseRow);
    in.row = index + 1;
    send(in);
  });
}

QWidget* DropListView::widget() const { return combo_; }

void DropListView::show(const ControlState& now, const ControlState* before, bool settled) {
  const ListState& list = now.list;
  if (!before || before->list.rows != list.rows) {
    combo_->clear();
    for (const auto& row : list.rows) {
      QStringList cells;
      // Columns of width 0 are left out, while cells beyond the declared columns are kept. Cells
      // "01" and "Caja" read "01  Caja", or just "Caja" if the first column has width 0.
      for (std::size_t i = 0; i < row.size(); ++i)
        if (i >= list.columns.size() || list.columns[i].width > 0) cells << qs(row[i]).trimmed();
      combo_->addItem(cells.join("  "));
    }
  }
  // Refilling the combo makes Qt select its first item, so the selection is set again whenever the
  // rows changed, even if the state is not settled. A selected of 0 becomes index -1, no choice.
  if ((!before || settled || before->list.rows != list.rows) && combo_->currentIndex() != list.selected - 1)
    combo_->setCurrentIndex(list.selected - 1);
}

void DropListView::showRequired(bool required) { markRequired(combo_, required); }

// ----- making the views -----

std::unique_ptr<ControlView> makeControlView(InputSink& sink, const ControlState& state) {
  switch (state.kind) {
    case ControlKind::Entry: return std::make_unique<EntryView>(sink, state);
    case ControlKind::TextBox: return std::make_unique<TextBoxView>(sink, state);
    case ControlKind::Prompt:
    case ControlKind::String: return std::make_unique<LabelView>(sink, state);
    case ControlKind::Button: return std::make_unique<ButtonView>(sink, state);
    case ControlKind::Check: return std::make_unique<CheckView>(sink, state);
    case ControlKind::Option: return std::make_unique<OptionView>(sink, state);
    case ControlKind::Radio: return std::make_unique<RadioView>(sink, state);
    case ControlKind::List:
      if (state.list.drop) return std::make_unique<DropListView>(sink, state);
      return std::make_unique<ListView>(sink, state);
    case ControlKind::Sheet: return std::make_unique<SheetView>(sink, state);
    case ControlKind::Tab: return std::make_unique<TabView>(sink, state);
    case ControlKind::Group: return std::make_unique<GroupView>(sink, state);
    case ControlKind::Progress: return std::make_unique<ProgressView>(sink, state);
    case ControlKind::Image: return std::make_unique<ImageView>(sink, state);
    case ControlKind::Page: return std::make_unique<PageView>(sink, state);
    // These kinds get no view here, so the result is null and the caller has to check for it.
    case ControlKind::Region:
    case ControlKind::Menu:
    case ControlKind::Item:
    case ControlKind::Separator: break;
  }
  return nullptr;
}

}  // namespace qt1cv::qtui
