/*
 * Moves two queues of grocery bags across the counter, one after the other. Each grocery adds a
 * bag to both queues, and only the front bag of a queue is in play or gets time to move. The bags
 * and the register detect their own gestures and ask or tell the mode, which checks the drop,
 * prepares the next step and plays the sounds. OnBagDone empties the first queue and then sets
 * m_hasScaled, which opens the second; OnInsertToPlasticBag empties that one. The queues hold
 * plain pointers, so taking a bag out does not destroy its node.
 */
#include "supermarket/modes/cashier_mode.h"

#include <utility>

#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/behaviours/audio_lookup.h"
#include "pretend/runtime/object.h"
#include "supermarket/system/constants.h"
#include "util/containers.h"
#include "util/math_ext.h"
#include "util/rect_ext.h"
#include "util/records.h"
#include "util/string_ext.h"

namespace Quillberry::Supermarket {

using Orvane::RectExt;
using Orvane::RectNodeExtensions;

namespace {

// Both rectangles are measured against the root, so nodes under different parents can be compared.
// A missing node counts as no overlap, so a drop onto an unset area is refused and the bag glides
// back.
bool Overlaps(const platform::Node* a, const platform::Node* b) {
  if (!a || !b) return false;
  return RectExt::Intersects(RectNodeExtensions::RectAgainstRoot(*a), RectNodeExtensions::RectAgainstRoot(*b));
}

}  // namespace

void QGRCashierMode::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_templateUnstamped", m_templateUnstamped, platform::Required);
  platform::Visit(v, "m_templateStamped", m_templateStamped, platform::Required);
  platform::Visit(v, "m_bg", m_bg);
  platform::Visit(v, "m_groupUnstampedBag", m_groupUnstampedBag, platform::Required);
  platform::Visit(v, "m_groupStampedBag", m_groupStampedBag, platform::Required);
  platform::Visit(v, "m_scale", m_scale, platform::Required);
  platform::Visit(v, "m_registerArea", m_registerArea, platform::Required);
  platform::Visit(v, "m_plasticArea", m_plasticArea, platform::Required);
  platform::Visit(v, "m_fallbackAisleId", m_fallbackAisleId);
}

// Checks that each template carries on its root the component PopulateBags looks for there; one
// placed on a child would not be found. An unset template is passed over here.
void QGRCashierMode::Validate(std::vector<std::string>& problems) const {
  auto templateHas = [&](const platform::TemplateRef& t, const char* field, bool stamped) {
    if (!t || !t->root) return;
    const bool has = stamped ? t->root->GetComponent<QGRCashierBagStamped>() != nullptr
                             : t->root->GetComponent<QGRCashierBag>() != nullptr;
    if (!has)
      problems.push_back(std::string(field) + " has no " + (stamped ? "QGRCashierBagStamped" : "QGRCashierBag") +
                         " on its root");
  };
  templateHas(m_templateUnstamped, "m_templateUnstamped", false);
  templateHas(m_templateStamped, "m_templateStamped", true);
}

// The order matters: aisle data first, then the parts, then the bags, and last the first glide
// along the belt, which needs a filled queue.
void QGRCashierMode::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                                   Orvane::Pretend::IGameController* gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  m_system = QGRSystem::Find();
  if (m_system) {
    std::string aisle = m_system->SelectedAisle();
    if (aisle.empty()) aisle = m_fallbackAisleId;
    if (!aisle.empty()) {
      m_aisleData = m_system->GetAisleData(aisle);
      if (m_aisleData) {
        // InitData runs before the background is read here and before IsBagPlacedOnScale draws
        // further choices from the aisle.
        m_aisleData->InitData();
        if (m_bg && m_aisleData->BgSprite) m_bg->SetSprite(m_aisleData->BgSprite);
      }
    }
  }
  m_sfxManager = Orvane::Pretend::FindSfxManager(sceneStarter);

  platform::Node* node = GetNode();
  m_selectors = node->GetComponentsInChildren<QGRCashierSelector>(false);
  for (QGRCashierSelector* selector : m_selectors) selector->InitSelector(this);
  m_stamp = node->GetComponentInChildren<QGRCashierStamp>(true);
  if (m_stamp) m_stamp->InitCashierStamp(this);
  m_register = node->GetComponentInChildren<QGRCashierRegister>(true);
  if (m_register) m_register->InitCashierRegister(m_sfxManager.get(), this);

  if (m_system) {
    // The groceries are used up here: each one makes its bags, then the list is cleared so that it
    // is not unpacked a second time.
    for (const GroceryItemData& grocery : m_system->GetCurrentGroceries()) PopulateBags(grocery);
    m_system->ClearCurrentGroceries();
  }
  MoveUnstampedBag();
  PlaySfx(Constants::SfxVoiceCheckoutRegister);
}

