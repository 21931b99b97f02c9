// libcurl, opened on the first download: runs that never download neither load it nor the two dozen
// libraries it pulls in. Only its header is needed at build time.
#pragma once

#include <curl/curl.h>

namespace platform::sdl {

struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_free) free;
  decltype(&curl_url) url;
  decltype(&curl_url_set) url_set;
  decltype(&curl_url_get) url_get;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_cleanup) multi_cleanup;

  // The library, loaded and globally set up by the first call and kept for the whole run; null when it
  // cannot be loaded (every call then says so again, cheaply).
  static const CurlLibrary* Get();
  // Whether Get() has loaded it (for tests of what a start loads).
  static bool Loaded();
};

}  // namespace platform::sdl
