// A stand-in ad network for runs without an SDK. Its fill decides which units load (after 1 s of game time):
// none (the default of builds without a real network: a desktop copy of a children's game shows no ads),
// units whose id starts with "demo-", or every unit (test adverts). Ids containing "fail" never load. A shown
// interstitial closes after 2 s or when closed; a shown rewarded ad reports its reward after 2 s and then
// closes (closed earlier, it rewards nothing); a shown banner stays until hidden.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ad_network.h"

namespace platform::headless {

class SimulatedAdNetwork : public IAdNetwork {
 public:
  static constexpr double kLoadSeconds = 1.0;
  static constexpr double kShowSeconds = 2.0;

  enum class Fill { None, DemoUnits, All };

  explicit SimulatedAdNetwork(std::string name, Fill fill = Fill::DemoUnits) : m_name(std::move(name)), m_fill(fill) {}
  Fill GetFill() const { return m_fill; }
  void SetFill(Fill fill) { m_fill = fill; }
  // Called with (format, unit id) when a full-screen ad or a banner starts showing, and when it ends.
  using ShowHook = std::function<void(SimulatedAdNetwork&, AdFormat, const std::string&, bool showing)>;
  void SetShowHook(ShowHook hook) { m_showHook = std::move(hook); }
  // The viewer closes a full-screen ad early: it closes now and a rewarded ad rewards nothing.
  void Close(AdFormat format, const std::string& unitId);

  std::string Name() const override { return m_name; }
  void Initialize(const std::string& appKey, const AdRequestSettings& settings) override;
  void Load(AdFormat format, const std::string& unitId) override;
  bool IsLoaded(AdFormat format, const std::string& unitId) const override;
  void Show(AdFormat format, const std::string& unitId) override;
  void Hide(AdFormat format, const std::string& unitId) override;
  std::vector<AdReport> TakeReports() override;
  void Update(float dt) override;

  // What the game asked for, for tests and the window's placeholder.
  int InitializeCount() const { return m_initializeCount; }
  const std::string& AppKey() const { return m_appKey; }
  // The settings of the last Initialize, if any.
  const std::optional<AdRequestSettings>& Settings() const { return m_settings; }
  // Whether an ad of this unit is on screen (a full-screen ad until it closes, a banner until hidden).
  bool IsShowing(AdFormat format, const std::string& unitId) const;
  bool IsAnyFullScreenShowing() const;

 private:
  enum class State { None, Loading, Loaded, Showing };
  using Key = std::pair<AdFormat, std::string>;
  struct Pending {
    double due = 0.0;
    AdReport report;
  };
  State StateOf(const Key& key) const;
  void Schedule(double delay, AdFormat format, const std::string& unitId, AdEvent event, std::string message = {});

  std::string m_name;
  Fill m_fill = Fill::DemoUnits;
  ShowHook m_showHook;
  std::string m_appKey;
  std::optional<AdRequestSettings> m_settings;
  int m_initializeCount = 0;
  std::map<Key, State> m_states;
  std::set<Key> m_reloadAfterClose;
  std::vector<Pending> m_pending;  // in scheduling order
  std::vector<AdReport> m_ready;
  double m_time = 0.0;
};

}  // namespace platform::headless
