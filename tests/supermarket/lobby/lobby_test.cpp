// The menu, lobby and character pieces and the small supermarket behaviours, in small scenes whose engine
// carries the persisters, the supermarket system and a few sound channels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads/register.h"
#include "audio/register.h"
#include "audio/sfx_manager.h"
#include "audio/sound.h"
#include "kernel/register.h"
#include "platform/node.h"
#include "pretend/behaviours/array.h"
#include "pretend/behaviours/register.h"
#include "pretend/register.h"
#include "pretend/runtime/game_controller.h"
#include "serialization/game_persisters.h"
#include "supermarket/behaviours/confetti.h"
#include "supermarket/behaviours/small_behaviours.h"
#include "supermarket/lobby/characters.h"
#include "supermarket/lobby/lobby.h"
#include "supermarket/lobby/menu.h"
#include "supermarket/register.h"
#include "supermarket/system/qgr_system.h"
#include "tests/audio/audio_fixture.h"
#include "tests/pretend/runtime/ptd_test_components.h"
#include "tests/support/test_runtime.h"
#include "tween/register.h"

namespace {

using namespace Quillberry::Supermarket;
using Orvane::Pretend::BaseSenderEv;
using Orvane::Pretend::PtdGameController;
using platform::Node;
using platform::Vec2;

// The svg holds a size and no shapes, because the tests depend on a picture's dimensions and not
// on its drawing.
std::string Pic(int w, int h) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"></svg>";
}

// SetUp registers the component types and writes the shared files; Boot then writes the scenes
// from the JSON a test hands in and starts Play. Files that only one test needs must therefore be
// written between the two. After Boot a test acts through Broadcast or by calling a component
// directly, and reads the outcome from nodes, components or the journal.
class LobbyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal outlives a single test, so it is emptied to keep earlier lines out of Events.
    ptd_test::Journal().clear();
    game = std::make_unique<game_test::TestRuntime>();
    game->Register(RegisterKernelComponents, RegisterPretendComponents,
                   Orvane::Serialization::RegisterSerializationComponents, RegisterBehaviourComponents,
                   RegisterTweenComponents, RegisterAudioComponents, RegisterSupermarketComponents,
                   ptd_test::RegisterPtdTestComponents, RegisterAdComponents);
    // The paths of these two templates are repeated in m_systemTemplates in Boot, and have to stay
    // the same there.
    game->AddTemplate("templates/Persisters", ptd_test::kPersistersTemplate);
    game->AddTemplate("systems/Audio", audio_test::SfxOnlyAudioTemplate(4, true));
    for (const char* clip : {"ambience_store", "logo", "pop"})
      game->WriteContent(std::string("sfx/") + clip + ".wav", audio_test::SilentWav(audio_test::SamplesFor(600)));
    // 20 by 40 is the natural size that the confetti test expects of its pieces.
    for (const char* pic : {"red", "blue"}) game->WriteContent(std::string("sprites/") + pic + ".svg", Pic(20, 40));
  }
  void TearDown() override { game.reset(); }

  // A scene "Play": the engine, and a canvas whose starter drives `controllers` (node paths) and the game
  // controller, with `mainChildren` under Canvas/Main.
  void Boot(const std::string& mainChildren, const std::string& controllers = "", const std::string& extraRoots = "",
            const std::string& systemFields = "") {
    // systemFields is raw JSON for further fields of QGRSystem. The comma is added only when there
    // is such text, since a trailing one would make the JSON invalid.
    game->AddTemplate("systems/QGRSystem", R"({"root": {"name": "QGRSystem", "components": [{"type": "QGRSystem")" +
                                               (systemFields.empty() ? "" : ", " + systemFields) + "}]}}");
    // mainChildren is spliced in behind the Sender node and its comma, so it must not be empty.
    // The other optional parts bring their comma only when they have text. Controllers passed by
    // the test stand before the Canvas in the starter's list. Sender exists so that Broadcast has
    // an object to send from.
    game->AddScene("Play", R"({"roots": [
      {"name": "Engine", "components": [{"type": "OrvEngine",
        "m_systemTemplates": ["templates/Persisters", "systems/QGRSystem", "systems/Audio", "systems/Ads"]}]},
      {"name": "Canvas", "components": [
        {"type": "ScreenScaler", "referenceResolution": [1920, 1080], "screenMatchMode": 1},
        {"type": "SceneStarter", "m_sceneControllerObjs": [)" + controllers + (controllers.empty() ? "" : ", ") +
                                   R"("Canvas"]},
        {"type": "PtdGameController", "m_screenId": "play", "m_mainScreen": "Canvas/Main",
         "m_objectRoot": "Canvas/Main", "m_layerGroup": "Canvas/Main"}],
       "children": [{"name": "Main", "children": [{"name": "Sender", "components": [{"type": "PtdObject", "m_isSaveable": false}]}, )" + mainChildren + "]}]}" +
                               (extraRoots.empty() ? "" : ", " + extraRoots) + "]}");
    game->AddTemplate("systems/Ads", R"({"root": {"name": "Ads", "components": [{"type": "AdSystem"}],
      "children": [{"name": "Reward", "components": [{"type": "AdRewardManager"}]}]}})");
    // An empty scene is enough here: the menu test only checks that it becomes the active one.
    game->AddScene("Lobby", R"({"roots": [{"name": "Canvas"}]})");
    // A failed ASSERT leaves just this function, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(game->Boot("Play")) << game->LogText();
    game->Step();
  }

  PtdGameController* Controller() const { return game->Get<PtdGameController>("Canvas"); }
  // The sending object is the Sender node whatever the name passed in; receivers are matched
  // against the name carried in the event. That lets a test speak for bagmode or booth without
  // having such an object in the scene.
  void Broadcast(const std::string& sender, const std::string& event) {
    Controller()->BroadcastEvent(Controller()->GetObjectById("Sender"), BaseSenderEv(sender, event));
  }
  // Picks the journal lines of one probe and cuts off the label and the 5 characters of ":got ".
  // For the label watch that is 5 + 5 = 10 characters, which leaves the event id and whatever
  // follows it.
  std::vector<std::string> Events(const std::string& label) const {
    std::vector<std::string> out;
    for (const std::string& line : ptd_test::Journal())
      if (line.rfind(label + ":got ", 0) == 0) out.push_back(line.substr(label.size() + 5));
    return out;
  }

  std::unique_ptr<game_test::TestRuntime> game;
};

