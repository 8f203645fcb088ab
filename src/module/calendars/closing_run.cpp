#include "module/calendars/closing_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "module/calendars/closing_policy.h"
#include "module/frame/module.h"
#include "module/frame/run_log.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/datamodule/paths.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "runtime/data/database.h"
#include "runtime/data/driver.h"
#include "runtime/data/error.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"

namespace qt1cv {

namespace {

void say(const std::string& text, const std::string& caption) { message(text, caption, Icon::Question); }

// A "Numerica" setting held as a number 0-255: empty text is 0; anything else must be digits.
std::optional<int> smallNumber(const std::string& text) {
  std::string t = clip(text);
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  if (t.empty()) return 0;
  if (t.size() > 3) return std::nullopt;
  for (unsigned char c : t)
    if (!std::isdigit(c)) return std::nullopt;
  int n = std::stoi(t);
  return n <= 255 ? std::optional<int>(n) : std::nullopt;
}

// The number a text of an optional "-" and one to eighteen digits holds (trailing blanks allowed,
// no leading ones); none for any other text, so that no value is ever out of range.
std::optional<long long> signedWholeNumber(const std::string& text) {
  std::string t = clip(text);
  std::string digits = !t.empty() && t.front() == '-' ? t.substr(1) : t;
  if (digits.empty() || digits.size() > 18) return std::nullopt;
  for (unsigned char c : digits)
    if (!std::isdigit(c)) return std::nullopt;
  return std::stoll(t);
}

struct Setting {
  const char* name;
  const char* description;
  const char* type;
  const char* defaultValue;
};

std::string read(const Setting& s) { return LEERVSV(s.name, 0, s.description, s.type, s.defaultValue); }

// A text setting of the export held in `width` characters: a longer value is not cut but refuses
// the export, so that none goes out with a wrong value.
void holdExport(ClosingSettings& out, std::string& to, const Setting& s, std::size_t width) {
  std::string v = clip(read(s));
  if (v.size() > width && out.exportInvalid.empty())
    out.exportInvalid =
        std::string(s.name) + " tiene mas de " + std::to_string(width) + " caracteres; acorte su valor";
  to = v;
}

// A "Numerica" setting held as a number 0-255; `invalid` names it when it is not one (never
// wrapped into another number).
void holdNumber(std::string& invalid, int& to, const Setting& s) {
  std::string v = read(s);
  auto n = smallNumber(v);
  if (!n && invalid.empty())
    invalid = std::string(s.name) + " no es un numero de 0 a 255: " + clip(v) + "; corrija su valor";
  to = n.value_or(0);
}

// A name the CALL can be written with as it is: an identifier, or schema and identifier joined
// by a point (letters, digits and '_', not starting with a digit).
bool identifier(std::string_view s) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (s.empty() || !letter(s.front())) return false;
  return std::all_of(s.begin(), s.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

bool storedProcedureName(std::string_view s) {
  std::size_t point = s.find('.');
  if (point == std::string_view::npos) return identifier(s);
  return identifier(s.substr(0, point)) && identifier(s.substr(point + 1));
}

bool periodClosed(const std::string& state) { return upper(clip(state)) == "1"; }

// The calendar period of the entry into the CPV buffer (cleared when missing).
bool readPeriod(const std::string& agreement, const std::string& year, const std::string& month,
                const std::string& period) {
  CPV.clear();
  CPV.CONVENIO = agreement;
  CPV.ANO = year;
  CPV.MES = month;
  CPV.PERIODO = period;
  if (Access.CPV.tryFetch(CPV.CPVLLAVE) == Level::Benign) return true;
  CPV.clear();
  return false;
}

bool readGlobalPeriod() { return readPeriod(GLO.CONVENIO, GLO.ANO, GLO.MES, GLO.PRD); }

// On PostgreSQL the period's row is locked for this transaction; SQLite's transaction already
// holds the database's write lock.
void lockPeriod() {
  if (Database::config().kind != DatabaseConfig::Kind::PostgreSQL) return;
  SqlText lock = SqlText("SELECT * FROM CPV WHERE CPV.CONVENIO = ") + FNSQLFMT(GLO.CONVENIO.get()) +
                 " AND CPV.ANO = " + FNSQLFMT(GLO.ANO.get()) + " AND CPV.MES = " + FNSQLFMT(GLO.MES.get()) +
                 " AND CPV.PERIODO = " + FNSQLFMT(GLO.PRD.get()) + " FOR UPDATE";
  if (Access.CPV.sql(lock) != Level::Benign) throw std::runtime_error(errorStatus().fileError);
  while (Access.CPV.next() == Level::Benign) {
  }
}

// The copies of the run log the user was shown that are kept: the newest ones.
constexpr std::size_t kShownLogsKept = 10;

// Removes the user's older copies beyond the newest kShownLogsKept, `made` (the one just made)
// counted among the kept.
void removeOlderShownLogs(const std::string& folder, const std::string& extension, const std::string& made) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> others;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    struct stat st {};
    if (entry.path() == fs::path(made) || name.rfind("cierre-", 0) != 0 || entry.path().extension() != extension ||
        lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
      continue;
    others.emplace_back(entry.last_write_time(ec), entry.path());
  }
  if (others.size() < kShownLogsKept) return;
  std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a > b; });
  for (std::size_t i = kShownLogsKept - 1; i < others.size(); ++i) fs::remove(others[i].second, ec);
}

