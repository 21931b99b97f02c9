/*
 * Opens libcurl at run time, fills a table with its entry points and runs curl's global set-up,
 * all in one Load() call. Get() keeps the outcome in a function-local static, so a failure is
 * remembered just as a success is and the search is not repeated. Loaded() reads a flag of its
 * own, so asking does not open the library.
 */
#include "platform/sdl/curl_library.h"

#include <dlfcn.h>

#include <optional>

namespace platform::sdl {

namespace {

bool g_loaded = false;

template <class F>
bool Bind(void* lib, const char* name, F& out) {
  // F is deduced from the table's field, so the pointer gets the exact type curl's header
  // declares.
  out = reinterpret_cast<F>(dlsym(lib, name));
  return out != nullptr;
}

std::optional<CurlLibrary> Load() {
  void* lib = nullptr;
  for (const char* name : {"libcurl.so.4", "libcurl.so"})
    if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
  if (!lib) return std::nullopt;
  CurlLibrary c{};
  // The chain stops at the first missing symbol; later fields stay null from c{}, and the whole
  // table is then dropped.
  const bool all = Bind(lib, "curl_global_init", c.global_init) && Bind(lib, "curl_free", c.free) &&
                   Bind(lib, "curl_url", c.url) && Bind(lib, "curl_url_set", c.url_set) &&
                   Bind(lib, "curl_url_get", c.url_get) && Bind(lib, "curl_url_cleanup", c.url_cleanup) &&
                   Bind(lib, "curl_easy_init", c.easy_init) && Bind(lib, "curl_easy_setopt", c.easy_setopt) &&
                   Bind(lib, "curl_easy_getinfo", c.easy_getinfo) &&
                   Bind(lib, "curl_easy_strerror", c.easy_strerror) &&
                   Bind(lib, "curl_easy_cleanup", c.easy_cleanup) && Bind(lib, "curl_multi_init", c.multi_init) &&
                   Bind(lib, "curl_multi_add_handle", c.multi_add_handle) &&
                   Bind(lib, "curl_multi_remove_handle", c.multi_remove_handle) &&
                   Bind(lib, "curl_multi_perform", c.multi_perform) &&
                   Bind(lib, "curl_multi_info_read", c.multi_info_read) &&
                   Bind(lib, "curl_multi_poll", c.multi_poll) && Bind(lib, "curl_multi_cleanup", c.multi_cleanup);
  // An older library without one of these cannot apply the download rules; it is not used at all.
  if (!all || c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    dlclose(lib);
    return std::nullopt;
  }
  g_loaded = true;
  return c;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  // Callers racing on the first call wait for one Load().
  static const std::optional<CurlLibrary> library = Load();
  return library ? &*library : nullptr;
}

bool CurlLibrary::Loaded() { return g_loaded; }

}  // namespace platform::sdl
