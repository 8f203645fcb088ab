// The agreement browse and form of the module on the desktop display, as a clerk sees them.
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <unistd.h>

#include "module/agreements/agreements.h"
#include "platform/datamodule/demo_data.h"
#include "platform/framework/krf.h"
#include "qt_fixture.h"
#include "runtime/data/database.h"

namespace qt1cv::testing {
namespace {

class AgreementMasterTest : public DemoDisplayTest {
 protected:
  void click(QWidget* window, const std::string& button) {
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
  }
};

TEST_F(AgreementMasterTest, TheBrowseListsTheAgreementsAndInsertOpensTheFormWithItsDefaults) {
  start([] { BrwCNV(); });
  qtui::WindowView* browse = waitWindow("Convenios de Facturacion");
  ASSERT_NE(browse, nullptr);
  auto* list = child<QWidget>(browse, "?Browse:1")->findChild<QTableView*>();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() >= 3; }));
  EXPECT_EQ(list->model()->index(0, 0).data().toString(), "C001");
  EXPECT_EQ(list->model()->index(0, 1).data().toString(), "Aseo Clinica Santa Maria");
  EXPECT_FALSE(child<QPushButton>(browse, "?Select:2")->isVisible());
  screenshot(browse, "agreement_browse");

  click(browse, "?Insert:3");
  qtui::WindowView* form = waitWindow("Registro Convenios de Facturacion");
  ASSERT_NE(form, nullptr);
  auto* policy = child<QLineEdit>(form, "?CNV:POLITICA");
  ASSERT_NE(policy, nullptr);
  EXPECT_EQ(policy->text(), "OLQCV");
  EXPECT_EQ(child<QLineEdit>(form, "?CNV:FECHA_FIN")->text(), "31.12.9999");
  EXPECT_EQ(child<QLineEdit>(form, "?CNV:ESTADO")->text(), "C");
  screenshot(form, "agreement_form");

  QPointer<QWidget> shown = form;
  click(form, "?Cancel");
  ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }));
  ASSERT_TRUE(waitUntil([&] { return child<QPushButton>(browse, "?Close")->isEnabled(); }));
  click(browse, "?Close");
  EXPECT_TRUE(waitFinished());
}

}  // namespace
}  // namespace qt1cv::testing
