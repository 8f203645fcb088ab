// Message boxes and the error manager's stop dialog as Qt message boxes, answered by clicking.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "qt_fixture.h"
#include "runtime/data/error.h"
#include "runtime/ui/display.h"
#include "runtime/ui/message_box.h"

namespace qt1cv::testing {
namespace {

// A procedure's window offers two buttons: one asks a yes/no question and logs the number
// answered, the other calls the error manager's stop dialog and logs "went on" if that call
// returns. Both calls hold up the procedure's loop until the box is answered, so the tests press a
// button, wait for the box, answer it on the GUI thread and read the outcome from the log or the
// finished run. The last two tests use the plain fixture, for a box asked for on the GUI thread
// and for the clipboard.
class MessageTest : public QtDisplayTest {
 protected:
  void SetUp() override {
    QtDisplayTest::SetUp();
    start([this] {
      Window w("Convenio");
      w.addButton("?Delete", "&Borrar");
      w.addButton("?Fail", "&Error");
      w.open();
      runLoop(w, log_, [&](Window& win) {
        if (win.is(EventKind::Accepted, "?Delete")) {
          // The "|" breaks the text into lines and arrives in the box as a newline. The button
          // constants are added up to say which are offered, and the last argument picks the
          // default.
          int answer = message("¿Borra el convenio C001?|No se podrá deshacer.", "Atención", Icon::Question,
                               MessageButton::Yes + MessageButton::No, MessageButton::No);
          log_.add("answer " + std::to_string(answer));
        }
        if (win.is(EventKind::Accepted, "?Fail")) {
          ErrorClass errors;
          // Returns if the user chooses to go on. If the user aborts, the call does not come back:
          // the procedure ends with a failure and the next line never runs.
          errors.stop("No se puede abrir el archivo CNV");
          log_.add("went on");
        }
      });
    });
    window_ = waitWindow("Convenio");
    ASSERT_NE(window_, nullptr);
  }

  // Polls until a message box is visible and returns null if none turns up in time, so callers
  // check the result before they use it.
  QMessageBox* waitBox() {
    QMessageBox* box = nullptr;
    waitUntil([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
      return box != nullptr;
    });
    return box;
  }
  // Compares the whole label, including the "&" of its accelerator, and gives null if no button
  // matches.
  static QAbstractButton* button(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
      if (b->text() == text) return b;
    return nullptr;
  }
  static QStringList buttonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    // The order of the buttons in a box depends on the platform's style; sorting makes the
    // comparison independent of it.
    texts.sort();
    return texts;
  }

  qtui::WindowView* window_ = nullptr;
};

TEST_F(MessageTest, QuestionShowsItsLinesIconAndDefaultAndAnswersTheButtonClicked) {
  QTest::mouseClick(child<QPushButton>(window_, "?Delete"), Qt::LeftButton);
  QMessageBox* box = waitBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QString::fromUtf8("¿Borra el convenio C001?\nNo se podrá deshacer."));
  EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Atención"));
  EXPECT_EQ(box->icon(), QMessageBox::Question);
  EXPECT_EQ(buttonTexts(box), (QStringList{"&No", QString::fromUtf8("&Sí")}));
  ASSERT_NE(box->defaultButton(), nullptr);
  EXPECT_EQ(box->defaultButton()->text(), "&No");
  // The window waits for the answer: it takes no input meanwhile.
  EXPECT_TRUE(waitUntil([&] { return !window_->centralWidget()->isEnabled(); }));
  screenshot(box, "message_box");
  QTest::mouseClick(button(box, QString::fromUtf8("&Sí")), Qt::LeftButton);
  EXPECT_TRUE(saw("answer " + std::to_string(MessageButton::Yes)));
  // The window takes input again only after the answer is in, and that change has to be waited for
  // too.
  EXPECT_TRUE(waitUntil([&] { return window_->centralWidget()->isEnabled(); }));
}

TEST_F(MessageTest, EscapeAnswersNo) {
  QTest::mouseClick(child<QPushButton>(window_, "?Delete"), Qt::LeftButton);
  QMessageBox* box = waitBox();
  ASSERT_NE(box, nullptr);
  // The key is meant for the box, so the box has to be the active window before it is sent.
  ASSERT_TRUE(QTest::qWaitForWindowActive(box));
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_TRUE(saw("answer " + std::to_string(MessageButton::No)));
}

TEST_F(MessageTest, StopDialogLetsTheUserGoOn) {
  QTest::mouseClick(child<QPushButton>(window_, "?Fail"), Qt::LeftButton);
  QMessageBox* box = waitBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->icon(), QMessageBox::Critical);
  EXPECT_TRUE(box->text().contains("No se puede abrir el archivo CNV")) << box->text().toStdString();
  EXPECT_EQ(buttonTexts(box), (QStringList{"&Anular", "&Omitir"}));
  screenshot(box, "stop_dialog");
  // Of the two buttons this is the one that lets stop() return, which the log entry then proves.
  QTest::mouseClick(button(box, "&Omitir"), Qt::LeftButton);
  EXPECT_TRUE(saw("went on"));
}

TEST_F(MessageTest, StopDialogEndsTheProcedureWhenTheUserAborts) {
  QTest::mouseClick(child<QPushButton>(window_, "?Fail"), Qt::LeftButton);
  QMessageBox* box = waitBox();
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(button(box, "&Anular"), Qt::LeftButton);
  // The absence of "went on" means something only once the run is over, so this wait comes before
  // the check.
  ASSERT_TRUE(waitUntil([&] { return runs_.front()->finished(); }));
  EXPECT_FALSE(log_.contains("went on"));
  EXPECT_TRUE(waitUntil([&] { return display_->window("Convenio") == nullptr; }));
  // The failure text is read before runs_ is cleared, as clearing drops the run that holds it.
  EXPECT_NE(runs_.front()->failure().find("ended by the user"), std::string::npos);
  runs_.clear();  // its failure is the point
}

// A box asked for on the GUI thread itself (by the display's own code) is shown there.
TEST_F(QtDisplayTest, MessageBoxAskedOnTheGuiThreadIsAnsweredThere) {
  MessageRequest request{"¿Continuar?", "Pregunta", Icon::Question, MessageButton::Yes + MessageButton::No,
                         MessageButton::Yes, nullptr};
  QString shown;
  // messageBox() below does not return until the box is answered, and nothing after it could
  // click. The timer is set first and fires from the event loop that runs while the box is open.
  QTimer::singleShot(0, [&] {
    QMessageBox* box = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (box = shownDialog<QMessageBox>()) != nullptr; }));
    shown = box->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == "&No") b->click();
  });
  // The request makes Yes the default, so an answer of No can only come from the click, not from
  // the default button.
  EXPECT_EQ(display_->messageBox(request), MessageButton::No);
  EXPECT_EQ(shown, QString::fromUtf8("¿Continuar?"));
}

// A statement a procedure thread copies reaches the system clipboard, accents included.
TEST_F(QtDisplayTest, TextPutOnTheClipboardByAProcedureIsOnTheSystemClipboard) {
  // Emptied first, so that text left by an earlier test cannot satisfy the wait.
  QGuiApplication::clipboard()->clear();
  start([] { setClipboard("SELECT * FROM CNV WHERE DESCRIPCION = 'Año'"); });
  EXPECT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text() == QString::fromUtf8("SELECT * FROM CNV WHERE DESCRIPCION = 'Año'"); }))
      << QGuiApplication::clipboard()->text().toStdString();
}

}  // namespace
}  // namespace qt1cv::testing
