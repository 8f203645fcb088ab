// The one shape of the sibling modules' lookup windows: a select list over one file in the order
// of one key, opened at the code the caller primed. Called to select it shows "&Seleccionar";
// choosing a row leaves it (and the rows joined to it) in the record buffers with the answer
// completed. "Salir" answers cancelled and gives the buffers back as the caller primed them.
// The window follows the pattern of every window (rights check, control rules, security keys).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/data/file_manager.h"
#include "runtime/ui/browse.h"

namespace qt1cv {

// A column of the list: its header and the field it shows, as wide as the field.
struct ListColumn {
  ListColumn(std::string header, Field& field) : header(std::move(header)), field(&field) {}
  std::string header;
  Field* field;
};

// The list keeps to the rows whose key component `field` holds `value`.
struct ListBound {
  ListBound(Field& field, Value value) : field(&field), value(std::move(value)) {}
  Field* field;
  Value value;
};

// A file read after each row by `key`, its key fields taken from the row.
struct ListJoin {
  RelationManager* file;
  const Key* key;
  std::vector<FieldLink> links;
};

struct SelectList {
  std::string caption;
  std::string procedure;  // "PWLC0:BRWPRO"
  RelationManager& file;
  const Key& order;  // typing on the list locates in it
  std::vector<ListColumn> columns;
  std::vector<ListBound> bounds = {};  // on the key's first components, in key order
  std::function<bool()> filter = {};   // rows shown; empty: all
  std::vector<ListJoin> joins = {};
  // The field whose primed text the list opens at; none: the key's first component after the bounds.
  const Field* primedCode = nullptr;
};

void runSelectList(const SelectList& list);

// The common case: a code table in the order of `key`, showing its code and its description.
void runCodeList(const std::string& caption, const std::string& procedure, RelationManager& file, const Key& key,
                 ListColumn code, Field& description);

// The value the caller primed into `field`, or `fallback` when it left the field blank.
Value primedOr(const Field& field, const std::string& fallback);

}  // namespace qt1cv
