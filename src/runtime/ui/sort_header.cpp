/*
 * Turns mouse events on a list's header into a sort order for the browse. TakeEvent presses a
 * cell, follows the pointer, and on release updates the signed column list, from which BuildOrder
 * makes the header marks, the order text and the field list together. Column numbers are 1-based
 * and index headers_, the unmarked header texts and field numbers captured by Init. Init must run
 * first, and until it has, or after Kill, events are ignored. A saved sort goes through the same
 * BuildOrder as a click.
 */
#include "runtime/ui/sort_header.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/core/ini.h"
#include "runtime/core/text.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/sort_state.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

SortHeaderClass::SortHeaderClass(WindowManager& manager) : manager_(manager) { manager_.addComponent(*this); }

SortHeaderClass::~SortHeaderClass() = default;

Window& SortHeaderClass::window() const { return manager_.window(); }

// ----- set-up -----

void SortHeaderClass::Init(BrowseClass& browse, const Key* uniqueKey, bool switch1, bool switch2,
                           const std::string& place, const std::string& procedure) {
  if (initialised()) return;
  browse_ = &browse;
  key_ = uniqueKey;
  Window& w = window();
  // A non-empty region_ is what initialised() tests, so from here a second Init returns at once
  // until Kill clears it.
  region_ = "?SortHeader:" + browse.list();
  w.addRegion(region_).hide();
  lastKey_ = KeyCode::MouseLeft;
  noCase_ = viewColumnsOnly_ = true;
  sortOrder_ = prevSortOrder_ = 0;
  headers_.clear();
  std::vector<ColumnState> columns = w.columns(browse.list());
  // The texts are taken before any mark is added, and RestoreHeaders depends on that. This must
  // also precede LoadState, which looks up saved names through headers_.
  for (std::size_t i = 0; i < columns.size(); ++i)
    headers_.push_back({columns[i].header, browse.columnField(static_cast<int>(i) + 1)});
  w.alert(browse.list(), KeyCode::MouseLeft);
  // The callback holds this object's address, so the object must still exist whenever the browse
  // reports an order change.
  browse.OnOrderChange([this] { ResetSort(); });
  status_ = 0;
  // A place that names a Windows registry root (2147483648 to 2147483654) has no store here.
  bool registry = place.size() == 10 && place.find_first_not_of("0123456789") == std::string::npos &&
                  place >= "2147483648" && place <= "2147483654";
  // Ten digits compare as text in numeric order, which is what the registry test relies on. Only
  // this branch sets place_ and procedure_; while either is empty, SaveState and LoadState do
  // nothing.
  if (!switch1 && !switch2 && !isBlank(place) && !isBlank(procedure) && !registry) {
    place_ = place;
    procedure_ = procedure;
    LoadState();
  }
}

void SortHeaderClass::SetAlerts() {
  window().alert(KeyCode::ShiftMouseLeft);
  window().alert(KeyCode::CtrlMouseLeft);
}

void SortHeaderClass::Kill() {
  if (!initialised()) return;
  SaveState();
  // Runs after SaveState, which still needs sortList_, and before headers_ and region_ are
  // cleared: it needs the original texts and returns early once region_ is empty.
  ResetSort();
  headers_.clear();
  window().hide(region_);
  region_.clear();
}

// ----- columns -----

std::string SortHeaderClass::fieldName(int column) const {
  // An empty name stands for a column out of range or one without a field of the file;
  // IsViewColumn relies on it to refuse such columns.
  if (column < 1 || column > static_cast<int>(headers_.size())) return {};
  int field = headers_[static_cast<std::size_t>(column) - 1].field;
  if (field < 0) return {};
  const FileLayout& layout = browse_->file().buffer().layout();
  return layout.prefix + ":" + layout.fields[static_cast<std::size_t>(field)].name;
}

bool SortHeaderClass::IsViewColumn(int column) const {
  if (fieldName(column).empty()) return false;
  return true;  // every field of the browse's file is in its view
}

bool SortHeaderClass::columnShown(int column) const {
  // Read from the window at each call, since widths can change after Init; a width of 0 counts as
  // hidden.
  std::vector<ColumnState> columns = window().columns(browse_->list());
  return column >= 1 && column <= static_cast<int>(columns.size()) &&
         columns[static_cast<std::size_t>(column) - 1].width > 0;
}

std::vector<std::string> SortHeaderClass::sortableNames() const {
  // Columns that cannot be sorted keep an empty place, so that index plus one is still the column
  // number when parseSortState searches the names.
  std::vector<std::string> names;
  for (int c = 1; c <= static_cast<int>(headers_.size()); ++c)
    names.push_back(columnShown(c) && IsViewColumn(c) ? fieldName(c) : std::string());
  return names;
}

// ----- events -----

namespace {

bool isClick(int key) {
  return key == KeyCode::MouseLeft || key == KeyCode::ShiftMouseLeft || key == KeyCode::CtrlMouseLeft;
}

}  // namespace

