// The engine layer's one singleton: services, component registry, resources, the scene and persistent
// trees, input, timed routines and the frame loop in its fixed order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/link_gate.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/scenes.h"
#include "platform/ad_network.h"
#include "platform/audio_output.h"
#include "platform/clock.h"
#include "platform/content.h"
#include "platform/file_store.h"
#include "platform/frame_fingerprint.h"
#include "platform/gallery.h"
#include "platform/links.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/renderer.h"
#include "platform/screen.h"
#include "platform/web.h"

namespace platform {

// When the frame loop draws.
enum class Redraw {
  EveryFrame,  // every frame
  OnChange,    // when the frame would differ from the last one drawn: a window shows the last frame still
  OnRequest,   // only when the frame is read (screenshots, captures): off-screen runs
};

// Everything a backend supplies.
struct Services {
  std::unique_ptr<IFileStore> files;
  std::unique_ptr<IClock> clock;
  std::unique_ptr<IAudioOutput> audio;
  std::unique_ptr<IRenderer> renderer;
  std::unique_ptr<IWeb> web;
  std::unique_ptr<ILinkOpener> links;
  std::unique_ptr<IGalleryBridge> gallery;
  std::vector<std::unique_ptr<IAdNetwork>> adNetworks;
  // Opens the content named by RuntimeOptions::contentDir; unset, the runtime has no content.
  std::function<std::unique_ptr<IContentReader>(const std::string& contentDir)> openContent;
  Redraw redraw = Redraw::EveryFrame;
};

struct RuntimeOptions {
  std::string contentDir = "content";
  uint64_t seed = 1;
  Screen screen;
};

class Runtime {
 public:
  Runtime(RuntimeOptions options, Services services);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The live runtime, or null.
  static Runtime* Current() { return s_current; }

  // --- services ------------------------------------------------------------------------------------------
  Log& GetLog() { return m_log; }
  IFileStore& Files() { return *m_services.files; }
  IClock& Clock() { return *m_services.clock; }
  RandomSource& Random() { return m_random; }
  Screen& GetScreen() { return m_options.screen; }
  IAudioOutput& Audio() { return *m_services.audio; }
  IRenderer& Renderer() { return *m_services.renderer; }
  IWeb& Web() { return *m_services.web; }
  // Every link goes through the grown-up gate; only the gate reaches the backend's opener.
  ILinkOpener& Links() { return *m_linkGate; }
  LinkGate& Gate() { return *m_linkGate; }
  IGalleryBridge& Gallery() { return *m_services.gallery; }
  const std::vector<std::unique_ptr<IAdNetwork>>& AdNetworks() const { return m_services.adNetworks; }
  ComponentRegistry& Registry() { return m_registry; }
  Resources& GetResources() { return *m_resources; }
  IContentReader& Content() { return *m_content; }
  Input& GetInput() { return m_input; }
  SceneManager& Scenes() { return m_scenes; }
  RoutineScheduler& Routines() { return m_routines; }
  const RuntimeOptions& Options() const { return m_options; }

  // --- trees ---------------------------------------------------------------------------------------------
  const std::vector<Node::Ptr>& SceneRoots() const { return m_sceneRoots; }
  const std::vector<Node::Ptr>& PersistentRoots() const { return m_persistentRoots; }
  // Scene roots, then persistent roots: drawing order, and the reverse of hit order.
  std::vector<Node*> DrawOrder() const;
  // A node by path from a root ("Canvas/Main/Cart"): the scene first, then the persistent tree.
  Node* Find(std::string_view path) const;
  // The first node with exactly this name in the scene, active nodes only.
  Node* FindByName(std::string_view name) const;
  // Adds a parentless node as a root of the current scene (live at once).
  Node* AddSceneRoot(Node::Ptr root);
  // Keeps a root node and its subtree across scene loads. Only roots can be persistent.
  bool MarkPersistent(Node* node);
  // Destroys a node at the end of the frame; from now on it gets no callbacks.
  void Destroy(Node* node);
  // Deep copy of a template or of a live node, under `parent` (keeping the copy's local values). The copy's
  // internal references point into the copy; creation callbacks of its active components run inside the call.
  Node* Instantiate(const TemplateRef& tmpl, Node* parent);
  Node* Instantiate(const Node& source, Node* parent);

