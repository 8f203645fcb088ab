// The report preview on the desktop: the pages drawn from their PDF, page moves and zoom by the
// buttons, and the print dialog.
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>

#include "qt_fixture.h"
#include "runtime/report/output.h"
#include "runtime/report/private_files.h"
#include "support/simple_pdf.h"

namespace qt1cv::testing {
namespace {

// A two-page PDF written to a folder of the test's own is shown by the preview on a procedure
// thread, and the tests press its buttons and look at the pixels of the page label. Each wait
// polls that image or the dialog, because drawing and page moves finish later than the click. The
// outcome is read after the procedure has ended.
bool hasInk(const QImage& image) {
  // Every second pixel both ways is enough for text: a quarter of the page is looked at. A null
  // image has no rows and counts as empty.
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2)
      if (image.pixelColor(x, y).lightness() < 100) return true;
  return false;
}

class PreviewDisplayTest : public QtDisplayTest {
 protected:
  void SetUp() override {
    QtDisplayTest::SetUp();
    folder_ = newReportBase();
    std::filesystem::create_directory(folder_);
    auto set = writePdfSet(folder_, {{"EMPRESA DE SERVICIOS S.A.          Sistema - Tarvelon      Pagina  1",
                                      "Cotizaciones de Convenios", "",
                                      "C001  Convenio de aseo", "  Ene   Feb   Mar   Abr   May   Jun",
                                      "Aseo PARA 01", "  1,500,000   1,500,000   1,500,000"},
                                     {"Pagina  2", "IVA", "  285,000   285,000"}});
    pages_ = {set.pages, set.whole, "Cotizaciones de Convenios"};
    start([this] { outcome_ = showPreview(pages_, {}, look_); });
    window_ = waitWindow("Vista Preliminar");
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    // The procedure must end before its folder goes, since the preview draws from the files in it.
    QtDisplayTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  // Gives a null image until a page is drawn, so callers can poll it.
  QImage page() {
    auto* area = child<QScrollArea>(window_, "?Pagina");
    auto* label = area ? qobject_cast<QLabel*>(area->widget()) : nullptr;
    return label ? label->pixmap().toImage() : QImage();
  }
  void click(const std::string& button) {
    auto* b = child<QPushButton>(window_, button);
    ASSERT_NE(b, nullptr) << button;
    b->click();
  }

  std::filesystem::path folder_;
  PreviewLook look_;
  ReportPages pages_;
  // Written by the procedure's thread and read by the test's. It starts as Cancelled, so finding
  // Closed proves the preview returned that answer.
  std::atomic<PreviewOutcome> outcome_{PreviewOutcome::Cancelled};
  QWidget* window_ = nullptr;
};

TEST_F(PreviewDisplayTest, DrawsEachPageAndZooms) {
  ASSERT_TRUE(waitUntil([&] { return !page().isNull(); }));
  QImage first = page();
  // A letter page at 96 dots per inch, with something drawn on it.
  EXPECT_EQ(first.width(), 816);
  EXPECT_EQ(first.height(), 1056);
  EXPECT_TRUE(hasInk(first)) << "the page looks empty";
  screenshot(window_, "report_preview");
  click("?Siguiente");
  // The two pages carry different text, so any difference in pixels shows that the page moved.
  ASSERT_TRUE(waitUntil([&] { return page() != first; }));
  click("?Acercar");
  // One zoom step is a quarter more: 816 times 1.25 is 1020.
  ASSERT_TRUE(waitUntil([&] { return page().width() == 1020; }));
  click("?Cerrar");
  ASSERT_TRUE(waitFinished());
  EXPECT_EQ(outcome_, PreviewOutcome::Closed);
}

TEST_F(PreviewDisplayTest, PrintOpensThePrintDialogAndCancellingItKeepsThePreview) {
  click("?Imprimir");
  QPrintDialog* dialog = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (dialog = shownDialog<QPrintDialog>()) != nullptr; }));
  screenshot(dialog, "report_print_dialog");
  dialog->reject();
  // The dialog must be gone before the preview's own close button is pressed.
  ASSERT_TRUE(waitUntil([&] { return shownDialog<QPrintDialog>() == nullptr; }));
  click("?Cerrar");
  ASSERT_TRUE(waitFinished());
  EXPECT_EQ(outcome_, PreviewOutcome::Closed);
}

class MaximisedPreviewDisplayTest : public PreviewDisplayTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, which starts the procedure that reads look_.
    look_.maximised = true;
    PreviewDisplayTest::SetUp();
  }
};

TEST_F(MaximisedPreviewDisplayTest, AMaximisedPreviewOpensFillingTheScreen) {
  EXPECT_TRUE(waitUntil([&] { return window_->isMaximized(); }));
  click("?Cerrar");
  ASSERT_TRUE(waitFinished());
}

}  // namespace
}  // namespace qt1cv::testing
