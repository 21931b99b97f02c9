/*
 * Runs an incremental trip: the map offers lanes and the cashier, and an aisle scene takes a share
 * of groceries and then picks where to go next. The two sides meet in QGRSystem, which holds the
 * cart counts, the selected aisle and the selected map. SelectAisle writes the selection before it
 * loads the aisle scene, and the mode there reads it to redraw the cart and to find its way back.
 * Two limits steer the flow, one per aisle and one for the whole trip. The guide lady greets from
 * a flag kept in the same system.
 */
#include "supermarket/modes/incremental_map.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/behaviours/audio_lookup.h"
#include "supermarket/system/constants.h"
#include "ui/scrollable.h"
#include "util/image_ext.h"

namespace Quillberry::Supermarket {

namespace {

void Log(platform::LogLevel level, std::string text) {
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Write(level, std::move(text));
}

void LoadScene(const std::string& name) {
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->Scenes().LoadScene(name);
}

// The system's own sound manager wins; the scene starter is searched only when there is no system
// or it has no manager.
Orvane::Audio::SfxManager* FindSfx(QGRSystem* system, Orvane::Core::ISceneStarter* sceneStarter) {
  if (system && system->SfxManager()) return system->SfxManager();
  return Orvane::Pretend::FindSfxManager(sceneStarter);
}

}  // namespace

// --- QGRIncrementalMapAisle -----------------------------------------------------------------------------

QGRIncrementalMapAisle::QGRIncrementalMapAisle() = default;
QGRIncrementalMapAisle::~QGRIncrementalMapAisle() = default;

void QGRIncrementalMapAisle::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_sceneId", m_sceneId);
  platform::Visit(v, "m_aisleId", m_aisleId);
  platform::Visit(v, "m_fullMark", m_fullMark);
}

void QGRIncrementalMapAisle::MarkFull(bool full) {
  if (platform::Node* mark = m_fullMark.get()) mark->SetActive(full);
}

void QGRIncrementalMapAisle::InitMapAisle(QGRIncrementalMap* controller) {
  m_controller = controller;
  // The handler is built once. A second call only swaps the controller, so one tap never ends up
  // with two listeners.
  if (m_tapHandler || !GetNode()) return;
  m_tapHandler = std::make_unique<Orvane::UI::CGestureHandler>(GetNode());
  m_tapHandler->SetTappable();
  // The ids are read at the time of the tap and the map is resolved through its reference, so a
  // tap after the map has gone does nothing.
  m_tapHandler->OnTapListeners.Add([this](platform::Vec2) {
    if (QGRIncrementalMap* map = m_controller.get()) map->SelectAisle(m_sceneId, m_aisleId);
  });
  // The lane takes every pointer event on it, so a drag that starts on a lane still scrolls the map.
  for (platform::Node* n = GetNode()->Parent(); n; n = n->Parent())
    if (auto* scroller = n->GetComponent<Orvane::UI::UIScrollable>()) {
      // The listener holds its own reference rather than the raw pointer, because the scroller may
      // go away before the lane does. The search stops at the nearest scrolling ancestor, so
      // nested scrollers do not both move.
      platform::Ref<Orvane::UI::UIScrollable> ref(scroller);
      m_tapHandler->SetDraggable();
      m_tapHandler->OnSwipingListeners.Add([ref](const Orvane::UI::SwipeEventData& e) {
        if (Orvane::UI::UIScrollable* s = ref.get()) s->Scroll(e);
      });
      break;
    }
}

// --- QGRIncrementalMap ----------------------------------------------------------------------------------

void QGRIncrementalMap::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_alert", m_alert, platform::Required);
}

void QGRIncrementalMap::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                                      Orvane::Pretend::IGameController* gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  m_system = QGRSystem::Find();
  m_sfxManager = FindSfx(m_system.get(), sceneStarter);
  if (Orvane::UI::UIAlert* alert = m_alert.get()) alert->InitAlert();
  platform::Runtime* rt = platform::Runtime::Current();
  // The data starts from the active scene's name, and the loop below adds the aisle ids.
  // SelectAisle later hands it to the system, SelectCashier counts by its ids, and GetNextSceneId
  // returns its Id.
  m_data = IncrementalMapData(rt ? rt->Scenes().ActiveSceneName() : std::string());
  m_aisles.clear();
  if (platform::Node* node = GetNode())
    for (QGRIncrementalMapAisle* aisle : node->GetComponentsInChildren<QGRIncrementalMapAisle>(true)) {
      aisle->InitMapAisle(this);
      // Uses the same limit as SelectAisle, so a marked lane is one that would answer with the
      // alert. Without a system no lane is marked.
      aisle->MarkFull(m_system && m_system->GetCurrentGroceriesTotal(aisle->m_aisleId) >=
                                      Constants::IncrementalMaxPerAisleItem);
      m_aisles.emplace_back(aisle);
      m_data.AisleIds.push_back(aisle->m_aisleId);
    }
}

void QGRIncrementalMap::SelectAisle(const std::string& sceneId, const std::string& aisleId) {
  // An empty id stops here, before the selection changes, a scene loads or the button sound plays.
  if (aisleId.empty()) {
    Log(platform::LogLevel::Error, "cant find aisle data in QGRSystem with id = " + aisleId);
    return;
  }
  QGRSystem* system = m_system.get();
  if (system) system->SetSelectedAisle(aisleId);
  const int inCart = system ? system->GetCurrentGroceriesTotal(aisleId) : 0;
  // Having exactly the limit already refuses the lane; one fewer still lets the child in. Without
  // a system the count is 0, so the scene loads anyway.
  if (inCart < Constants::IncrementalMaxPerAisleItem) {
    // The selection has to be stored before the scene loads, since ShowTripInCart and
    // GetNextSceneId in the aisle scene look for it.
    if (system) system->SetSelectedIncrementalMap(m_data);
    LoadScene(sceneId);
  } else if (Orvane::UI::UIAlert* alert = m_alert.get()) {
    alert->Show(true)
        .SetDescription("You already have " + std::to_string(Constants::IncrementalMaxPerAisleItem) +
                        " items from this lane in your cart! Time for another lane!")
        .BindYes([this] { PlayButtonSound(); });
  }
  PlayButtonSound();
}

