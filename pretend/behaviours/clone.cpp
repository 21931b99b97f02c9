/*
 * Hands out images or objects on events and takes them back, and loads single pictures by name.
 * The copying component and the pile fill their image pools at init and move handles between a
 * free and a shown list; the object pool keeps one list and marks items as released instead. Its
 * releases are also written to the owner's save data, from which loading restores them, and its
 * per-frame update returns released objects marked as destroyed to their starting place. In the
 * event handlers the base class sees the event first, and activity is checked after that.
 */
#include "pretend/behaviours/clone.h"

#include "platform/node.h"
#include "platform/resources.h"
#include "platform/runtime.h"
#include "serialization/save_data.h"
#include "util/image_ext.h"

namespace Orvane::Pretend {

using platform::Node;
using platform::Vec2;

namespace {

// Gives the earliest matching entry as a pointer into the list, or null, so the order of the
// entries decides when several match.
template <class R>
const R* FirstMatch(const std::vector<R>& list, const BaseSenderEv& ev, EventScope scope) {
  for (const R& r : list)
    if (r.Matches(ev, scope, false)) return &r;
  return nullptr;
}

std::string PathOf(const platform::Component& c) {
  const Node* node = c.GetNode();
  return node ? node->Path() : std::string();
}

// Accepts a null image or one without a node and then does nothing, so callers can pass a handle's
// content unchecked.
void Show(platform::Image* img, bool on) {
  if (Node* n = img ? img->GetNode() : nullptr) n->SetActive(on);
}

}  // namespace

// --- picture copies ----------------------------------------------------------------------------------------

void PtdCloneable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_reference", m_reference, platform::Required);
  platform::Visit(v, "m_cloneArea", m_cloneArea);
  platform::Visit(v, "m_spriteFolders", m_spriteFolders);
  platform::Visit(v, "m_maxCount", m_maxCount, platform::AtLeast(1));
  platform::Visit(v, "m_cloneEvs", m_cloneEvs);
  platform::Visit(v, "m_undoEvs", m_undoEvs);
  platform::Visit(v, "m_hasClonedEv", m_hasClonedEv);
  platform::Visit(v, "m_clonedEv", m_clonedEv);
  platform::Visit(v, "m_hasUndoneEv", m_hasUndoneEv);
  platform::Visit(v, "m_undoneEv", m_undoneEv);
}

void PtdCloneable::Validate(std::vector<std::string>& problems) const {
  CheckSpriteFolders("m_spriteFolders", m_spriteFolders, problems);
}

void PtdCloneable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sprites = LoadSpriteFolders(m_spriteFolders, "cloneable " + PathOf(*this));
  // Both lists start over, so after a repeated init no copy counts as released.
  m_items.clear();
  m_released.clear();
  for (platform::Image* img : MakeImagePool(m_reference.get(), m_cloneArea.get(), m_maxCount)) {
    Show(img, false);
    m_items.push_back(platform::Ref<platform::Image>::FromRaw(img));
  }
}

bool PtdCloneable::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  // Clone rules come before undo rules: an event that matches one makes at most one copy and never
  // reaches the undo loop. With the pool used up it still counts as handled, but nothing is shown
  // or sent.
  if (const CloneableEv* c = FirstMatch(m_cloneEvs, ev, scope)) {
    if (m_items.empty()) return true;
    platform::Ref<platform::Image> item = m_items.back();
    // Taken out before the image is checked, so an entry whose image is gone leaves the pool for
    // good.
    m_items.pop_back();
    if (platform::Image* img = item.get()) {
      // The event id selects the picture, while the matched rule supplies only the size settings.
      img->SetSprite(FindSprite(m_sprites, ev.m_eventId));
      ApplyPictureSize(*img, c->m_maxSize, c->m_nativeSizeRatio);
      Show(img, true);
      // A reused image keeps its old place among its siblings, so it is moved to the end to make
      // the newest copy the last one.
      if (Node* n = img->GetNode()) n->SetAsLastSibling();
      m_released.push_back(item);
      // Sent once the copy is on the released list, so an undo that follows from this event can
      // already find it.
      if (m_hasClonedEv) BroadcastEvent(m_clonedEv);
    }
    return true;
  }
  // Each matching rule takes back one copy, newest first. With A, B, C released and two matching
  // rules, C and then B return; B is then the next one reused, as both lists work from the back.
  for (const BaseReceiverEv& u : m_undoEvs) {
    if (m_released.empty()) break;
    if (!u.Matches(ev, scope, false)) continue;
    platform::Ref<platform::Image> item = m_released.back();
    m_released.pop_back();
    Show(item.get(), false);
    m_items.push_back(item);
    if (m_hasUndoneEv) BroadcastEvent(m_undoneEv);
  }
  return activated;
}

