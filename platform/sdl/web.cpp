/*
 * Runs text and image downloads as curl easy handles attached to one shared multi handle. Add
 * files a request under a new id, Update drives the transfers, and Finish turns an ended transfer
 * into a result, a decoded picture or another hop through Start. Failures found before a transfer
 * runs wait in pendingError. A result becomes done only in Complete, which drops the easy handle
 * first. Finished requests stay in the map until Release.
 */
#include "platform/sdl/web.h"

#include "platform/sdl/picture_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/sdl/curl_library.h"

namespace platform::sdl {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Copies the part out because curl allocates it and wants it back through its own free; a missing
// part comes back as an empty string.
std::string UrlPart(const CurlLibrary& curl, CURLU* u, CURLUPart part) {
  char* value = nullptr;
  if (curl.url_get(u, part, &value, 0) != CURLUE_OK || !value) return {};
  std::string out = value;
  curl.free(value);
  return out;
}

// The engine's rule, and curl's own reading of the link must agree with it.
bool Downloadable(const CurlLibrary& curl, std::string_view url) {
  if (!IsDownloadableLink(url)) return false;
  CURLU* u = curl.url();
  if (!u) return false;
  bool allowed = false;
  if (curl.url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) {
    const std::string scheme = Lower(UrlPart(curl, u, CURLUPART_SCHEME));
    const std::string host = UrlPart(curl, u, CURLUPART_HOST);
    if (!host.empty()) allowed = scheme == "https" || (scheme == "http" && IsLoopbackHost(host));
  }
  curl.url_cleanup(u);
  return allowed;
}

}  // namespace

SdlWeb::SdlWeb(WebLimits limits) : m_limits(limits) {}

SdlWeb::~SdlWeb() {
  // Easy handles have to leave the multi handle before it is cleaned up, so the requests go first.
  for (auto& [id, r] : m_requests) DropHandle(*r);
  m_requests.clear();
  if (m_multi) m_curl->multi_cleanup(m_multi);
}

bool SdlWeb::Started() {
  // One attempt only: if loading or multi_init fails, later requests fail without trying again.
  if (!m_tried) {
    m_tried = true;
    m_curl = CurlLibrary::Get();
    if (m_curl) m_multi = m_curl->multi_init();
  }
  return m_multi != nullptr;
}

IWeb::RequestId SdlWeb::GetText(const std::string& url) { return Add(url, false); }
IWeb::RequestId SdlWeb::GetImage(const std::string& url) { return Add(url, true); }

// The link text is tested first, so a link refused there does not load curl; Downloadable comes
// after Started because it needs m_curl. Each Request lives behind a unique_ptr, so the addresses
// Start gives curl stay valid when the pointer moves into the map.
IWeb::RequestId SdlWeb::Add(const std::string& url, bool image) {
  const RequestId id = m_next++;
  auto r = std::make_unique<Request>();
  r->image = image;
  r->url = url;
  r->cap = image ? m_limits.maxImageBytes : m_limits.maxTextBytes;
  // Refused requests report at the next Update, like every other completion.
  if (!IsDownloadableLink(url)) {
    r->pendingError = std::string(kRefusedDownload);
  } else if (!Started()) {
    r->pendingError = "web access unavailable";
  } else if (!Downloadable(*m_curl, url)) {
    r->pendingError = std::string(kRefusedDownload);
  } else {
    Start(*r);
  }
  m_requests.emplace(id, std::move(r));
  return id;
}

bool SdlWeb::Start(Request& r) {
  r.easy = m_curl->easy_init();
  if (!r.easy) {
    r.pendingError = "cannot start the download";
    return false;
  }
  r.errorText[0] = '\0';
  r.result.body.clear();
  r.tooLarge = false;
  // Redirect hops share one time budget: with a limit of 10000 ms and 3000 ms spent, this hop gets
  // 7000. The floor of 1 matters because curl reads a timeout of 0 as no timeout.
  const long remaining = std::max(1L, m_limits.totalTimeoutMs - r.elapsedMs);
  m_curl->easy_setopt(r.easy, CURLOPT_URL, r.url.c_str());
  m_curl->easy_setopt(r.easy, CURLOPT_PRIVATE, &r);
  m_curl->easy_setopt(r.easy, CURLOPT_WRITEFUNCTION, &SdlWeb::OnBody);
  m_curl->easy_setopt(r.easy, CURLOPT_WRITEDATA, &r);
  m_curl->easy_setopt(r.easy, CURLOPT_ERRORBUFFER, r.errorText);
  m_curl->easy_setopt(r.easy, CURLOPT_NOSIGNAL, 1L);
  m_curl->easy_setopt(r.easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(m_limits.connectTimeoutMs, remaining));
  m_curl->easy_setopt(r.easy, CURLOPT_TIMEOUT_MS, remaining);
  // Redirects are followed here, so that every hop is checked against the allowed links.
  m_curl->easy_setopt(r.easy, CURLOPT_FOLLOWLOCATION, 0L);
  m_curl->easy_setopt(r.easy, CURLOPT_PROTOCOLS_STR, "http,https");
  m_curl->easy_setopt(r.easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.cap));
  m_curl->easy_setopt(r.easy, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
  m_curl->easy_setopt(r.easy, CURLOPT_USERAGENT, "QuillberrySupermarket/1.0");
  if (m_curl->multi_add_handle(m_multi, r.easy) != CURLM_OK) {
    m_curl->easy_cleanup(r.easy);
    r.easy = nullptr;
    r.pendingError = "cannot start the download";
    return false;
  }
  return true;
}