// Makes one bag for each phase from the same grocery, so with both templates set the queues hold
// the same groceries in the same order. The number in the name is the queue length before the
// push: the first copy gets 0, the next 1. Numbers stay distinct as long as filling comes before
// bags are taken out.
void QGRCashierMode::PopulateBags(const GroceryItemData& itemData) {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt) return;
  if (m_templateUnstamped && m_groupUnstampedBag) {
    platform::Node* copy = rt->Instantiate(m_templateUnstamped, m_groupUnstampedBag.get());
    if (QGRCashierBag* bag = copy ? copy->GetComponent<QGRCashierBag>() : nullptr) {
      // Numbered, so that each bag has a path of its own.
      copy->SetName(copy->Name() + std::to_string(m_unstampedBags.size()));
      bag->InitCashierBag(this, itemData.Id, itemData.Sprite);
      m_unstampedBags.push_back(bag);
    }
  }
  if (m_templateStamped && m_groupStampedBag) {
    platform::Node* copy = rt->Instantiate(m_templateStamped, m_groupStampedBag.get());
    if (QGRCashierBagStamped* bag = copy ? copy->GetComponent<QGRCashierBagStamped>() : nullptr) {
      copy->SetName(copy->Name() + std::to_string(m_stampedBags.size()));
      bag->InitCashierBagStamped(this, itemData.Sprite);
      m_stampedBags.push_back(bag);
    }
  }
}

void QGRCashierMode::UpdateComponent(float dt) {
  for (QGRCashierSelector* selector : m_selectors) selector->UpdateSelector(dt);
  // This call can end in OnBagDone, which takes the bag out of the queue. When it was the last
  // one, m_hasScaled is already true on the next line and the first stamped bag starts moving in
  // the same frame.
  if (!m_unstampedBags.empty()) m_unstampedBags.front()->UpdateCashierBag(dt);
  if (m_hasScaled && !m_stampedBags.empty()) m_stampedBags.front()->UpdateBag(dt);
  if (m_register) m_register->UpdateCashierRegister(dt);
}

// Compares the pointer and not the grocery id, so two bags with the same grocery are still told
// apart.
bool QGRCashierMode::IsFrontBag(const QGRCashierBag* bag) const {
  return !m_unstampedBags.empty() && m_unstampedBags.front() == bag;
}

bool QGRCashierMode::IsFrontBag(const QGRCashierBagStamped* bag) const {
  return !m_stampedBags.empty() && m_stampedBags.front() == bag;
}

void QGRCashierMode::PlaySfx(const char* name) {
  if (Orvane::Audio::SfxManager* sfx = m_sfxManager.get()) sfx->PlaySound(name);
}

// Without an owner or a tweener nothing is played and the game goes on; the bags glide on their
// own and do not depend on this animation.
void QGRCashierMode::PlayOwnerTween(const char* id) {
  Orvane::Pretend::PtdObject* owner = Owner();
  if (Orvane::Tween::CTweenChainer* tweener = owner ? owner->Tweener() : nullptr)
    tweener->PlayExistingTween({id}, {});
}

// The belt's animation and the bag's glide are separate and are started together here, so that the
// belt appears to carry the bag.
void QGRCashierMode::MoveUnstampedBag() {
  if (m_unstampedBags.empty()) return;
  PlayOwnerTween(m_conveyorTweenId);
  m_unstampedBags.front()->SetMoveOnConveyor(m_bagMoveDuration);
}

void QGRCashierMode::MoveStampedBag() {
  if (m_stampedBags.empty()) return;
  PlayOwnerTween(m_conveyorTweenId);
  m_stampedBags.front()->SetMoveOnConveyor(m_bagMoveDuration);
}

// More than a test: when the drop counts, it also fills the picture buttons for the question that
// follows. The bag calls it once per release and stores the answer as its weighed state. Without
// aisle data the bag's own grocery is the only choice.
bool QGRCashierMode::IsBagPlacedOnScale(QGRCashierBag* bag) {
  if (!bag || !Overlaps(bag->GetNode(), m_scale.get())) return false;
  std::vector<Orvane::SpriteData> choices;
  if (m_aisleData)
    for (const GroceryItemData& other : m_aisleData->GetRandomGroceryItems(2, bag->Id()))
      choices.emplace_back(other.Id, other.Sprite);
  choices.emplace_back(bag->Id(), bag->Sprite());
  Orvane::ListExt::Shuffle(choices);
  // Fewer selectors than choices: the bag's own grocery must still be offered.
  if (!m_selectors.empty() && choices.size() > m_selectors.size()) {
    // Example with two selectors and three choices: if the shuffle left the bag's grocery at index
    // 2, it swaps with index 1 and survives the cut to two. At index 0 or 1 it stays where it is.
    // The test for an empty selector list above keeps size() - 1 from wrapping around.
    size_t own = 0;
    while (own < choices.size() && choices[own].m_id != bag->Id()) ++own;
    if (own >= m_selectors.size()) std::swap(choices[own], choices[m_selectors.size() - 1]);
    choices.resize(m_selectors.size());
  }
  // With fewer choices than selectors, the surplus ones are hidden so that they cannot offer a
  // grocery left from an earlier bag.
  for (size_t i = 0; i < m_selectors.size(); ++i) {
    if (i < choices.size())
      m_selectors[i]->SetData(choices[i].m_id, choices[i].m_sprite);
    else
      m_selectors[i]->Show(false);
  }
  PlaySfx(Constants::SfxItemToCart);
  return true;
}