// --- confetti -------------------------------------------------------------------------------------------------

std::string ConfettiScene(int total) {
  // The start and stop events listen for ev_done and ev_stop from bagmode, the same pairs the
  // tests broadcast. Positions are measured from the middle of the 1000 by 800 area, so its edges
  // lie at 500 to either side and 400 up and down.
  return R"({"name": "Confetti", "size": [10, 10], "components": [{"type": "PtdObject", "m_isSaveable": false},
    {"type": "QGRConfettiController", "m_sprites": ["sprites/red", "sprites/blue"], "m_template": "Canvas/Main/Confetti/Piece",
     "m_area": "Canvas/Main/Area", "m_total": )" +
         std::to_string(total) + R"(,
     "m_onStartConfettiEv": {"m_type": 1, "m_eventId": "ev_done", "m_senderId": "bagmode"}, "m_onStopConfettiEv": {"m_type": 1, "m_eventId": "ev_stop", "m_senderId": "bagmode"}}],
    "children": [{"name": "Piece", "size": [10, 10], "components": [{"type": "Image"}]}]},
    {"name": "Area", "size": [1000, 800]})";
}

TEST_F(LobbyTest, ConfettiFallsWhenStartedAndStartsAboveTheAreaAgainAfterAStop) {
  ASSERT_NO_FATAL_FAILURE(Boot(ConfettiScene(12)));
  auto& confetti = game->Need<QGRConfettiController>("Canvas/Main/Confetti");
  ASSERT_EQ(confetti.Confetties().size(), 12u);
  for (size_t i = 0; i < confetti.Confetties().size(); ++i) {
    Node* piece = confetti.Confetties()[i].Node();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Name(), "confetti" + std::to_string(i));
    EXPECT_FALSE(piece->ActiveSelf());
    // 400 is the area's upper edge. A piece is 40 high, so 30 above that edge its lower side, 20
    // below its middle, is still outside.
    EXPECT_GE(piece->AnchoredPosition().y, 400 + 30) << "starts above the area";
    EXPECT_LE(std::abs(piece->AnchoredPosition().x), 500);
    EXPECT_EQ(piece->Size(), (Vec2{20, 40})) << "a confetti picture at its natural size";
  }
  // Read before the start event, because falling changes it.
  const float startY = confetti.Confetties()[3].Node()->AnchoredPosition().y;
  Broadcast("bagmode", "ev_done");
  game->Step(30);
  EXPECT_TRUE(confetti.IsAnimated());
  Node* piece = confetti.Confetties()[3].Node();
  EXPECT_TRUE(piece->ActiveSelf());
  EXPECT_LT(piece->AnchoredPosition().y, startY) << "falls";
  EXPECT_NE(piece->LocalRotation(), 0.0f) << "spins";

  Broadcast("bagmode", "ev_stop");
  // A single frame must be enough to hide the pieces, lift them above the area and undo their
  // spin, so that the next start begins like the first.
  game->Step();
  EXPECT_FALSE(confetti.IsAnimated());
  for (const QGRConfetti& c : confetti.Confetties()) {
    EXPECT_FALSE(c.Node()->ActiveSelf());
    EXPECT_GE(c.Node()->AnchoredPosition().y, 430.0f);
    EXPECT_EQ(c.Node()->LocalRotation(), 0.0f);
  }
}

