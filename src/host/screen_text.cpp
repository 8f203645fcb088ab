/*
 * Turns window states, text changes and message boxes into lines of text for a transcript.
 * describeWindow writes a whole window and describeChanges only what differs between two states of
 * it; both build on controlLine and listLines, so a control reads the same in either. Control
 * texts pass through one masking step before they are written, which keeps secret entries out of
 * the output. The functions keep no state between calls and only read what they are given.
 */
#include "host/screen_text.h"

#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"

namespace qt1cv::host {

namespace {

std::string q(const std::string& s) { return "\"" + s + "\""; }

const char* kindName(ControlKind kind) { return controlKindName(kind); }

}  // namespace

// Without a default case a compiler can warn about a kind added to the enum and not named here. A
// value outside the enum falls through to "control".
const char* controlKindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Entry: return "entry";
    case ControlKind::TextBox: return "text";
    case ControlKind::Prompt: return "prompt";
    case ControlKind::String: return "string";
    case ControlKind::Button: return "button";
    case ControlKind::Check: return "check";
    case ControlKind::Option: return "option";
    case ControlKind::Radio: return "radio";
    case ControlKind::List: return "list";
    case ControlKind::Sheet: return "sheet";
    case ControlKind::Tab: return "tab";
    case ControlKind::Group: return "group";
    case ControlKind::Progress: return "progress";
    case ControlKind::Image: return "image";
    case ControlKind::Region: return "region";
    case ControlKind::Menu: return "menu";
    case ControlKind::Item: return "item";
    case ControlKind::Page: return "page";
    case ControlKind::Separator: return "separator";
  }
  return "control";
}

namespace {

// The kinds whose number means something to the reader; for the others neither the description nor
// the change lines mention value.
bool hasValue(ControlKind kind) {
  return kind == ControlKind::Check || kind == ControlKind::Option || kind == ControlKind::Sheet ||
         kind == ControlKind::Progress;
}

// How a control is named in a change line: its name, else its kind and text.
std::string label(const ControlState& c) { return c.name.empty() ? std::string(kindName(c.kind)) + " " + q(c.text) : c.name; }

// An empty cell keeps its place between the bars, so the positions in a row can still be counted.
std::string joined(const std::vector<std::string>& cells) {
  std::string out;
  for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? " | " : "") + clip(cells[i]);
  return out;
}

// "Del [group Vigencia] [right] [header center]": a column's header with its group, its alignment
// and its header's own alignment when it has one.
std::string columnText(const ColumnState& col) {
  std::string out = clip(col.header);
  if (!clip(col.group).empty()) out += " [group " + clip(col.group) + "]";
  // Left is the column's unmarked alignment. A left header is marked below all the same, because
  // no mark there means that the header has no alignment of its own.
  if (col.align == Align::Right) out += " [right]";
  if (col.align == Align::Center) out += " [center]";
  if (col.headerAlign == Align::Left) out += " [header left]";
  if (col.headerAlign == Align::Right) out += " [header right]";
  if (col.headerAlign == Align::Center) out += " [header center]";
  return out;
}

// The headers of the columns shown, with their sort marks ("Oficio[+]").
std::vector<std::string> headersOf(const ListState& list) {
  // Columns of width 0 are left out, so showing or hiding one counts as a change of headers in
  // describeChanges.
  std::vector<std::string> headers;
  for (const auto& col : list.columns)
    if (col.width > 0) headers.push_back(columnText(col));
  return headers;
}

// Rows are numbered from 1, and selected counts the same way, hence the + 1: with selected 2 the
// second row starts with " > ", and with 0 no row does.
std::string listLines(const ControlState& c, const std::string& indent) {
  std::string out = indent + "   columns: " + joined(headersOf(c.list)) + "\n";
  for (std::size_t r = 0; r < c.list.rows.size(); ++r)
    out += indent + (static_cast<int>(r) + 1 == c.list.selected ? " > " : "   ") + std::to_string(r + 1) + ": " +
           joined(c.list.rows[r]) + "\n";
  if (c.list.moreBelow) out += indent + "   (more rows below)\n";
  return out;
}

// What a transcript shows of a control's text: a secret entry's contents never.
std::string shownText(const ControlState& c) { return c.secret && !c.text.empty() ? "********" : clip(c.text); }

std::string controlLine(const ControlState& c, const std::string& indent) {
  std::string out = indent + (c.name.empty() ? "" : c.name + " ") + kindName(c.kind);
  // Entries and strings show their text even when it is empty, so a blank field reads as "". Other
  // kinds leave an empty text out.
  if (!c.text.empty() || c.kind == ControlKind::Entry || c.kind == ControlKind::String) out += " " + q(shownText(c));
  if (hasValue(c.kind)) out += " value " + std::to_string(c.value);
  if (c.hidden) out += " [hidden]";
  if (c.disabled) out += " [disabled]";
  if (c.required) out += " [required]";
  if (!clip(c.status).empty()) out += " status " + q(clip(c.status));
  out += "\n";
  if (c.kind == ControlKind::List) out += listLines(c, indent);
  return out;
}