// Taps count only between weighing and stamping of the front bag. A wrong picture leaves
// everything as it is, so the child can try again; the right one brings out the stamp and hides
// the pictures, which ends the question.
void QGRCashierMode::OnSelectorTapped(const std::string& id) {
  if (m_unstampedBags.empty()) return;
  QGRCashierBag* bag = m_unstampedBags.front();
  if (!bag->HasScaled() || bag->HasDone()) return;
  if (!Orvane::StringExt::IsEqual(id, bag->Id())) {
    PlaySfx(Constants::SfxUndoButton);
    return;
  }
  if (m_stamp) m_stamp->Show(true);
  for (QGRCashierSelector* selector : m_selectors) selector->Show(false);
  PlaySfx(Constants::SfxDing);
  PlaySfx(Constants::SfxPrintTag);
}

// Accepts on state alone: the front bag must be weighed and not yet done. SetStamped marks it done
// at once, so a second call for the same bag returns false.
bool QGRCashierMode::IsStampPlacedOnBag() {
  if (m_unstampedBags.empty()) return false;
  QGRCashierBag* bag = m_unstampedBags.front();
  if (!bag->HasScaled() || bag->HasDone()) return false;
  bag->SetStamped(true);
  PlaySfx(Constants::SfxPlaceTag);
  if (m_stamp) m_stamp->Show(false);
  return true;
}

// Called by the front bag when its slide off the counter has ended. With three groceries, the
// first two calls bring up the next bag and the third starts the stamped phase.
void QGRCashierMode::OnBagDone() {
  if (m_unstampedBags.empty()) return;
  m_unstampedBags.pop_front();
  if (!m_unstampedBags.empty()) {
    MoveUnstampedBag();
    return;
  }
  platform::RandomGenerator random = Orvane::MathExtensions::GetRandom();
  PlaySfx(random.Range(0, 2) == 0 ? Constants::SfxVoiceSuperJob : Constants::SfxVoiceGreatJob);
  // Must be set for the stamped bags to move at all: both their updates and their dragging depend
  // on it.
  m_hasScaled = true;
  MoveStampedBag();
  PlayOwnerTween(m_registerTweenId);
}

// An accepted drop unlocks the register keys. They stay unlocked until the total is taken, and the
// bag cannot be dragged in the meantime.
bool QGRCashierMode::IsBagPlacedOnRegister(QGRCashierBagStamped* bagStamped) {
  if (!bagStamped || !Overlaps(bagStamped->GetNode(), m_registerArea.get())) return false;
  PlayOwnerTween(m_zoomInTweenId);
  if (m_register) m_register->SetIsTappable(true);
  PlaySfx(Constants::SfxItemToCart);
  return true;
}

// The price goes to the front bag, which is the one on the register because no other can be
// dragged there.
void QGRCashierMode::OnBagRegistered(const std::string& price) {
  PlayOwnerTween(m_zoomOutTweenId);
  if (!m_stampedBags.empty()) m_stampedBags.front()->SetRegistered(price);
}

// The queue is left alone here. The bag still has to shrink, and it gets time only while it is at
// the front; OnInsertToPlasticBag removes it afterwards.
bool QGRCashierMode::IsPlacedOnPlasticBag(QGRCashierBagStamped* bagStamped) {
  if (!bagStamped || !Overlaps(bagStamped->GetNode(), m_plasticArea.get())) return false;
  PlaySfx(Constants::SfxBagInsert);
  return true;
}

// Runs from inside the front bag's own update, once the shrinking is over. The bag object outlives
// the removal, since the queue does not own it.
void QGRCashierMode::OnInsertToPlasticBag() {
  if (m_stampedBags.empty()) return;
  m_stampedBags.pop_front();
  if (m_stampedBags.empty())
    PlaySfx(Constants::SfxVoiceExcellent);
  else
    MoveStampedBag();
  PlaySfx(Constants::SfxItemDrop);
}

// --- aisle choice for the cashier scene ------------------------------------------------------------------

void QGRSelectCashier::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_aisleEv", m_aisleEv);
  platform::Visit(v, "m_aisleId", m_aisleId);
}

void QGRSelectCashier::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                                     Orvane::Pretend::IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_system = QGRSystem::Find();
}

// The base class gets the event first and may consume it. A matching event counts as handled even
// when no system is found to store the aisle.
bool QGRSelectCashier::OnReceiveEvent(const Orvane::Pretend::BaseSenderEv& ev, Orvane::Pretend::EventScope scope) {
  if (PtdComponentActive::OnReceiveEvent(ev, scope)) return true;
  if (!IsActive() || !m_aisleEv.Matches(ev, scope, false)) return false;
  // Looks again in case the system did not exist yet when this component was set up.
  if (!m_system) m_system = QGRSystem::Find();
  if (m_system) m_system->SetSelectedAisle(m_aisleId);
  return true;
}

}  // namespace Quillberry::Supermarket
