/*
 * Reads the mail settings from an INI file and sends one message with attachments over SMTP
 * through libcurl. Reading checks the security mode, port and sender, and fills the settings that
 * sending then takes together with a password and the message. Sending first checks the
 * recipients, subject and attachment names, and only then builds the envelope, headers and MIME
 * parts and runs the transfer in the calling thread. What libcurl needs for one transfer hangs on
 * a local owner, so each way out releases it. Failures come back as false with a Spanish text for
 * the user.
 */
#include "platform/framework/mail.h"

#include <curl/curl.h>

#include <ctime>
#include <mutex>

#include "platform/datamodule/paths.h"
#include "runtime/core/ini.h"
#include "runtime/core/text.h"

namespace qt1cv::krf {

namespace {

constexpr const char* kSection = "Correo";
// Limits the whole transfer, attachments included, not just the connection.
constexpr long kTimeoutSeconds = 120;

// A subject beyond ASCII goes in the RFC 2047 form.
std::string encodedWord(const std::string& text) {
  bool ascii = true;
  for (unsigned char c : text) ascii = ascii && c < 0x80;
  if (ascii) return text;
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 3) {
    // Three bytes make 24 bits, read as four groups of six. A missing byte counts as zero and its
    // place is filled with '='. The two bytes C3 B1 of "ñ" give the indexes 48, 59 and 4, so
    // "w7E=".
    unsigned n = static_cast<unsigned char>(text[i]) << 16;
    if (i + 1 < text.size()) n |= static_cast<unsigned char>(text[i + 1]) << 8;
    if (i + 2 < text.size()) n |= static_cast<unsigned char>(text[i + 2]);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += i + 1 < text.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < text.size() ? digits[n & 63] : '=';
  }
  return "=?UTF-8?B?" + out + "?=";
}

std::string dateHeader() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  // The time is taken in UTC so that the fixed "+0000" in the format holds.
  gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
  return text;
}

// An address as SMTP takes it: one mailbox, no blanks, brackets or separators.
bool plainAddress(const std::string& a) {
  std::size_t at = a.find('@');
  if (at == std::string::npos || at == 0 || at + 1 == a.size() || a.find('@', at + 1) != std::string::npos) return false;
  for (unsigned char c : a)
    if (c <= ' ' || c >= 0x7f || std::string("<>,;:\"()[]\\").find(static_cast<char>(c)) != std::string::npos) return false;
  return true;
}

// libcurl's global setup has to be done before the first handle is made and is meant to run once;
// call_once holds that even with several threads sending.
void curlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The owner of what one transfer holds.
struct Transfer {
  CURL* curl = curl_easy_init();
  curl_mime* mime = nullptr;
  curl_slist* headers = nullptr;
  curl_slist* recipients = nullptr;
  ~Transfer() {
    curl_slist_free_all(headers);
    curl_slist_free_all(recipients);
    if (mime) curl_mime_free(mime);
    if (curl) curl_easy_cleanup(curl);
  }
};

}  // namespace

std::filesystem::path mailSettingsFile() { return std::filesystem::path(userConfigFolder()) / "correo.ini"; }

// Fills s while it checks, so after a false return s may be half filled and must not be used.
bool readMailSettings(MailSettings& s, std::string& error) {
  std::filesystem::path file = mailSettingsFile();
  INIClass ini(file.string());
  s.server = trim(ini.Fetch(kSection, "Servidor"));
  std::string port = trim(ini.Fetch(kSection, "Puerto"));
  std::string security = upper(trim(ini.Fetch(kSection, "Seguridad", "STARTTLS")));
  s.account = trim(ini.Fetch(kSection, "Cuenta"));
  s.sender = trim(ini.Fetch(kSection, "Remitente"));
  s.caFile = trim(ini.Fetch(kSection, "Certificados"));
  if (s.server.empty() || s.sender.empty()) {
    error = "Falta el servidor de correo o el remitente en " + file.string();
    return false;
  }
  s.implicitTls = security == "TLS";
  if (!s.implicitTls && security != "STARTTLS") {
    error = "Seguridad del correo desconocida (STARTTLS o TLS): " + security;
    return false;
  }
  // The usual ports: 465 when TLS starts with the connection, 587 when STARTTLS raises it later. A
  // port in the file replaces either.
  s.port = s.implicitTls ? 465 : 587;
  if (!port.empty()) {
    // At most five digits, so std::stoi cannot overflow. Anything else becomes 0 and fails the
    // same range test as "0" or "70000".
    bool digits = port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
    s.port = digits ? std::stoi(port) : 0;
    if (s.port < 1 || s.port > 65535) {
      error = "Puerto de correo invalido: " + port;
      return false;
    }
  }
  if (!plainAddress(s.sender)) {
    error = "Remitente invalido: " + s.sender;
    return false;
  }
  // The sender is not in this list because plainAddress has already refused control characters in
  // it.
  for (const std::string* v : {&s.server, &s.account, &s.caFile})
    if (!headerRefusal("El valor", *v).empty()) {
      error = headerRefusal("Un valor de " + file.string(), *v);
      return false;
    }
  return true;
}

