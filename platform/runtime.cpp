/*
 * Owns the node trees and drives them one frame at a time through input, updates, routines,
 * drawing, deferred destroys and scene loads. New nodes pass through MakeLive, which awakes active
 * components; Start follows at the end of a scene load or just before a component's first Update.
 * Destroy only marks and queues a node, and DestroyNow later runs the callbacks and unlinks it.
 * Callbacks may change the trees at nearly every step, so loops work on copies or recheck their
 * node after each call.
 */
#include "platform/runtime.h"

#include <cassert>

#include "platform/components/groups.h"
#include "platform/components/pointer.h"
#include "platform/lifecycle.h"
#include "platform/scene_file.h"

namespace platform {

Runtime* Runtime::s_current = nullptr;

Runtime::Runtime(RuntimeOptions options, Services services)
    : m_options(std::move(options)),
      m_services(std::move(services)),
      m_random(m_options.seed),
      m_input(*this) {
  assert(!s_current && "only one runtime may live at a time");
  s_current = this;
  m_linkGate = std::make_unique<LinkGate>(std::move(m_services.links));
  if (m_services.openContent) m_content = m_services.openContent(m_options.contentDir);
  // Content that is unset or fails to open becomes an empty reader, so m_content is never null
  // when Resources and Content() dereference it.
  if (!m_content) m_content = std::make_unique<EmptyContent>();
  m_resources = std::make_unique<Resources>(*this, *m_content);
  RegisterPlatformComponents(m_registry);
}

Runtime::~Runtime() {
  m_routines.Clear();
  // A copy, because DestroyNow erases each root from the member lists while this loop runs.
  std::vector<Node::Ptr> roots = m_sceneRoots;
  roots.insert(roots.end(), m_persistentRoots.begin(), m_persistentRoots.end());
  for (auto& r : roots) DestroyNow(*r);
  // Cleared a second time because OnDestroy callbacks may have started new routines.
  m_routines.Clear();
  m_sceneRoots.clear();
  m_persistentRoots.clear();
  m_resources.reset();
  s_current = nullptr;
}

// --- lifecycle ---------------------------------------------------------------------------------------------

namespace {
void AwakeSubtree(Runtime& rt, Node& n);
}

void Runtime::AwakeComponent(Component& c) {
  if (c.m_awoken) return;
  // Set before the call, so that an Awake which leads back here does not run twice.
  c.m_awoken = true;
  c.Awake();
}

void Runtime::StartComponent(Component& c) {
  if (c.m_started) return;
  c.m_started = true;
  c.Start();
}

namespace {
// Awakes a node's components before its children's. Sizes are read again on each step because
// Awake may add components or children, and the shared_ptr copies keep the current one alive if a
// callback removes it. An inactive node is left out with its whole subtree until OnActivated.
void AwakeSubtree(Runtime& rt, Node& n) {
  if (!n.ActiveSelf() || n.IsDestroyPending()) return;
  for (size_t i = 0; i < n.Components().size(); ++i) {
    std::shared_ptr<Component> c = n.Components()[i];
    if (!c->IsAwoken()) rt.AwakeComponent(*c);
    if (n.IsDestroyPending()) return;
  }
  for (size_t i = 0; i < n.Children().size(); ++i) {
    Node::Ptr child = n.Children()[i];
    AwakeSubtree(rt, *child);
  }
}

void StartSubtree(Runtime& rt, Node& n) {
  if (!n.ActiveSelf() || n.IsDestroyPending()) return;
  for (size_t i = 0; i < n.Components().size(); ++i) {
    std::shared_ptr<Component> c = n.Components()[i];
    // A disabled component is passed over here; UpdateNode starts it once it is enabled.
    if (c->IsAwoken() && !c->IsStarted() && c->Enabled()) rt.StartComponent(*c);
    if (n.IsDestroyPending()) return;
  }
  for (size_t i = 0; i < n.Children().size(); ++i) {
    Node::Ptr child = n.Children()[i];
    StartSubtree(rt, *child);
  }
}
}  // namespace

void Lifecycle::MakeLive(Node& node) {
  // The whole subtree, inactive nodes included, is marked live before the first Awake runs.
  node.WalkMutable([](Node& n) {
    n.m_live = true;
    return true;
  });
  Runtime* rt = Runtime::Current();
  if (rt && node.ActiveInHierarchy()) AwakeSubtree(*rt, node);
}

void Lifecycle::OnActivated(Node& node) {
  if (Runtime* rt = Runtime::Current()) AwakeSubtree(*rt, node);
}

void Lifecycle::OnComponentAdded(Node& node, Component& component) {
  (void)node;
  if (Runtime* rt = Runtime::Current()) rt->AwakeComponent(component);
}

void Lifecycle::OnFreed(const Node& node) {
  if (Runtime* rt = Runtime::Current()) rt->ForgetWalked(node);
}

void Lifecycle::OnOrphaned(Node& node) {
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  rt->m_sceneRoots.push_back(node.shared_from_this());
}

// --- trees -------------------------------------------------------------------------------------------------

std::vector<Node*> Runtime::DrawOrder() const {
  std::vector<Node*> out;
  FillDrawOrder(out);
  return out;
}

void Runtime::FillDrawOrder(std::vector<Node*>& out) const {
  out.clear();
  for (const auto& r : m_sceneRoots)
    if (!r->IsDestroyPending()) out.push_back(r.get());
  for (const auto& r : m_persistentRoots)
    if (!r->IsDestroyPending()) out.push_back(r.get());
}

// For "/Canvas/Main/Cart" the leading slash is dropped, the root name is "Canvas" and the rest is
// "Main/Cart". Roots may share a name: if the rest is not found under one, the next is tried.
Node* Runtime::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto* roots : {&m_sceneRoots, &m_persistentRoots})
    for (const auto& r : *roots) {
      if (r->IsDestroyPending() || r->Name() != rootName) continue;
      if (Node* n = r->Find(rest)) return n;
    }
  return nullptr;
}

