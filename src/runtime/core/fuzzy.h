// The fuzzy matcher of the class library: how well a query matches a text (0 to 100).
#pragma once
#include <string>

namespace qt1cv {

class FuzzyClass {
 public:
  static constexpr int IgnoreCase = 1;
  static constexpr int WordOnly = 2;
  void Init() {}
  void Kill() {}
  void SetOption(int option, int value);
  int option(int option) const;
  // 100 when the text contains the query, less the more of its words are missing; 0 for none.
  int Match(const std::string& query, const std::string& text) const;

 private:
  bool ignoreCase_ = false;
  bool wordOnly_ = false;
};

}  // namespace qt1cv
