/*
 * Decodes a Base64 screenshot and hands it to the browser as a PNG download by clicking a
 * temporary link, logging either the offer or the reason nothing was saved.
 */
#include "platform/web/gallery.h"

#include <emscripten.h>

#include "platform/codecs.h"
#include "platform/headless/gallery.h"
#include "platform/runtime.h"

namespace platform::web {

namespace {

// Falls back to the current runtime's log when none was given; with neither, the line is dropped.
void Say(Log* log, LogLevel level, const std::string& text) {
  if (!log && Runtime::Current()) log = &Runtime::Current()->GetLog();
  if (log) log->Write(level, text);
}

}  // namespace

void DownloadGallery::SaveScreenshot(const std::string& base64Png, const std::string& fileName) {
  // The cleaned name is used for both the download and the log lines, so the two agree.
  const std::string name = headless::GallerySafeName(fileName);
  const auto bytes = Base64Decode(base64Png);
  if (!bytes) {
    Say(m_log, LogLevel::Warning, "gallery: picture \"" + name + "\" is not valid Base64, nothing saved");
    return;
  }
  // The bytes are copied out of the module's memory before anything else can move it.
  EM_ASM(
      {
        var blob = new Blob([HEAPU8.slice($0, $0 + $1)], { type: "image/png" });
        var link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = UTF8ToString($2);
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
      },
      bytes->data(), static_cast<int>(bytes->size()), name.c_str());
  // The click gives no result back, so the line says offered, not saved.
  Say(m_log, LogLevel::Info, "gallery: offered \"" + name + "\" as a download");
}

}  // namespace platform::web