Node* Runtime::FindByName(std::string_view name) const {
  Node* found = nullptr;
  for (const auto& r : m_sceneRoots) {
    r->Walk([&](const Node& n) {
      // The check of found keeps a later visit from replacing the first match.
      if (found || !n.ActiveSelf() || n.IsDestroyPending()) return false;
      if (n.Name() == name) {
        found = const_cast<Node*>(&n);
        return false;
      }
      return true;
    });
    if (found) break;
  }
  return found;
}

Node* Runtime::AddSceneRoot(Node::Ptr root) {
  if (!root || root->Parent()) return nullptr;
  m_sceneRoots.push_back(root);
  // Sized before going live, so that Awake callbacks already see the root's final rectangle.
  UpdateRootCanvas(*root);
  Lifecycle::MakeLive(*root);
  return root.get();
}

bool Runtime::MarkPersistent(Node* node) {
  if (!node) return false;
  // Marking a root that is already persistent succeeds without change.
  for (const auto& r : m_persistentRoots)
    if (r.get() == node) return true;
  for (auto it = m_sceneRoots.begin(); it != m_sceneRoots.end(); ++it)
    if (it->get() == node) {
      m_persistentRoots.push_back(*it);
      m_sceneRoots.erase(it);
      return true;
    }
  m_log.Warning("only a root node can survive scene loads: " + node->Path());
  return false;
}

void Runtime::Destroy(Node* node) {
  if (!node || node->m_destroyPending) return;
  node->m_destroyPending = true;
  // Queued as a handle, not an owning pointer, so a node freed before the destroy phase is simply
  // skipped there.
  m_pendingDestroy.push_back(node->Handle());
}

// Marks the subtree, calls OnDestroy on components that were awoken, ends routines whose owners
// are gone, and only then unlinks the node. The local pointer keeps the node alive after its
// parent or root list lets go of it.
void Runtime::DestroyNow(Node& node) {
  Node::Ptr keep = node.shared_from_this();
  node.WalkMutable([](Node& n) {
    n.m_destroyPending = true;
    for (size_t i = 0; i < n.m_components.size(); ++i) {
      std::shared_ptr<Component> c = n.m_components[i];
      if (c->m_awoken) c->OnDestroy();
    }
    return true;
  });
  m_routines.Sweep();
  if (node.Parent()) {
    node.Detach();
  } else {
    std::erase_if(m_sceneRoots, [&](const Node::Ptr& p) { return p.get() == &node; });
    std::erase_if(m_persistentRoots, [&](const Node::Ptr& p) { return p.get() == &node; });
  }
}

void Runtime::RunDestroys() {
  // Destroys requested while destroying run in the same phase.
  while (!m_pendingDestroy.empty()) {
    std::vector<Ref<Node>> batch;
    // Swapped out first, because DestroyNow can queue more nodes and would otherwise grow the
    // vector being iterated.
    batch.swap(m_pendingDestroy);
    for (auto& ref : batch)
      if (Node* n = ref.get()) DestroyNow(*n);
  }
}

Node* Runtime::Instantiate(const TemplateRef& tmpl, Node* parent) {
  if (!tmpl || !tmpl->root) return nullptr;
  return Instantiate(*tmpl->root, parent);
}

Node* Runtime::Instantiate(const Node& source, Node* parent) {
  Node::Ptr copy = SceneBuilder(*this).Copy(source);
  if (!copy) return nullptr;
  if (parent) return parent->AddChild(copy);
  return AddSceneRoot(copy);
}

// --- frame loop --------------------------------------------------------------------------------------------

