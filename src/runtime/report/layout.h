// Report layout: bands of controls printed one under the other into the detail area of a page,
// a page header on every page, page breaks when a band does not fit, groups with their headers
// and footers, and totals that never wrap. Positions are thousandths of an inch.
//
//   ReportLayout report(paper, /*detail*/ {354, 1292, 10385, 6698});
//   report.setPageHeader({354, 200, 10385, 1000}, [&](int page) { return headerBand(page); });
//   Band detail(396);
//   detail.text({0, 0, 5000, 167}, row.label);
//   report.print(detail);
//   PageModel pages = report.finish();
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"
#include "runtime/report/page_model.h"

namespace qt1cv {

class TranslatorClass;

// One band: its controls at positions relative to the band's top left corner.
class Band {
 public:
  explicit Band(int height = 0) : height_(height) {}
  Band& text(PageBox at, std::string text, ReportFont font = {}, TextAlign align = TextAlign::Left);
  // A fixed text of the report (a heading, a caption), as the report's translator shows it.
  Band& label(PageBox at, std::string text, ReportFont font = {}, TextAlign align = TextAlign::Left);
  // A text box: its lines break at its width; the band grows to hold them.
  Band& textBox(PageBox at, std::string text, ReportFont font = {});
  Band& line(PageBox at);
  Band& image(PageBox at, std::string file);
  int height() const { return height_; }
  const std::vector<PageText>& texts() const { return texts_; }
  const std::vector<PageLine>& lines() const { return lines_; }
  const std::vector<PageImage>& images() const { return images_; }

 private:
  int height_;
  std::vector<PageText> texts_;
  std::vector<PageLine> lines_;
  std::vector<PageImage> images_;
};

// A value shown through its picture, right-aligned for numbers.
std::string pictured(const std::string& picture, double value);
std::string pictured(const std::string& picture, const Decimal& value);
std::string pictured(const std::string& picture, const std::string& text);

// "Pagina" and the page number after the picture's blanks: the number is as wide as it needs.
std::string pageNumberText(const std::string& label, int blanks, int page);

// A sum of whole or fixed-point amounts wider than any field it is printed into: it never wraps.
// A sum its picture cannot show prints as '#'s; the exact value stays readable for an export.
class WideTotal {
 public:
  explicit WideTotal(int scale = 0) : scale_(scale) {}
  // Adds `value` rounded half away from zero to the total's places, as a DECIMAL field does.
  void add(double value);
  void reset() { units_ = 0; }
  // The total times a whole factor.
  WideTotal times(long factor) const;
  // Plain form ("3000000000", "-12.50"), whatever its size.
  std::string toString() const;
  std::string format(const std::string& picture) const;

 private:
  __int128 units_ = 0;
  int scale_;
};

class ReportLayout {
 public:
  // `detail` is the report's detail area on the page (the report's AT).
  ReportLayout(PageSize paper, PageBox detail);
  void setLandscape(bool on) { model_.landscape = on; }
  // The header printed at `at` on every page; `band(page number)` builds it.
  void setPageHeader(PageBox at, std::function<Band(int page)> band);
  // The font every control takes (KRF:SLCFONT); none by default.
  void setFont(const ReportFont& font) { userFont_ = font; hasUserFont_ = true; }
  // The translator of the bands' labels; none by default.
  void setTranslator(const TranslatorClass* translator) { translator_ = translator; }

  // Prints `band` at the current position; a band that does not fit in what is left of the page
  // goes to the top of the next page.
  void print(const Band& band);
  int pageCount() const { return static_cast<int>(model_.pages.size()); }
  // The pages laid out; the layout is empty afterwards.
  PageModel finish();

 private:
  void startPage();
  void place(Page& page, const Band& band, int x, int y) const;

  PageModel model_;
  PageBox detail_;
  PageBox headerAt_;
  std::function<Band(int)> header_;
  ReportFont userFont_;
  bool hasUserFont_ = false;
  const TranslatorClass* translator_ = nullptr;
  int cursor_ = 0;  // y of the next band
  bool breakPending_ = true;
};

// Groups of a report: each detail names its group keys, outermost first. When a key changes, the
// footers of that group and the groups inside it print (innermost first), then their headers.
struct ReportGroup {
  std::function<Band()> header;  // empty: no header
  std::function<Band()> footer;  // built when the group closes (its totals are complete then)
  std::function<void()> opened;  // resets the group's totals
};

class GroupedReport {
 public:
  GroupedReport(ReportLayout& layout, std::vector<ReportGroup> groups);
  void detail(const std::vector<std::string>& keys, const Band& band);
  // Closes every open group.
  void finish();

 private:
  void closeFrom(std::size_t level);
  ReportLayout& layout_;
  std::vector<ReportGroup> groups_;
  std::vector<std::string> keys_;
  bool open_ = false;
};

// Height of `text` broken into lines at `width` in `font` (thousandths of an inch).
int wrappedTextHeight(const std::string& text, const ReportFont& font, int width);

}  // namespace qt1cv
