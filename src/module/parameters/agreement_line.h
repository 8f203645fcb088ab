// What the forms of an agreement's lines (articles, services, trades) share:
//  - the agreement record (CNV) is their audit record, under the file tag 'CNV';
//  - a new line belongs to the agreement in the CNV buffer; with no agreement there the insert is
//    refused with "Debe Indicar EL CONVENIO  " (stop icon) and the form closes cancelled;
//  - the line's concept is checked, by its first 4 characters, among the concepts of the line's
//    own agreement, and its lookup (Qt1cv:SlcCPTVcnv, procedure `conceptCall`) lists that
//    agreement's concepts: a line of another agreement never takes this agreement's concept.
#pragma once
#include <string>
#include <vector>

#include "runtime/ui/form/form_manager.h"

namespace qt1cv {

struct AgreementLine {
  Field& agreement;  // CNVA:CONVENIO
  Field& conceptCode;  // CNVA:CPTCONVENIO
  std::string conceptEntry;
  std::string conceptButton;
  int conceptCall;
};

void setUpAgreementLine(FormManager& form, const AgreementLine& line);

// "Aceptar" (?OK), "Cancelar" (?Cancel) and "Ayuda" (?Help) of a line form.
void addLineFormButtons(Window& window);

// The key of an article check: the user's company and the current warehouse; a blank
// GLO:BODEGA becomes '01' and keeps that value for the rest of the process.
void primeArticleKey();

// The description of the line takes `source` when it is blank (trailing blanks ignored).
void fillBlankDescription(Field& description, const Field& source);

// The browse of an agreement's lines (articles, services, trades): one tab showing the agreement
// in the CNV buffer, one list of the lines of every agreement in the order of `order`, with no
// range or locator, and the update buttons running `form` (procedure 1) as the rights allow.
struct AgreementLinesBrowse {
  std::string caption;
  std::string help;
  std::string procedure;
  std::string tab;
  RelationManager& file;
  const Key& order;
  std::vector<ColumnState> columns;
  std::vector<Binding> fields;
  void (*form)();
  std::string listStatus = {};
};

void runAgreementLinesBrowse(const AgreementLinesBrowse& browse);

}  // namespace qt1cv
