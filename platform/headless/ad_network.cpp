/*
 * Runs test adverts on a clock of its own that moves only in Update. Requests do not answer at
 * once: they queue a report with a due time, Update applies the state change of each due report
 * and moves it to the ready list, and TakeReports hands that list over. A unit, keyed by format
 * and id, goes from None through Loading and Loaded to Showing, and Show works only from Loaded.
 */
#include "platform/headless/ad_network.h"

#include <algorithm>
#include <cmath>

namespace platform::headless {

namespace {
// Frame times summed in float fall a hair short of a whole second.
constexpr double kDueTolerance = 1e-6;
}  // namespace

// A delay of 0 still waits for the next Update, which alone moves pending reports to the ready
// list.
void SimulatedAdNetwork::Schedule(double delay, AdFormat format, const std::string& unitId, AdEvent event,
                                  std::string message) {
  Pending p;
  p.due = m_time + delay;
  p.report = AdReport{m_name, format, unitId, event, std::move(message)};
  m_pending.push_back(std::move(p));
}

// An absent key means None, so erasing an entry is how a unit is reset.
SimulatedAdNetwork::State SimulatedAdNetwork::StateOf(const Key& key) const {
  auto it = m_states.find(key);
  return it == m_states.end() ? State::None : it->second;
}

void SimulatedAdNetwork::Initialize(const std::string& appKey, const AdRequestSettings& settings) {
  ++m_initializeCount;
  m_appKey = appKey;
  m_settings = settings;
  Schedule(0.0, AdFormat::Interstitial, "", AdEvent::Initialized);
}

void SimulatedAdNetwork::Load(AdFormat format, const std::string& unitId) {
  const Key key{format, unitId};
  const State state = StateOf(key);
  // The load under way answers both calls with a single Loaded report.
  if (state == State::Loading) return;
  if (state == State::Showing) {
    // Loading the next ad while one shows: it starts once the shown one has closed.
    m_reloadAfterClose.insert(key);
    return;
  }
  // An advert still in stock is reported again without a new wait.
  if (state == State::Loaded) {
    Schedule(0.0, format, unitId, AdEvent::Loaded);
    return;
  }
  // Tested before the fill, so such ids fail under Fill::All too. The state stays None after a
  // failure, and a later Load tries afresh.
  if (unitId.find("fail") != std::string::npos) {
    Schedule(0.0, format, unitId, AdEvent::LoadFailed, "no fill");
    return;
  }
  if (m_fill == Fill::None) {
    Schedule(0.0, format, unitId, AdEvent::LoadFailed, "no fill");
    return;
  }
  // rfind from position 0 can match only at the start: "demo-1" gives 0 and passes, "my-demo-1"
  // gives npos and fails.
  if (m_fill == Fill::DemoUnits && unitId.rfind("demo-", 0) != 0) {
    Schedule(0.0, format, unitId, AdEvent::LoadFailed, "unknown ad unit");
    return;
  }
  m_states[key] = State::Loading;
  Schedule(kLoadSeconds, format, unitId, AdEvent::Loaded);
}

bool SimulatedAdNetwork::IsLoaded(AdFormat format, const std::string& unitId) const {
  return StateOf({format, unitId}) == State::Loaded;
}

bool SimulatedAdNetwork::IsShowing(AdFormat format, const std::string& unitId) const {
  return StateOf({format, unitId}) == State::Showing;
}

bool SimulatedAdNetwork::IsAnyFullScreenShowing() const {
  for (const auto& [key, state] : m_states) {
    if (state == State::Showing && key.first != AdFormat::Banner) return true;
  }
  return false;
}

void SimulatedAdNetwork::Show(AdFormat format, const std::string& unitId) {
  const Key key{format, unitId};
  if (StateOf(key) != State::Loaded) {
    Schedule(0.0, format, unitId, AdEvent::ShowFailed, "ad not loaded");
    return;
  }
  // The state changes now, while the Shown report waits for the next Update.
  m_states[key] = State::Showing;
  Schedule(0.0, format, unitId, AdEvent::Shown);
  // Queued before Closed with the same due time; the stable sort in Update keeps that order, so
  // the reward is reported before the close.
  if (format == AdFormat::Rewarded) Schedule(kShowSeconds, format, unitId, AdEvent::Rewarded);
  if (format != AdFormat::Banner) Schedule(kShowSeconds, format, unitId, AdEvent::Closed);
  if (m_showHook) m_showHook(*this, format, unitId, true);
}

void SimulatedAdNetwork::Close(AdFormat format, const std::string& unitId) {
  const Key key{format, unitId};
  if (format == AdFormat::Banner || StateOf(key) != State::Showing) return;
  // Drops the timed reward and close. Shown at 5 s and closed at 6 s, an advert would otherwise be
  // closed again at 7 s, wiping the state of one loaded since.
  std::erase_if(m_pending, [&](const Pending& p) {
    return p.report.format == format && p.report.unitId == unitId &&
           (p.report.event == AdEvent::Rewarded || p.report.event == AdEvent::Closed);
  });
  m_states.erase(key);
  // Goes straight to the ready list, so TakeReports returns it without another Update.
  m_ready.push_back(AdReport{m_name, format, unitId, AdEvent::Closed, "closed by the viewer"});
  // Load must find the state erased; while Showing it would only note the reload again.
  if (m_reloadAfterClose.erase(key)) Load(format, unitId);
  if (m_showHook) m_showHook(*this, format, unitId, false);
}

void SimulatedAdNetwork::Hide(AdFormat format, const std::string& unitId) {
  // Only a banner can be hidden; a hidden banner stays loaded and can be shown again.
  const Key key{format, unitId};
  if (format == AdFormat::Banner && StateOf(key) == State::Showing) {
    m_states[key] = State::Loaded;
    if (m_showHook) m_showHook(*this, format, unitId, false);
  }
}

std::vector<AdReport> SimulatedAdNetwork::TakeReports() {
  std::vector<AdReport> out;
  out.swap(m_ready);
  return out;
}

void SimulatedAdNetwork::Update(float dt) {
  // A zero, negative or non-finite step leaves the clock alone, yet reports already due still go
  // out below.
  if (std::isfinite(dt) && dt > 0.0f) m_time += dt;
  std::vector<Pending> due;
  std::vector<Pending> later;
  // With the clock at 0.9999995, a load due at 1.0 counts as due.
  for (Pending& p : m_pending) (p.due > m_time + kDueTolerance ? later : due).push_back(std::move(p));
  // Swapped before the loop below, so a Load or hook called there can queue new reports without
  // disturbing it; they wait for a later Update.
  m_pending.swap(later);
  // A long frame can pass several due times; reports still come in time order.
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
  for (Pending& p : due) {
    const Key key{p.report.format, p.report.unitId};
    // Only Loading may advance: a repeated Loaded report that arrives after Show must not turn
    // Showing back into Loaded.
    if (p.report.event == AdEvent::Loaded && StateOf(key) == State::Loading) m_states[key] = State::Loaded;
    if (p.report.event == AdEvent::Closed) {
      m_states.erase(key);
      if (m_reloadAfterClose.erase(key)) Load(key.first, key.second);
      if (m_showHook) m_showHook(*this, p.report.format, p.report.unitId, false);
    }
    // Moved last, because the hook above still reads the report.
    m_ready.push_back(std::move(p.report));
  }
}

}  // namespace platform::headless
