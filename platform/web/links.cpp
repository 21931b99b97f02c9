#include "platform/web/links.h"

#include <emscripten.h>

namespace platform::web {

bool BrowserLinkOpener::Open(const std::string& url) {
  if (!IsOpenableLink(url)) return false;
  // The link is handed over as a string value, never as script text. With noopener the browser gives no
  // window back, so a blocked popup cannot be told apart from an opened one.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
  return true;
}

}  // namespace platform::web