TEST_F(LobbyTest, ConfettiKeepsFallingForeverAndNeverLeavesTheAreaSideways) {
  ASSERT_NO_FATAL_FAILURE(Boot(ConfettiScene(6)));
  auto& confetti = game->Need<QGRConfettiController>("Canvas/Main/Confetti");
  Broadcast("bagmode", "ev_done");
  for (int second = 0; second < 20; ++second) {
    // Positions are sampled once in 60 frames, so the bounds below must hold at whatever point of
    // its fall a piece happens to be.
    game->Step(60);
    for (const QGRConfetti& c : confetti.Confetties()) {
      const Vec2 p = c.Node()->AnchoredPosition();
      // The lower bound is the edge at -400, 30 units below it, and 400 / 60, about 6.7, for one
      // more frame of falling: roughly -436.7.
      EXPECT_GE(p.y, -400.0f - 30.0f - 400.0f / 60.0f) << "reset once below the area";
      // The sideways bound is 500 + 600 = 1100 from the middle, so a piece may drift past the
      // area's own edge at 500.
      EXPECT_LE(std::abs(p.x), 500.0f + 600.0f) << "drift stays within one target of the area";
    }
  }
}

TEST_F(LobbyTest, ConfettiWithNoPiecesMakesNothingAndIgnoresItsEvents) {
  ASSERT_NO_FATAL_FAILURE(Boot(ConfettiScene(0)));
  auto& confetti = game->Need<QGRConfettiController>("Canvas/Main/Confetti");
  EXPECT_TRUE(confetti.Confetties().empty());
  // The start event is sent on purpose: with no pieces the controller must stay idle and not count
  // as animated.
  Broadcast("bagmode", "ev_done");
  game->Step(10);
  EXPECT_FALSE(confetti.IsAnimated());
  EXPECT_TRUE(game->Need("Canvas/Main/Confetti/Piece").ActiveSelf()) << "the template is left as authored";
}

// --- money ----------------------------------------------------------------------------------------------------

