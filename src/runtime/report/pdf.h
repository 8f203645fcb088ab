// Pages of the page model drawn to PDF with cairo and pango (DejaVu fonts): one file per page,
// and the whole report in one file.
#pragma once
#include <filesystem>
#include <string>

#include "runtime/report/output.h"
#include "runtime/report/page_model.h"

namespace qt1cv {

// Draws every page of `model` into `file` (a private file, created new). False, with `error`
// saying why, when it could not be written.
bool writePdf(const PageModel& model, const std::filesystem::path& file, std::string& error);
// Draws page `index` (from 0) alone into `file`.
bool writePagePdf(const PageModel& model, std::size_t index, const std::filesystem::path& file, std::string& error);

// The report's page files (`base` followed by the page number and ".pdf") and its whole-report
// file (`base`.pdf), all written before this returns, on the calling thread. False, with `error`,
// when one could not be written; the files written so far are listed.
bool writeReportPages(const PageModel& model, const std::filesystem::path& base, const std::string& title,
                      ReportPages& pages, std::string& error);

}  // namespace qt1cv