// Zones are quoted before they are joined, so an empty one stays visible as "".
std::string statusLine(const WindowState& w) {
  std::vector<std::string> zones;
  for (const auto& z : w.status) zones.push_back(q(clip(z.text)));
  return joined(zones);
}

const ControlState* byId(const WindowState& w, int id) { return w.find(id); }

}  // namespace

// Controls follow the window's line in the order the window holds them, three spaces further in.
// Help, icon and status appear only when there is something to show.
std::string describeWindow(const WindowState& window, const std::string& indent) {
  std::string out = indent + "window " + q(window.caption);
  if (!clip(window.help).empty()) out += " help " + q(clip(window.help));
  if (!clip(window.icon).empty()) out += " icon " + q(clip(window.icon));
  out += "\n";
  for (const auto& c : window.controls)
    if (c.kind != ControlKind::Separator) out += controlLine(c, indent + "   ");
  if (!window.status.empty()) out += indent + "   status " + statusLine(window) + "\n";
  return out;
}

// Goes through the controls of after and finds the earlier state of each by id; a control found
// only in before gives no line. One control can give several lines, one per kind of change. The
// result is empty when nothing compared here differs.
std::string describeChanges(const WindowState& before, const WindowState& after, const std::string& indent,
                            const std::map<int, std::string>& toldTexts) {
  std::string out;
  if (before.caption != after.caption) out += indent + "caption " + q(before.caption) + " -> " + q(after.caption) + "\n";
  for (const auto& c : after.controls) {
    const ControlState* b = byId(before, c.id);
    if (!b) {
      // With no earlier state there is nothing to compare, so the control is described in full and
      // the comparisons below, which read through b, are skipped.
      out += controlLine(c, indent + "new ");
      continue;
    }
    std::string what = indent + label(c) + ": ";
    // toldTexts holds texts already reported, by control id. The line is dropped only while the
    // control still has that text: with C001 told, C001 stays silent but C002 is written.
    auto told = toldTexts.find(c.id);
    bool alreadyTold = told != toldTexts.end() && sameText(told->second, c.text);
    // Compares the real texts but prints the masked ones, so a changed secret reads "********" ->
    // "********".
    if (!sameText(b->text, c.text) && !alreadyTold) out += what + q(shownText(*b)) + " -> " + q(shownText(c)) + "\n";
    if (b->hidden != c.hidden) out += what + (c.hidden ? "hidden\n" : "shown\n");
    if (b->disabled != c.disabled) out += what + (c.disabled ? "disabled\n" : "enabled\n");
    if (hasValue(c.kind) && b->value != c.value)
      out += what + "value " + std::to_string(b->value) + " -> " + std::to_string(c.value) + "\n";
    if (c.kind == ControlKind::List && headersOf(b->list) != headersOf(c.list))
      out += what + "columns: " + joined(headersOf(c.list)) + "\n";
    // A moved selection is enough to print the whole list again, headers included.
    if (c.kind == ControlKind::List && (b->list.rows != c.list.rows || b->list.selected != c.list.selected))
      out += what + std::to_string(c.list.rows.size()) + " rows\n" + listLines(c, indent);
  }
  if (statusLine(before) != statusLine(after)) out += indent + "status " + statusLine(after) + "\n";
  return out;
}

std::string describeTextChange(const TestDisplay::TextChange& change, const WindowState* current,
                               const std::string& indent) {
  // Masks by the flag the change itself carries, because the control may not be found in the
  // current window.
  auto masked = [&](const std::string& text) { return change.secret && !text.empty() ? "********" : clip(text); };
  std::string name = change.name.empty() ? "control " + std::to_string(change.control) : change.name;
  std::string where;
  // A change in the current window uses the control's label, as describeChanges does. For another
  // window, or when current is null, the name from the change is used and the caption says where
  // it happened.
  if (current && current->id == change.window) {
    if (const ControlState* c = current->find(change.control)) name = label(*c);
  } else {
    where = "in " + q(change.caption) + ": ";
  }
  return indent + where + name + ": " + q(masked(change.before)) + " -> " + q(masked(change.after)) + "\n";
}

std::string describeMessage(const MessageRequest& message) {
  std::string buttons;
  for (int b : message.buttonList()) buttons += (buttons.empty() ? "" : " ") + std::string(messageButtonName(b));
  // Indexed by the icon's numeric value, so the words must follow the enum's order and cover all
  // its values.
  static const char* const icons[] = {"none", "stop", "question", "exclamation", "information"};
  std::string shown = q(message.caption) + ": " + q(message.text) + " [" + buttons + "]";
  shown += std::string(" icon ") + icons[static_cast<int>(message.icon)];
  int defaultButton = message.defaultButton;
  // A default of 0 means none was named, and the first button takes its place. The name "none" is
  // not printed.
  if (!defaultButton && !message.buttonList().empty()) defaultButton = message.buttonList().front();
  if (std::string name = messageButtonName(defaultButton); name != "none") shown += " default " + name;
  return shown;
}

}  // namespace qt1cv::host
