// The framework library's output calls of the reports: the output-device dialog (O_GETDEV), the
// mail of a report's pages (O_ENVIARMAIL) and the spreadsheet export (KRF55:WINEXPEXCEL, here
// WINEXPEXCEL).
#pragma once
#include <string>
#include <vector>

namespace qt1cv {

// The destinations the device dialog offers besides the printers, as KRF:DESTINO holds them.
namespace destination {
inline constexpr const char* Screen = "Pantalla";    // the preview only
inline constexpr const char* Printer = "Impresora";  // the preview, printing to KRF:GENPRINT
inline constexpr const char* Disk = "Disco";         // printing goes to the file KRF:TMPFILE
inline constexpr const char* TextFile = "Archivo";
inline constexpr const char* Metafile = "MetaFile";
inline constexpr const char* Email = "Email";
}  // namespace destination

// The output-device dialog "Dispositivo de Salida": the CUPS printers and the destinations
// above, and the number of copies. Accepted, it leaves KRF:DESTINO, KRF:GENPRINT (the printer
// chosen, else the default one), KRF:NCOPIAS, KRF:TMPFILE (a new base name, without extension, in
// the process's private report folder) and clears GlobalRequest; cancelled, it leaves
// GlobalRequest = 2 and changes nothing else.
void O_GETDEV();

// Mails the pages listed in `indexFile` (its first line describes the report, each further line
// names a page file) in the window "Enviar Correo", where the user addresses the mail; `to`,
// `copyTo`, `subject` and `body` fill it in when not blank (the subject's default: company and
// procedure). A page that cannot be read stops the mail before anything is sent. Settings and
// security: platform/framework/mail.h.
void O_ENVIARMAIL(unsigned char kind, const std::string& company, const std::string& to, const std::string& copyTo,
                  const std::string& subject, const std::string& indexFile, const std::string& procedure,
                  unsigned char askUser, const std::string& body);

// KRF55:WINEXPEXCEL: the spreadsheet export. A column of the export (QHL).
struct ExportColumn {
  short id = 0;          // QHL:ID, the number the column list names it by
  std::string name;      // QHL:NOMBRE, the heading
  short length = 0;      // QHL:LONGITUD
  std::string picture;   // QHL:PICT: "@n..." columns are numbers, the rest text
};
using ExportRow = std::vector<std::string>;  // QDAT:C1, QDAT:C2, ...: column k holds QHL:ID k
// The parameters (FIELDPAR), by row: 1 the columns to export, by id, comma-separated (blank:
// all); 2 the separator of the ASCII format; 3 the language; 7 the number of columns; 8 the
// formats offered, each followed by '|' (HTML, EXCEL, WORD, ASCII, XML); 9 the XML root element.
// The user chooses the format in the window "Exportacion de Datos"; the file is `path` followed
// by the format's extension (.html, .xlsx, .doc, .txt, .xml), replaced when it exists. WORD is
// the HTML form under the .doc name. Numbers go to the spreadsheet as numbers when they are exact
// there, else as text with every digit. The other arguments are kept for the callers' sake.
void WINEXPEXCEL(const std::vector<ExportColumn>& columns, const std::vector<ExportRow>& rows,
                 const std::vector<std::string>& parameters, short options, const std::string& title,
                 unsigned char showProgress, unsigned char askFormat, const std::string& path);

namespace krf {
// The export of one format, without the window: the file written, or blank with `error` set.
std::string exportRows(const std::string& format, const std::vector<ExportColumn>& columns,
                       const std::vector<ExportRow>& rows, const std::vector<std::string>& parameters,
                       const std::string& title, const std::string& path, std::string& error);
}  // namespace krf

}  // namespace qt1cv