size_t SdlWeb::OnBody(char* data, size_t size, size_t count, void* user) {
  auto& r = *static_cast<Request*>(user);
  const size_t n = size * count;
  // A body of exactly cap bytes is accepted. Returning 0 for a non-empty chunk makes curl abort
  // with a write error, and tooLarge lets Finish report the size instead.
  if (r.result.body.size() + n > r.cap) {
    r.tooLarge = true;
    return 0;
  }
  r.result.body.append(data, n);
  return n;
}

void SdlWeb::DropHandle(Request& r) {
  if (!r.easy) return;
  m_curl->multi_remove_handle(m_multi, r.easy);
  m_curl->easy_cleanup(r.easy);
  r.easy = nullptr;
}

void SdlWeb::Complete(Request& r, bool ok, std::string error) {
  DropHandle(r);
  r.result.done = true;
  r.result.ok = ok;
  r.result.error = std::move(error);
  if (!ok) r.result.image.reset();
}

void SdlWeb::Finish(Request& r, CURLcode code) {
  long status = 0;
  m_curl->easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
  long connects = 0;
  m_curl->easy_getinfo(r.easy, CURLINFO_NUM_CONNECTS, &connects);
  // Counted before the returns below, so failed and redirected hops are included; a reused
  // connection adds 0.
  m_connections += connects;
  r.result.status = static_cast<int>(status);
  if (r.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r.result.body.clear();
    return Complete(r, false, "response larger than " + std::to_string(r.cap) + " bytes");
  }
  if (code != CURLE_OK) return Complete(r, false, r.errorText[0] ? r.errorText : m_curl->easy_strerror(code));
  const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
  char* location = nullptr;
  if (redirect && m_curl->easy_getinfo(r.easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
    // The location belongs to the easy handle, so it is copied before DropHandle frees it.
    const std::string next = location;
    // With a limit of 3, the fourth redirect is the one that fails.
    if (++r.redirects > m_limits.maxRedirects) return Complete(r, false, "too many redirects");
    if (!Downloadable(*m_curl, next)) return Complete(r, false, "refused redirect: only https links may be downloaded");
    curl_off_t hopUs = 0;
    m_curl->easy_getinfo(r.easy, CURLINFO_TOTAL_TIME_T, &hopUs);
    r.elapsedMs += static_cast<long>(hopUs / 1000);
    if (r.elapsedMs >= m_limits.totalTimeoutMs) return Complete(r, false, "timed out after redirects");
    DropHandle(r);
    r.url = next;
    // If this fails it leaves pendingError set, and the next Update completes the request.
    Start(r);
    return;
  }
  if (status >= 400) return Complete(r, false, "HTTP " + std::to_string(status));
  if (r.image) return DecodeImage(r);
  Complete(r, true, {});
}

std::shared_ptr<PixelImage> SdlWeb::DecodePicture(std::string_view body, const WebLimits& limits, std::string& error) {
  return DecodeCheckedPicture(body, limits, error);
}

void SdlWeb::DecodeImage(Request& r) {
  std::string error;
  std::shared_ptr<PixelImage> image = DecodePicture(r.result.body, m_limits, error);
  if (!image) return Complete(r, false, std::move(error));
  r.result.image = std::move(image);
  Complete(r, true, {});
}

// The pointer stays valid until Release(id) or destruction, since each Request keeps its own heap
// allocation; its contents change during Update.
const WebResult* SdlWeb::Result(RequestId id) const {
  auto it = m_requests.find(id);
  return it == m_requests.end() ? nullptr : &it->second->result;
}

void SdlWeb::Release(RequestId id) {
  auto it = m_requests.find(id);
  if (it == m_requests.end()) return;
  DropHandle(*it->second);
  m_requests.erase(it);
}

void SdlWeb::Update() {
  for (auto& [id, r] : m_requests) {
    if (!r->result.done && !r->pendingError.empty()) {
      std::string error = std::move(r->pendingError);
      r->pendingError.clear();
      Complete(*r, false, std::move(error));
    }
  }
  if (!m_multi) return;
  int running = 0;
  m_curl->multi_perform(m_multi, &running);
  int left = 0;
  while (CURLMsg* msg = m_curl->multi_info_read(m_multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // Handle and code are copied out first because Finish removes the easy handle, after which
    // curl's message is no longer valid.
    CURL* easy = msg->easy_handle;
    const CURLcode code = msg->data.result;
    Request* r = nullptr;
    m_curl->easy_getinfo(easy, CURLINFO_PRIVATE, &r);
    if (r) Finish(*r, code);
  }
}

// Only waits; Update must still be called to move transfers on.
void SdlWeb::Wait(int ms) {
  if (m_multi) m_curl->multi_poll(m_multi, nullptr, 0, ms, nullptr);
}

// Requests holding a pendingError count too, until Update completes them.
size_t SdlWeb::InFlight() const {
  size_t n = 0;
  for (const auto& [id, r] : m_requests) n += r->result.done ? 0 : 1;
  return n;
}

}  // namespace platform::sdl