// --- object pool -------------------------------------------------------------------------------------------

void PoolItemData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_item", m_item, platform::Required);
  platform::Visit(v, "m_onReleaseEv", m_onReleaseEv);
}

// Records the starting place that Retain restores. The parent node and the parent object are kept
// separately, since either can change while the object is in use. The scale is not recorded.
void PoolItemData::InitPoolItem() {
  PtdObject* item = m_item.get();
  Node* node = item ? item->RootNode() : nullptr;
  if (!node) return;
  m_originPos = node->AnchoredPosition();
  m_originRotation = static_cast<float>(node->WorldRotation());
  m_originNodeParent = node->Parent() ? node->Parent()->Handle() : platform::NodeRef();
  m_originParent = platform::Ref<PtdObject>::FromRaw(item->Parent());
}

void PoolItemData::Release() {
  PtdObject* item = m_item.get();
  if (Node* node = item ? item->RootNode() : nullptr) node->SetActive(true);
  m_isReleased = true;
}

void PoolItemData::Retain(bool showOnStart) {
  PtdObject* item = m_item.get();
  if (Node* node = item ? item->RootNode() : nullptr) {
    // The parent comes first, because the anchored position below is relative to it.
    if (Node* parent = m_originNodeParent.get()) node->SetParent(parent, false);
    node->SetAnchoredPosition(m_originPos);
    node->SetWorldRotation(m_originRotation);
    // Always goes back to 1, not to a scale the object had at init.
    node->SetLocalScale({1.0f, 1.0f});
    item->SetParent(m_originParent.get());
    node->SetActive(showOnStart);
  }
  m_isReleased = false;
}

void PtdPoolable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_poolEvs", m_poolEvs);
  platform::Visit(v, "m_items", m_items);
  platform::Visit(v, "m_hasRetainEv", m_hasRetainEv);
  platform::Visit(v, "m_retainEv", m_retainEv);
  platform::Visit(v, "m_hasRunOutEv", m_hasRunOutEv);
  platform::Visit(v, "m_runOutEv", m_runOutEv);
  platform::Visit(v, "m_showOnStart", m_showOnStart);
}

// Each pair is compared once, with the earlier element named second. The same object at 0, 1 and 2
// gives three messages: 1 with 0, 2 with 0 and 2 with 1. Empty references are not compared.
void PtdPoolable::Validate(std::vector<std::string>& problems) const {
  if (m_items.empty()) problems.push_back("m_items: the pool has no objects to hand out");
  for (size_t i = 0; i < m_items.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (m_items[i].m_item && m_items[i].m_item == m_items[j].m_item)
        problems.push_back("m_items: element " + std::to_string(i) + " is the same object as element " +
                           std::to_string(j));
}

void PtdPoolable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  for (PoolItemData& item : m_items) {
    // Must run while the objects still stand where they belong, before any release. Since the next
    // line clears the released mark, saved releases have to be restored after init.
    item.InitPoolItem();
    item.SetIsReleased(false);
    PtdObject* obj = item.m_item.get();
    if (Node* node = obj ? obj->RootNode() : nullptr) node->SetActive(m_showOnStart);
  }
}

int PtdPoolable::ReleasedCount() const {
  int n = 0;
  for (const PoolItemData& item : m_items) n += item.IsReleased() ? 1 : 0;
  return n;
}

bool PtdPoolable::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (!FirstMatch(m_poolEvs, ev, scope)) return activated;
  // Hands out the first free object in list order, at most one per event.
  for (PoolItemData& item : m_items) {
    PtdObject* obj = item.m_item.get();
    if (item.IsReleased() || !obj) continue;
    item.Release();
    // Stores the object's id under this component's key; OnLoaded reads it back, and
    // UpdateComponent removes it on return.
    if (PtdObject* owner = Owner()) owner->ObjectData().AddPair(KVData(SaveKey(), obj->ObjectId()));
    BroadcastEvent(item.m_onReleaseEv);
    break;
  }
  // Counted after the release, so the event that hands out the last object also reports running
  // out. With two objects, the second event releases and reports; a third releases nothing and
  // reports again. Entries without an object do not count as left.
  bool anyLeft = false;
  for (const PoolItemData& item : m_items) anyLeft = anyLeft || (!item.IsReleased() && item.m_item);
  if (!anyLeft && m_hasRunOutEv) BroadcastEvent(m_runOutEv);
  return true;
}

