// The translator: texts of windows and messages replaced by the module's translations.
#pragma once
#include <mutex>
#include <string>
#include <unordered_map>

namespace qt1cv {

class Window;

class TranslatorClass {
 public:
  void Init() {}
  // Forgets every translation: texts are shown as they are.
  void Kill();
  void AddTranslation(const std::string& text, const std::string& translation);
  // The translation of `text`, or `text` itself when there is none.
  std::string TranslateString(const std::string& text) const;
  // Captions and control texts of the window (not the contents of entries).
  void TranslateWindow(Window& window) const;

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::string> table_;
};

}  // namespace qt1cv
