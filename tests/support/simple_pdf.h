// Small PDF documents for tests of what takes report pages: each page holds lines of text in
// Helvetica, top to bottom.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qt1cv::testing {

using PdfPage = std::vector<std::string>;  // lines, ASCII

std::string simplePdf(const std::vector<PdfPage>& pages);
// Writes one PDF per page and one of all of them into `folder`: p1.pdf, p2.pdf, ... and all.pdf.
struct PdfSet {
  std::vector<std::filesystem::path> pages;
  std::filesystem::path whole;
};
PdfSet writePdfSet(const std::filesystem::path& folder, const std::vector<PdfPage>& pages);

}  // namespace qt1cv::testing