void PtdPoolable::UpdateComponent(float dt) {
  (void)dt;
  for (size_t i = 0; i < m_items.size(); ++i) {
    PoolItemData& item = m_items[i];
    PtdObject* obj = item.m_item.get();
    // Being destroyed is only a mark on the object here: the object still exists and can be used
    // again. Free items are skipped even when they carry the mark.
    if (!item.IsReleased() || !obj || !obj->IsDestroyed()) continue;
    // Without clearing the mark, the object would be taken back on the first update after its next
    // release.
    obj->SetIsDestroyed(false);
    item.Retain(m_showOnStart);
    if (PtdObject* owner = Owner()) owner->ObjectData().RemovePairWithValue(SaveKey(), obj->ObjectId());
    if (m_hasRetainEv) BroadcastEvent(m_retainEv);
  }
}

// Marks the saved objects as released again without sending their release events or adding new
// pairs. Only the released state and visibility come back here, not a position.
void PtdPoolable::OnLoaded() {
  PtdComponentActive::OnLoaded();
  PtdObject* owner = Owner();
  if (!owner) return;
  const std::string key = SaveKey();
  for (const std::string& id : owner->ObjectData().GetStrings(key)) {
    bool found = false;
    for (PoolItemData& item : m_items) {
      PtdObject* obj = item.m_item.get();
      if (item.IsReleased() || !obj || obj->ObjectId() != id) continue;
      item.Release();
      found = true;
      break;
    }
    // An id that matches no free object in this pool is removed from the save data, so it is not
    // looked up on the next load.
    if (!found) owner->ObjectData().RemovePairWithValue(key, id);
  }
}

// --- pile of pictures --------------------------------------------------------------------------------------

PtdStackCloner::PtdStackCloner() = default;
PtdStackCloner::~PtdStackCloner() = default;

void PtdStackCloner::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_creamRef", m_creamRef, platform::Required);
  platform::Visit(v, "m_maxItem", m_maxItem, platform::AtLeast(2));  // a stack of one never piles up
  platform::Visit(v, "m_spriteFolder", m_spriteFolder);
  platform::Visit(v, "m_cloneEvs", m_cloneEvs);
  platform::Visit(v, "m_creamContainer", m_creamContainer);
  platform::Visit(v, "m_spacing", m_spacing);
}

void PtdStackCloner::Validate(std::vector<std::string>& problems) const {
  CheckResourceName("m_spriteFolder", m_spriteFolder, problems);
}

void PtdStackCloner::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_spriteCollections = LoadSpriteFolders({m_spriteFolder}, "stack cloner " + PathOf(*this));
  m_gestureHandler = std::make_unique<UI::CGestureHandler>(GetNode());
  m_gestureHandler->SetTappable();
  m_gestureHandler->OnTapListeners.Add(platform::WhileAlive(this, [this](Vec2 pos) { OnTap(pos); }));
  m_pools.clear();
  m_stacking.clear();
  // The stacker was built from the nodes of the previous pile, so it goes together with the lists.
  m_stacker.reset();
  for (platform::Image* img : MakeImagePool(m_creamRef.get(), m_creamContainer.get(), m_maxItem)) {
    Show(img, false);
    m_pools.push_back(platform::Ref<platform::Image>::FromRaw(img));
  }
}

bool PtdStackCloner::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  // Adds one picture per matching rule, so two matching rules pile up the same picture twice. An
  // id without a picture adds nothing and takes no image from the pool.
  for (const BaseReceiverEv& r : m_cloneEvs) {
    if (!r.Matches(ev, scope, false)) continue;
    if (platform::SpriteRef sprite = FindSprite(m_spriteCollections, ev.m_eventId)) AddPicture(sprite);
  }
  return activated;
}

void PtdStackCloner::AddPicture(const platform::SpriteRef& sprite) {
  // With every image in use, a new picture is ignored until a tap frees one.
  if (m_pools.empty()) return;
  platform::Ref<platform::Image> item = m_pools.back();
  m_pools.pop_back();
  platform::Image* img = item.get();
  if (!img) return;
  img->SetSprite(sprite);
  ImageExtensions::SetMaxSize(*img, 200.0f);
  if (Node* n = img->GetNode()) n->SetAsLastSibling();
  Show(img, true);
  m_stacking.push_back(item);
  Rearrange();
}

