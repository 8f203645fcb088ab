// Mailing a report's pages: a local SMTP server on 127.0.0.1 that demands STARTTLS (with the
// test's own certificate) and a login, and what it received.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/framework/mail.h"
#include "platform/framework/output_calls.h"
#include "runtime/report/private_files.h"
#include "runtime/ui/test_display.h"
#include "support/simple_pdf.h"

// Sends mail through krf::sendMail, directly and by way of the O_ENVIARMAIL window, to a local
// Python SMTP server run as a child process, then compares the files that server wrote with what
// was sent. The key, certificate and password file are made once for the suite and shared by its
// servers. The port is known only after a server has started, so a test creates its SmtpServer
// first, passes the port to writeSettings and only then sends. Each server has an output folder of
// its own, so a count of messages concerns that server alone.
extern char** environ;

namespace qt1cv {
namespace {

// Binary mode lets attachments be compared byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kAccount = "facturacion@example.com";
constexpr const char* kPassword = "clave-de-prueba";

// The server runs while the object lives; its standard input is its life line.
class SmtpServer {
 public:
  // Starts the child and blocks until it prints one line, which is read as the port. The port
  // stays 0 if a pipe or the spawn fails, or if the child ends without printing.
  SmtpServer(const std::filesystem::path& folder, bool tls) : out_(folder / ("recibido-" + std::to_string(++servers_))) {
    std::filesystem::create_directory(out_);
    std::vector<std::string> args{"/usr/bin/python3", QT1CV_SMTP_SERVER, "--out", out_.string(), "--login", kAccount,
                                  "--password-file", (folder / "clave").string()};
    if (tls) args.insert(args.end(), {"--cert", (folder / "cert.pem").string(), "--key", (folder / "key.pem").string()});
    int in[2], out[2];
    // Close-on-exec keeps the child from inheriting in[1]. With its own copy of that end it would
    // never see end of file on its input, and the destructor would wait without end. The
    // duplicates made below on descriptors 0 and 1 do not carry the flag, so they survive the
    // exec.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // What the server says of refused sessions goes to its log, not into the test's output.
    std::string log = out_.string() + ".log";
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // These pointers lead into the strings of args, which must stay unchanged until posix_spawn
    // has returned.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns an error number, not -1. Resetting pid_ to 0 keeps the destructor from
    // waiting for a process that never started.
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    lifeLine_ = in[1];
    std::string line;
    // By now the parent's copy of out[1] must be closed, or the loop below would hang when the
    // child dies before printing its line.
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    port_ = line.empty() ? 0 : std::atoi(line.c_str());
  }
  ~SmtpServer() {
    // Closing the pipe comes before waitpid because the open pipe is what keeps the server
    // running; in the other order the wait would not end.
    if (lifeLine_ >= 0) ::close(lifeLine_);
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  int port() const { return port_; }
  // The folders of the messages received, in order.
  std::vector<std::filesystem::path> received() const {
    std::vector<std::filesystem::path> out;
    // Stops at the first missing number, so it relies on folders named 1, 2, 3 without gaps.
    for (int n = 1; std::filesystem::exists(out_ / std::to_string(n)); ++n) out.push_back(out_ / std::to_string(n));
    return out;
  }

 private:
  // Counts over all instances: the first server writes to recibido-1, the next to recibido-2, and
  // neither finds the other's messages.
  static inline int servers_ = 0;
  std::filesystem::path out_;
  pid_t pid_ = 0;
  int lifeLine_ = -1;
  int port_ = 0;
};

// The key and certificate last for the whole suite, while the pages and the index are made again
// for each test, since a test may delete a page. XDG_CONFIG_HOME points into the suite's folder
// during a test, which keeps the user's own configuration out of it.
class MailTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new std::filesystem::path(newReportBase());
    std::filesystem::create_directory(*folder_);
    std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost "
                          "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" + (*folder_ / "key.pem").string() +
                          "' -out '" + (*folder_ / "cert.pem").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // No newline follows the password. The temporary stream closes at the end of the statement, so
    // the file is complete before a server is started.
    std::ofstream(*folder_ / "clave") << kPassword;
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*folder_);
    delete folder_;
  }
  void SetUp() override {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An unset variable is kept apart from an empty one, so TearDown can restore either. The value
    // is copied because setenv may invalidate the pointer from getenv.
    savedConfig_ = config ? std::optional<std::string>(config) : std::nullopt;
    std::filesystem::create_directories(*folder_ / "config" / "qt1cv");
    ::setenv("XDG_CONFIG_HOME", (*folder_ / "config").c_str(), 1);
    auto set = testing::writePdfSet(*folder_, {{"Cotizaciones de Convenios", "Pagina uno"}, {"Pagina dos"}});
    // As the report leaves them: copies named <base>001.wmf ... and the index file.
    index_ = *folder_ / "R1.wsy";
    std::ofstream index(index_);
    index << "#REPORT,AT(354,1292,10385,6698),PAPER(PAPER:LETTER)#DETAIL,AT(,,,396)\n";
    for (std::size_t i = 0; i < set.pages.size(); ++i) {
      // The two pages become R1001.wmf and R1002.wmf. Overwriting is needed because earlier tests
      // leave the same names in the shared folder.
      pages_.push_back(*folder_ / ("R100" + std::to_string(i + 1) + ".wmf"));
      std::filesystem::copy_file(set.pages[i], pages_.back(), std::filesystem::copy_options::overwrite_existing);
      index << pages_.back().string() << "\n";
    }
  }
  void TearDown() override {
    if (savedConfig_) ::setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  // Replaces the whole file. Certificados names the server's own certificate: being self-signed,
  // it is also the authority to check it against.
  void writeSettings(int port, const std::string& security = "STARTTLS") {
    std::ofstream(krf::mailSettingsFile()) << "[Correo]\nServidor=127.0.0.1\nPuerto=" << port << "\nSeguridad=" << security
                                           << "\nCuenta=" << kAccount << "\nRemitente=" << kAccount
                                           << "\nCertificados=" << (*folder_ / "cert.pem").string() << "\n";
  }
  krf::MailMessage message() const {
    return {{"cliente@example.com"}, {}, "Cotizacion", "Adjunto la cotizacion.",
            {{pages_[0], "R1001.pdf", "application/pdf"}}};
  }

  static std::filesystem::path* folder_;
  std::optional<std::string> savedConfig_;
  std::filesystem::path index_;
  std::vector<std::filesystem::path> pages_;
  TestDisplay ui_;
};
std::filesystem::path* MailTest::folder_ = nullptr;

TEST_F(MailTest, EveryListedPageArrivesAsAnAttachmentOnceTheLoginIsRight) {
  SmtpServer server(*folder_, true);
  ASSERT_GT(server.port(), 0);
  writeSettings(server.port());
  // The call runs beside the test, which plays the user. Its windows and messages must be answered
  // before the join, or the join would not return.
  auto run = ui_.start([&] {
    O_ENVIARMAIL(0, "ACME", "", "", "", index_.string(), "Qt1cv:RptCNVZ", 1, "");
  });
  auto w = ui_.waitWindow("Enviar Correo");
  EXPECT_EQ(w.text("?Asunto"), "ACME Qt1cv:RptCNVZ");
  EXPECT_EQ(w.column("?Adjuntos", 1), (std::vector<std::string>{"R1001.pdf", "R1002.pdf"}));
  EXPECT_TRUE(w.state().find("?Clave")->secret);
  w.type("?Para", "cliente@example.com");
  w.type("?Copia", "gerencia@example.com");
  w.type("?Clave", "equivocada");
  w.press("?Enviar");
  auto refused = ui_.waitMessage();
  EXPECT_EQ(refused.icon(), Icon::Stop);
  // The refusal may say why the login failed, but it must not repeat the password that was typed.
  EXPECT_EQ(refused.text().find("equivocada"), std::string::npos) << refused.text();
  refused.answer(MessageButton::Ok);
  EXPECT_TRUE(server.received().empty());
  // The window is still open with its recipients, so only the password is typed again.
  w.type("?Clave", kPassword);
  w.press("?Enviar");
  auto sent = ui_.waitMessage();
  EXPECT_EQ(sent.icon(), Icon::Information) << sent.text();
  sent.answer(MessageButton::Ok);
  run.join();

  auto received = server.received();
  ASSERT_EQ(received.size(), 1u);
  // The envelope lists the sender and then the recipients, one to a line; the copy address must be
  // there as well as in the Cc header.
  EXPECT_EQ(contents(received[0] / "envelope.txt"),
            std::string(kAccount) + "\ncliente@example.com\ngerencia@example.com\n");
  std::string headers = contents(received[0] / "headers.txt");
  for (const char* h : {"Subject: ACME Qt1cv:RptCNVZ\n", "To: cliente@example.com\n", "Cc: gerencia@example.com\n"})
    EXPECT_NE(headers.find(h), std::string::npos) << h << "\n" << headers;
  for (std::size_t i = 0; i < pages_.size(); ++i)
    EXPECT_EQ(contents(received[0] / ("attachment-R100" + std::to_string(i + 1) + ".pdf")), contents(pages_[i]));
}

TEST_F(MailTest, LineBreaksInAHeaderValueAreRefusedBeforeAnythingIsSent) {
  SmtpServer server(*folder_, true);
  writeSettings(server.port());
  krf::MailSettings settings;
  std::string error;
  ASSERT_TRUE(krf::readMailSettings(settings, error)) << error;
  struct Case {
    const char* what;
    std::function<void(krf::MailMessage&)> change;
  };
  // Each case spoils one value of a valid message. A line break would begin a new header line,
  // here a Bcc with another recipient. The last case has no line break: a name with an address in
  // angle brackets is refused too.
  const std::vector<Case> cases{
      {"subject", [](krf::MailMessage& m) { m.subject = "Cotizacion\r\nBcc: otro@example.com"; }},
      {"to", [](krf::MailMessage& m) { m.to = {"cliente@example.com\r\nBcc: otro@example.com"}; }},
      {"cc", [](krf::MailMessage& m) { m.cc = {"gerencia@example.com\n"}; }},
      {"attachment name", [](krf::MailMessage& m) { m.attachments[0].name = "a.pdf\r\nBcc: otro@example.com"; }},
      {"address", [](krf::MailMessage& m) { m.to = {"Otro <otro@example.com>"}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    krf::MailMessage m = message();
    c.change(m);
    // Cleared so that the text checked below comes from this case and not from the one before.
    error.clear();
    EXPECT_FALSE(krf::sendMail(settings, kPassword, m, error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_TRUE(server.received().empty());
  // A valid message passes with the same server and settings, which shows that the refusals came
  // from the values.
  ASSERT_TRUE(krf::sendMail(settings, kPassword, message(), error)) << error;
  EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(MailTest, AServerWithoutEncryptionOrWithAnUnknownCertificateGetsNothing) {
  {
    // Started without a certificate while the settings still ask for STARTTLS: sending must fail
    // and not fall back to plain text.
    SmtpServer plain(*folder_, false);
    writeSettings(plain.port());
    krf::MailSettings settings;
    std::string error;
    ASSERT_TRUE(krf::readMailSettings(settings, error)) << error;
    EXPECT_FALSE(krf::sendMail(settings, kPassword, message(), error));
    EXPECT_TRUE(plain.received().empty());
  }
  SmtpServer server(*folder_, true);
  writeSettings(server.port());
  krf::MailSettings settings;
  std::string error;
  ASSERT_TRUE(krf::readMailSettings(settings, error)) << error;
  settings.caFile.clear();  // the system's authorities do not know the test's certificate
  EXPECT_FALSE(krf::sendMail(settings, kPassword, message(), error));
  EXPECT_TRUE(server.received().empty());
}

TEST_F(MailTest, BadSettingsOrAMissingPageStopTheMailWithAMessage) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
  };
  // No server is started here. The order matters: the later cases write the settings that the
  // first one removes, and the deleted page stays gone until the next SetUp.
  const std::vector<Case> cases{
      {"no settings", [] { std::filesystem::remove(krf::mailSettingsFile()); }},
      {"unknown security", [this] { writeSettings(25, "NINGUNA"); }},
      {"a page missing", [this] { writeSettings(25), std::filesystem::remove(pages_[1]); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    auto run = ui_.start([&] { O_ENVIARMAIL(0, "ACME", "", "", "", index_.string(), "Qt1cv:RptCNVZ", 1, ""); });
    auto box = ui_.waitMessage();
    EXPECT_EQ(box.icon(), Icon::Stop);
    box.answer(MessageButton::Ok);
    run.join();
    EXPECT_TRUE(ui_.openWindows().empty());
  }
}

}  // namespace
}  // namespace qt1cv