  // --- frame loop ----------------------------------------------------------------------------------------
  // Loads the build list and queues the first scene (or `sceneName`); returns false with a logged error when
  // the content cannot be read.
  bool Boot(const std::string& sceneName = "");
  // One frame: input, updates (persistent tree first), routines, drawing, end-of-frame routines, deferred
  // destroys, a pending scene load.
  void Frame(float dt);
  // Runs a pending scene load at once (also used at boot, before the first frame).
  void ProcessPendingLoad();
  uint64_t FrameCount() const { return m_frame; }
  float DeltaTime() const { return m_dt; }
  double Time() const { return m_time; }
  // Endless decorative loops (pulses, bobs, twinkles) come to rest after this long without a touch or a new
  // scene, so a screen left alone goes still and costs next to nothing; the next touch wakes them.
  static constexpr double kAmbientRestSeconds = 60.0;
  bool AmbientResting() const { return m_time - m_lastActivity >= kAmbientRestSeconds; }
  // Draws the trees as they are now (whatever the redraw policy).
  void DrawFrame();
  // The next frame is drawn even when unchanged (the window lost its pixels).
  void InvalidateFrame() { m_frameInvalid = true; }
  // The picture of this frame, drawn first if the policy skipped it; empty when the backend does not draw.
  std::optional<RgbImage> CaptureFrame();
  // Called by a backend after drawing, with hooks that must see the finished frame (screenshots).
  std::vector<std::function<void()>>& EndOfFrameHooks() { return m_endOfFrameHooks; }

  // --- helpers for the lifecycle -------------------------------------------------------------------------
  void AwakeComponent(Component& c);
  void StartComponent(Component& c);

 private:
  friend struct Lifecycle;
  // The update walk: each live node once per frame, parents before children, siblings in order. Children
  // are taken per level into reused storage, so moves and destroys during the walk skip nobody, update
  // nobody twice, and a steady frame allocates nothing. The levels hold plain pointers (no reference
  // counts); a node freed during the walk is blanked out of them by its destructor.
  void UpdateRoots(const std::vector<Node::Ptr>& roots, float dt);
  void UpdateNode(std::vector<Node*>& level, size_t index, float dt, size_t depth);
  void ForgetWalked(const Node& node);
  void FillDrawOrder(std::vector<Node*>& out) const;
  // Draws the trees in the fingerprinted order, which becomes the frame on screen.
  void DrawPrinted(uint64_t print);
  void DrawIfChanged();
  void UpdateRootCanvas(Node& root);
  void RunDestroys();
  void DestroyNow(Node& node);
  void UnloadScene();

  static Runtime* s_current;
  RuntimeOptions m_options;
  Services m_services;
  std::unique_ptr<LinkGate> m_linkGate;
  Log m_log;
  RandomSource m_random;
  ComponentRegistry m_registry;
  std::unique_ptr<IContentReader> m_content;
  std::unique_ptr<Resources> m_resources;
  Input m_input;
  SceneManager m_scenes;
  RoutineScheduler m_routines;
  std::vector<Node::Ptr> m_sceneRoots;
  std::vector<Node::Ptr> m_persistentRoots;
  std::vector<Ref<Node>> m_pendingDestroy;
  std::deque<std::vector<Node*>> m_walkLevels;  // a deque: growing it keeps the levels being walked
  bool m_walking = false;
  uint64_t m_walkPass = 0;
  std::vector<Node*> m_drawOrder;
  std::vector<std::function<void()>> m_endOfFrameHooks;
  uint64_t m_frame = 0;
  uint64_t m_drawnFrame = 0;  // the frame the renderer last drew; 0: none yet
  FrameFingerprint m_fingerprint;
  uint64_t m_drawnPrint = 0;  // fingerprint of the last frame drawn
  bool m_frameInvalid = true;
  float m_dt = 0.0f;
  double m_time = 0.0;
  double m_lastActivity = 0.0;  // game time of the last input or scene load
  uint64_t m_inputSeen = 0;
};

// Whether the running game's decorative loops rest now; false with no game running.
inline bool AmbientResting() {
  const Runtime* rt = Runtime::Current();
  return rt && rt->AmbientResting();
}

}  // namespace platform
