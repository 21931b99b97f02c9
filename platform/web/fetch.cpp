/*
 * Runs downloads through the page's JavaScript and keeps one Request per id until Release. A
 * request passes through two stages: Arrived stores the raw answer, and the next Update decodes
 * pictures, settles ok and error, and sets done. Callers therefore see completions only from
 * Update, including those of links refused at once. The page's answer finds its way back through
 * the single g_web pointer.
 */
#include "platform/web/fetch.h"

#include "platform/sdl/picture_decode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

namespace platform::web {

namespace {

// The instance that receives the page's answers; the one constructed last wins.
BrowserWeb* g_web = nullptr;


}  // namespace

BrowserWeb::BrowserWeb(WebLimits limits) : m_limits(limits) { g_web = this; }

BrowserWeb::~BrowserWeb() {
  // A newer instance may have taken the pointer over, and it must keep receiving its answers.
  if (g_web == this) g_web = nullptr;
  for (const auto& [id, r] : m_requests) {
    if (!r->arrived) EM_ASM({ Module.fetchAbort($0); }, id);
  }
}

IWeb::RequestId BrowserWeb::GetText(const std::string& url) { return Add(url, false); }
IWeb::RequestId BrowserWeb::GetImage(const std::string& url) { return Add(url, true); }

IWeb::RequestId BrowserWeb::Add(const std::string& url, bool image) {
  const RequestId id = m_next++;
  auto r = std::make_unique<Request>();
  r->image = image;
  // Refused requests report at the next Update, like every other completion.
  if (!IsDownloadableLink(url)) {
    r->arrived = true;
    r->error = std::string(kRefusedDownload);
  } else {
    const size_t cap = image ? m_limits.maxImageBytes : m_limits.maxTextBytes;
    EM_ASM({ Module.fetchStart($0, UTF8ToString($1), $2, $3); }, id, url.c_str(), static_cast<double>(cap),
           static_cast<double>(m_limits.totalTimeoutMs));
  }
  m_requests.emplace(id, std::move(r));
  return id;
}

void BrowserWeb::Arrived(RequestId id, int status, std::string body, std::string error) {
  auto it = m_requests.find(id);
  // An answer for a released id, or a second answer for the same one, is dropped.
  if (it == m_requests.end() || it->second->arrived) return;
  Request& r = *it->second;
  r.arrived = true;
  r.result.status = status;
  r.result.body = std::move(body);
  r.error = std::move(error);
}

const WebResult* BrowserWeb::Result(RequestId id) const {
  auto it = m_requests.find(id);
  return it == m_requests.end() ? nullptr : &it->second->result;
}

void BrowserWeb::Release(RequestId id) {
  auto it = m_requests.find(id);
  if (it == m_requests.end()) return;
  if (!it->second->arrived) EM_ASM({ Module.fetchAbort($0); }, id);
  m_requests.erase(it);
}

void BrowserWeb::Update() {
  for (auto& [id, r] : m_requests) {
    if (!r->arrived || r->result.done) continue;
    WebResult& result = r->result;
    if (r->error.empty() && r->image) {
      // Decoding may write into r->error, so it has to come before ok is worked out from that
      // text.
      result.image = sdl::DecodeCheckedPicture(result.body, m_limits, r->error);
    }
    result.ok = r->error.empty();
    // The move empties r->error, so ok must be settled first.
    result.error = std::move(r->error);
    if (!result.ok) result.body.clear();
    result.done = true;
  }
}

}  // namespace platform::web

extern "C" {

// The page's answer to a fetch: the body lies in memory from malloc, which this takes over.
EMSCRIPTEN_KEEPALIVE void smk_fetch_done(unsigned id, int status, char* body, int length, const char* error) {
  // The text is copied before the buffer is freed, and the buffer is freed even when no instance
  // is left to take the answer.
  std::string text = body && length > 0 ? std::string(body, static_cast<size_t>(length)) : std::string();
  std::free(body);
  if (platform::web::g_web) platform::web::g_web->Arrived(id, status, std::move(text), error ? error : "");
}

}
