// The filters that stand between outside text and the system: openable and downloadable links, log-safe
// text, gallery file names and data-folder file names.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "platform/posix/file_store.h"
#include "platform/headless/gallery.h"
#include "platform/links.h"
#include "platform/web.h"

namespace {

// Lowers only the ASCII letters, whatever the locale, and leaves other bytes alone, so the result
// keeps the length of the input.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Bytes from 0x80 up do not count, so UTF-8 text passes.
bool IsControl(unsigned char u) { return u < 0x20 || u == 0x7f; }

// The host of a plain http link read on its own: after the user part, before the port; brackets kept.
std::string HttpHost(std::string_view url) {
  std::string_view rest = url.substr(7);
  rest = rest.substr(0, rest.find_first_of("/?#\\"));
  const size_t at = rest.rfind('@');
  if (at != std::string_view::npos) rest.remove_prefix(at + 1);
  // An IPv6 host has colons of its own, so it is cut at the bracket, not the colon. Without a
  // closing bracket npos + 1 wraps to 0 and the host is empty, which is no loopback name.
  if (!rest.empty() && rest.front() == '[') return Lower(rest.substr(0, rest.find(']') + 1));
  return Lower(rest.substr(0, rest.find(':')));
}

bool IsLoopbackName(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  // 127.a.b.c in plain dotted decimal.
  int parts = 0;
  size_t i = 0;
  while (i < host.size()) {
    size_t j = i;
    while (j < host.size() && host[j] >= '0' && host[j] <= '9') ++j;
    // The limit of three digits comes before std::stoi, which therefore gets one to three digits
    // and cannot throw.
    if (j == i || j - i > 3 || std::stoi(host.substr(i, j - i)) > 255) return false;
    if (parts == 0 && host.substr(i, j - i) != "127") return false;
    ++parts;
    if (j == host.size()) break;
    if (host[j] != '.') return false;
    i = j + 1;
    if (i == host.size()) return false;
  }
  // Exactly four parts are needed: "127.1" stops at two and "127.0.0.0.1" reaches five, so both
  // are refused, as is an empty host.
  return parts == 4;
}

void CheckLinks(std::string_view url) {
  const std::string lower = Lower(url);
  const bool plainHttp = StartsWith(lower, "http://");
  // Only accepted links are examined; a filter that refuses a link passes whatever the link was.
  if (platform::IsOpenableLink(url)) {
    for (char c : url)
      if (IsControl(static_cast<unsigned char>(c)) || c == ' ') fuzz::Broken("an openable link holds a blank or control byte");
    const bool store = StartsWith(lower, "https://") || StartsWith(lower, "market://") ||
                       StartsWith(lower, "itms-apps://") || StartsWith(lower, "amzn://");
    if (!store && !plainHttp) fuzz::Broken("an openable link of another scheme");
    if (plainHttp && !IsLoopbackName(HttpHost(url)))
      fuzz::Broken("an openable plain http link to the host \"" + HttpHost(url) + "\"");
  }
  if (platform::IsDownloadableLink(url)) {
    if (!StartsWith(lower, "https://") && !plainHttp) fuzz::Broken("a downloadable link that is neither https nor http");
    if (plainHttp && !IsLoopbackName(HttpHost(url)))
      fuzz::Broken("a downloadable plain http link to the host \"" + HttpHost(url) + "\"");
  }
  // Equal length means that a control byte has to be replaced by one other byte, not dropped or
  // written as a longer escape.
  const std::string printable = platform::PrintableForLog(url);
  if (printable.size() != url.size()) fuzz::Broken("log-safe text changed its length");
  for (char c : printable)
    if (IsControl(static_cast<unsigned char>(c))) fuzz::Broken("log-safe text holds a control byte");
}

void CheckGalleryName(std::string_view name) {
  const std::string safe = platform::headless::GallerySafeName(name);
  // Four characters or fewer leave nothing before ".png". The size tests come first so that size()
  // - 4 cannot wrap below zero.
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
  // One store serves all inputs, since only its mapping from name to path is tested and no file is
  // read or written here.
  static const platform::posix::DiskFileStore store("/smk-fuzz-root/data");
  const auto path = store.PathOf(name);
  if (!path) return;
  if (std::memchr(name.data(), '\0', name.size())) fuzz::Broken("a data file name with a NUL byte was accepted");
  // The comparison is by path text alone: a sibling such as /smk-fuzz-root/other becomes
  // "../other", and the folder itself becomes ".".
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
