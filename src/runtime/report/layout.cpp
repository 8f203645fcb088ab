/*
 * Turns report content into pages of positioned texts, lines and images. A Band collects items at
 * offsets from its own corner and grows to cover them. ReportLayout copies bands onto the current
 * page at a running cursor and starts a new page when the next band would not fit. GroupedReport
 * drives that layout, printing group footers and headers as the keys change, so its finish() must
 * run before the layout's finish() hands the pages over.
 */
#include "runtime/report/layout.h"

#include <cmath>
#include <stdexcept>

#include "runtime/core/text.h"
#include "runtime/ui/translator.h"

namespace qt1cv {

// ----- bands -----

Band& Band::text(PageBox at, std::string text, ReportFont font, TextAlign align) {
  texts_.push_back({at, std::move(text), std::move(font), align, false});
  height_ = std::max(height_, at.y + at.height);
  return *this;
}

Band& Band::label(PageBox at, std::string text, ReportFont font, TextAlign align) {
  this->text(at, std::move(text), std::move(font), align);
  texts_.back().label = true;
  return *this;
}

Band& Band::textBox(PageBox at, std::string text, ReportFont font) {
  // Measured before text and font are moved from; the box only grows, so a larger height asked for
  // by the caller stays.
  at.height = std::max(at.height, wrappedTextHeight(text, font, at.width));
  texts_.push_back({at, std::move(text), std::move(font), TextAlign::Left, true});
  height_ = std::max(height_, at.y + at.height);
  return *this;
}

Band& Band::line(PageBox at) {
  lines_.push_back({at});
  height_ = std::max(height_, at.y + at.height);
  return *this;
}

Band& Band::image(PageBox at, std::string file) {
  images_.push_back({at, std::move(file)});
  height_ = std::max(height_, at.y + at.height);
  return *this;
}

// ----- pictures -----

namespace {

std::string shown(const Picture& p, std::string text) {
  return p.kind() == Picture::Kind::Text ? clip(text) : trim(text);
}

}  // namespace

std::string pictured(const std::string& picture, double value) {
  Picture p = Picture::parse(picture);
  return shown(p, p.formatNumber(value));
}

std::string pictured(const std::string& picture, const Decimal& value) {
  Picture p = Picture::parse(picture);
  return shown(p, p.formatDecimal(value));
}

std::string pictured(const std::string& picture, const std::string& text) {
  Picture p = Picture::parse(picture);
  return shown(p, p.formatText(text));
}

std::string pageNumberText(const std::string& label, int blanks, int page) {
  return label + std::string(static_cast<std::size_t>(blanks), ' ') + std::to_string(page);
}

// ----- totals -----

void WideTotal::add(double value) {
  // NaN and infinity are refused before units_ changes, so the total stays usable after the
  // exception.
  if (!std::isfinite(value)) throw std::invalid_argument("total of a value that is not a number");
  Decimal d = Decimal::fromDouble(value, scale_);
  units_ += d.units();
}

WideTotal WideTotal::times(long factor) const {
  WideTotal t(scale_);
  t.units_ = units_ * factor;
  return t;
}

std::string WideTotal::toString() const {
  __int128 v = units_;
  bool negative = v < 0;
  // Negating the lowest __int128 directly would overflow, so one is added first and given back in
  // unsigned arithmetic: -5 becomes 4, then 5.
  unsigned __int128 u = negative ? static_cast<unsigned __int128>(-(v + 1)) + 1 : static_cast<unsigned __int128>(v);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
    u /= 10;
  } while (u != 0);
  if (scale_ > 0) {
    // Zeros in front guarantee a digit before the point: 5 units at scale 2 become "005", then
    // "0.05".
    if (digits.size() <= static_cast<std::size_t>(scale_)) digits.insert(0, static_cast<std::size_t>(scale_) - digits.size() + 1, '0');
    digits.insert(digits.size() - static_cast<std::size_t>(scale_), ".");
  }
  return negative ? "-" + digits : digits;
}

std::string WideTotal::format(const std::string& picture) const {
  Picture p = Picture::parse(picture);
  // Decimal holds 64-bit units while the sum is wider; a total outside that range fills the
  // picture's width with '#' instead of being cut to a wrong number.
  if (units_ > INT64_MAX || units_ < INT64_MIN) return std::string(static_cast<std::size_t>(p.width()), '#');
  return shown(p, p.formatDecimal(Decimal(static_cast<std::int64_t>(units_), scale_)));
}

