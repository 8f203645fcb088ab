/*
 * Draws the first page of a PDF file into a label inside a scroll area. A change of file or zoom
 * in the control state leads to draw, which loads the document again only when the file name
 * differs and renders the page at the requested zoom.
 */
#include "display/qt/page_view.h"

#include <poppler-qt6.h>

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

#include <algorithm>

namespace qt1cv::qtui {

namespace {
constexpr double kScreenDpi = 96.0;
}

PageView::PageView(InputSink& sink, const ControlState& state)
    : ControlView(sink, state), area_(new QScrollArea), page_(new QLabel) {
  tag(area_);
  page_->setAlignment(Qt::AlignCenter);
  page_->setBackgroundRole(QPalette::Dark);
  area_->setWidget(page_);
  area_->setWidgetResizable(true);
  area_->setAlignment(Qt::AlignCenter);
  area_->setMinimumSize(860, 560);
}

// Defined here, where Poppler::Document is a complete type, because the unique_ptr must delete it
// and the header only declares it.
PageView::~PageView() = default;

QWidget* PageView::widget() const { return area_; }

void PageView::show(const ControlState& now, const ControlState* before, bool) {
  if (!before || before->file != now.file || before->value != now.value) draw(now);
}

void PageView::draw(const ControlState& now) {
  if (now.file != file_) {
    file_ = now.file;
    document_ = file_.empty() ? nullptr : Poppler::Document::load(QString::fromStdString(file_));
    if (document_) {
      document_->setRenderHint(Poppler::Document::Antialiasing);
      document_->setRenderHint(Poppler::Document::TextAntialiasing);
    }
  }
  std::unique_ptr<Poppler::Page> page = document_ && document_->numPages() > 0 ? document_->page(0) : nullptr;
  if (!page) {
    page_->setPixmap(QPixmap());
    page_->setText(file_.empty() ? QString() : QStringLiteral("No se puede mostrar la pagina"));
    return;
  }
  // The value is a percentage of 96 dpi and counts as at least 10: 150 gives 144 dpi, 0 gives 9.6.
  double dpi = kScreenDpi * std::max(10, now.value) / 100.0;
  page_->setPixmap(QPixmap::fromImage(page->renderToImage(dpi, dpi)));
}

}  // namespace qt1cv::qtui
