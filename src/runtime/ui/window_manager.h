// The window manager: runs one window procedure from its Init to its Kill. Its Init takes the
// steps every window procedure of the module takes, in their order (error context, request,
// toolbar, output device, rights check and rights sum, files, browses, window, security keys,
// browse button rights, control rules, alerts); a procedure declares its own data (files,
// browses, control names, numbered procedures, button calls) and overrides only where it deviates.
//
// A procedure then reads:
//   Window window("Convenios de Facturacion");  ... controls ...
//   WindowManager manager(window, "Qt1cv:BrwCNV");
//   manager.addFile(RelateCNV);
//   manager.setControlNames({"?Select:2", "?Insert:3", ...});
//   manager.addCall(1, [] { frmCNV(); });
//   BrowseClass browse(manager, "?Browse:1", AccessCNV);  ... sort orders, columns ...
//   return runProcedure(manager);
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/levels.h"
#include "runtime/data/error.h"
#include "runtime/data/file_manager.h"
#include "runtime/ui/component.h"
#include "runtime/ui/framework_services.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/window.h"

namespace qt1cv {

class BrowseClass;
class ToolbarClass;
class TranslatorClass;
class WindowResizeClass;

class WindowManager {
 public:
  WindowManager(Window& window, std::string procedureName);
  virtual ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // ----- what the procedure declares -----
  // The application frame: no rights check, no control rules, Alt+F11 only.
  void setFrame();
  // Which security keys the window alerts and handles (both by default).
  void setSecurityKeys(bool altF11, bool altF12);
  void addFile(RelationManager& file);  // opened in Init, closed in Kill
  void addComponent(WindowComponent& component);
  void setControlNames(std::vector<std::string> names);  // the controls under control rules
  // A button that ends the window with a response (the close or cancel button).
  void AddItem(const std::string& control, int response);
  // Procedure `number` of Run(Number, Request).
  void addCall(int number, std::function<void()> procedure);
  // A button that runs a procedure for the highlighted row (BrowseButtonCall).
  void addButtonCall(const std::string& button, std::function<void()> procedure);
  void setToolbar(ToolbarClass& toolbar);
  void setTranslator(const TranslatorClass& translator);
  void setResizer(WindowResizeClass& resizer);
  void setErrors(ErrorClass& errors) { errors_ = &errors; }
  // The procedure's own last steps of its opening, once the window is open and its rules applied
  // (in the order added).
  void onOpened(std::function<void()> step) { openingSteps_.push_back(std::move(step)); }

  // ----- the operations a procedure may override, in the order of their slots -----
  virtual void Ask();
  virtual Level Init();
  virtual Level Kill();
  virtual void PrimeFields();
  virtual int Run();
  // ViewModeRule: with RightsSum 0 the request becomes view; a window opened to view calls
  // nothing and answers cancelled; otherwise GlobalRequest = request, the procedure runs, and
  // its GlobalResponse is the answer.
  virtual int Run(int number, int request);
  virtual Level TakeAccepted();
  virtual Level TakeCompleted();
  virtual Level TakeWindowEvent();

  // ----- further operations -----
  virtual Level TakeEvent();
  virtual Level TakeFieldEvent();
  virtual Level TakeSelected();
  virtual Level TakeNewSelection();
  virtual Level TakeCloseEvent();
  virtual void SetAlerts();
  // Pending edits into the bound values and the highlighted rows into the record buffers.
  void Update();
  // The lists and controls show what changed.
  void Reset(bool force = false);
  // Every component but `except` (a browse whose highlight moved resets the others).
  void ResetComponents(WindowComponent* except, bool force = false);
  // Sets the response and ends the window.
  void SetResponse(int response);

  // ----- state -----
  Window& window() const { return window_; }
  const std::string& procedureName() const { return procedure_; }
  int request() const { return request_; }
  int originalRequest() const { return originalRequest_; }
  void setRequest(int request) { request_ = request; }
  int response() const { return response_; }
  // This window's own copy of the flags of its own rights check.
  const RightsFlags& rights() const { return rights_; }
  int RightsSum() const { return rights_.sum(); }
  bool filesOpened() const { return filesOpened_; }
  const std::vector<std::string>& controlNameQueue() const { return controlNameQueue_; }
  std::vector<FieldRuleEntry>& fieldRuleQueue() { return fieldRuleQueue_; }
  const std::vector<BrowseClass*>& browses() const { return browses_; }
  ErrorClass& errors() const { return *errors_; }
  // True when the current event is Accepted on `control`.
  bool accepted(const std::string& control) const;

