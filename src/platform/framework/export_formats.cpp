// The spreadsheet export's file formats: a real workbook (libxlsxwriter), HTML (also under the
// WORD name), XML and separated text, each with its own escaping.
#include <xlsxwriter.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/framework/output_calls.h"
#include "runtime/core/text.h"
#include "runtime/report/private_files.h"

namespace qt1cv::krf {

namespace {

// Holds pointers into the caller's column list, so that list must outlive the table. In tableOf
// each row gets one cell per entry of columns, which lets the writers below use the same index for
// a cell and its column.
struct Table {
  std::vector<const ExportColumn*> columns;      // in export order
  std::vector<std::vector<std::string>> cells;   // row by row, in that order
};

// Row counts from 1 and must not be 0, since p[row - 1] is read. A list shorter than row gives an
// empty string, which the callers take as "not given".
std::string parameter(const std::vector<std::string>& p, std::size_t row) {
  return row <= p.size() ? clip(p[row - 1]) : std::string();
}

// The columns named by the first parameter ("1,2,3,"), or all of them; each row cut to them.
Table tableOf(const std::vector<ExportColumn>& columns, const std::vector<ExportRow>& rows,
              const std::vector<std::string>& parameters) {
  // The order of the list decides the order of the columns: "3,1," exports column 3, then column
  // 1, and an id named twice is exported twice.
  Table t;
  std::stringstream list(parameter(parameters, 1));
  for (std::string item; std::getline(list, item, ',');) {
    item = trim(item);
    // Ids are compared as text, so "1" matches id 1 but "01" does not. An unknown id is passed
    // over, and the empty items of ",," match nothing.
    for (const ExportColumn& c : columns)
      if (!item.empty() && item == std::to_string(c.id)) t.columns.push_back(&c);
  }
  // Reached when the parameter is missing or blank, and also when none of its ids exists.
  if (t.columns.empty())
    for (const ExportColumn& c : columns) t.columns.push_back(&c);
  for (const ExportRow& r : rows) {
    std::vector<std::string> cells;
    for (const ExportColumn* c : t.columns) {
      // A column's id is also its 1-based place in the row. An id outside the row gives an empty
      // cell, so short rows still come out with the full number of cells.
      std::size_t k = static_cast<std::size_t>(c->id);
      cells.push_back(k >= 1 && k <= r.size() ? clip(r[k - 1]) : std::string());
    }
    t.cells.push_back(std::move(cells));
  }
  return t;
}

// Tests only the start of the picture, whatever its case: "@n10.2" counts as numeric, "@s20" does
// not.
bool isNumberColumn(const ExportColumn& c) {
  std::string p = upper(trim(c.picture));
  return p.rfind("@N", 0) == 0;
}

// A plain number: [-]digits[.digits]; `significant` is the number of its digits after the
// leading zeros.
bool plainNumber(const std::string& text, std::size_t& significant) {
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0, digits = 0;
  bool point = false, leading = true;
  significant = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    ++digits;
    if (c != '0') leading = false;
    if (!leading) ++significant;
  }
  return digits > 0;
}

// A number the spreadsheet holds exactly: a plain number of at most 15 significant digits.
bool exactNumber(const std::string& text, double& value) {
  std::size_t significant = 0;
  if (!plainNumber(text, significant) || significant > 15) return false;
  value = std::stod(text);
  return true;
}

std::string htmlEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// XML text: escaped, and the control characters XML 1.0 cannot carry left out.
std::string xmlEscaped(const std::string& s) {
  // Goes through htmlEscaped one character at a time, so the apostrophe can take its XML name
  // while the other four escapes stay shared. Tab and both line-break characters are kept.
  std::string out;
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    out += c == '\'' ? std::string("&apos;") : htmlEscaped(std::string(1, c));
  }
  return out;
}

// An element name made of a heading: letters, digits and '_' kept, anything else '_'.
std::string xmlName(const std::string& heading, const std::string& fallback) {
  std::string out;
  for (char c : trim(heading)) out += std::isalnum(static_cast<unsigned char>(c)) || c == '_' ? c : '_';
  if (out.empty()) return fallback;
  // An XML name cannot start with a digit, so "1 Total" becomes "1_Total" and then "_1_Total".
  if (!std::isalpha(static_cast<unsigned char>(out[0])) && out[0] != '_') out = "_" + out;
  return out;
}

std::string html(const Table& t, const std::string& title) {
  std::string out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + htmlEscaped(title) +
                    "</title></head>\n<body><h1>" + htmlEscaped(title) + "</h1>\n<table border=\"1\">\n<tr>";
  for (const ExportColumn* c : t.columns) out += "<th>" + htmlEscaped(trim(c->name)) + "</th>";
  out += "</tr>\n";
  for (const auto& row : t.cells) {
    out += "<tr>";
    // The cell's index finds its column, whose picture decides the alignment. The cell text itself
    // is never parsed as a number here.
    for (std::size_t i = 0; i < row.size(); ++i)
      out += std::string(isNumberColumn(*t.columns[i]) ? "<td align=\"right\">" : "<td>") + htmlEscaped(row[i]) + "</td>";
    out += "</tr>\n";
  }
  return out + "</table></body></html>\n";
}

