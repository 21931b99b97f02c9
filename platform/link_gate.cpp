/*
 * Holds an outgoing link back while a multiplication question is on screen. Open rejects what it
 * cannot handle, then draws the factors, fills and shuffles the choices, stores the link and
 * builds the panel from those fields. The button callbacks lead back into Answer or Close, and
 * both clear the shared state through Dismiss. Answer passes the link on only when the tapped
 * index equals the stored correct one.
 */
#include "platform/link_gate.h"

#include <algorithm>

#include "platform/node.h"
#include "platform/overlay.h"
#include "platform/runtime.h"

namespace platform {

namespace {

const char* kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

Log* CurrentLog() { return Runtime::Current() ? &Runtime::Current()->GetLog() : nullptr; }

}  // namespace

LinkGate::~LinkGate() = default;

// Needs both parts: a stored link whose panel reference tests false does not block the next
// request.
bool LinkGate::IsOpen() const { return static_cast<bool>(m_panel) && !m_pending.empty(); }

bool LinkGate::Open(const std::string& url) {
  Log* log = CurrentLog();
  if (!IsOpenableLink(url)) {
    if (log) log->Warning("refused link: " + PrintableForLog(url));
    return false;
  }
  if (!m_opener) {
    if (log) log->Warning("no link opener in this build, link ignored: " + PrintableForLog(url));
    return false;
  }
  if (IsOpen()) {
    if (log) log->Info("grown-up gate already open, link ignored: " + PrintableForLog(url));
    return false;
  }
  Runtime* rt = Runtime::Current();
  if (!rt) return false;
  RandomGenerator random = rt->Random().NewGenerator();
  // The word table ends at nine, so the factors rely on Range leaving out its upper bound.
  m_left = random.Range(3, 10);
  m_right = random.Range(3, 10);
  const int product = m_left * m_right;
  // Distractors near the answer, so that the size of a number gives nothing away.
  std::vector<int> values{product};
  // With factors from 3 to 9 the first three steps give distinct positive values, so the list
  // reaches the four entries that the copy loop below reads. For 3 times 4 the choices are 12, 15,
  // 8 and 13.
  for (int step : {m_left, -m_right, 1, -1, 10, m_right + 1}) {
    const int v = product + step;
    if (values.size() < kChoices && v > 0 && std::find(values.begin(), values.end(), v) == values.end())
      values.push_back(v);
  }
  // Shuffles from the back, swapping each entry with one at index 0 to i; the answer starts at
  // index 0 and would otherwise stay there.
  for (size_t i = values.size() - 1; i > 0; --i)
    std::swap(values[i], values[static_cast<size_t>(random.Range(0, static_cast<int>(i) + 1))]);
  for (int i = 0; i < kChoices; ++i) {
    m_values[i] = values[static_cast<size_t>(i)];
    if (m_values[i] == product) m_correct = i;
  }
  m_pending = url;
  BuildPanel();
  if (log) log->Info("grown-up gate: asked before opening " + PrintableForLog(url));
  return true;
}

void LinkGate::BuildPanel() {
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  if (Node* old = m_panel.get()) rt->Destroy(old);
  Node* root = overlay::MakeRoot(*rt, "LinkGate", Color(0, 0, 0, 0.75f));
  Node* panel = overlay::AddRect(root, "Panel", {0, 0}, {1200, 760}, Color(1.0f, 0.97f, 0.9f, 1));
  overlay::AddText(panel, "Title", "For grown-ups", {0, 300}, {1100, 90}, 64);
  overlay::AddText(panel, "Question",
                   std::string("What is ") + kWords[m_left] + " times " + kWords[m_right] + "?", {0, 190},
                   {1100, 100}, 72);
  overlay::AddText(panel, "Hint", "Tap the right answer to leave the game.", {0, 100}, {1100, 60}, 36);
  for (int i = 0; i < kChoices; ++i) {
    // Button centres fall at -405, -135, 135 and 405, symmetric about the panel's middle.
    const float x = -405.0f + 270.0f * static_cast<float>(i);
    overlay::AddButton(panel, "Answer" + std::to_string(i), std::to_string(m_values[i]), {x, -120}, {230, 180},
                       Color(0.3f, 0.5f, 0.8f, 1), [this, i] { Answer(i); }, 80);
  }
  overlay::AddButton(panel, "Close", "X", {540, 320}, {110, 110}, Color(0.85f, 0.3f, 0.3f, 1), [this] { Close(); }, 64);
  m_panel = root->Handle();
}

void LinkGate::Dismiss() {
  if (Runtime* rt = Runtime::Current())
    if (Node* panel = m_panel.get()) rt->Destroy(panel);
  m_panel.reset();
  m_pending.clear();
  m_correct = -1;
}

void LinkGate::Answer(int choice) {
  if (!IsOpen()) return;
  // Dismiss clears the stored link, so it is copied first. Dismissing before the opener runs means
  // a repeated tap finds the gate closed and cannot open the link twice.
  const std::string url = m_pending;
  const bool right = choice == m_correct;
  Dismiss();
  if (!right) {
    if (Log* log = CurrentLog()) log->Info("grown-up gate: wrong answer, link not opened");
    return;
  }
  if (m_opener) m_opener->Open(url);
}

void LinkGate::Close() {
  if (!IsOpen()) return;
  Dismiss();
  if (Log* log = CurrentLog()) log->Info("grown-up gate: closed, link not opened");
}

}  // namespace platform