// Compares with the column stored by PressHeader, so moving to a neighbouring header cell already
// counts as outside.
bool SortHeaderClass::insideRegion(int column, ListZone zone) const {
  return zone == ListZone::Header && column == sortOrder_;
}

Level SortHeaderClass::TakeEvent() {
  if (!initialised()) return Level::Benign;
  Window& w = window();
  const Event& e = w.event();
  int list = w.id(browse_->list());
  if (e.kind == EventKind::PreAlertKey && isClick(e.key)) {
    // Remembered because the sort happens at the release, where UpdateSortList needs to know which
    // kind of click began it.
    lastKey_ = e.key;
    return Level::Notify;
  }
  if (e.kind == EventKind::AlertKey && isClick(e.key) && (e.field == list || e.focus == list)) {
    ListState l = w.listState(browse_->list());
    if (l.mouseDownZone != ListZone::Header) return e.key == KeyCode::MouseLeft ? Level::Notify : Level::Benign;
    if (l.mouseDownColumn < 1) return Level::Benign;
    lastKey_ = e.key;
    PressHeader(l.mouseDownColumn);
    return Level::Notify;
  }
  // Status 0 means no header cell is held, so ordinary mouse movement and releases over the list
  // pass through.
  if (e.field != list || status_ == 0) return Level::Benign;
  bool inside = insideRegion(e.column, e.zone);
  switch (e.kind) {
    case EventKind::MouseUp:
      // Released elsewhere, the region is only hidden and the sort list stays unchanged.
      if (status_ == 1 && inside) ReleaseHeader(e.column);
      else w.hide(region_);
      status_ = 0;
      w.select(browse_->list());
      break;
    case EventKind::MouseOut:
    case EventKind::MouseMove:
    case EventKind::MouseIn:
      // Leaving the cell goes from 1 to 2 and raises it; coming back goes from 2 to 1, and a
      // release then sorts.
      if (status_ == 1 && !inside) RaisedFace(), status_ = 2;
      else if (status_ == 2 && inside) PressedFace(), status_ = 1;
      break;
    default: break;
  }
  return Level::Benign;
}

// ----- pressing and releasing -----

// The region covers the pressed cell: in a column group only the column's own header line.
void SortHeaderClass::PressHeader(int column) {
  // A refused column leaves status_ at 0, so the release that follows does nothing.
  if (column < 1 || !IsViewColumn(column)) return;
  sortOrder_ = column;
  std::vector<ColumnState> columns = window().columns(browse_->list());
  bool grouped = std::any_of(columns.begin(), columns.end(), [](const ColumnState& c) { return !c.group.empty(); });
  bool inGroup = !columns[static_cast<std::size_t>(column) - 1].group.empty();
  Control region = window().control(region_);
  // A group anywhere in the list makes the header two lines high: a grouped column covers just the
  // second, an ungrouped one both.
  if (inGroup) region.at(column, 1, 1, 1);
  else region.at(column, 0, 1, grouped ? 2 : 1);
  window().unhide(region_);
  PressedFace();
  status_ = 1;
}

void SortHeaderClass::PressedFace() { window().setValue(region_, 1); }
void SortHeaderClass::RaisedFace() { window().setValue(region_, 0); }

void SortHeaderClass::ReleaseHeader(int column) {
  if (column == 0 || !IsViewColumn(column)) return;
  sortOrder_ = column;
  window().hide(region_);
  // Must precede BuildOrder, which reads the sort list this call changes.
  UpdateSortList();
  browse_->UpdateViewRecord();
  BuildOrder();
  if (std::abs(prevSortOrder_) != sortOrder_) prevSortOrder_ = sortOrder_;
  RaisedFace();
}

void SortHeaderClass::UpdateSortList() {
  switch (lastKey_) {
    case KeyCode::CtrlMouseLeft: {
      // Matched without the sign, so a reversed column keeps its priority: with {2,3}, Ctrl+click
      // on column 2 gives {-2,3}, and on column 5 {2,3,5}.
      auto it = std::find_if(sortList_.begin(), sortList_.end(), [this](int e) { return std::abs(e) == sortOrder_; });
      if (it != sortList_.end()) *it = -*it;
      else sortList_.push_back(sortOrder_);
      break;
    }
    case KeyCode::ShiftMouseLeft:
      ResetSort();
      ApplyOrder("", {});
      break;
    default:
      // Starting from 0, clicks on column 2 give 2, then -2, then 2 again; a click on column 3
      // starts at 3. The list is replaced, so a sort on several columns ends here.
      prevSortOrder_ = std::abs(prevSortOrder_) == sortOrder_ ? -prevSortOrder_ : sortOrder_;
      sortList_ = {prevSortOrder_};
      break;
  }
}

// ----- the order -----

std::string SortHeaderClass::OrderComponent(const std::string& direction, const std::string& name,
                                            const std::string& picture) const {
  // The second character of the picture decides: "@N10.2" gives N and stays unwrapped. The
  // appended "@S" makes an empty picture count as text.
  std::string p = upper(cutToWidth(picture + "@S", 10));
  char kind = p.size() > 1 ? p[1] : 'S';
  if (kind == 'N' || kind == 'T' || kind == 'D' || kind == 'E' || !noCase_) return direction + name;
  return direction + "UPPER(" + name + ")";
}

