// What a window's model says of its look, as the Qt display shows it: the icon the window names
// (bundled with the display, else the display's own) and the alignment of a list's headers.
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QTableView>

#include "qt_fixture.h"

namespace qt1cv::testing {
namespace {

QImage imageOf(const QIcon& icon) { return icon.pixmap(32, 32).toImage(); }

class WindowLookTest : public QtDisplayTest {
 protected:
  // Opens a window with this caption and icon name, its list's column right-aligned with the
  // header alignment given.
  void open(const std::string& caption, const std::string& icon, std::optional<Align> header) {
    start([this, caption, icon, header] {
      Window w(caption);
      w.setIcon(icon);
      w.addList("?Lista", {{"Fecha Inicial", "Fecha Convenio", "@d6.", 10, Align::Right, header}});
      w.open();
      w.setPage("?Lista", {{"01.02.2024"}}, 1, false, false);
      runLoop(w, log_);
    });
  }
};

TEST_F(WindowLookTest, AWindowShowsTheBundledIconItNamesOrTheDisplaysOwn) {
  open("Con icono", "LIQUIDAR.ICO", std::nullopt);
  open("Icono ausente", "NOHAY.ICO", std::nullopt);
  qtui::WindowView* named = waitWindow("Con icono");
  qtui::WindowView* missing = waitWindow("Icono ausente");
  ASSERT_NE(named, nullptr);
  ASSERT_NE(missing, nullptr);
  QIcon bundled(":/qt1cv/icons/LIQUIDAR.ICO");
  ASSERT_FALSE(bundled.availableSizes().isEmpty()) << "the icon is bundled with the display";
  EXPECT_EQ(imageOf(named->windowIcon()), imageOf(bundled));
  EXPECT_FALSE(missing->windowIcon().isNull());
  EXPECT_EQ(imageOf(missing->windowIcon()), imageOf(missing->style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
}

TEST_F(WindowLookTest, AHeaderTakesItsOwnAlignmentOrTheColumns) {
  open("Centrado", "", Align::Center);
  open("Sin alineacion propia", "", std::nullopt);
  struct Case {
    const char* caption;
    Qt::Alignment header;
  } cases[] = {{"Centrado", Qt::AlignCenter}, {"Sin alineacion propia", Qt::AlignRight | Qt::AlignVCenter}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    qtui::WindowView* view = waitWindow(c.caption);
    ASSERT_NE(view, nullptr);
    auto* table = child<QWidget>(view, "?Lista")->findChild<QTableView*>();
    ASSERT_NE(table, nullptr);
    QAbstractItemModel* rows = table->model();
    ASSERT_TRUE(waitUntil([&] { return rows->rowCount() == 1; }));
    EXPECT_EQ(rows->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(), c.header);
    EXPECT_EQ(rows->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
  }
}

}  // namespace
}  // namespace qt1cv::testing