// Returns the refusal text, or an empty string when the value may be used. A line break inside a
// header value would end that header and start another, so no control character passes, not even a
// tab.
std::string headerRefusal(const std::string& what, const std::string& value) {
  for (unsigned char c : value)
    if (c < 0x20 || c == 0x7f) return what + " no puede llevar saltos de linea ni caracteres de control";
  return {};
}

bool sendMail(const MailSettings& settings, const std::string& password, const MailMessage& m, std::string& error) {
  if (m.to.empty()) {
    error = "Indique el destinatario";
    return false;
  }
  for (const std::vector<std::string>* list : {&m.to, &m.cc})
  for (const std::string& a : *list) {
    if (std::string r = headerRefusal("El destinatario", a); !r.empty()) return error = r, false;
    if (!plainAddress(a)) return error = "Destinatario invalido: " + a, false;
  }
  if (std::string r = headerRefusal("El asunto", m.subject); !r.empty()) return error = r, false;
  for (const MailAttachment& a : m.attachments)
    if (std::string r = headerRefusal("El nombre del adjunto", a.name + a.contentType); !r.empty())
      return error = r, false;

  curlOnce();
  Transfer t;
  if (!t.curl) return error = "No se pudo preparar el envio del correo", false;
  std::string url = (settings.implicitTls ? "smtps://" : "smtp://") + settings.server + ":" + std::to_string(settings.port);
  curl_easy_setopt(t.curl, CURLOPT_URL, url.c_str());
  // Makes the transfer fail when TLS cannot be established, so neither password nor message goes
  // out in clear text. The next two options check the server's certificate and that it was issued
  // for this host name.
  curl_easy_setopt(t.curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(t.curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(t.curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.caFile.empty()) curl_easy_setopt(t.curl, CURLOPT_CAINFO, settings.caFile.c_str());
  // Without an account no login is attempted.
  if (!settings.account.empty()) {
    curl_easy_setopt(t.curl, CURLOPT_USERNAME, settings.account.c_str());
    curl_easy_setopt(t.curl, CURLOPT_PASSWORD, password.c_str());
  }
  // Keeps libcurl from using signals for its timeouts, which matters in a program with several
  // threads.
  curl_easy_setopt(t.curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(t.curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
  std::string from = "<" + settings.sender + ">";
  curl_easy_setopt(t.curl, CURLOPT_MAIL_FROM, from.c_str());
  // Does two things per address: adds it to the envelope, which decides the delivery, and to the
  // header text, which the reader sees. It must therefore run once for each list and before the
  // recipients are handed to libcurl.
  auto addressed = [&](const std::vector<std::string>& list) {
    std::string header;
    for (const std::string& a : list) {
      t.recipients = curl_slist_append(t.recipients, ("<" + a + ">").c_str());
      header += (header.empty() ? "" : ", ") + a;
    }
    return header;
  };
  std::vector<std::string> headers{"Date: " + dateHeader(), "From: " + settings.sender, "To: " + addressed(m.to)};
  if (!m.cc.empty()) headers.push_back("Cc: " + addressed(m.cc));
  headers.push_back("Subject: " + encodedWord(m.subject));
  curl_easy_setopt(t.curl, CURLOPT_MAIL_RCPT, t.recipients);
  // The strings are copied into the list, so the local vector need not outlive the transfer.
  for (const std::string& h : headers) t.headers = curl_slist_append(t.headers, h.c_str());
  curl_easy_setopt(t.curl, CURLOPT_HTTPHEADER, t.headers);

  t.mime = curl_mime_init(t.curl);
  curl_mimepart* text = curl_mime_addpart(t.mime);
  // The body is read up to its first zero byte.
  curl_mime_data(text, m.body.c_str(), CURL_ZERO_TERMINATED);
  curl_mime_type(text, "text/plain; charset=UTF-8");
  curl_mime_encoder(text, "quoted-printable");
  for (const MailAttachment& a : m.attachments) {
    curl_mimepart* part = curl_mime_addpart(t.mime);
    // Only names the file; its content is read during the transfer, so it must stay in place until
    // then. This call also sets the shown name to the file's own, so the attachment's name has to
    // be set after it.
    if (curl_mime_filedata(part, a.file.c_str()) != CURLE_OK)
      return error = "No se pudo adjuntar " + a.file.string(), false;
    curl_mime_filename(part, a.name.c_str());
    curl_mime_type(part, a.contentType.c_str());
    curl_mime_encoder(part, "base64");
  }
  curl_easy_setopt(t.curl, CURLOPT_MIMEPOST, t.mime);
  // Blocks until the server has taken or refused the message, or the time limit ends it.
  CURLcode result = curl_easy_perform(t.curl);
  if (result != CURLE_OK) {
    error = std::string("No se pudo enviar el correo: ") + curl_easy_strerror(result);
    return false;
  }
  return true;
}

}  // namespace qt1cv::krf