TEST_F(LobbyTest, MoneyScatterLaysFiveToEightNotesAndCoinsInsideTheirPlacesAndSetsTheCounter) {
  std::string templates;
  for (int i = 0; i < 8; ++i) templates += std::string(i ? ", " : "") + "\"money/m" + std::to_string(i) + "\"";
  // The number of pieces and their spots are random, so the limits are checked under several
  // seeds.
  for (int seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The first round uses the runtime the fixture has made. Later rounds replace it and run SetUp
    // again, because the old one already has a booted scene with money in it.
    if (seed > 1) {
      game.reset();
      ASSERT_NO_FATAL_FAILURE(SetUp());
    }
    // The seed must be set before Boot, since the money is laid while the scene starts.
    game->Rt().Random().Reseed(static_cast<uint64_t>(seed));
    for (int i = 0; i < 8; ++i) {
      // Templates 0 to 3 are coins of 110 by 110, and 4 to 7 are notes of 260 by 130.
      const bool note = i >= 4;
      game->AddTemplate("money/m" + std::to_string(i), R"({"root": {"name": "M", "size": )" +
                                                           std::string(note ? "[260, 130]" : "[110, 110]") +
                                                           R"(, "components": [{"type": "Image"}]}})");
    }
    // Money is passed as a scene controller, so the starter runs it during Boot. It stands outside
    // the canvas and reaches the two places and the counter by node path.
    ASSERT_NO_FATAL_FAILURE(Boot(R"({"name": "Drawer", "components": [{"type": "PtdObject", "m_isSaveable": false},
        {"type": "PtdCounter"}]},
      {"name": "Notes", "pos": [0, 200], "size": [1200, 400]},
      {"name": "Coins", "pos": [0, -300], "size": [800, 200]})",
                                 "\"Money\"",
                                 R"({"name": "Money", "components": [{"type": "QGRMoneyRandom", "m_moneyTemplate": [)" +
                                     templates + R"(], "m_moneyPlace": "Canvas/Main/Notes", "m_coinPlace": "Canvas/Main/Coins",
         "m_counter": "Canvas/Main/Drawer"}]})"));
    Node& notes = game->Need("Canvas/Main/Notes");
    Node& coins = game->Need("Canvas/Main/Coins");
    const int a = static_cast<int>(notes.Children().size());
    const int b = static_cast<int>(coins.Children().size());
    EXPECT_GE(a, 5);
    EXPECT_LE(a, 8);
    EXPECT_GE(b, 5);
    EXPECT_LE(b, 8);
    // The counter's maximum covers both kinds: 6 notes and 7 coins would make 13.
    EXPECT_EQ(game->Need<Orvane::Pretend::PtdCounter>("Canvas/Main/Drawer").m_maxCounter, a + b);
    for (Node* place : {&notes, &coins})
      for (const auto& child : place->Children()) {
        const Vec2 p = child->AnchoredPosition();
        const Vec2 half = child->Size() * 0.5f;
        // A piece lies inside when the distance of its middle plus half its size stays within half
        // of the place. In the place 1200 wide a note of 260 may be at most 600 - 130 = 470 from
        // the middle; the extra 1 allows for rounding.
        EXPECT_LE(std::abs(p.x) + half.x, place->Size().x * 0.5f + 1) << child->Name();
        EXPECT_LE(std::abs(p.y) + half.y, place->Size().y * 0.5f + 1) << child->Name();
      }
    EXPECT_EQ(notes.Children().front()->Name(), "0") << "pieces are named by their number";
    // The numbering runs on from the notes to the coins, so with 6 notes the first coin is called
    // 6.
    EXPECT_EQ(coins.Children().front()->Name(), std::to_string(a));
  }
}

// --- customer service and gifts -------------------------------------------------------------------------------

std::string Desk(int helpers) {
  // One loop writes both the references and the nodes, so their names agree: two helpers give
  // Helper0 and Helper1 in each list. The Watcher's probe journals the events it receives under
  // the label watch, which the tests read through Events.
  std::string refs, nodes;
  for (int i = 0; i < helpers; ++i) {
    refs += std::string(i ? ", " : "") + "\"Canvas/Main/Desk/Helper" + std::to_string(i) + "\"";
    nodes += std::string(i ? ", " : "") + R"({"name": "Helper)" + std::to_string(i) + R"("})";
  }
  return R"({"name": "Desk", "components": [{"type": "PtdObject", "m_isSaveable": false},
      {"type": "CustomerServiceController", "m_customerService": [)" +
         refs + R"(], "m_onRandomCustomerServiceEv": {"m_senderId": "infodesk", "m_eventId": "ev_cs_off_"}}],
      "children": [)" +
         nodes + R"(]},
    {"name": "Watcher", "components": [{"type": "PtdObject", "m_isSaveable": false}, {"type": "ProbeComponent", "m_label": "watch"}]})";
}

