#include "platform/links.h"

#include "platform/web.h"

namespace platform {

bool IsOpenableLink(std::string_view url) {
  static constexpr std::string_view kSchemes[] = {"https://", "market://", "itms-apps://", "amzn://"};
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  for (std::string_view scheme : kSchemes) {
    if (url.size() <= scheme.size()) continue;
    bool match = true;
    for (size_t i = 0; i < scheme.size() && match; ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      match = c == scheme[i];
    }
    if (match) return true;
  }
  // Plain http can be swapped by anyone on the network; only this machine is trusted over it.
  return IsDownloadableLink(url);
}

std::string PrintableForLog(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return out;
}

}  // namespace platform