// ----- layout -----

ReportLayout::ReportLayout(PageSize paper, PageBox detail) : detail_(detail) { model_.paper = paper; }

void ReportLayout::setPageHeader(PageBox at, std::function<Band(int)> band) {
  headerAt_ = at;
  header_ = std::move(band);
}

void ReportLayout::place(Page& page, const Band& band, int x, int y) const {
  // Works on copies, so the same band can be placed again elsewhere with its offsets and
  // untranslated labels intact.
  for (PageText t : band.texts()) {
    t.at.x += x;
    t.at.y += y;
    if (hasUserFont_) t.font = userFont_;
    if (t.label && translator_) t.text = translator_->TranslateString(t.text);
    page.texts.push_back(std::move(t));
  }
  for (PageLine l : band.lines()) {
    l.at.x += x;
    l.at.y += y;
    page.lines.push_back(l);
  }
  for (PageImage i : band.images()) {
    i.at.x += x;
    i.at.y += y;
    page.images.push_back(std::move(i));
  }
}

void ReportLayout::startPage() {
  Page page;
  page.number = pageCount() + 1;
  // The header is built anew with this page's number and does not move the cursor; details start
  // at detail_.y whatever its height.
  if (header_) place(page, header_(page.number), headerAt_.x, headerAt_.y);
  model_.pages.push_back(std::move(page));
  cursor_ = detail_.y;
  breakPending_ = false;
}

void ReportLayout::print(const Band& band) {
  bool fits = cursor_ + band.height() <= detail_.y + detail_.height;
  // A band taller than the whole detail area is printed at the top of a page and runs over, since
  // another page would not help. With details from 100 to 700 and the cursor at 650, a band of 60
  // would end at 710 and moves to a new page.
  bool pageHasDetail = cursor_ > detail_.y;
  if (breakPending_ || (!fits && pageHasDetail)) startPage();
  place(model_.pages.back(), band, detail_.x, cursor_);
  cursor_ += band.height();
}

PageModel ReportLayout::finish() {
  PageModel done = std::move(model_);
  model_ = PageModel{};
  model_.paper = done.paper;
  model_.landscape = done.landscape;
  // The fresh model has no pages, so the next print must start one before it uses pages.back().
  breakPending_ = true;
  return done;
}

// Matches the whole text as placed, after translation; the pointers hold only while the page's
// texts are unchanged.
std::vector<const PageText*> Page::find(const std::string& text) const {
  std::vector<const PageText*> found;
  for (const PageText& t : texts)
    if (t.text == text) found.push_back(&t);
  return found;
}

// ----- groups -----

GroupedReport::GroupedReport(ReportLayout& layout, std::vector<ReportGroup> groups)
    : layout_(layout), groups_(std::move(groups)) {}

void GroupedReport::closeFrom(std::size_t level) {
  // Innermost group first; testing before the decrement lets the unsigned index stop correctly at
  // level 0.
  for (std::size_t i = groups_.size(); i-- > level;)
    if (groups_[i].footer) layout_.print(groups_[i].footer());
}

void GroupedReport::detail(const std::vector<std::string>& keys, const Band& band) {
  if (keys.size() != groups_.size()) throw std::invalid_argument("a detail names one key per group");
  // Index of the outermost group whose key differs; that group and those inside it are closed and
  // reopened. Going from {North, Oslo} to {South, Oslo} gives 0, so the inner group restarts too
  // although its key is equal.
  std::size_t changed = 0;
  if (open_)
    while (changed < keys.size() && keys[changed] == keys_[changed]) ++changed;
  if (open_ && changed < keys.size()) closeFrom(changed);
  if (!open_ || changed < keys.size())
    for (std::size_t i = changed; i < groups_.size(); ++i) {
      // Runs after the old footers and before the new header, so state reset here cannot disturb
      // the totals those footers print.
      if (groups_[i].opened) groups_[i].opened();
      if (groups_[i].header) layout_.print(groups_[i].header());
    }
  keys_ = keys;
  open_ = true;
  layout_.print(band);
}

void GroupedReport::finish() {
  // Without any detail no footer is printed; a later detail opens all groups again.
  if (open_) closeFrom(0);
  open_ = false;
}

}  // namespace qt1cv