TEST_F(LobbyTest, CustomerServiceShowsOneHelperAndReportsEachOtherByNumber) {
  ASSERT_NO_FATAL_FAILURE(Boot(Desk(3)));
  // Which helper shows is left to chance, so the test first finds it and then derives the expected
  // events from it.
  int shown = -1;
  for (int i = 0; i < 3; ++i)
    if (game->Need("Canvas/Main/Desk/Helper" + std::to_string(i)).ActiveSelf()) {
      EXPECT_EQ(shown, -1) << "only one helper shows";
      shown = i;
    }
  ASSERT_NE(shown, -1);
  // Nodes count from 0 but events from 1: if Helper1 shows, ev_cs_off_1 and ev_cs_off_3 are
  // expected, in that order.
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i)
    if (i != shown) expected.push_back("ev_cs_off_" + std::to_string(i + 1));
  std::vector<std::string> got;
  // A journal line may go on after the event id, so it is cut at the first space. Without a space,
  // find returns npos and substr keeps the whole line.
  for (const std::string& e : Events("watch"))
    if (e.find("ev_cs_off_") != std::string::npos) got.push_back(e.substr(0, e.find(' ')));
  EXPECT_EQ(got, expected);
}

TEST_F(LobbyTest, CustomerServiceWithOneHelperShowsItAndSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(Boot(Desk(1)));
  EXPECT_TRUE(game->Need("Canvas/Main/Desk/Helper0").ActiveSelf());
  for (const std::string& e : Events("watch")) EXPECT_EQ(e.find("ev_cs_off_"), std::string::npos) << e;
}

TEST_F(LobbyTest, AGiftEventPlacesEveryGiftItNames) {
  for (const char* name : {"balloon", "kite", "star"})
    game->AddTemplate(std::string("gifts/") + name,
                      R"({"root": {"name": "Gift", "pos": [50, 60], "scale": [2, 2], "size": [40, 40]}})");
  ASSERT_NO_FATAL_FAILURE(Boot(R"({"name": "GiftPlace", "components": [{"type": "PtdObject", "m_isSaveable": false},
      {"type": "QGRGiftController", "m_giftPlace": "Canvas/Main/GiftPlace", "m_giftList": ["gifts/balloon", "gifts/kite", "gifts/star"],
       "m_onCloneGiftEv": {"m_type": 1, "m_eventId": "ev_gift_", "m_compareEvType": 2, "m_senderId": "gift"}}]})"));
  Node& place = game->Need("Canvas/Main/GiftPlace");
  // One event id names two gifts behind the prefix ev_gift_, so balloon and kite are placed while
  // star, which is on the list but not in the id, is not.
  Broadcast("gift", "ev_gift_balloon_kite");
  game->Step();
  ASSERT_EQ(place.Children().size(), 2u);
  // The templates are authored at {50, 60} with a scale of 2, so a zero position and a scale of 1
  // show that placing a gift resets both.
  for (const auto& gift : place.Children()) {
    EXPECT_EQ(gift->AnchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(gift->LocalScale(), (Vec2{1, 1}));
  }
  Broadcast("someone", "ev_gift_star");
  game->Step();
  EXPECT_EQ(place.Children().size(), 2u) << "the sender must match";
}

// --- characters -----------------------------------------------------------------------------------------------

