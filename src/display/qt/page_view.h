// A report page of the preview: the page's PDF drawn by poppler at the zoom the model asks for.
#pragma once
#include <memory>
#include <string>

#include "display/qt/controls.h"

class QScrollArea;

namespace Poppler {
class Document;
}

namespace qt1cv::qtui {

class PageView : public ControlView {
 public:
  PageView(InputSink& sink, const ControlState& state);
  ~PageView() override;
  QWidget* widget() const override;

 private:
  void show(const ControlState& now, const ControlState* before, bool settled) override;
  void draw(const ControlState& now);
  QScrollArea* area_;
  QLabel* page_;
  std::string file_;
  std::unique_ptr<Poppler::Document> document_;
};

}  // namespace qt1cv::qtui