// The run log as the user sees it: a private copy, so that the next entry's restart of the log
// cannot empty it before the viewer has read it. The older copies beyond the newest few go.
void showRunLog() {
  namespace fs = std::filesystem;
  std::string folder = userDataFolder() + "/logs";
  mkdir(folder.c_str(), 0700);
  std::string extension = fs::path(runLogName()).extension().string();
  std::string name = folder + "/cierre-XXXXXX" + extension;
  int fd = mkstemps(name.data(), static_cast<int>(extension.size()));
  if (fd < 0) {
    ShellOpenFile(runLogName());
    return;
  }
  std::ifstream in(runLogName(), std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool written = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  close(fd);
  if (!written) {
    unlink(name.c_str());
    ShellOpenFile(runLogName());
    return;
  }
  removeOlderShownLogs(folder, extension, name);
  ShellOpenFile(name);
}

// A message for the user, shown once the entry's transaction has ended.
struct Notice {
  std::string text, caption;
};

class ClosingRun {
 public:
  explicit ClosingRun(const ClosingSettings& s) : s_(s) {}
  ClosingRun(const ClosingRun&) = delete;
  ClosingRun& operator=(const ClosingRun&) = delete;
  // A log left with its header only is emptied when the run ends, however it ends.
  ~ClosingRun() {
    if (logToEmpty_) ReiniciarLog();
  }

  void run() {
    long n = GLO.QCNV.lock()->records();
    for (long i = 1; i <= n; ++i) {
      std::optional<QCNVEntry> entry = entryAt(i);
      if (!entry) break;  // the queue shrank under the run
      if (clip(entry->ESTADO.str()) == "1") continue;
      GLO.CONVENIO = entry->CONVENIO.str();
      GLO.ANO = entry->ANO.str();
      GLO.MES = entry->MES.str();
      GLO.PRD = entry->PRD.str();
      if (closeEntry()) mark(i, *entry);
    }
    if (logToEmpty_) ReiniciarLog();
    logToEmpty_ = false;
    result();
  }

 private:
  static std::optional<QCNVEntry> entryAt(long i) {
    auto q = GLO.QCNV.lock();
    if (!q->get(i)) return std::nullopt;
    return q->buffer;
  }

  // ValidarCierre: every check runs; what failed, in their order. The period's row id is kept for
  // its marking.
  std::vector<Notice> validate() {
    std::vector<Notice> failed;
    periodRow_ = readGlobalPeriod() ? Access.CPV.position() : 0;
    if (periodRow_ == 0) failed.push_back({"Calendario no Ubicado", "Revise"});
    if (!isBlank(CPV.ESTADO.str())) failed.push_back({"Calendario Cerrado", "Revise"});
    if (!readAgreement()) failed.push_back({"No existe el Convenio ", "Revise"});
    if (isBlank(CNV.PLTFCT.str())) failed.push_back({"No existe politica de Cierre ", "Revise"});
    return failed;
  }

  // The entry's agreement into the CNV buffer (cleared when missing). The buffer that still holds,
  // at the same position, exactly what was read for this code earlier in the run is not read again:
  // a policy that changed the agreement through the buffer changed the buffer too.
  bool readAgreement() {
    std::string code = GLO.CONVENIO.get();
    if (agreementRead_ && agreementCode_ == code && Access.CNV.position() == agreementRow_ &&
        CNV.image() == agreement_)
      return true;
    agreementRead_ = false;
    CNV.clear();
    CNV.CONVENIO = code;
    if (Access.CNV.tryFetch(CNV.CNVLLAVE) != Level::Benign) {
      CNV.clear();
      return false;
    }
    agreementRead_ = true;
    agreementCode_ = code;
    agreementRow_ = Access.CNV.position();
    agreement_ = CNV.image();
    return true;
  }

  // The checked file of a policy, found once per run (its library is loaded once per run too).
  const PolicyFile& policyFileOf(const std::string& code) {
    auto it = policyFiles_.find(code);
    if (it == policyFiles_.end()) it = policyFiles_.emplace(code, policyFile(GLO.PATHDLL.get(), code)).first;
    return it->second;
  }

  // ValidarCierre and EjecutarPolitica in one transaction: the checks read the period (locked)
  // and the agreement inside it, so the period is still open when it is marked; the policy's
  // writes, the export and the closed state commit together. The user is told what failed once
  // the transaction has ended.
  bool closeEntry() {
    std::vector<Notice> refused;  // by the checks: the policy did not run
    std::vector<Notice> after;    // once the policy ran, after its log was shown
    bool closed = false;
    {
      try {
        Transaction tx;
        lockPeriod();
        refused = validate();
        if (refused.empty()) {
          GLO.TREG = 0;
          std::string code = CNV.PLTFCT.clip();
          const PolicyFile& file = policyFileOf(code);
          if (!file.found()) {
            refused.push_back({"Politica " + file.name, " No ubicada "});
            addRunLogLine("Periodo " + periodName() + " NO cerrado: Politica " + file.name + ": " + file.error);
          } else {
            startLog(code);
            std::string failure;
            if (!s_.modeInvalid.empty()) failure = "configuracion de exportacion no valida: " + s_.modeInvalid;
            if (failure.empty()) failure = libraries_.call(file, code);
            if (failure.empty()) failure = judgePolicy(after);
            if (failure.empty() && s_.exportMode == 2) failure = exportBilling();
            if (failure.empty()) failure = markPeriod(after);
            if (failure.empty()) {
              tx.commit();
              closed = true;
            } else {
              addRunLogLine("Periodo " + periodName() + " NO cerrado: " + failure);
            }
          }
        }
      } catch (const ProcedureAbort&) {
        throw;
      } catch (const std::exception& e) {
        addRunLogLine("Periodo " + periodName() + " NO cerrado: " + failureText(e));
        if (errorCodeOf(e) == ErrorCode::DatabaseBusy) moduleErrors().throwFailure(e, "CPV", periodName());
      }
    }
    for (const Notice& n : refused) say(n.text, n.caption);
    if (!refused.empty()) return false;
    finishLog();
    for (const Notice& n : after) say(n.text, n.caption);
    return closed;
  }

  static std::string periodName() {
    return clip(GLO.CONVENIO.get()) + " " + clip(GLO.ANO.get()) + "/" + clip(GLO.MES.get()) + "/" + clip(GLO.PRD.get());
  }

  // LlamarPolitica's log: restarted with its two header lines before the call. A log that still
  // holds exactly these two lines from the entry before (nothing was added after them) is left as
  // it is: restarting it would write the same lines again.
  void startLog(const std::string& code) {
    std::string first = "Para la Politica " + code + " " + todayForLog();
    std::string second = "        El Usuario " + GLO.USUARIO.get() + " De la Empresa " + clip(GLO.EMPRESA.get());
    bool same = logToEmpty_ && first == header_[0] && second == header_[1] && runLogSize() == headerSize_;
    logToEmpty_ = false;
    if (same) return;
    ReiniciarLog();
    addRunLogLine(first);
    addRunLogLine(second);
    headerSize_ = runLogSize();
    header_ = {first, second};
  }

  // Shown to the user when anything was added after the header, else emptied again: by the next
  // entry's restart, or when the run ends.
  void finishLog() {
    if (runLogSize() == headerSize_) {
      logToEmpty_ = true;
      return;
    }
    showRunLog();
  }

  // What the policy reported: in native-export mode it must count its work in GLO:TREG; in every
  // mode a negative count is a failure it reports.
  std::string judgePolicy(std::vector<Notice>& after) const {
    long count = GLO.TREG.get();
    if (s_.exportMode != 0 && s_.exportMode != 2 && count <= 0) {
      after.push_back({"Proceso No Terminado Satisfactoriamente ", "Revise "});
      return "la politica no registro su trabajo";
    }
    if (count < 0) return "la politica informo un error (" + std::to_string(count) + ")";
    return {};
  }

  // ExportarFacturacion: the stored procedure of the accounting package, every value bound.
  std::string exportBilling() const {
    if (isBlank(s_.engine)) return {};
    std::string year = GLO.ANO, month = GLO.MES;
    if (upper(clip(s_.dateType)) == "T") {
      long now = today();
      year = std::to_string(yearOf(now));
      month = (monthOf(now) < 10 ? "0" : "") + std::to_string(monthOf(now));
    }
    std::string statementText;
    std::string driverError;
    if (!s_.exportInvalid.empty()) {
      driverError = "configuracion de exportacion no valida: " + s_.exportInvalid;
    } else if (!storedProcedureName(s_.procedure)) {
      driverError = "nombre de procedimiento no valido";
      statementText = s_.procedure;
    } else if (std::optional<long long> currency = signedWholeNumber(s_.currency); !currency) {
      driverError = "Qtlg:CodMoneda no es un numero entero: " + s_.currency;
    } else {
      SqlText call = SqlText("CALL " + s_.procedure + "(") + FNSQLFMT(GLO.CONVENIO.get()) + ", " + FNSQLFMT(year) + ", " +
                     FNSQLFMT(month) + ", " + FNSQLFMT(GLO.PRD.get()) + ", " + FNSQLFMT(s_.batch) + ", " +
                     SqlText::integer(*currency) + ", " + FNSQLFMT(s_.databaseUser) + ", " +
                     FNSQLFMT(s_.checkbook) + ", " + FNSQLFMT(s_.databaseName) + ", " + FNSQLFMT(s_.prefix) + ", " +
                     SqlText::integer(s_.updateBatch) + ", " + FNSQLFMT(s_.document) + ", " +
                     FNSQLFMT(clip(s_.dateType)) + ")";
      statementText = call.text();
      if (Database::config().kind != DatabaseConfig::Kind::PostgreSQL)
        driverError = "la base de datos embebida no tiene procedimientos almacenados";
      else if (Access.PLT.sql(call) != Level::Benign)
        driverError = errorStatus().fileError;
      else
        while (Access.PLT.next() == Level::Benign) {
        }
    }
    if (driverError.empty()) return {};
    addRunLogLine("Error de Ejecucion de procedimiento: " + clip(s_.procedure) + "Por ");
    for (char& c : driverError)
      if (c == '\n' || c == '\r') c = ' ';
    addRunLogLine(driverError);
    addRunLogLine("Sintaxis enviada " + clip(statementText));
    return "la exportacion contable fallo";
  }

  // The period checked open at the start of the transaction, marked closed: only its state is
  // written, over whatever the policy left in the buffer or wrote to the period's other fields.
  // A period gone by then (the policy removed it) is told to the user and nothing is marked.
  std::string markPeriod(std::vector<Notice>& after) {
    try {
      if (!markStatement_) markStatement_ = Database::connection().prepare("UPDATE CPV SET ESTADO = '1' WHERE _rid = ?");
      Statement& st = *markStatement_;
      st.reset();
      st.bind(1, Value(periodRow_));
      while (st.step()) {
      }
      bool marked = st.rowsChanged() > 0;
      st.reset();
      if (marked) return {};
      after.push_back({"Calendario no Ubicado", "Revise"});
      return "Calendario no Ubicado";
    } catch (const std::exception& e) {
      markStatement_.reset();
      return e.what();
    }
  }

  // The queue entry marked after its commit: only when position i still holds that period.
  static void mark(long i, const QCNVEntry& entry) {
    auto q = GLO.QCNV.lock();
    if (!q->get(i)) return;
    const QCNVEntry& now = q->buffer;
    if (now.CONVENIO.str() != entry.CONVENIO.str() || now.ANO.str() != entry.ANO.str() ||
        now.MES.str() != entry.MES.str() || now.PRD.str() != entry.PRD.str())
      return;
    q->buffer.ESTADO = "1";
    q->put();
  }

  // The state of a listed period as the database holds it now, read alone (no other field of the
  // period is needed); blank when the period is missing or cannot be read.
  std::string periodState(const QCNVEntry& e) {
    try {
      if (!stateStatement_)
        stateStatement_ = Database::connection().prepare(
            "/*row*/SELECT ESTADO FROM CPV WHERE CONVENIO = ? AND ANO = ? AND MES = ? AND PERIODO = ? LIMIT 1");
      Record period(CPV.layout());
      const int fields[] = {CPV.CONVENIO.index(), CPV.ANO.index(), CPV.MES.index(), CPV.PERIODO.index()};
      const std::string parts[] = {e.CONVENIO.clip(), e.ANO.clip(), e.MES.clip(), e.PRD.clip()};
      std::string scratch[4];
      Statement& st = *stateStatement_;
      st.reset();
      for (int i = 0; i < 4; ++i) {
        period.setText(fields[i], parts[i]);  // bound as the period's key is bound when it is read
        st.bindView(i + 1, period.view(fields[i], scratch[i]));
      }
      const int state = CPV.ESTADO.index();
      bool found = st.step();
      if (found) period.load(state, st.columnView(0));
      st.reset();
      return found ? period.text(state) : std::string();
    } catch (const std::exception&) {
      stateStatement_.reset();
      return {};
    }
  }

  // ResultadoCierre: the queue is freed only when every listed period is closed.
  void result() {
    GLO.TREG = 0;
    std::vector<QCNVEntry> entries;
    {
      auto q = GLO.QCNV.lock();
      for (long i = 1; q->get(i); ++i) entries.push_back(q->buffer);
    }
    long open = 0;
    {
      ReadSnapshot snapshot;
      for (const QCNVEntry& e : entries)
        if (!periodClosed(periodState(e))) ++open;
    }
    GLO.TREG = open;
    if (open == 0) {
      say("Proceso Terminado Satisfactoriamente ", "OK");
      GLO.QCNV.lock()->free();
    } else {
      say("Proceso NO Terminado Satisfactoriamente ", "Revise");
    }
    GLO.TREG = 0;
    if (Window* w = Window::current()) w->display();
  }

  const ClosingSettings& s_;
  PolicyLibraries libraries_;
  std::map<std::string, PolicyFile> policyFiles_;
  long headerSize_ = 0;
  std::array<std::string, 2> header_;
  bool logToEmpty_ = false;
  std::unique_ptr<Statement> markStatement_;   // prepared once per run
  std::unique_ptr<Statement> stateStatement_;  // prepared once per run
  std::int64_t periodRow_ = 0;
  bool agreementRead_ = false;
  std::string agreementCode_;
  std::int64_t agreementRow_ = 0;
  std::vector<unsigned char> agreement_;
};

std::mutex& closingInProgress() {
  static std::mutex m;
  return m;
}

}  // namespace

