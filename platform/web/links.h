// Opens accepted links in a new browser tab, cut off from this page.
#pragma once

#include <string>

#include "platform/links.h"

namespace platform::web {

class BrowserLinkOpener : public ILinkOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace platform::web
