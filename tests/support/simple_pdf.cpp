/*
 * Builds uncompressed PDF text in memory and writes it to disk, as one document per page and one
 * holding them all. The body is assembled first as numbered objects, then serialised while byte
 * offsets are noted, because the cross-reference table at the end must point at each object's
 * exact position.
 */
#include "support/simple_pdf.h"

#include <fstream>

namespace qt1cv::testing {

namespace {

// Parentheses delimit a PDF string and the backslash escapes, so each gets a backslash in front:
// "a(b)" becomes "a\(b\)".
std::string escaped(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

std::string simplePdf(const std::vector<PdfPage>& pages) {
  // Objects: 1 catalog, 2 pages, 3 font, then a page and its contents for each page.
  std::vector<std::string> objects(3);
  std::string kids;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Objects 1 to 3 are taken, so page i gets 4 + 2i and its contents the next number: the second
    // page is 6, its contents 7. The push order below must match.
    int page = static_cast<int>(4 + 2 * i);
    kids += std::to_string(page) + " 0 R ";
    // TL sets the 14-point step that T* moves down, so the third line sits at 720 - 28 = 692; long
    // lines are not wrapped.
    std::string content = "BT /F1 12 Tf 72 720 Td 14 TL\n";
    for (const std::string& line : pages[i]) content += "(" + escaped(line) + ") Tj T*\n";
    content += "ET\n";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                      "/Contents " + std::to_string(page + 1) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
  }
  objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
  objects[2] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t o : offsets) {
    std::string n = std::to_string(o);
    // Each entry must be exactly 20 bytes, hence the zero padding and the space before the
    // newline: offset 9 gives "0000000009 00000 n ".
    pdf += std::string(10 - n.size(), '0') + n + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

PdfSet writePdfSet(const std::filesystem::path& folder, const std::vector<PdfPage>& pages) {
  PdfSet set;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    set.pages.push_back(folder / ("p" + std::to_string(i + 1) + ".pdf"));
    writeFile(set.pages.back(), simplePdf({pages[i]}));
  }
  set.whole = folder / "all.pdf";
  writeFile(set.whole, simplePdf(pages));
  return set;
}

}  // namespace qt1cv::testing
