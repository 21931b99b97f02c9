// The checkout scenes for the scanner, card and bag tests: an engine with persistence, audio (silent clips
// named after the game's sounds) and the supermarket system, an aisle "pantry" whose groceries carry prices
// chosen by the test, a small "Scanner" scene with belt, payment panel and card machine, a "bag" scene, and
// a journal of the sounds heard each frame. Touches go through the real pointer path.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio_system.h"
#include "audio/register.h"
#include "audio/sfx_manager.h"
#include "audio/sound.h"
#include "kernel/register.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "pretend/register.h"
#include "pretend/runtime/game_controller.h"
#include "pretend/runtime/object.h"
#include "serialization/game_persisters.h"
#include "supermarket/modes/bag_mode.h"
#include "supermarket/modes/checkout_register.h"
#include "supermarket/modes/payment_cc.h"
#include "supermarket/modes/scanner_mode.h"
#include "supermarket/register.h"
#include "supermarket/system/qgr_system.h"
#include "tests/audio/audio_fixture.h"
#include "tests/pretend/runtime/ptd_test_components.h"
#include "tests/support/test_runtime.h"
#include "tween/register.h"

namespace checkout_test {

using platform::Node;
using platform::Vec2;
using Quillberry::Supermarket::QGRBagMode;
using Quillberry::Supermarket::QGRPaymentCC;
using Quillberry::Supermarket::QGRSystem;
using Quillberry::Supermarket::ScannerItem;
using Quillberry::Supermarket::ScannerMode;
using Strings = std::vector<std::string>;

// SetUp writes a silent file for each of these names, so a clip that a test wants to hear has to
// be listed here.
inline const Strings kClips = {
    "cashier_dragitems", "item_drop", "scan_groceries", "cashier_cash_card", "pop", "cashier_swipecard", "swipe",
    "cashier_entertotal", "button", "undo_button", "submit_button", "submit_button_wrong", "great_job",
    "finish_more", "bag_insert", "swipe_done"};

// A scale tween of the node it sits on (or of `target`), one segment of `seconds`; loop -1 repeats for ever.
inline std::string Tween(const std::string& id, float seconds, int loop = 0, const std::string& target = "") {
  // The same number serves as minimum and maximum, so the length is fixed and tests can count
  // frames: 0.1 s is 6 frames at 60 per second.
  const std::string d = std::to_string(seconds);
  return R"({"type": "TweenScale", "m_tweenData": {"m_id": ")" + id + R"(", "m_otherTarget": ")" + target +
         R"("}, "m_type": 2, "m_loopData": {"m_loopCount": )" + std::to_string(loop) +
         R"(}, "m_scaleData": [{"m_scale": [1, 1], "m_tween": {"m_timeData": {"m_duration": {"m_min": )" + d +
         R"(, "m_max": )" + d + "}}}}]}";
}