// A tap anywhere on the component removes the oldest picture, wherever it landed. From A, B, C it
// hides A and leaves B, C; A's image goes to the back of the pool and is the next one reused.
void PtdStackCloner::OnTap(Vec2 screenPos) {
  (void)screenPos;
  if (!IsActive() || m_stacking.empty()) return;
  platform::Ref<platform::Image> bottom = m_stacking.front();
  m_stacking.erase(m_stacking.begin());
  Show(bottom.get(), false);
  m_pools.push_back(bottom);
  Rearrange();
}

// Index 0 is the bottom, the oldest picture. Null when the index is outside the pile or the image
// is gone.
Node* PtdStackCloner::PileItem(int i) const {
  if (i < 0 || i >= PileCount()) return nullptr;
  platform::Image* img = m_stacking[static_cast<size_t>(i)].get();
  return img ? img->GetNode() : nullptr;
}

// The stacker receives its nodes when constructed, so each change of the pile needs a new one. It
// gets plain node pointers, which is why the list must be rebuilt before the next update. Images
// that are gone are left out, so positions in this list can differ from those in m_stacking.
void PtdStackCloner::Rearrange() {
  std::vector<Node*> nodes;
  nodes.reserve(m_stacking.size());
  for (const auto& item : m_stacking)
    if (platform::Image* img = item.get())
      if (Node* n = img->GetNode()) nodes.push_back(n);
  const Node* container = m_creamContainer.get();
  m_stacker = std::make_unique<CStacker>(nodes, container ? container->AnchoredPosition() : Vec2{}, UI::SwipeAxis::Vertical,
                                         1, m_spacing, 0.2f);
}

void PtdStackCloner::UpdateComponent(float dt) {
  // There is no stacker until the first picture has been added.
  if (m_stacker) m_stacker->Arrange(dt);
}

// --- picture by name ---------------------------------------------------------------------------------------

void PtdResourceLoadable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_onShouldLoadSpriteEv", m_onShouldLoadSpriteEv);
  platform::Visit(v, "m_targetImage", m_targetImage);
  platform::Visit(v, "m_folderName", m_folderName);
  platform::Visit(v, "m_fileNamePrefix", m_fileNamePrefix);
  platform::Visit(v, "m_useSelectedImage", m_useSelectedImage);
  platform::Visit(v, "m_selectedImage", m_selectedImage);
  platform::Visit(v, "m_nativeSizeRatio", m_nativeSizeRatio);
}

void PtdResourceLoadable::Validate(std::vector<std::string>& problems) const {
  CheckResourceName("m_folderName", m_folderName, problems);
  CheckResourceName("m_fileNamePrefix", m_fileNamePrefix, problems);
}

void PtdResourceLoadable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  // A target set in the fields wins; only an empty one falls back to the image on the component's
  // own node.
  if (!m_targetImage)
    if (Node* node = GetNode()) m_targetImage = node->GetComponent<platform::Image>();
}

bool PtdResourceLoadable::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  const BaseReceiverEv* r = FirstMatch(m_onShouldLoadSpriteEv, ev, scope);
  if (!r) return activated;
  platform::SpriteRef sprite;
  if (m_useSelectedImage) {
    sprite = m_selectedImage;
  } else {
    // The matched rule's id is cut off the front of the event id and the rest names the picture.
    // With rule "show_", event "show_cat", folder "animals" and prefix "img_", the name is
    // "animals/img_cat".
    const size_t n = r->m_eventId.size();
    // An event id shorter than the rule's would make substr throw; the event counts as handled and
    // the picture stays as it is.
    if (ev.m_eventId.size() < n) return true;
    platform::Runtime* rt = platform::Runtime::Current();
    // The resource loader refuses names that would leave the content folder; they show no picture.
    if (rt) sprite = rt->GetResources().LoadSprite(m_folderName + "/" + m_fileNamePrefix + ev.m_eventId.substr(n));
  }
  platform::Image* img = m_targetImage.get();
  if (!img) return true;
  img->SetSprite(sprite);
  // The native size is restored first, so the ratio does not build up over repeated events: a 300
  // by 200 picture at 0.5 becomes 150 by 100 each time. A ratio of 0 or less leaves the size
  // alone.
  if (m_nativeSizeRatio > 0.0f) {
    img->SetNativeSize();
    if (Node* node = img->GetNode()) node->SetSize(node->Size() * m_nativeSizeRatio);
  }
  return true;
}

}  // namespace Orvane::Pretend
