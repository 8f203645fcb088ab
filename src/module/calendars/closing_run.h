// One run of the period closing over the closing queue GLO:QCNV: every entry not yet marked is
// checked, its agreement's closing policy is called, the accounting export sent when the export
// mode asks for it, and its period marked closed. Each entry closes in one transaction: the
// period is re-read inside it and must still be open, and the policy's writes, the export and the
// closed state commit together or not at all; only then is the queue entry marked. A failed
// entry stays open and unmarked, so a later run tries it again. One run at a time per process.
#pragma once
#include <string>

namespace qt1cv {

// The export settings, read from the configuration variables when the closing window opens (once
// its rights check passed). The settings of the export through the stored procedure are read only
// in export mode 2.
struct ClosingSettings {
  int exportMode = 0;          // Qtlg:NativaMCH: 0 none, 1 native (judged by GLO:TREG), 2 stored procedure
  std::string dateType;        // circv:TipoFecha, its first character
  std::string engine;          // Qtlg:Motor
  std::string prefix;          // Qtcv:PMPrefijo
  std::string procedure;       // Qtcv:Storecnv
  std::string checkbook;       // Qtcv:CodChequera
  std::string currency;        // Qtlg:CodMoneda (a whole number)
  std::string databaseName;    // Qtlg:NombreNBD
  std::string databaseUser;    // Qtlg:usuarioBD
  int updateBatch = 0;         // Qtlg:actlote
  std::string batch;           // Qtcv:IDlote
  std::string document;        // Qtcv:IDdocto
  // The export mode refused (not a number 0-255): no entry closes, since what the policy must do
  // is not known. Blank when the mode can be used.
  std::string modeInvalid;
  // The first export-mode-2 setting that cannot be used, with why: the export of every entry is
  // refused (the period stays open). Blank when all can.
  std::string exportInvalid;

  static ClosingSettings read();
};

// CierrePeriodos: works through the queue and ends with the result message (ResultadoCierre).
void closePeriods(const ClosingSettings& settings);

}  // namespace qt1cv