TEST_F(LobbyTest, TheSelectedAislesCustomerStandsAtTheCustomerPlace) {
  for (int i = 0; i < 3; ++i)
    game->AddTemplate("chars/customer_" + std::to_string(i),
                      R"({"root": {"name": "Customer)" + std::to_string(i) + R"(", "scale": [0.5, 0.5], "size": [60, 100]}})");
  // The aisle asks for customer 2, which exists, and for cashier 7, which does not, so one run
  // covers the ordinary choice and the fallback.
  game->AddTemplate("aisledata/dairy", R"({"root": {"name": "Aisle", "components": [{"type": "QGRAisleData",
      "Id": "dairy", "m_customerIndex": 2, "m_cashierIndex": 7, "GroceryItems": []}]}})");
  game->AddTemplate("chars/cashier_0", R"({"root": {"name": "Cashier0", "size": [60, 100]}})");
  ASSERT_NO_FATAL_FAILURE(Boot(R"({"name": "CustomerPlace", "size": [1920, 1080]}, {"name": "CashierPlace", "size": [600, 400]})",
                               "\"Chars\"",
                               R"({"name": "Chars", "components": [{"type": "QGRCharsSelector",
         "m_customers": ["chars/customer_0", "chars/customer_1", "chars/customer_2"], "m_cashiers": ["chars/cashier_0"],
         "m_customerPlace": "Canvas/Main/CustomerPlace", "m_cashierPlace": "Canvas/Main/CashierPlace"}]})"));
  // The selector ran at boot without an aisle: the first of each.
  EXPECT_EQ(game->Need("Canvas/Main/CustomerPlace").Children().front()->Name(), "Customer0");
  QGRSystem* system = QGRSystem::Find();
  ASSERT_NE(system, nullptr);
  // The aisle has to be selected before the selector runs again; the new customer below follows
  // from that selection.
  system->SetSelectedAisle("dairy");
  auto& selector = game->Need<QGRCharsSelector>("Chars");
  selector.InitSceneController(nullptr);
  Node& place = game->Need("Canvas/Main/CustomerPlace");
  // The second run adds its customer next to the one from boot and does not replace it, so the
  // newest is the last child.
  ASSERT_EQ(place.Children().size(), 2u);
  Node* customer = place.Children().back().get();
  EXPECT_EQ(customer->Name(), "Customer2");
  // The offset counts from the lower right corner, the anchor {1, 0} checked below. In a place
  // 1920 wide, 950 to the left of that corner is 970 from the left edge, close to the middle. The
  // authored scale of 0.5 gives way to 0.8.
  EXPECT_EQ(customer->AnchoredPosition(), (Vec2{-950, -15}));
  EXPECT_EQ(customer->LocalScale(), (Vec2{0.8f, 0.8f}));
  EXPECT_EQ(customer->AnchorMin(), (Vec2{1, 0}));
  EXPECT_EQ(customer->AnchorMax(), (Vec2{1, 0}));
  // A cashier index the list does not have: the first cashier stands in, with a warning.
  Node& desk = game->Need("Canvas/Main/CashierPlace");
  EXPECT_EQ(desk.Children().back()->Name(), "Cashier0");
  EXPECT_NE(game->LogText().find("characters : no cashier 7"), std::string::npos) << game->LogText();
}

// --- menu -----------------------------------------------------------------------------------------------------

TEST_F(LobbyTest, MenuSoundSwitchShowsTheOffLookExactlyWhileSoundIsOffAndPlayLoadsTheLobby) {
  ASSERT_NO_FATAL_FAILURE(Boot(R"({"name": "SoundOff"})", "\"Menu\"",
                               R"({"name": "Menu", "components": [{"type": "QGRMenu", "m_soundOffBtn": "Canvas/Main/SoundOff",
         "m_defaultPlayScene": "Lobby"}]})"));
  auto& menu = game->Need<QGRMenu>("Menu");
  QGRSystem* system = QGRSystem::Find();
  ASSERT_NE(system, nullptr);
  Node& off = game->Need("Canvas/Main/SoundOff");
  // The sound setting after boot is not assumed; the later checks are relative to it, and two
  // toggles must lead back to it.
  const bool startOn = system->IsSoundOn();
  EXPECT_EQ(off.ActiveSelf(), !startOn);
  menu.ToggleSound();
  EXPECT_EQ(system->IsSoundOn(), !startOn);
  EXPECT_EQ(off.ActiveSelf(), startOn);
  menu.ToggleSound();
  EXPECT_EQ(system->IsSoundOn(), startOn);
  EXPECT_EQ(off.ActiveSelf(), !startOn);

  menu.ToGame();
  // The scene change gets one frame to take effect before the active scene is read.
  game->Step();
  EXPECT_EQ(game->Rt().Scenes().ActiveSceneName(), "Lobby");
}

