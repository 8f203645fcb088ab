#include "module/calendars/closing_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <regex>

#include "module/calendars/closing_policy.h"
#include "module/frame/run_log.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/datamodule/paths.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "runtime/data/database.h"
#include "runtime/data/error.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"

namespace qt1cv {

namespace {

void say(const std::string& text, const std::string& caption) { message(text, caption, Icon::Question); }

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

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

bool wholeNumber(const std::string& text) {
  std::string t = clip(text);
  if (!t.empty() && t.front() == '-') t.erase(t.begin());
  if (t.empty() || t.size() > 18) return false;
  for (unsigned char c : t)
    if (!std::isdigit(c)) return false;
  return true;
}

struct Setting {
  const char* name;
  const char* description;
  const char* type;
  const char* defaultValue;
};

std::string read(const Setting& s) { return LEERVSV(s.name, 0, s.description, s.type, s.defaultValue); }

// A text setting held in `width` characters: a longer value is not cut but marks the settings
// unusable, so that no export goes out with a wrong value.
void hold(ClosingSettings& out, std::string& to, const Setting& s, std::size_t width) {
  std::string v = clip(read(s));
  if (v.size() > width && out.invalid.empty())
    out.invalid = std::string(s.name) + " tiene mas de " + std::to_string(width) + " caracteres";
  to = v;
}

void holdNumber(ClosingSettings& out, int& to, const Setting& s) {
  std::string v = read(s);
  auto n = smallNumber(v);
  if (!n && out.invalid.empty()) out.invalid = std::string(s.name) + " no es un numero de 0 a 255: " + clip(v);
  to = n.value_or(0);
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

// The run log as the user sees it: a private copy, so that the next entry's restart of the log
// cannot empty it before the viewer has read it.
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
  ShellOpenFile(written ? name : runLogName());
}

class ClosingRun {
 public:
  explicit ClosingRun(const ClosingSettings& s) : s_(s) {}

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
      if (!validate()) continue;
      GLO.TREG = 0;
      if (closeEntry()) mark(i, *entry);
    }
    result();
  }

 private:
  static std::optional<QCNVEntry> entryAt(long i) {
    auto q = GLO.QCNV.lock();
    if (!q->get(i)) return std::nullopt;
    return q->buffer;
  }

  // ValidarCierre: every check runs and says what failed.
  static bool validate() {
    bool failed = false;
    if (!readGlobalPeriod()) {
      say("Calendario no Ubicado", "Revise");
      failed = true;
    }
    if (!isBlank(CPV.ESTADO.str())) {
      say("Calendario Cerrado", "Revise");
      failed = true;
    }
    CNV.clear();
    CNV.CONVENIO = GLO.CONVENIO.get();
    if (Access.CNV.tryFetch(CNV.CNVLLAVE) != Level::Benign) {
      CNV.clear();
      say("No existe el Convenio ", "Revise");
      failed = true;
    }
    if (isBlank(CNV.PLTFCT.str())) {
      say("No existe politica de Cierre ", "Revise");
      failed = true;
    }
    return !failed;
  }

  // EjecutarPolitica: the policy, the export and the closed state in one transaction.
  bool closeEntry() {
    std::string code = CNV.PLTFCT.clip();
    PolicyFile file = policyFile(GLO.PATHDLL.get(), code);
    if (!file.found()) {
      say("Politica " + file.name, " No ubicada ");
      return false;
    }
    bool closed = false;
    bool notFinished = false;
    std::string periodGone;
    {
      Transaction tx;
      try {
        lockPeriod();
        if (!readGlobalPeriod() || !isBlank(CPV.ESTADO.str())) {
          periodGone = CPV.ESTADO.str().empty() ? "Calendario no Ubicado" : "Calendario Cerrado";
        } else {
          startLog(code);
          std::string failure;
          if (!s_.invalid.empty()) failure = "configuracion de exportacion no valida: " + s_.invalid;
          if (failure.empty()) failure = libraries_.call(file, code);
          if (failure.empty()) failure = judgePolicy(notFinished);
          if (failure.empty() && s_.exportMode == 2) failure = exportBilling();
          if (failure.empty()) failure = markPeriod();
          if (failure.empty()) {
            tx.commit();
            closed = true;
          } else {
            addRunLogLine("Periodo " + periodName() + " NO cerrado: " + failure);
          }
        }
      } catch (const ProcedureAbort&) {
        throw;
      } catch (const std::exception& e) {
        addRunLogLine("Periodo " + periodName() + " NO cerrado: " + e.what());
      }
    }
    if (!periodGone.empty()) {
      say(periodGone, "Revise");
      return false;
    }
    finishLog();
    if (notFinished) say("Proceso No Terminado Satisfactoriamente ", "Revise ");
    return closed;
  }

  static std::string periodName() {
    return clip(GLO.CONVENIO.get()) + " " + clip(GLO.ANO.get()) + "/" + clip(GLO.MES.get()) + "/" + clip(GLO.PRD.get());
  }