std::string xml(const Table& t, const std::string& root) {
  std::string rootName = xmlName(root, "REPORT");
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootName + ">\n";
  for (const auto& row : t.cells) {
    out += "  <ROW>";
    for (std::size_t i = 0; i < row.size(); ++i) {
      // A blank heading falls back to the column's id, for example C4, so an element always has a
      // name.
      std::string name = xmlName(t.columns[i]->name, "C" + std::to_string(t.columns[i]->id));
      out += "<" + name + ">" + xmlEscaped(row[i]) + "</" + name + ">";
    }
    out += "</ROW>\n";
  }
  return out + "</" + rootName + ">\n";
}

// A text cell as separated text carries it: one that a spreadsheet would read as a formula (it
// starts with '=', '+', '-', '@', a tab or a carriage return) gets a leading apostrophe, which
// makes it a label. The numbers of a number column stay as they are.
std::string asLabel(const std::string& cell, bool numberColumn) {
  std::size_t significant = 0;
  if (numberColumn && plainNumber(cell, significant)) return cell;
  if (!cell.empty() && std::string("=+-@\t\r").find(cell[0]) != std::string::npos) return "'" + cell;
  return cell;
}

// Separated text: a heading line, then one line per row; a field holding the separator, a quote
// or a line break is quoted, its quotes doubled.
std::string separated(const Table& t, const std::string& separator) {
  auto field = [&](const std::string& s) {
    if (s.find(separator) == std::string::npos && s.find_first_of("\"\r\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
  };
  auto line = [&](const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? separator : "") + field(cells[i]);
    return out + "\r\n";
  };
  std::vector<std::string> headings;
  for (const ExportColumn* c : t.columns) headings.push_back(asLabel(trim(c->name), false));
  std::string out = line(headings);
  for (const auto& row : t.cells) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < row.size(); ++i) cells.push_back(asLabel(row[i], isNumberColumn(*t.columns[i])));
    out += line(cells);
  }
  return out;
}

std::string sheetName(const std::string& title) {
  std::string out;
  for (char c : trim(title))
    if (std::string("[]:*?/\\").find(c) == std::string::npos) out += c;
  if (out.size() > 31) out.resize(31);
  return out.empty() ? "Hoja1" : out;
}

// The workbook is made in the private report folder, then its bytes go to the target.
bool workbook(const Table& t, const std::string& title, std::string& bytes, std::string& error) {
  std::filesystem::path scratch = newReportBase();
  scratch += ".xlsx";
  lxw_workbook* book = workbook_new(scratch.c_str());
  if (!book) {
    error = "No se pudo crear el libro " + scratch.string();
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName(title).c_str());
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  for (std::size_t i = 0; i < t.columns.size(); ++i) {
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i), trim(t.columns[i]->name).c_str(), bold);
  }
  for (std::size_t r = 0; r < t.cells.size(); ++r) {
    for (std::size_t i = 0; i < t.cells[r].size(); ++i) {
      const std::string& cell = t.cells[r][i];
      // Sheet row 0 holds the headings, so table row 0 goes to sheet row 1.
      auto row = static_cast<lxw_row_t>(r + 1);
      auto col = static_cast<lxw_col_t>(i);
      double number = 0;
      if (cell.empty()) continue;
      // Both tests are needed: digits in a text column, such as a code, stay text, and a value in
      // a numeric column that is not a plain number, such as "1,234.50", is written as text rather
      // than lost.
      if (isNumberColumn(*t.columns[i]) && exactNumber(cell, number))
        worksheet_write_number(sheet, row, col, number, nullptr);
      else
        worksheet_write_string(sheet, row, col, cell.c_str(), nullptr);
    }
  }
  // libxlsxwriter writes the file only on closing, and closing also frees the book, its sheet and
  // its formats. The bytes can therefore be read only after this call, and none of those pointers
  // may be used from here on.
  lxw_error closed = workbook_close(book);
  std::ifstream in(scratch, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  bytes = all.str();
  // Removed before the result is judged, so a failed close leaves no scratch file behind either.
  std::filesystem::remove(scratch);
  if (closed != LXW_NO_ERROR || bytes.empty()) {
    error = std::string("No se pudo escribir el libro: ") + lxw_strerror(closed);
    return false;
  }
  return true;
}

}  // namespace

// Cuts the data to a table, turns it into bytes in memory and writes the target once at the end,
// so a format that fails leaves the target untouched. Returns the path written, with the extension
// added to it, or an empty string with error set.
std::string exportRows(const std::string& format, const std::vector<ExportColumn>& columns,
                       const std::vector<ExportRow>& rows, const std::vector<std::string>& parameters,
                       const std::string& title, const std::string& path, std::string& error) {
  Table t = tableOf(columns, rows, parameters);
  std::string kind = upper(trim(format)), bytes, extension;
  if (kind == "EXCEL") {
    extension = ".xlsx";
    if (!workbook(t, title, bytes, error)) return {};
  } else if (kind == "HTML" || kind == "WORD") {
    // WORD gets the same HTML bytes under another extension.
    extension = kind == "HTML" ? ".html" : ".doc";
    bytes = html(t, clip(title));
  } else if (kind == "XML") {
    extension = ".xml";
    // The ninth parameter names the root element; blank leaves REPORT.
    bytes = xml(t, parameter(parameters, 9));
  } else if (kind == "ASCII") {
    extension = ".txt";
    std::string separator = parameter(parameters, 2);
    bytes = separated(t, separator.empty() ? "," : separator);
  } else {
    error = "Formato de exportacion desconocido: " + format;
    return {};
  }
  std::string file = clip(path) + extension;
  if (!writePrivateFile(file, bytes, error)) return {};
  return file;
}

}  // namespace qt1cv::krf
