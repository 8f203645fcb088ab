// E-mail through SMTP (libcurl), for O_ENVIARMAIL. The server, its port, the account and the
// sender come from the settings file correo.ini in the user's configuration folder:
//
//   [Correo]
//   Servidor=smtp.example.com
//   Puerto=587
//   Seguridad=STARTTLS        ; or TLS (the connection starts encrypted); nothing else
//   Cuenta=facturacion@example.com   ; blank: the server takes mail without login
//   Remitente=facturacion@example.com
//   Certificados=             ; a CA file to check the server by; blank: the system's
//
// The connection is always encrypted and the server's certificate always checked. The account's
// password is never stored: the mail window asks for it each time.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qt1cv::krf {

struct MailSettings {
  std::string server;
  int port = 0;
  bool implicitTls = false;  // Seguridad=TLS
  std::string account;
  std::string sender;
  std::string caFile;
};
// The settings file's path, and its settings; false with the reason in `error`.
std::filesystem::path mailSettingsFile();
bool readMailSettings(MailSettings& settings, std::string& error);

struct MailAttachment {
  std::filesystem::path file;
  std::string name;         // the file name the recipient sees
  std::string contentType;  // "application/pdf"
};
struct MailMessage {
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::string subject;
  std::string body;
  std::vector<MailAttachment> attachments;
};

// Why a header value (an address, the subject, a file name) cannot go into a message: a line
// break or another control character; blank when it can.
std::string headerRefusal(const std::string& what, const std::string& value);
// Sends the message; false with the reason in `error` (nothing was sent then, as far as the
// server told).
bool sendMail(const MailSettings& settings, const std::string& password, const MailMessage& message,
              std::string& error);

}  // namespace qt1cv::krf