bool Runtime::Boot(const std::string& sceneName) {
  std::vector<LoadError> errors;
  auto list = m_resources->LoadBuildList(&errors);
  if (!list) {
    for (const auto& e : errors) m_log.Error(e.ToString());
    m_log.Error("the content folder \"" + m_options.contentDir + "\" has no readable build list");
    return false;
  }
  m_scenes.SetBuildList(*list);
  // An empty list fails the boot even when sceneName names a scene.
  if (list->empty()) {
    m_log.Error("the build list names no scene");
    return false;
  }
  const std::string first = sceneName.empty() ? list->front() : sceneName;
  if (!m_scenes.LoadScene(first)) return false;
  ProcessPendingLoad();
  // ProcessPendingLoad returns nothing, so success is read from the active scene name, which
  // changes only when the build succeeded.
  return m_scenes.ActiveSceneName() == first;
}

void Runtime::UnloadScene() {
  std::vector<Node::Ptr> roots = m_sceneRoots;
  for (auto& r : roots) DestroyNow(*r);
  m_sceneRoots.clear();
}

void Runtime::ProcessPendingLoad() {
  auto name = m_scenes.TakePending();
  if (!name) return;
  // The new scene is built in full before the old one is unloaded, so a failed build leaves the
  // current scene untouched. Errors abort the load, whereas problems are only logged.
  BuildResult built = SceneBuilder(*this).BuildSceneFile(m_resources->ScenePath(*name));
  if (!built.Ok()) {
    for (const auto& e : built.errors) m_log.Error(e.ToString());
    m_log.Error("scene \"" + *name + "\" could not be loaded; the current scene stays");
    return;
  }
  for (const auto& e : built.problems) m_log.Error(e.ToString());
  UnloadScene();
  m_scenes.SetActive(*name);
  m_lastActivity = m_time;
  // All roots are listed and sized before any of them goes live, so an Awake in the first root can
  // already find nodes in the last.
  for (auto& r : built.roots) {
    m_sceneRoots.push_back(r);
    UpdateRootCanvas(*r);
  }
  // Every creation callback of the new scene runs before the notice and before any first start.
  for (auto& r : built.roots)
    if (!r->IsDestroyPending()) Lifecycle::MakeLive(*r);
  m_scenes.NotifyLoaded();
  for (auto* roots : {&m_persistentRoots, &m_sceneRoots}) {
    // Copied because a Start callback may add, destroy or move roots.
    std::vector<Node::Ptr> copy = *roots;
    for (auto& r : copy) StartSubtree(*this, *r);
  }
}

void Runtime::UpdateRootCanvas(Node& root) {
  if (auto* scaler = root.GetComponent<ScreenScaler>()) {
    scaler->ApplyToRoot();
    return;
  }
  // A root without a scaler is centred and fills the screen: at 1080 by 1920 it sits at (540, 960)
  // with that full size and scale 1.
  const Vec2 screen{static_cast<float>(m_options.screen.width), static_cast<float>(m_options.screen.height)};
  root.SetAnchoredPosition(screen * 0.5f);
  root.SetSizeDelta(screen);
  root.SetLocalScale({1, 1});
}

// Walks a snapshot of the root list, so a root added to that list by a callback waits for the next
// frame.
void Runtime::UpdateRoots(const std::vector<Node::Ptr>& roots, float dt) {
  if (m_walkLevels.empty()) m_walkLevels.emplace_back();
  std::vector<Node*>& level = m_walkLevels.front();
  level.clear();
  for (const auto& r : roots) level.push_back(r.get());
  m_walking = true;
  for (size_t i = 0; i < level.size(); ++i) {
    const Node* root = level[i];
    // A root that was put under a parent meanwhile is reached through that parent, if at all.
    if (root && !root->m_parent) UpdateNode(level, i, dt, 0);
  }
  m_walking = false;
  level.clear();
}

void Runtime::ForgetWalked(const Node& node) {
  // Outside a walk the levels are empty, so there is nothing to blank.
  if (!m_walking) return;
  for (auto& level : m_walkLevels)
    for (Node*& entry : level)
      if (entry == &node) entry = nullptr;
}