void SortHeaderClass::BuildOrder() {
  if (sortOrder_ == 0) return;
  if (!columnShown(sortOrder_)) {
    sortOrder_ = std::abs(prevSortOrder_);
    return;
  }
  // Clears the marks of columns that have left the sort; the columns are read again afterwards so
  // that the new marks start from plain headers.
  RestoreHeaders();
  std::vector<ColumnState> columns = window().columns(browse_->list());
  std::vector<std::string> components;
  SortSpec fields;
  for (std::size_t i = 0; i < sortList_.size(); ++i) {
    int column = std::abs(sortList_[i]);
    std::string direction = sortList_[i] < 0 ? "-" : "+";
    ColumnState& c = columns[static_cast<std::size_t>(column) - 1];
    // With the list {2,-4}, column 2 is marked [+1] and column 4 [-2]; with {-4} alone the mark is
    // [-].
    c.header = clip(headers_[static_cast<std::size_t>(column) - 1].text) + "[" + direction +
               (sortList_.size() > 1 ? std::to_string(i + 1) : "") + "]";
    components.push_back(OrderComponent(direction, fieldName(column), c.picture));
    // Read back from the text because OrderComponent is virtual: an override then decides the case
    // handling of the database order too.
    bool wrapped = components.back().find("UPPER(") != std::string::npos;
    fields.push_back({headers_[static_cast<std::size_t>(column) - 1].field, sortList_[i] < 0, wrapped});
  }
  window().setColumns(browse_->list(), columns);
  if (key_) {
    const FileLayout& layout = key_->record().layout();
    for (int f : key_->desc().fields) {
      std::string label = upper(layout.prefix + ":" + layout.fields[static_cast<std::size_t>(f)].name);
      // Only an unwrapped component counts as present. A key field sorted through UPPER is
      // therefore added again plain, which separates values differing only in case.
      bool present = std::any_of(components.begin(), components.end(), [&label](const std::string& c) {
        std::string u = upper(c);
        return u == "+" + label || u == "-" + label;
      });
      if (present) continue;
      components.push_back("+" + label);
      fields.push_back({f, false, false});
    }
  }
  std::string order;
  for (const auto& c : components) order += (order.empty() ? "" : ",") + c;
  ApplyOrder(order, fields);
}

void SortHeaderClass::ApplyOrder(const std::string& order, const SortSpec& fields) {
  order_ = order;
  if (isBlank(order)) {
    browse_->SetOrder({});
    browse_->ResetSort(true);
    return;
  }
  browse_->SetOrder(fields);
}

void SortHeaderClass::RestoreHeaders() {
  std::vector<ColumnState> columns = window().columns(browse_->list());
  // Bounded by both sizes, as the list may no longer have the number of columns Init saw.
  for (std::size_t i = 0; i < columns.size() && i < headers_.size(); ++i) columns[i].header = headers_[i].text;
  window().setColumns(browse_->list(), columns);
}

// Clears marks and list without calling the browse, since it also runs as the browse's own
// order-change callback.
void SortHeaderClass::ResetSort() {
  if (!initialised()) return;
  RestoreHeaders();
  prevSortOrder_ = 0;
  sortList_.clear();
}

// ----- the saved sort -----

std::string SortHeaderClass::StateText() const {
  std::vector<std::string> names;
  for (int c = 1; c <= static_cast<int>(headers_.size()); ++c) names.push_back(fieldName(c));
  return sortStateText(sortList_, names);
}

void SortHeaderClass::ParseState(const std::string& text) {
  sortOrder_ = prevSortOrder_ = 0;
  // StateText writes hidden columns as well, but sortableNames leaves them blank, so a saved sort
  // on a column now hidden is dropped here.
  sortList_ = parseSortState(text, sortableNames());
  if (sortList_.empty()) return RestoreHeaders();
  // BuildOrder returns at once while sortOrder_ is 0, so the last entry is set first. Its sign
  // goes to prevSortOrder_: after a saved {1,-2}, a plain click on column 2 sorts it ascending.
  sortOrder_ = std::abs(sortList_.back());
  prevSortOrder_ = sortList_.back();
  BuildOrder();
}

void SortHeaderClass::SaveState() {
  if (place_.empty() || procedure_.empty()) return;
  // The key holds the list control's id, so LoadState finds the sort only while that id is
  // unchanged.
  INIClass(place_).Update(clip(procedure_), "SortHeader_" + std::to_string(window().id(browse_->list())), StateText());
}

void SortHeaderClass::LoadState() {
  if (place_.empty() || procedure_.empty()) return;
  ParseState(INIClass(place_).Fetch(clip(procedure_), "SortHeader_" + std::to_string(window().id(browse_->list()))));
}

}  // namespace qt1cv
