// The link opener service and the rule for which links may leave the program.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Opens a link in the browser or store. Only https and store schemes are accepted; the browser is
// started without a shell.
class ILinkOpener {
 public:
  virtual ~ILinkOpener() = default;
  virtual bool Open(const std::string& url) = 0;
};
// Whether a link may leave the program: https, market, itms-apps, amzn, and plain http only to this
// machine (tests and a local demo server).
bool IsOpenableLink(std::string_view url);
// The text with control bytes replaced by '?', so that outside text cannot forge log lines.
std::string PrintableForLog(std::string_view text);

}  // namespace platform
