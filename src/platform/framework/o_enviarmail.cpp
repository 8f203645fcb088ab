// O_ENVIARMAIL: mails the pages listed in a report's index file, as the user addresses it.
#include <algorithm>
#include <fstream>

#include "platform/framework/mail.h"
#include "platform/framework/output_calls.h"
#include "runtime/core/journal.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"

namespace qt1cv {

namespace {

constexpr const char* kCaption = "Enviar Correo";

// The pages the index file lists (its first line is the report's description). False, after
// telling the user, when one of them cannot be read: half a report is never mailed.
bool pagesListed(const std::string& indexFile, std::vector<krf::MailAttachment>& pages) {
  std::ifstream in(indexFile);
  if (!in) {
    message("No se pudo leer la lista de paginas|" + indexFile, kCaption, Icon::Stop);
    return false;
  }
  std::string line;
  std::getline(in, line);  // the report's description
  while (std::getline(in, line)) {
    std::string file = clip(line);
    // A list with CR LF line ends leaves a carriage return at the end of each name, and the page
    // would not be found under that name.
    if (!file.empty() && file.back() == '\r') file.pop_back();
    if (file.empty()) continue;
    std::ifstream page(file, std::ios::binary);
    // Zeroed, so that a page shorter than four bytes cannot match "%PDF" and goes out as
    // application/octet-stream.
    char head[4] = {};
    // On Linux a directory can be opened as a stream, so an open stream alone does not prove that
    // the name is a page.
    if (!page || !std::filesystem::is_regular_file(file)) {
      message("No se pudo leer la pagina|" + file, kCaption, Icon::Stop);
      return false;
    }
    page.read(head, 4);
    bool pdf = std::string(head, 4) == "%PDF";
    // The recipient sees the name without its folder: a PDF page /tmp/x/rep.001 is sent as
    // rep.pdf, while a page of another kind keeps its own extension.
    std::filesystem::path name = std::filesystem::path(file).filename();
    if (pdf) name.replace_extension(".pdf");
    pages.push_back({file, name.string(), pdf ? "application/pdf" : "application/octet-stream"});
  }
  return true;
}

// Splits what the user typed at commas and semicolons, trims each part and drops the blank ones:
// "a; b,,c" gives a, b and c, and a blank text gives an empty list.
std::vector<std::string> addresses(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  // The added comma closes the last address, which would otherwise stay in `current` and be lost.
  for (char c : text + ",") {
    if (c == ',' || c == ';') {
      if (!trim(current).empty()) out.push_back(trim(current));
      current.clear();
    } else {
      current += c;
    }
  }
  return out;
}

}  // namespace

void O_ENVIARMAIL(unsigned char kind, const std::string& company, const std::string& to, const std::string& copyTo,
                  const std::string& subject, const std::string& indexFile, const std::string& procedure,
                  unsigned char askUser, const std::string& body) {
  if (journal::on())
    journal::call("O_ENVIARMAIL", {journal::number(kind), journal::text(company), journal::text(to),
                                   journal::text(copyTo), journal::text(subject), journal::text(indexFile),
                                   journal::text(procedure), journal::number(askUser), journal::text(body)});
  krf::MailSettings settings;
  std::string error;
  // Settings and pages are checked before the window opens, so the user learns of a missing one
  // before writing the mail.
  if (!krf::readMailSettings(settings, error)) {
    message("No se puede enviar el correo:|" + error, kCaption, Icon::Stop);
    return;
  }
  std::vector<krf::MailAttachment> pages;
  if (!pagesListed(clip(indexFile), pages)) return;
  // A list that names no page ends the call without a window or a message.
  if (pages.empty()) return;

  // The window writes the user's changes into these variables through their bindings, so they are
  // copies of the constant arguments and must outlive the window.
  std::string shownTo = clip(to), shownCopy = clip(copyTo), text = clip(body), password;
  // A blank subject becomes company and procedure; the trim removes the joining space when one of
  // them is blank.
  std::string shownSubject = clip(subject).empty() ? trim(clip(company) + " " + clip(procedure)) : clip(subject);
  Window w(kCaption);
  w.addPrompt("?Para:Prompt", "Para :", "?Para");
  w.addEntry("?Para", Binding(shownTo), "@s255");
  w.addPrompt("?Copia:Prompt", "Copia :", "?Copia");
  w.addEntry("?Copia", Binding(shownCopy), "@s255");
  w.addPrompt("?Asunto:Prompt", "Asunto :", "?Asunto");
  w.addEntry("?Asunto", Binding(shownSubject), "@s200");
  w.addPrompt("?Mensaje:Prompt", "Mensaje :", "?Mensaje");
  w.addTextBox("?Mensaje", Binding(text));
  // Without an account there is no login: the entry is not shown and sendMail gets an empty
  // password.
  if (!settings.account.empty()) {
    w.addPrompt("?Clave:Prompt", "Clave de " + settings.account + " :", "?Clave");
    w.addEntry("?Clave", Binding(password), "@s128").secret();
  }
  w.addList("?Adjuntos", {{"Adjuntos", "", "@s60", 60}});
  std::vector<std::vector<std::string>> shown;
  for (const auto& p : pages) shown.push_back({p.name});
  w.setPage("?Adjuntos", shown, 0, false, false);
  w.addButton("?Enviar", "&Enviar").isDefault();
  w.addButton("?Cancel", "&Cancelar");
  w.open();
  while (w.accept()) {
    if (w.is(EventKind::CloseWindow) || w.is(EventKind::Accepted, "?Cancel")) break;
    // The bound variables are used only after update() succeeds; until then the loop waits for the
    // next event.
    if (!w.is(EventKind::Accepted, "?Enviar") || !w.update()) continue;
    // Built anew on each try, so what the user corrects after a failure goes into the next
    // message.
    krf::MailMessage m{addresses(shownTo), addresses(shownCopy), shownSubject, text, pages};
    if (!krf::sendMail(settings, password, m, error)) {
      message(error, kCaption, Icon::Stop);
      // The window stays open with everything typed, so the user can correct it and send again or
      // cancel.
      continue;
    }
    message("Correo enviado a " + shownTo, kCaption, Icon::Information);
    break;
  }
  std::fill(password.begin(), password.end(), '\0');
  w.close();
}

}  // namespace qt1cv