void Runtime::UpdateNode(std::vector<Node*>& level, size_t index, float dt, size_t depth) {
  Node* n = level[index];
  if (!n || !n->m_activeSelf || n->m_destroyPending || n->m_walkPass == m_walkPass) return;
  // Stamped before any callback, so a node that moves under a parent still to come is not updated
  // again in this pass.
  n->m_walkPass = m_walkPass;
  // Rechecked after every callback: a callback may free the node by detaching it.
  const auto stillHere = [&] { return level[index] == n && !n->m_destroyPending && n->m_activeSelf; };
  for (size_t i = 0; i < n->m_components.size(); ++i) {
    Component* c = n->m_components[i].get();
    if (!c->m_enabled) continue;
    if (!c->m_awoken) AwakeComponent(*c);
    if (!stillHere()) return;
    if (!c->m_started) StartComponent(*c);
    if (!stillHere()) return;
    c->Update(dt);
    if (!stillHere()) return;
  }
  if (n->m_children.empty()) return;
  // Children of a node at depth 0 use level 1, and so on; level 0 holds the roots.
  if (m_walkLevels.size() <= depth + 1) m_walkLevels.emplace_back();
  std::vector<Node*>& children = m_walkLevels[depth + 1];
  children.clear();
  for (const auto& child : n->m_children) children.push_back(child.get());
  for (size_t i = 0; i < children.size(); ++i) {
    const Node* child = children[i];
    // A child that moved elsewhere is reached under its new parent if that one is still to come.
    if (!child || child->m_parent != n) continue;
    UpdateNode(children, i, dt, depth + 1);
    // Leaves the loop instead of returning, so that the level is still cleared below.
    if (!stillHere()) break;
  }
  children.clear();
}

void Runtime::DrawFrame() {
  if (!m_services.renderer) return;
  FillDrawOrder(m_drawOrder);
  // Under OnChange even a forced draw records its fingerprint, so the next DrawIfChanged compares
  // against what is really on screen.
  if (m_services.redraw == Redraw::OnChange)
    DrawPrinted(m_fingerprint.Take(m_drawOrder, m_options.screen, m_services.renderer->Version()));
  else
    m_services.renderer->Draw(m_drawOrder);
  m_drawnFrame = m_frame;
}

void Runtime::DrawPrinted(uint64_t print) {
  m_drawnPrint = print;
  m_fingerprint.HoldPictures();
  // Reset before drawing, so an InvalidateFrame call made during Draw still forces the next frame.
  m_frameInvalid = false;
  m_services.renderer->Draw(m_drawOrder);
  m_drawnFrame = m_frame;
}

// Needs a renderer, which Frame checks. The renderer's version is part of the fingerprint, so a
// change there causes a redraw even when the nodes are the same.
void Runtime::DrawIfChanged() {
  FillDrawOrder(m_drawOrder);
  const uint64_t print = m_fingerprint.Take(m_drawOrder, m_options.screen, m_services.renderer->Version());
  if (m_frameInvalid || print != m_drawnPrint) DrawPrinted(print);
}

std::optional<RgbImage> Runtime::CaptureFrame() {
  if (!m_services.renderer) return std::nullopt;
  // Before the first frame both counters are 0 and would look already drawn, hence the separate
  // test for frame 0.
  if (m_drawnFrame != m_frame || m_frame == 0) DrawFrame();
  return m_services.renderer->Capture();
}

void Runtime::Frame(float dt) {
  ++m_frame;
  m_dt = dt;
  m_time += dt;
  // Set before input and updates, which may begin waits. Otherwise a NextFrame wait begun in frame
  // 7 would be stamped 6 and resume within frame 7.
  m_routines.SetFrame(m_frame);
  if (m_services.audio) m_services.audio->Update(dt);
  if (m_services.web) m_services.web->Update();
  for (auto& ad : m_services.adNetworks) ad->Update(dt);
  // Refitted every frame before input, so a changed screen size applies to this frame's dispatch,
  // updates and drawing.
  for (const auto* roots : {&m_persistentRoots, &m_sceneRoots})
    for (const auto& r : *roots) UpdateRootCanvas(*r);

  // 1. pointer input
  m_input.Dispatch();
  // A pointer held down counts as activity even when it sends no new events.
  if (m_input.EventsDispatched() != m_inputSeen || m_input.AnyPointerDown()) {
    m_inputSeen = m_input.EventsDispatched();
    m_lastActivity = m_time;
  }
  // 2. updates: the persistent tree first, then the scene
  ++m_walkPass;
  // Both walks share one pass number, so a node that moves from the persistent tree to the scene
  // in between is updated once.
  UpdateRoots(m_persistentRoots, dt);
  UpdateRoots(m_sceneRoots, dt);
  // 3. timed routines
  m_routines.ResumeTimed(dt);
  // 4. drawing
  if (m_services.renderer) {
    if (m_services.redraw == Redraw::EveryFrame) DrawFrame();
    if (m_services.redraw == Redraw::OnChange) DrawIfChanged();
  }
  // 5. end-of-frame routines, then hooks that read the finished frame
  m_routines.ResumeEndOfFrame();
  // Hooks run even when this frame was not drawn; one that needs the picture can get it through
  // CaptureFrame.
  for (auto& hook : m_endOfFrameHooks) hook();
  // 6. deferred destroys
  RunDestroys();
  // 7. a pending scene load
  if (m_scenes.Pending()) ProcessPendingLoad();
  m_input.EndFrame();
}

}  // namespace platform