  // LlamarPolitica's log: restarted with its two header lines before the call.
  void startLog(const std::string& code) {
    ReiniciarLog();
    addRunLogLine("Para la Politica " + code + " " + todayForLog());
    addRunLogLine("        El Usuario " + GLO.USUARIO.get() + " De la Empresa " + clip(GLO.EMPRESA.get()));
    headerSize_ = runLogSize();
  }

  // Shown to the user when anything was added after the header, else emptied again.
  void finishLog() {
    if (runLogSize() == headerSize_) {
      ReiniciarLog();
      return;
    }
    showRunLog();
  }

  // What the policy reported: in native-export mode it must count its work in GLO:TREG; in every
  // mode a negative count is a failure it reports.
  std::string judgePolicy(bool& notFinished) const {
    long count = GLO.TREG.get();
    if (s_.exportMode != 0 && s_.exportMode != 2 && count <= 0) {
      notFinished = true;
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
    static const std::regex procedureName("[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?");
    std::string statementText;
    std::string driverError;
    if (!std::regex_match(s_.procedure, procedureName)) {
      driverError = "nombre de procedimiento no valido";
      statementText = s_.procedure;
    } else if (!wholeNumber(s_.currency)) {
      driverError = "Qtlg:CodMoneda no es un numero entero: " + s_.currency;
    } else {
      SqlText call = SqlText("CALL " + s_.procedure + "(") + FNSQLFMT(GLO.CONVENIO.get()) + ", " + FNSQLFMT(year) + ", " +
                     FNSQLFMT(month) + ", " + FNSQLFMT(GLO.PRD.get()) + ", " + FNSQLFMT(s_.batch) + ", " +
                     SqlText::integer(std::stoll(clip(s_.currency))) + ", " + FNSQLFMT(s_.databaseUser) + ", " +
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

  // The period, read again after the policy (which shares the buffers), marked closed.
  static std::string markPeriod() {
    if (!readGlobalPeriod()) return "Calendario no Ubicado";
    CPV.ESTADO = "1";
    if (Access.CPV.tryUpdate() != Level::Benign) return errorStatus().fileError;
    return {};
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

  // ResultadoCierre: the queue is freed only when every listed period is closed.
  static void result() {
    GLO.TREG = 0;
    std::vector<QCNVEntry> entries;
    {
      auto q = GLO.QCNV.lock();
      for (long i = 1; q->get(i); ++i) entries.push_back(q->buffer);
    }
    long open = 0;
    for (const QCNVEntry& e : entries) {
      readPeriod(e.CONVENIO.clip(), e.ANO.clip(), e.MES.clip(), e.PRD.clip());
      if (!periodClosed(CPV.ESTADO.str())) ++open;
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
  long headerSize_ = 0;
};

std::mutex& closingInProgress() {
  static std::mutex m;
  return m;
}

}  // namespace

ClosingSettings ClosingSettings::read() {
  ClosingSettings s;
  holdNumber(s, s.exportMode, {"Qtlg:NativaMCH", "Exportacion Nativa 1-TArvelon,2-GregPlain", "Numerica", ""});
  hold(s, s.dateType, {"circv:TipoFecha", "Cierre de Convenios Tipo de Fecha", "Alfanumerica", "T"}, 1);
  qt1cv::read({"circv:Indices_Ccov", "Ver Clasificadores de CCOV", "Alfanumerica", "N"});
  if (s.exportMode != 2) return s;
  hold(s, s.engine, {"Qtlg:Motor", "Motor de Base de datos Utilizado", "Alfanumerica", ""}, 19);
  hold(s, s.prefix, {"Qtcv:PMPrefijo", "Prefijo para VENTAS GP", "Alfanumerica", ""}, 10);
  hold(s, s.procedure, {"Qtcv:Storecnv", "Nombre sp exportacion facturacion", "Alfanumerica", ""}, 30);
  hold(s, s.checkbook, {"Qtcv:CodChequera", "Codigo de la Chequera Greg Plain", "Alfanumerica", ""}, 16);
  hold(s, s.currency, {"Qtlg:CodMoneda", "Codigo de la Moneda Greg Plain", "Alfanumerica", "1008"}, 16);
  hold(s, s.databaseName, {"Qtlg:NombreNBD", "Codigo de la Base de Datos Greg Plain", "Alfanumerica", ""}, 9);
  hold(s, s.databaseUser, {"Qtlg:usuarioBD", "Codigo de usuario Base de Datos Greg Plain", "Alfanumerica", ""}, 14);
  holdNumber(s, s.updateBatch, {"Qtlg:actlote", "Actualizar Totales Lote de GP", "Numerica", "1"});
  hold(s, s.batch, {"Qtcv:IDlote", "NOMBRE Lote de GP", "Alfanumerica", ""}, 14);
  hold(s, s.document, {"Qtcv:IDdocto", "ID docto de ventas GP", "Alfanumerica", "FVE"}, 10);
  return s;
}

void closePeriods(const ClosingSettings& settings) {
  std::lock_guard one(closingInProgress());
  ClosingRun(settings).run();
}

}  // namespace qt1cv
