// The refusals of RemoteValueRules: one log line per key and refused value.
#include <map>
#include <string>

#include "game/services/RemoteValueRules.h"
#include "game/services/UIDebugLog.h"

namespace game {
namespace {

// Short, on one line: a hostile value may be megabytes long or hold control characters.
std::string Quoted(std::string_view text) {
  constexpr std::size_t MAX_SHOWN = 40;
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < MAX_SHOWN; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  if (text.size() > MAX_SHOWN) out += "...";
  return "'" + out + "'";
}

// The last refused text of each key, so that a value read at every use is reported once.
std::map<std::string, std::string, std::less<>>& Reported() {
  static std::map<std::string, std::string, std::less<>> reported;
  return reported;
}

}  // namespace

bool RemoteValueRules::Usable(std::string_view key, std::string_view text) {
  const std::string problem = Problem(key, text);
  if (problem.empty()) return true;
  if (text.empty()) return false;
  auto& reported = Reported();
  auto it = reported.find(key);
  if (it != reported.end() && it->second == text) return false;
  if (it == reported.end()) it = reported.emplace(std::string(key), std::string()).first;
  it->second = std::string(text);
  UIDebugLog::LogError("remote value " + std::string(key) + " not used: " + Quoted(text) + " is not " + problem +
                           "; the default stands",
                       LogType::Service);
  return false;
}

void RemoteValueRules::ResetReports() { Reported().clear(); }

}  // namespace game
