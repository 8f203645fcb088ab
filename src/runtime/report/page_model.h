// The page model of a report: what each page shows and where, in thousandths of an inch from the
// page's top left corner. The layout fills it; the PDF writer draws it; tests read it directly.
#pragma once
#include <string>
#include <vector>

namespace qt1cv {

struct ReportFont {
  std::string face = "DejaVu Sans";
  int size = 8;  // points
  bool bold = false;
  long color = 0;  // 0xBBGGRR, as the framework keeps colours
  bool operator==(const ReportFont&) const = default;
};

enum class TextAlign { Left, Right, Center };

struct PageBox {
  int x = 0, y = 0, width = 0, height = 0;  // thousandths of an inch
};

// A string, or a text box (`wrap`) whose lines break at its width.
struct PageText {
  PageBox at;
  std::string text;  // as the page shows it (UTF-8)
  ReportFont font;
  TextAlign align = TextAlign::Left;
  bool wrap = false;
  bool label = false;  // a fixed text of the report, which the report's translator may replace
};

struct PageLine {
  PageBox at;  // a horizontal line has height 0
};

struct PageImage {
  PageBox at;
  std::string file;  // blank: the report's embedded logo
};

struct Page {
  int number = 0;  // from 1
  std::vector<PageText> texts;
  std::vector<PageLine> lines;
  std::vector<PageImage> images;
  bool empty() const { return texts.empty() && lines.empty() && images.empty(); }
  // The texts whose text equals `text`, in the order printed.
  std::vector<const PageText*> find(const std::string& text) const;
};

struct PageSize {
  int width = 8500, height = 11000;  // letter
};

struct PageModel {
  PageSize paper;
  bool landscape = false;
  std::vector<Page> pages;
  PageSize sheet() const { return landscape ? PageSize{paper.height, paper.width} : paper; }
};

}  // namespace qt1cv