// `pos` is a JSON array as text, such as "[-250, 0]". `extra` is pasted in right after the method
// name inside the click entry, so it has to start with a comma if it is given.
inline std::string Button(const std::string& name, const std::string& pos, const std::string& target,
                          const std::string& method, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "pos": )" + pos + R"(, "size": [120, 90], "components": [{"type": "Image"},
    {"type": "UiButton", "onClick": [{"target": ")" + target + R"(", "method": ")" + method + R"(")" + extra +
         "}]}]}";
}

// The price goes unchanged into the aisle data. The scanner tests see 250 displayed as $2.50 and
// 1234 as $12.34, but 5 as $5.
struct Grocery {
  std::string id;
  int price;
};

// Shared base of the checkout tests. SetUp prepares templates and the lobby; a test then writes
// its aisle with WriteAisle, adds a scene and calls Open, in that order, because Open boots the
// game and needs the aisle data and the scene to be there. Frames should be advanced with this
// class's Step or the touch helpers, not with game->Step, or the sounds of those frames go
// unnoticed and the frame counter falls behind.
class CheckoutTest : public ::testing::Test {
 protected:
  static constexpr const char* kCheckout = "Canvas/Main/Checkout";
  static constexpr const char* kMachine = "Canvas/Main/Checkout/CardPayment/Machine";

  void SetUp() override {
    // `screen` is read here, so a derived fixture has to change it before SetUp, in its
    // constructor.
    game = std::make_unique<game_test::TestRuntime>(screen);
    // The journal lives outside the fixture, so lines from an earlier test in the same process
    // would otherwise turn up in Events.
    ptd_test::Journal().clear();
    game->Register(RegisterKernelComponents, RegisterPretendComponents,
                   Orvane::Serialization::RegisterSerializationComponents, RegisterTweenComponents,
                   RegisterAudioComponents, RegisterSupermarketComponents, RegisterCheckoutComponents,
                   ptd_test::RegisterPtdTestComponents);
    game->AddTemplate("templates/Persisters", ptd_test::kPersistersTemplate);
    game->AddTemplate("systems/Audio", audio_test::SfxOnlyAudioTemplate(12));
    game->AddTemplate("systems/QGRSystem", R"({"root": {"name": "QGRSystem", "components": [{"type": "QGRSystem"}]}})");
    for (const std::string& clip : kClips)
      game->WriteContent("sfx/" + clip + ".wav", audio_test::SilentWav(audio_test::SamplesFor(6)));
    // The two pictures differ only in shape. Tests rely on these sizes: the tall one, 128 by 256,
    // is expected at 64 by 128 on the belt.
    game->WriteContent("sprites/wide.svg", R"(<svg width="256" height="128"></svg>)");
    game->WriteContent("sprites/tall.svg", R"(<svg width="128" height="256"></svg>)");
    AddScannerItemTemplate();
    game->AddTemplate("templates/bag/BagItem", R"({"root": {"name": "BagItem", "size": [140, 140],
      "components": [{"type": "QGRBagItem", "m_content": "BagItem/Content"}],
      "children": [{"name": "Content", "components": [{"type": "Image"}]}]}})");
    // A neutral first scene, which lets Open fill the cart before any checkout component starts.
    game->AddScene("Lobby", Scene(R"({"name": "Nothing", "components": [{"type": "PtdObject"}]})"));
  }
  void TearDown() override { game.reset(); }

  // The belt's centre is at x 0, so the conveyor end at 380 lies level with the ScannerBody of the
  // scanner scene. The last position, 1500, is well past the right edge of a 1920-wide canvas,
  // which is at 960.
  void AddScannerItemTemplate() {
    game->AddTemplate("templates/scanner/ScannerItem", R"({"root": {"name": "ScannerItem", "size": [140, 140],
      "components": [{"type": "ScannerItem", "m_content": "ScannerItem/Content", "m_posConveyorStart": [-420, 50],
                      "m_posConveyorEnd": [380, 50], "m_posOutOfScreen": [1500, 50]}],
      "children": [{"name": "Content", "components": [{"type": "Image"}]}]}})");
  }

  // The aisle "pantry" with these groceries; wide pictures unless the id starts with "tall".
  void WriteAisle(const std::vector<Grocery>& groceries) {
    std::string items;
    for (const Grocery& g : groceries) {
      // rfind with position 0 can match only at the very start, which makes it a prefix test:
      // "tall_cake" matches, "pan_tall" does not.
      const std::string sprite = g.id.rfind("tall", 0) == 0 ? "sprites/tall" : "sprites/wide";
      items += std::string(items.empty() ? "" : ", ") + R"({"Id": ")" + g.id + R"(", "Sprite": ")" + sprite +
               R"(", "Price": )" + std::to_string(g.price) + "}";
    }
    // The template name and the Id both have to be "pantry", the aisle that Open asks the system
    // for.
    game->AddTemplate("aisledata/pantry", R"({"root": {"name": "pantry", "components": [{"type": "QGRAisleData",
      "Id": "pantry", "GroceryItems": [)" + items + "]}]}}");
  }

  // Adds a small Watcher node beside the given children. Its probe, labelled "watch", writes to
  // the journal that Events reads, so `mainChildren` must hold at least one node for the comma
  // after it to be valid.
  std::string Scene(const std::string& mainChildren) const {
    return R"({"roots": [
      {"name": "Engine", "components": [{"type": "OrvEngine",
        "m_systemTemplates": ["templates/Persisters", "systems/Audio", "systems/QGRSystem"]}]},
      {"name": "Canvas", "components": [
        {"type": "ScreenScaler", "referenceResolution": [1920, 1080], "screenMatchMode": 1},
        {"type": "SceneStarter", "m_sceneControllerObjs": ["Canvas"]},
        {"type": "PtdGameController", "m_screenId": "checkout", "m_mainScreen": "Canvas/Main",
         "m_objectRoot": "Canvas/Main", "m_layerGroup": "Canvas/Main"}],
       "children": [{"name": "Main", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "children": [)" +
           mainChildren + R"(,
         {"name": "Watcher", "pos": [900, 500], "size": [10, 10],
          "components": [{"type": "PtdObject"}, {"type": "ProbeComponent", "m_label": "watch"}]}]}]}]})";
  }

  // `forceCorrect` is passed on to the card payment. With `insertTweens` false the tweens
  // "insertCC" and "insertCCFinish" are left out, for a scene whose card has no insert animation.
  void AddScannerScene(bool forceCorrect = false, bool insertTweens = true) {
    std::string keys;
    // Lays the keys out three to a row: key 0 is at (-100, 150), key 5 at (100, 70), and key 9
    // alone in the fourth row at (-100, -90). Steps of 100 by 80 leave 10 between keys of 90 by
    // 70, so a tap hits one key. Each entry ends with a comma because the buttons follow in the
    // same list.
    for (int d = 0; d <= 9; ++d)
      keys += R"({"name": "Key_)" + std::to_string(d) + R"(", "pos": [)" + std::to_string(-100 + 100 * (d % 3)) +
              ", " + std::to_string(150 - 80 * (d / 3)) +
              R"(], "size": [90, 70], "components": [{"type": "Image"}, {"type": "QGRPaymentKey", "m_number": )" +
              std::to_string(d) + "}]},";
    const std::string pay = "Canvas/Main/Checkout/CardPayment";
    // PaymentChoice is written as inactive, but CardPayment as active, although the tests expect
    // it hidden once the scene has opened; that hiding has to come from the running components.
    // The looping tweens "idle2" and "idlecashier" sit on the Checkout node beside the short ones,
    // and tests ask its tweener which of them plays.
    game->AddScene("Scanner", Scene(R"(
      {"name": "Checkout", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "components": [
        {"type": "ScannerMode", "m_dropArea": "Canvas/Main/Checkout/Belt", "m_dragArea": "Canvas/Main/DragArea",
         "m_templateItem": "templates/scanner/ScannerItem", "m_paymentSelection": "Canvas/Main/Checkout/PaymentChoice",
         "m_paymentCC": ")" + pay + R"(", "m_textPrice": "Canvas/Main/Checkout/Display/Text",
         "m_cashierDragSoundDelay": 1.0, "m_scanner": "Canvas/Main/Checkout/ScannerBody"},
        {"type": "PtdObject"},
        )" + Tween("idle2", 0.5f, -1) + ", " + Tween("scan", 0.1f) + ", " + Tween("resetscanner", 0.1f) + ", " +
                                    Tween("put", 0.1f) + ", " + Tween("idlecashier", 0.5f, -1) + ", " +
                                    Tween("scancashier", 0.1f) + ", " + Tween("resetcashier", 0.1f) + R"(],
       "children": [
        {"name": "CartArea", "pos": [-620, -330], "size": [420, 200]},
        {"name": "Belt", "pos": [0, -60], "size": [1500, 160]},
        {"name": "ScannerBody", "pos": [380, 40], "size": [300, 260], "components": [{"type": "Image", "raycastTarget": false}]},
        {"name": "Display", "pos": [380, 300], "size": [320, 110], "children": [
          {"name": "Text", "components": [{"type": "TextLabel", "text": "?"}]}]},
        {"name": "PaymentChoice", "active": false, "children": [
          )" + Button("BtnCash", "[-250, 0]", kCheckout, "PaymentCash") + ", " +
                                    Button("BtnCard", "[250, 0]", kCheckout, "PaymentCC") + R"(]},
        {"name": "CardPayment", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "components": [
          {"type": "QGRPaymentCC", "m_card": ")" + pay + R"(/Card", "m_machine": ")" + pay + R"(/Machine",
           "m_cardPlace": ")" + pay + R"(/Machine/CardPlace", "m_txtDisplay": ")" + pay + R"(/Machine/Display",
           "m_isForceCorrect": )" + (forceCorrect ? "true" : "false") + R"(},
          )" + Tween("loop", 0.5f, -1, pay + "/Card") +
                                    (insertTweens ? ", " + Tween("insertCC", 0.35f, 0, pay + "/Card") + ", " +
                                                        Tween("insertCCFinish", 0.3f, 0, pay + "/Card")
                                                  : std::string()) +
                                    R"(],
         "children": [
          {"name": "Machine", "pos": [300, -40], "size": [360, 560], "children": [
            {"name": "CardPlace", "pos": [0, 250]},
            {"name": "Display", "pos": [0, 220], "size": [300, 60], "components": [{"type": "TextLabel"}]},
            )" + keys + Button("BtnUndo", "[-100, -200]", pay, "OnUndo") + ", " +
                                    Button("BtnClear", "[0, -200]", pay, "OnClean") + ", " +
                                    Button("BtnSubmit", "[100, -200]", pay, "OnSubmit") + R"(]},
          {"name": "Card", "pos": [-420, -120], "size": [40, 26], "components": [{"type": "QGRCCCard"}],
           "children": [{"name": "CardPicture", "size": [220, 140], "components": [{"type": "Image"}]}]}]}]},
      {"name": "DragArea", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]})"));
  }

  // The spawn area reaches from x -850 to 150 and the bag begins at 210, so new items start clear
  // of the bag. Both looping tweens sit on the BagMode node but act on the bag and the hand
  // through their target.
  void AddBagScene() {
    game->AddScene("bag", Scene(R"(
      {"name": "BagMode", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "components": [
        {"type": "PtdObject"},
        {"type": "QGRBagMode", "m_spawnArea": "Canvas/Main/BagMode/Spawn", "m_templateItem": "templates/bag/BagItem",
         "m_dragArea": "Canvas/Main/DragArea", "m_handPointer": "Canvas/Main/BagMode/Hand"},
        )" + Tween("idle3", 0.5f, -1, "Canvas/Main/BagMode/Bag") + ", " +
                                Tween("tw_handidle", 0.5f, -1, "Canvas/Main/BagMode/Hand") + R"(],
       "children": [
        {"name": "Spawn", "pos": [-350, -330], "size": [1000, 20]},
        {"name": "Bag", "pos": [420, -180], "size": [420, 460], "children": [
          {"name": "BagItemStay", "pos": [0, -60]},
          {"name": "BagItemPut", "pos": [0, 170]}]},
        {"name": "Hand", "pos": [-350, -250], "size": [160, 160]}]},
      {"name": "DragArea", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]})"));
  }

  // Boots the lobby, fills the cart of "pantry" with these ids and opens `scene`.
  void Open(const std::string& scene, const Strings& cart, bool selectAisle = true) {
    // The ASSERTs here end only this helper. A test that goes on afterwards should check what it
    // looks up, as the scene may not have opened.
    ASSERT_TRUE(game->Boot("Lobby")) << game->LogText();
    QGRSystem* system = QGRSystem::Find();
    ASSERT_NE(system, nullptr);
    // Without this the cart still holds groceries of "pantry", but no aisle is selected.
    if (selectAisle) system->SetSelectedAisle("pantry");
    // The aisle scene indexed the aisle while the child shopped.
    Quillberry::Supermarket::QGRAisleData* aisle = system->GetAisleData("pantry");
    ASSERT_NE(aisle, nullptr) << game->LogText();
    // Has to come before the cart is filled, since no aisle scene has run here to do it.
    aisle->InitData();
    for (const std::string& id : cart) system->AddCurrentGrocery("pantry", id);
    game->LoadScene(scene);
    // One frame lets the new scene start up, so that its items exist when Spread moves them.
    Step();
    ASSERT_EQ(game->Rt().Scenes().ActiveSceneName(), scene) << game->LogText();
    Spread();
    // Drops what was heard while booting and in the first frame, so that tests count from here.
    // The frame counter is not reset.
    m_heard.clear();
  }

  // The heaps overlap on purpose; tests put the items side by side so that each touch picks a known one.
  void Spread() {
    // In a scene with neither mode the list stays empty and nothing moves.
    std::vector<Node*> nodes;
    if (ScannerMode* mode = Scanner())
      for (auto* item : mode->Items()) nodes.push_back(item->GetNode());
    if (QGRBagMode* bag = Bag())
      for (auto* item : bag->Items()) nodes.push_back(item->GetNode());
    // Places the items at x -300, -150, 0, 150 and so on within their parent, and leaves their
    // height alone. A spacing of 150 is wider than the 140 of an item, so neighbours do not
    // overlap.
    for (size_t i = 0; i < nodes.size(); ++i)
      nodes[i]->SetAnchoredPosition({-300.0f + 150.0f * static_cast<float>(i), nodes[i]->AnchoredPosition().y});
  }

  // --- frames and sounds ---------------------------------------------------------------------------------
  // Steps frames, noting each clip that starts playing with the frame it started on.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      game->Step();
      ++m_frame;
      Orvane::Audio::SfxManager* sfx = Sfx();
      // The frame has been counted already, so a scene without a sound manager still keeps time.
      if (!sfx) continue;
      const auto sources = sfx->Sources();
      // Slots for sources that appear later start out empty, so their first clip counts as a
      // start.
      m_playing.resize(sources.size());
      for (size_t c = 0; c < sources.size(); ++c) {
        const std::string now = sources[c]->IsPlaying() ? sources[c]->GetAudioName() : "";
        // A start is a change of name on one source. A clip that sounds from frame 10 to frame 20
        // is noted once, at 10. After a silent frame the same clip counts again, but a restart
        // with no silent frame between cannot be told from one long run.
        if (!now.empty() && now != m_playing[c]) m_heard.push_back({m_frame, now});
        m_playing[c] = now;
      }
    }
  }
  // Counts 60 frames to the second; the added 0.5 rounds to the nearest frame instead of cutting
  // off, so 0.3 s gives 18.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Uses this class's Step, so sounds that start during a touch are noted too.
  void RunInput() {
    while (game->Input().Busy()) Step();
  }
  Orvane::Audio::SfxManager* Sfx() const { return Orvane::Audio::FindAudioManager<Orvane::Audio::SfxManager>(); }
  // How often the clip has started since the scene opened (or since ForgetSounds).
  int Heard(const std::string& clip) const {
    int n = 0;
    for (const auto& [frame, name] : m_heard) n += name == clip ? 1 : 0;
    return n;
  }
  // Frame of the last start of the clip, or -1.
  int64_t HeardAt(const std::string& clip) const {
    // Entries are added in frame order, so the last match is the latest start.
    int64_t at = -1;
    for (const auto& [frame, name] : m_heard)
      if (name == clip) at = frame;
    return at;
  }
  // Tells whether the clip sounds right now, whereas Heard counts its starts.
  bool Playing(const std::string& clip) const { return Sfx() && Sfx()->IsSoundPlaying(clip); }
  // Leaves m_playing as it is, so a clip that is still sounding is not counted as a new start.
  void ForgetSounds() { m_heard.clear(); }
  int64_t Frame() const { return m_frame; }

  // --- touches -------------------------------------------------------------------------------------------
  void Tap(const std::string& path) {
    Node* n = game->Find(path);
    ASSERT_NE(n, nullptr) << path;
    // Goes through the pointer at the node's position rather than calling the button, then waits
    // until the touch is over.
    game->Input().Tap(platform::InputDriver::PointOf(*n));
    RunInput();
  }
  // `to` is where the pointer ends, and the release is over when this returns. Fewer steps make a
  // quicker drag.
  void DragNodeTo(Node* node, Vec2 to, int steps = 8) {
    ASSERT_NE(node, nullptr);
    game->Input().Drag(platform::InputDriver::PointOf(*node), to, steps);
    RunInput();
  }
  void DragNodeBy(Node* node, Vec2 by, int steps = 8) {
    ASSERT_NE(node, nullptr);
    const Vec2 from = platform::InputDriver::PointOf(*node);
    DragNodeTo(node, from + by, steps);
  }

  // --- scene parts ---------------------------------------------------------------------------------------
  ScannerMode* Scanner() const {
    // The node does not exist in the lobby or the bag scene, and the result is then null, which
    // Spread relies on.
    Node* n = game->Find(kCheckout);
    return n ? n->GetComponent<ScannerMode>() : nullptr;
  }
  QGRPaymentCC* Payment() const { return game->Get<QGRPaymentCC>("Canvas/Main/Checkout/CardPayment"); }
  QGRBagMode* Bag() const { return game->Get<QGRBagMode>("Canvas/Main/BagMode"); }
  std::string Text(const std::string& path) const {
    auto* label = game->Get<platform::TextLabel>(path);
    // A wrong path yields a readable text instead of a null access, so the failed comparison names
    // the path.
    return label ? label->Text() : "<no label at " + path + ">";
  }
  std::string ScannerText() const { return Text("Canvas/Main/Checkout/Display/Text"); }
  std::string MachineText() const { return Text("Canvas/Main/Checkout/CardPayment/Machine/Display"); }
  bool Active(const std::string& path) const {
    Node* n = game->Find(path);
    // False if a parent is hidden, and also if no node has this path.
    return n && n->ActiveInHierarchy();
  }
  // Events the watcher has seen.
  static Strings Events() {
    Strings out;
    // Keeps the lines of the Watcher's probe and cuts off the prefix of 10 characters: "watch:got
    // ev_cash scope 1" becomes "ev_cash scope 1".
    for (const std::string& line : ptd_test::Journal())
      if (line.rfind("watch:got ", 0) == 0) out.push_back(line.substr(10));
    return out;
  }
  // Drags every item onto the belt, one after another, and waits until the last one has left.
  void ScanAll() {
    for (ScannerItem* item : Scanner()->Items()) {
      DragNodeBy(item->GetNode(), {300, 200});
      // Releases follow one another by about 18 frames, so several items ride at once.
      StepSeconds(0.3f);
    }
    // With the pause in the loop this is 2.8 s after the last release; the scanner test finds the
    // belt empty after about 2.1 s.
    StepSeconds(2.5f);
  }
  // Opens the card machine for the cart and puts the card in; the keypad is live afterwards.
  void OpenCardMachine(const Strings& cart) {
    AddScannerScene();
    Open("Scanner", cart);
    ScanAll();
    Tap("Canvas/Main/Checkout/PaymentChoice/BtnCard");
    Step();
    InsertCard();
  }
  void InsertCard() {
    DragNodeTo(game->Find("Canvas/Main/Checkout/CardPayment/Card"),
               platform::InputDriver::PointOf(*game->Find(kMachine)));
    // One second covers "insertCC" and "insertCCFinish", 0.35 + 0.3 = 0.65 s, with time to spare.
    StepSeconds(1.0f);
  }
  // Takes digits only, as each character is part of a key's name: "12" taps Key_1 and then Key_2.
  void Type(const std::string& digits) {
    for (char c : digits) Tap(std::string(kMachine) + "/Key_" + c);
  }

  game_test::TestRuntimeOptions screen;  // set in a test fixture's constructor for other screens
  std::unique_ptr<game_test::TestRuntime> game;

 private:
  // Frames made through Step since the test began, across scene changes; the frames in m_heard are
  // on this scale.
  int64_t m_frame = 0;
  std::vector<std::pair<int64_t, std::string>> m_heard;
  // The clip each source was playing at the last Step, in the order of Sources, or empty if it was
  // silent. Step compares against it to find starts.
  std::vector<std::string> m_playing;
};

}  // namespace checkout_test
