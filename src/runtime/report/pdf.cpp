/*
 * Draws the page model into PDF files, with cairo for the page and pango for the text. For each
 * file it opens a private file, lets cairo stream into it, draws the chosen pages in order and
 * closes everything in reverse. Drawing errors are not checked call by call; they gather in the
 * surface's status, read once at the end. Measuring a text box for the layout uses the same text
 * setup as drawing, so the height reserved and the lines drawn follow the same rules.
 */
#include "runtime/report/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

#include "runtime/report/layout.h"
#include "runtime/report/private_files.h"

namespace qt1cv {

namespace {

// A letter page 8500 units wide becomes 612 points.
constexpr double kPointsPerUnit = 72.0 / 1000.0;  // units are thousandths of an inch
double pt(int units) { return units * kPointsPerUnit; }

// Cairo hands over the PDF piece by piece. An error returned here stays in the surface's status,
// where drawPages finds it.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<PrivateFile*>(closure);
  return file->write({reinterpret_cast<const char*>(data), length}) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

struct FontDescriptionFree {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using FontDescription = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;

// Font descriptions of one drawing, made once per font.
class Fonts {
 public:
  // The key omits the colour, which is set on the cairo context when the text is drawn. The map
  // owns the description, so the pointer lasts as long as this object.
  const PangoFontDescription* of(const ReportFont& f) {
    auto key = std::make_tuple(f.face, f.size, f.bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    FontDescription d(pango_font_description_new());
    pango_font_description_set_family(d.get(), f.face.empty() ? "DejaVu Sans" : f.face.c_str());
    pango_font_description_set_size(d.get(), std::max(1, f.size) * PANGO_SCALE);
    pango_font_description_set_weight(d.get(), f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    return fonts_.emplace(key, std::move(d)).first->second.get();
  }

 private:
  std::map<std::tuple<std::string, int, bool>, FontDescription> fonts_;
};

// A pango layout at 72 dots per inch, so that font points are page points.
PangoLayout* newLayout(PangoContext* context) {
  // Pango otherwise assumes 96 dots per inch, and an 8-point font would come out at about 10.7
  // page points.
  pango_cairo_context_set_resolution(context, 72);
  return pango_layout_new(context);
}

void setText(PangoLayout* layout, Fonts& fonts, const PageText& t) {
  pango_layout_set_font_description(layout, fonts.of(t.font));
  pango_layout_set_text(layout, t.text.c_str(), static_cast<int>(t.text.size()));
  if (t.wrap) {
    // Pango counts in 1/1024 of a point: 5000 units are 360 points, or 368640.
    pango_layout_set_width(layout, static_cast<int>(pt(t.at.width) * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  } else {
    // One layout serves all texts of a drawing, so the width left by an earlier text box must be
    // cleared or this string would wrap too.
    pango_layout_set_width(layout, -1);
  }
}

void drawEmbeddedLogo(cairo_t* cr, PangoLayout* layout, Fonts& fonts, const PageBox& at) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, pt(at.x), pt(at.y), pt(at.width), pt(at.height));
  cairo_stroke(cr);
  PageText mark{at, "QT1CV", ReportFont{"DejaVu Sans", 10, true, 0}, TextAlign::Center, false};
  setText(layout, fonts, mark);
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  // Centred by hand from the measured size, because setText does not apply the alignment.
  cairo_move_to(cr, pt(at.x) + (pt(at.width) - double(w) / PANGO_SCALE) / 2, pt(at.y) + (pt(at.height) - double(h) / PANGO_SCALE) / 2);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
}

void drawImage(cairo_t* cr, PangoLayout* layout, Fonts& fonts, const PageImage& image) {
  cairo_surface_t* picture = image.file.empty() ? nullptr : cairo_image_surface_create_from_png(image.file.c_str());
  // A failed PNG load returns an error surface, not null, so it needs the status check and must
  // still be destroyed. Blank and unreadable files both end in the embedded logo.
  if (!picture || cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
    if (picture) cairo_surface_destroy(picture);
    drawEmbeddedLogo(cr, layout, fonts, image.at);
    return;
  }
  int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
  cairo_save(cr);
  cairo_translate(cr, pt(image.at.x), pt(image.at.y));
  // Stretches the picture to fill its box, whatever its proportions: 200 pixels across 1000 units
  // (72 points) scale by 0.36. The translation comes first, so the position stays in points.
  if (w > 0 && h > 0) cairo_scale(cr, pt(image.at.width) / w, pt(image.at.height) / h);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(picture);
}

void drawPage(cairo_t* cr, PangoLayout* layout, Fonts& fonts, const Page& page) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.75);
  for (const PageLine& l : page.lines) {
    cairo_move_to(cr, pt(l.at.x), pt(l.at.y));
    cairo_line_to(cr, pt(l.at.x + l.at.width), pt(l.at.y + l.at.height));
    cairo_stroke(cr);
  }
  for (const PageImage& i : page.images) drawImage(cr, layout, fonts, i);
  // Texts come last, so they lie over lines and images, and their colours cannot reach the logo,
  // which draws in the current black.
  for (const PageText& t : page.texts) {
    if (t.text.empty()) continue;
    setText(layout, fonts, t);
    double x = pt(t.at.x);
    // Alignment shifts the starting x: a 30-point text in a 72-point box moves 42 points for right
    // and 21 for centre. A text wider than its box gets a negative shift and starts left of it.
    // Wrapped boxes stay at the left.
    if (!t.wrap && t.align != TextAlign::Left) {
      int w = 0, h = 0;
      pango_layout_get_size(layout, &w, &h);
      double room = pt(t.at.width) - double(w) / PANGO_SCALE;
      x += t.align == TextAlign::Right ? room : room / 2;
    }
    // Red is the lowest byte: 0x0000FF draws pure red.
    long c = t.font.color;
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
    cairo_move_to(cr, x, pt(t.at.y));
    pango_cairo_show_layout(cr, layout);
  }
}

// Draws the pages [first, last) of `model` into a new private file.
bool drawPages(const PageModel& model, std::size_t first, std::size_t last, const std::filesystem::path& file,
               std::string& error) {
  // Must outlive the surface, which writes through its address until it is finished.
  PrivateFile out;
  if (!out.create(file, error)) return false;
  PageSize sheet = model.sheet();
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(writeToFile, &out, pt(sheet.width), pt(sheet.height));
  cairo_t* cr = cairo_create(surface);
  PangoContext* context = pango_cairo_create_context(cr);
  PangoLayout* layout = newLayout(context);
  Fonts fonts;
  for (std::size_t i = first; i < last; ++i) {
    drawPage(cr, layout, fonts, model.pages[i]);
    // Emits the page and starts a fresh one; a page without controls still appears, blank.
    cairo_show_page(cr);
  }
  g_object_unref(layout);
  g_object_unref(context);
  cairo_destroy(cr);
  // Finishing writes out the rest of the PDF, so a write can still fail here. The status is read
  // after this and before the surface is destroyed, and the file closes only then.
  cairo_surface_finish(surface);
  cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  bool closed = out.close();
  if (status != CAIRO_STATUS_SUCCESS || !closed) {
    error = file.string() + ": " + (status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status) : "not written");
    return false;
  }
  return true;
}

}  // namespace

int wrappedTextHeight(const std::string& text, const ReportFont& font, int width) {
  PangoFontMap* map = pango_cairo_font_map_get_default();  // the calling thread's
  PangoContext* context = pango_font_map_create_context(map);
  PangoLayout* layout = newLayout(context);
  Fonts fonts;
  setText(layout, fonts, PageText{{0, 0, width, 0}, text, font, TextAlign::Left, true});
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  g_object_unref(layout);
  g_object_unref(context);
  // Converts back to layout units and rounds up, so the last line is not cut short: 9.3 points are
  // 129.17 units and give 130, while 9 points give exactly 125.
  return static_cast<int>(double(h) / PANGO_SCALE / kPointsPerUnit + 0.999);
}

bool writePdf(const PageModel& model, const std::filesystem::path& file, std::string& error) {
  return drawPages(model, 0, model.pages.size(), file, error);
}

// `index` must be below the page count; it is not checked here.
bool writePagePdf(const PageModel& model, std::size_t index, const std::filesystem::path& file, std::string& error) {
  return drawPages(model, index, index + 1, file, error);
}

bool writeReportPages(const PageModel& model, const std::filesystem::path& base, const std::string& title,
                      ReportPages& pages, std::string& error) {
  pages = ReportPages{};
  pages.title = title;
  for (std::size_t i = 0; i < model.pages.size(); ++i) {
    char number[32];
    // File names count from 1 with at least four digits: index 0 gives "P0001.pdf", index 9999
    // "P10000.pdf".
    std::snprintf(number, sizeof number, "P%04zu.pdf", i + 1);
    std::filesystem::path file = base.string() + number;
    if (!writePagePdf(model, i, file, error)) return false;
    // Listed only once written, so after a failure the list holds just the completed page files.
    pages.pageFiles.push_back(file);
  }
  // `wholeReport` stays an empty path, and the call still succeeds.
  if (model.pages.empty()) return true;  // no page: no report file
  std::filesystem::path whole = base.string() + ".pdf";
  if (!writePdf(model, whole, error)) return false;
  pages.wholeReport = whole;
  return true;
}

}  // namespace qt1cv
