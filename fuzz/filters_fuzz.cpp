// The filters that stand between outside text and the system: openable and downloadable links, log-safe
// text, gallery file names and data-folder file names.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "platform/headless/file_store.h"
#include "platform/headless/gallery.h"
#include "platform/links.h"
#if defined(SMK_HAVE_SDL)
#include "platform/sdl/web.h"
#endif

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool IsControl(unsigned char u) { return u < 0x20 || u == 0x7f; }

void CheckLinks(std::string_view url) {
  const std::string lower = Lower(url);
  if (platform::IsOpenableLink(url)) {
    for (char c : url)
      if (IsControl(static_cast<unsigned char>(c)) || c == ' ') fuzz::Broken("an openable link holds a blank or control byte");
    const bool store = StartsWith(lower, "https://") || StartsWith(lower, "market://") ||
                       StartsWith(lower, "itms-apps://") || StartsWith(lower, "amzn://");
    if (!store) {
      if (!StartsWith(lower, "http://")) fuzz::Broken("an openable link of another scheme");
#if defined(SMK_HAVE_SDL)
      // Plain http is for the loopback host only, as the download filter reads the host.
      if (!platform::sdl::IsDownloadableLink(url)) fuzz::Broken("an openable plain http link to another host");
#endif
    }
  }
#if defined(SMK_HAVE_SDL)
  if (platform::sdl::IsDownloadableLink(url) && !StartsWith(lower, "https://") && !StartsWith(lower, "http://"))
    fuzz::Broken("a downloadable link that is neither https nor http");
#endif
  const std::string printable = platform::PrintableForLog(url);
  if (printable.size() != url.size()) fuzz::Broken("log-safe text changed its length");
  for (char c : printable)
    if (IsControl(static_cast<unsigned char>(c))) fuzz::Broken("log-safe text holds a control byte");
}

void CheckGalleryName(std::string_view name) {
  const std::string safe = platform::headless::GallerySafeName(name);
  if (safe.size() > 100 || safe.size() <= 4 || safe.compare(safe.size() - 4, 4, ".png") != 0)
    fuzz::Broken("a gallery name that is empty, too long or not .png: " + safe);
  if (safe.front() == '.') fuzz::Broken("a gallery name with a leading dot: " + safe);
  for (char c : safe) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) fuzz::Broken("a gallery name with a byte outside [A-Za-z0-9._-]: " + safe);
  }
}

void CheckDataName(std::string_view name) {
  static const platform::headless::DiskFileStore store("/smk-fuzz-root/data");
  const auto path = store.PathOf(name);
  if (!path) return;
  if (std::memchr(name.data(), '\0', name.size())) fuzz::Broken("a data file name with a NUL byte was accepted");
  const std::filesystem::path rel = path->lexically_relative("/smk-fuzz-root/data");
  if (rel.empty() || rel == "." || *rel.begin() == "..")
    fuzz::Broken("a data file name that leaves the folder was accepted: " + path->string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckLinks(text);
  CheckGalleryName(text);
  CheckDataName(text);
  return 0;
}