 protected:
  // Steps of Init that kinds of windows take their own way (each returns Level::Benign to go on).
  virtual Level ChooseOutputDevice();  // step 5, after the toolbar (GlobalRequest is still the call's)
  virtual Level RegisterUpdateFile();  // step 10 (forms)
  virtual Level OpenFiles();           // step 12
  virtual void OpeningRules();         // step 15 (the window's own rules from module state)
  virtual Level ApplyFieldRules();     // step 17 (forms)
  virtual void AfterClose();           // Kill step 3

  // The class library's own parts, which the overrides above build on.
  Level libraryInit();
  Level libraryKill();
  Level libraryTakeWindowEvent();
  Level libraryTakeAccepted();

 private:
  friend class BrowseClass;
  void addBrowse(BrowseClass& browse);
  void closeFiles();

  Window& window_;
  std::string procedure_;
  ErrorClass* errors_;
  bool rightsCheck_ = true;
  bool controlRules_ = true;
  bool altF11_ = true;
  bool altF12_ = true;
  int request_ = 0;
  int originalRequest_ = 0;
  int response_ = 0;
  bool dead_ = false;
  bool filesOpened_ = false;
  RightsFlags rights_;
  std::vector<RelationManager*> files_;
  std::vector<RelationManager*> opened_;
  std::vector<WindowComponent*> components_;
  std::vector<BrowseClass*> browses_;
  std::vector<std::string> controlNames_;
  std::vector<std::string> controlNameQueue_;
  std::vector<FieldRuleEntry> fieldRuleQueue_;
  std::vector<std::pair<std::string, int>> items_;
  std::map<int, std::function<void()>> calls_;
  std::vector<std::pair<std::string, std::function<void()>>> buttonCalls_;
  std::vector<std::function<void()>> openingSteps_;
  ToolbarClass* toolbar_ = nullptr;
  const TranslatorClass* translator_ = nullptr;
  WindowResizeClass* resizer_ = nullptr;
};

// What a caller primes a record it asks a form to insert with (a browse: its range values), for
// as long as the call lasts. The form clears the record, then puts these back before its own
// defaults, so that a line inserted from a ranged browse belongs to the parent the browse shows.
class InsertPrime {
 public:
  InsertPrime(Record& record, std::vector<std::pair<int, Value>> fields);
  ~InsertPrime();
  InsertPrime(const InsertPrime&) = delete;
  InsertPrime& operator=(const InsertPrime&) = delete;
  // Puts the fields primed for `record` back into it, once per call.
  static void apply(Record& record);

 private:
  Record& record_;
  std::vector<std::pair<int, Value>> fields_;
  bool applied_ = false;
  InsertPrime* outer_;
};

// An update form: opened to view it only closes and always answers cancelled; on insert it
// clears the record, puts back what its caller primed (InsertPrime) and primes it (PrimeFields)
// once its files are open. The save path is the form's own TakeCompleted.
class UpdateForm : public WindowManager {
 public:
  UpdateForm(Window& window, std::string procedureName, Record& primary);
  void setOkControl(const std::string& control) { ok_ = control; }
  void setCancelControl(const std::string& control) { AddItem(control, RequestCancelled); }
  Record& primary() const { return primary_; }

  int Run() override;
  Level TakeAccepted() override;
  // The request completed: the default only answers completed and closes.
  Level TakeCompleted() override;

 protected:
  Level OpenFiles() override;
  // Insert: the record cleared, the caller's priming put back, then PrimeFields.
  void PrepareInsert();

 private:
  Record& primary_;
  std::string ok_ = "?OK";
};

// Runs the window manager and leaves its answer in GlobalResponse.
int runProcedure(WindowManager& manager);

// The caller's side of a lookup (BrowseAsLookup): calls procedure `number` to select and
// answers whether a row was chosen (it is then in the looked-up file's record buffer).
bool BrowseAsLookup(WindowManager& caller, int number);

// The entry variant of a code lookup on a plain window (a form has LookupField): when `code` is
// not blank, or the entry is required, and `exists` does not find it, procedure `number` runs to
// select, and `chosen` copies the chosen code back. False when that lookup was not completed: the
// focus is back on the entry and the event ends there.
bool CheckedEntry(WindowManager& manager, const std::string& entry, const std::string& code, int number,
                  const std::function<bool()>& exists, const std::function<void()>& chosen);

// BrowseButtonCall: the highlighted rows into the buffers, the procedure, then the window shows
// what the procedure changed.
void BrowseButtonCall(WindowManager& manager, const std::function<void()>& procedure);

}  // namespace qt1cv
