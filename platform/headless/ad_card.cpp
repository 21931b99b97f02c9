/*
 * Shows a visible test card for a simulated advert network. The network's show hook drives it: a
 * show call builds a banner strip or a full card and remembers its node, and a hide call destroys
 * that node. The card's close button calls back into the network instead of removing the card
 * itself.
 */
#include "platform/headless/ad_card.h"

#include <map>
#include <utility>

#include "platform/components/groups.h"
#include "platform/node.h"
#include "platform/overlay.h"
#include "platform/runtime.h"

namespace platform::headless {

namespace {

const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "advert";
}

// The text is built once with the card, so settings changed while it is up appear on the next card
// only.
std::string SettingsText(const SimulatedAdNetwork& net) {
  const auto& s = net.Settings();
  if (!s) return "request settings: none given";
  std::string text = std::string("child-directed: ") + (s->childDirected ? "yes" : "NO") +
                     "   under age of consent: " + (s->underAgeOfConsent ? "yes" : "NO") +
                     "   max content rating: " + s->maxContentRating;
  for (const auto& [key, value] : s->metadata) text += "   " + key + " = " + value;
  return text;
}

Node* BuildCard(Runtime& rt, SimulatedAdNetwork& net, AdFormat format, const std::string& unit) {
  const std::string title = "TEST ADVERT - " + net.Name() + " " + FormatName(format);
  if (format == AdFormat::Banner) {
    Node::Ptr root = Node::Create("TestAdvertBanner");
    Node* live = nullptr;
    // A banner must not block the game: no backdrop, only a strip along the bottom edge.
    auto scaler = std::make_shared<ScreenScaler>();
    scaler->SetReferenceResolution({1920, 1080});
    root->AddComponent(scaler);
    // The root is moved into the runtime here, so the code below uses the returned pointer.
    live = rt.AddSceneRoot(std::move(root));
    rt.MarkPersistent(live);
    Node* strip = overlay::AddRect(live, "Strip", {0, 0}, {960, 90}, Color(1.0f, 0.85f, 0.2f, 1));
    strip->SetAnchors({0.5f, 0}, {0.5f, 0});
    strip->SetPivot({0.5f, 0});
    overlay::AddText(strip, "Title", title, {0, 18}, {940, 44}, 34);
    overlay::AddText(strip, "Settings", SettingsText(net), {0, -24}, {940, 30}, 20);
    return live;
  }
  Node* root = overlay::MakeRoot(rt, "TestAdvert", Color(0.1f, 0.1f, 0.3f, 1));
  Node* card = overlay::AddRect(root, "Card", {0, 0}, {1400, 800}, Color(1.0f, 0.85f, 0.2f, 1));
  overlay::AddText(card, "Title", title, {0, 260}, {1300, 120}, 80);
  overlay::AddText(card, "Unit", "unit: " + unit, {0, 130}, {1300, 60}, 40);
  overlay::AddText(card, "Settings", SettingsText(net), {0, 20}, {1360, 60}, 30);
  overlay::AddText(card, "Note", format == AdFormat::Rewarded ? "watch to the end to get the gift" : "closes by itself",
                   {0, -100}, {1300, 60}, 40);
  // The button handler runs after this function has returned, so it copies the format and unit.
  // The network is held by raw pointer and must outlive the card.
  SimulatedAdNetwork* network = &net;
  overlay::AddButton(card, "Close", "X", {620, 320}, {120, 120}, Color(0.9f, 0.2f, 0.2f, 1),
                     [network, format, unit] { network->Close(format, unit); }, 72);
  return root;
}

}  // namespace

void AttachTestCard(SimulatedAdNetwork& network) {
  // Cards are keyed by format and unit, so a banner and an interstitial can be up together. The
  // handles own nothing and turn empty if a node is freed elsewhere.
  auto cards = std::make_shared<std::map<std::pair<AdFormat, std::string>, Ref<Node>>>();
  network.SetShowHook([cards](SimulatedAdNetwork& net, AdFormat format, const std::string& unit, bool showing) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    const auto key = std::make_pair(format, unit);
    // Runs for show and hide alike: a second show of the same unit replaces its card instead of
    // stacking another, and a hide without a card does nothing.
    if (auto it = cards->find(key); it != cards->end()) {
      if (Node* old = it->second.get()) rt->Destroy(old);
      cards->erase(it);
    }
    if (!showing) return;
    if (Node* card = BuildCard(*rt, net, format, unit)) (*cards)[key] = card->Handle();
  });
}

}  // namespace platform::headless