ClosingSettings ClosingSettings::read() {
  ClosingSettings s;
  holdNumber(s.modeInvalid, s.exportMode,
             {"Qtlg:NativaMCH", "Exportacion Nativa 1-TArvelon,2-GregPlain", "Numerica", ""});
  s.dateType = clip(qt1cv::read({"circv:TipoFecha", "Cierre de Convenios Tipo de Fecha", "Alfanumerica", "T"})).substr(0, 1);
  qt1cv::read({"circv:Indices_Ccov", "Ver Clasificadores de CCOV", "Alfanumerica", "N"});
  if (s.exportMode != 2) return s;
  holdExport(s, s.engine, {"Qtlg:Motor", "Motor de Base de datos Utilizado", "Alfanumerica", ""}, 19);
  holdExport(s, s.prefix, {"Qtcv:PMPrefijo", "Prefijo para VENTAS GP", "Alfanumerica", ""}, 10);
  holdExport(s, s.procedure, {"Qtcv:Storecnv", "Nombre sp exportacion facturacion", "Alfanumerica", ""}, 30);
  holdExport(s, s.checkbook, {"Qtcv:CodChequera", "Codigo de la Chequera Greg Plain", "Alfanumerica", ""}, 16);
  holdExport(s, s.currency, {"Qtlg:CodMoneda", "Codigo de la Moneda Greg Plain", "Alfanumerica", "1008"}, 16);
  holdExport(s, s.databaseName, {"Qtlg:NombreNBD", "Codigo de la Base de Datos Greg Plain", "Alfanumerica", ""}, 9);
  holdExport(s, s.databaseUser, {"Qtlg:usuarioBD", "Codigo de usuario Base de Datos Greg Plain", "Alfanumerica", ""}, 14);
  holdNumber(s.exportInvalid, s.updateBatch, {"Qtlg:actlote", "Actualizar Totales Lote de GP", "Numerica", "1"});
  holdExport(s, s.batch, {"Qtcv:IDlote", "NOMBRE Lote de GP", "Alfanumerica", ""}, 14);
  holdExport(s, s.document, {"Qtcv:IDdocto", "ID docto de ventas GP", "Alfanumerica", "FVE"}, 10);
  return s;
}

void closePeriods(const ClosingSettings& settings) {
  std::lock_guard one(closingInProgress());
  ClosingRun(settings).run();
}

}  // namespace qt1cv
