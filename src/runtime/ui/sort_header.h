// SortHeaderClass: the user orders a browse list by clicking its column headers. A click sorts by
// the column, a second click reverses it; Ctrl+click adds the column to a sort on several columns
// (or reverses it when it is already in); Shift+click clears the header sort. The sort columns'
// headers carry a mark with the direction and, when several take part, their position
// ("Oficio[+]", "Oficio[-2]"). Text columns sort by their upper-cased value, and a unique key
// completes every order.
//
// While the button is held on a header cell a region control laid over the cell shows it pressed;
// the sort takes place when the button is released over that cell. The order goes to the browse
// as its fields (BrowseClass::SetOrder), so the database orders the rows while paging; its text
// form ("+UPPER(OFI:DESCRIPCION),+OFI:CNSOFI") is what the window hands on. The sort may be kept
// between openings in an INI file, per procedure and list (the state text of sort_state.h).
//
//   SortHeaderClass header(manager);
//   ... after the browse is set up:
//   header.Init(browse, &OFI.OFILLAVE0, 0, 0, "", "");
//   ... the browse's tab changes call header.ResetSort().
#pragma once
#include <string>
#include <vector>

#include "runtime/data/file_manager.h"
#include "runtime/ui/component.h"
#include "runtime/ui/window.h"

namespace qt1cv {

class BrowseClass;
class Window;
class WindowManager;

class SortHeaderClass : public WindowComponent {
 public:
  explicit SortHeaderClass(WindowManager& manager);
  ~SortHeaderClass() override;

  // Sets the extension up over the browse's list, once (a second call does nothing). `uniqueKey`
  // (of the browse's file, or nullptr) completes every order. Only with both switches 0 and a
  // place and procedure given is the sort read now (INI file `place`, section `procedure`) and
  // written at Kill.
  void Init(BrowseClass& browse, const Key* uniqueKey, bool switch1, bool switch2, const std::string& place,
            const std::string& procedure);
  // Shift+left and Ctrl+left click as alert keys of the window.
  void SetAlerts() override;
  // Level::Notify when the event was the header's (the window then goes no further with it).
  Level TakeEvent() override;
  // Forgets the header sort (marks, sort list); the browse calls it when its order changes.
  void ResetSort();
  // Saves the sort (when a place was given), forgets it and removes the region.
  void Kill() override;

  // The order component of one column: `direction` and `name`, the name wrapped in "UPPER(" and
  // ")" for a text column when sorting without case.
  virtual std::string OrderComponent(const std::string& direction, const std::string& name,
                                     const std::string& picture) const;
  // Hands the order to the browse: a blank order returns it to its own sort order.
  virtual void ApplyOrder(const std::string& order, const SortSpec& fields);
  // True when the column can be sorted: it shows a field of the browse's own file.
  virtual bool IsViewColumn(int column) const;

  // The sort state text, and reading one back (the headers are marked and the order applied).
  std::string StateText() const;
  void ParseState(const std::string& text);

  // ----- state -----
  bool initialised() const { return !region_.empty(); }
  const std::vector<int>& sortList() const { return sortList_; }  // columns, negative descending
  const std::string& order() const { return order_; }             // the order last handed on
  int mouseRegionStatus() const { return status_; }               // 0 idle, 1 pressed, 2 outside
  const std::string& region() const { return region_; }

 private:
  struct Header {
    std::string text;
    int field;  // of the browse's file, -1 for none
  };
  Window& window() const;
  std::string fieldName(int column) const;
  std::vector<std::string> sortableNames() const;
  bool columnShown(int column) const;
  bool insideRegion(int column, ListZone zone) const;
  void PressHeader(int column);
  void ReleaseHeader(int column);
  void UpdateSortList();
  void BuildOrder();
  void RestoreHeaders();
  void PressedFace();
  void RaisedFace();
  void SaveState();
  void LoadState();

  WindowManager& manager_;
  BrowseClass* browse_ = nullptr;
  const Key* key_ = nullptr;
  std::string region_;
  std::vector<Header> headers_;
  std::vector<int> sortList_;
  std::string place_, procedure_;
  std::string order_;
  int sortOrder_ = 0;
  int prevSortOrder_ = 0;
  int status_ = 0;
  int lastKey_ = 0;
  bool noCase_ = true;
  bool viewColumnsOnly_ = true;
};

}  // namespace qt1cv
