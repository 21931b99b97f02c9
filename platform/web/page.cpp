#include "platform/web/page.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "platform/input_driver.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace platform::web {

namespace {

Runtime* g_runtime = nullptr;
uint64_t g_frames = 0;
double g_totalMs = 0.0;
double g_maxMs = 0.0;
double g_drawMs = 0.0;
char g_answer[128];

}  // namespace

PageBridge::~PageBridge() {
  if (g_runtime == m_runtime) g_runtime = nullptr;
}

void PageBridge::FrameStarted(Runtime& runtime) {
  m_runtime = &runtime;
  g_runtime = &runtime;
  m_frameStart = emscripten_get_now();
}

void TimedRenderer::Draw(const std::vector<Node*>& roots) {
  const double start = emscripten_get_now();
  m_inner->Draw(roots);
  g_drawMs += emscripten_get_now() - start;
}

void PageBridge::LogicDone() {
  const double ms = emscripten_get_now() - m_frameStart;
  ++g_frames;
  g_totalMs += ms;
  g_maxMs = std::max(g_maxMs, ms);
}

void PageBridge::Presented() {
  if (!m_runtime) return;
  if (!m_drawnOnce) {
    m_drawnOnce = true;
    // Milliseconds since the page started loading, as the page's own clock counts them.
    m_runtime->GetLog().Info("first frame drawn at " + std::to_string(static_cast<long>(emscripten_get_now())) +
                             " ms");
  }
  SceneManager& scenes = m_runtime->Scenes();
  if (!scenes.Pending() && scenes.ActiveSceneName() != m_scene) {
    m_scene = scenes.ActiveSceneName();
    m_runtime->GetLog().Info("scene " + m_scene + " shown");
  }
}

}  // namespace platform::web

extern "C" {

using platform::web::g_answer;

// "x y width height active": the node's centre in screen pixels (y up), the screen size and whether the
// node is active in the tree; "" when not found.
EMSCRIPTEN_KEEPALIVE const char* smk_node_point(const char* path) {
  g_answer[0] = '\0';
  if (!platform::web::g_runtime || !path) return g_answer;
  const platform::Node* node = platform::web::g_runtime->Find(path);
  if (!node) return g_answer;
  const platform::Vec2 p = platform::InputDriver::PointOf(*node);
  const platform::Screen& s = platform::web::g_runtime->GetScreen();
  std::snprintf(g_answer, sizeof g_answer, "%d %d %d %d %d", static_cast<int>(p.x), static_cast<int>(p.y), s.width,
                s.height, node->ActiveInHierarchy() ? 1 : 0);
  return g_answer;
}

// "frames total-ms max-ms draw-ms" of the frames since the start. A frame's total runs from after the event
// pump to before the present (total and max include drawing): total minus drawing is the frame logic.
EMSCRIPTEN_KEEPALIVE const char* smk_frame_stats() {
  std::snprintf(g_answer, sizeof g_answer, "%llu %.3f %.3f %.3f", static_cast<unsigned long long>(platform::web::g_frames),
                platform::web::g_totalMs, platform::web::g_maxMs, platform::web::g_drawMs);
  return g_answer;
}

}