// --- stopping sounds ------------------------------------------------------------------------------------------

TEST_F(LobbyTest, StopAllSoundsSparesTheStoreAmbienceAndTheFilteredSounds) {
  ASSERT_NO_FATAL_FAILURE(Boot(R"({"name": "Quiet", "components": [{"type": "PtdObject", "m_isSaveable": false},
      {"type": "QGRStopAllSfx", "m_onStopAllSfx": {"m_type": 1, "m_eventId": "ev_quiet", "m_senderId": "anyone"}, "m_isFiltered": true,
       "m_filteredSounds": ["logo"]}]})"));
  QGRSystem* system = QGRSystem::Find();
  ASSERT_NE(system, nullptr);
  auto* sfx = system->SfxManager();
  ASSERT_NE(sfx, nullptr);
  sfx->PlaySound("pop", -1);
  sfx->PlaySound("logo", -1);
  game->Step(2);
  // Without this, a pop that had never started would pass the later check that it is silent.
  ASSERT_TRUE(sfx->IsSoundPlaying("pop"));
  // The name is read before the event. It may be empty, and then there is no ambience to check.
  const std::string ambience = system->GetCurrentBGM();
  Broadcast("anyone", "ev_quiet");
  game->Step(2);
  EXPECT_FALSE(sfx->IsSoundPlaying("pop"));
  EXPECT_TRUE(sfx->IsSoundPlaying("logo")) << "listed as filtered";
  if (!ambience.empty()) {
    EXPECT_TRUE(sfx->IsSoundPlaying(ambience)) << "the ambience is never stopped";
  }
}

// --- rewarded gift ----------------------------------------------------------------------------------------

TEST_F(LobbyTest, ARewardedGiftSendsTheRewardOfTheLatestRequestOnceTheAdvertWasWatched) {
  ASSERT_NO_FATAL_FAILURE(Boot(R"({"name": "GiftBooth", "components": [{"type": "PtdObject", "m_isSaveable": false},
      {"type": "QGRAdsRewarded", "m_shouldWatchEvs": [
        {"m_type": 1, "m_eventId": "ev_want_gift", "m_senderId": "booth", "m_onRewardedEv": {"m_senderId": "gift", "m_eventId": "ev_gift_kite"}},
        {"m_type": 1, "m_eventId": "ev_want_big", "m_senderId": "booth", "m_onRewardedEv": {"m_senderId": "gift", "m_eventId": "ev_gift_balloon"}}]}]},
    {"name": "Watcher", "components": [{"type": "PtdObject", "m_isSaveable": false}, {"type": "ProbeComponent", "m_label": "watch"}]})"));
  auto& gift = game->Need<QGRAdsRewarded>("Canvas/Main/GiftBooth");
  Broadcast("booth", "ev_want_gift");
  // The second request arrives while the first is still waiting, and its reward takes the place of
  // the earlier one.
  Broadcast("booth", "ev_want_big");
  game->Step(5);
  EXPECT_TRUE(gift.HasPendingReward()) << "no advert filled: nothing is sent yet";
  // Checked before OnRewarded, so that a gift sent too early cannot be mistaken for the proper
  // one.
  for (const std::string& e : Events("watch")) EXPECT_EQ(e.find("ev_gift_"), std::string::npos) << e;
  // Called directly in place of a watched advert. The first call sends the waiting reward and uses
  // it up, so the second has nothing left to send.
  gift.OnRewarded();
  gift.OnRewarded();
  int balloons = 0;
  for (const std::string& e : Events("watch")) {
    EXPECT_EQ(e.find("ev_gift_kite"), std::string::npos) << "the earlier request's reward is replaced";
    // rfind with position 0 only matches at the start of the line, so lines that begin with the
    // event id are counted and others add 0.
    balloons += e.rfind("ev_gift_balloon", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(balloons, 1) << "one watched advert, one gift";
}

}  // namespace