void QGRIncrementalMap::SelectCashier() {
  PlayButtonSound();
  QGRSystem* system = m_system.get();
  // Only groceries from the aisles found on this map count. If there are none, or there is no
  // system, the alert is shown instead of the cashier.
  if (system && system->GetGroceriesCount(m_data.AisleIds) > 0) {
    LoadScene(Constants::SceneCashier);
    return;
  }
  if (Orvane::UI::UIAlert* alert = m_alert.get())
    alert->Show(true).SetTitle(kEmptyCartTitle).SetDescription(kEmptyCartText).BindYes([this] { PlayButtonSound(); });
}

void QGRIncrementalMap::PlayButtonSound() {
  if (Orvane::Audio::SfxManager* sfx = m_sfxManager.get()) sfx->PlaySound(Constants::SfxPop);
}

// --- QGRIncrementalMode ---------------------------------------------------------------------------------

void QGRIncrementalMode::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                                       Orvane::Pretend::IGameController* gameController) {
  // The base goes first because the steps below read m_system and m_remainingItem, base members
  // that this class does not set itself.
  QGRGroceryModeBase::InitComponent(sceneStarter, gameController);
  ShowTripInCart();
  // Entered with this aisle's share already in the cart (the map refuses that, a direct load does not):
  // nothing is left to take, so the aisle hands straight back instead of counting below zero.
  if (m_remainingItem == 0) SetNextScene();
}

void QGRIncrementalMode::ShowTripInCart() {
  platform::Node* cart = m_cart.get();
  QGRSystem* system = m_system.get();
  // With no map selected, as when an aisle scene is loaded directly, there is no trip to show and
  // the basket is left as it is.
  if (!cart || !system || !system->SelectedIncrementalMap()) return;
  const std::vector<GroceryItemData> trip = system->GetCurrentGroceries();
  const float count = static_cast<float>(trip.size());
  for (size_t k = 0; k < trip.size(); ++k) {
    // The skipped grocery still counts in the spacing, so a missing sprite leaves a gap and its
    // neighbours keep their places.
    if (!trip[k].Sprite) continue;
    platform::Node* node = cart->AddChild(platform::Node::Create(kTripItemPrefix + std::to_string(k)));
    auto* image = node->AddComponent<platform::Image>();
    image->SetSprite(trip[k].Sprite);
    // The pictures are only decoration, so they must not catch pointer events meant for the
    // groceries.
    image->SetRaycastTarget(false);
    Orvane::ImageExtensions::SetMaxSize(*image, QGRGroceryItemBase::kCartMaxSize);
    // Side by side across the band where carted groceries land.
    const float x = -100.0f + 200.0f * (static_cast<float>(k) + 0.5f) / count;
    // Four pictures land at x -75, -25, 25 and 75, each in the middle of its quarter of the
    // 200-wide band. The y offset alternates between -10 and 10 so that neighbours are not in one
    // straight row.
    node->SetAnchoredPosition({x, k % 2 == 0 ? -10.0f : 10.0f});
  }
}

int QGRIncrementalMode::GetInitialRemainingItem() {
  const int inCart = m_system ? m_system->GetCurrentGroceriesTotal(m_aisleId) : 0;
  // With a quota of 5 and 2 already in the cart, 3 are left to take. A cart holding 6 gives 0
  // rather than -1, which InitComponent relies on when it compares with 0.
  return std::max(0, m_maxItem - inCart);
}

int QGRIncrementalMode::TripCount() const {
  return m_system ? m_system->GetIncrementalGroceriesCount() : 0;
}

void QGRIncrementalMode::OnCarted() {
  // When this grocery also used up the aisle's share, the base leaves already: leaving twice would start the
  // finish voice twice.
  if (m_remainingItem != 0 && TripCount() >= Constants::IncrementalMaxItem) SetNextScene();
}

std::string QGRIncrementalMode::GetNextSceneId() {
  // A full trip is tested first, so it goes to the cashier even when a map is selected. The fixed
  // map scene is the fallback when none was.
  if (TripCount() >= Constants::IncrementalMaxItem) return Constants::SceneCashier;
  if (m_system && m_system->SelectedIncrementalMap()) return m_system->SelectedIncrementalMap()->Id;
  return Constants::SceneMap;
}

std::string QGRIncrementalMode::GetStartShopSoundId() { return Constants::SfxVoiceShopFiveItems; }

// --- QGRLadyMap -----------------------------------------------------------------------------------------

void QGRLadyMap::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                               Orvane::Pretend::IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  QGRSystem* system = QGRSystem::Find();
  // Read before the flag is set below, otherwise the first visit would look like a repeat. Without
  // a system there is nowhere to remember the visit, so each load greets as the first.
  const bool firstVisit = !system || !system->HasEnteredMap();
  if (platform::Node* node = GetNode()) node->SetActive(firstVisit);
  Orvane::Audio::SfxManager* sfx = FindSfx(system, sceneStarter);
  if (firstVisit) {
    if (system) system->SetHasEnteredMap(true);
    if (sfx) sfx->PlaySound(Constants::SfxVoiceLetShop, 1, kGreetingDelay);
  } else if (sfx) {
    sfx->PlaySound(Constants::SfxVoiceMoreShop);
  }
}

}  // namespace Quillberry::Supermarket
