// Event actions: sounds played and stopped, nodes shown, hidden and toggled, texts set, scene changes
// that save first, requests to the services (answered by a fake system, or ignored without one), rotation
// following, the tween reset controller and the link button.
#include <gtest/gtest.h>

#include <string>

#include "kernel/service_requests.h"
#include "platform/components/groups.h"
#include "platform/components/image.h"
#include "platform/headless/links.h"
#include "platform/link_gate.h"
#include "pretend/behaviours/actions.h"
#include "pretend/runtime/system.h"
#include "tests/pretend/behaviours/behaviour_fixture.h"

namespace behaviour_test {
namespace {

// A pretend system with a background clip that also serves every request, journalling them.
class ServicesProbe : public PtdSystem, public Orvane::Core::ICrossPromoPopupService,
                      public Orvane::Core::IRatePromptService, public Orvane::Core::IInterstitialService {
 public:
  void VisitFields(platform::FieldVisitor& v) override {
    // The base class visits its own fields first; without this call they would no longer be read
    // for this subclass. m_count is not visited and starts at 0.
    PtdSystem::VisitFields(v);
    platform::Visit(v, "m_bgm", m_bgm);
    platform::Visit(v, "m_threshold", m_threshold);
  }
  // The clip named here is what counts as background music, which stop-all requests have to spare.
  const std::string& GetCurrentBGM() const override { return m_bgm; }
  void ShowPopup(float delay, bool anyScene) override {
    // The delay is cut to whole seconds for the journal, so 0.9 would also read "popup 0".
    ptd_test::Journal().push_back("popup " + std::to_string(static_cast<int>(delay)) + (anyScene ? " any" : ""));
  }
  void Show(bool isCheckCounter) override { ptd_test::Journal().push_back(std::string("rate ") + (isCheckCounter ? "1" : "0")); }
  void AddCount() override { ++m_count; }
  // With the default threshold of 2, the first AddCount leaves this false and the second makes it
  // true.
  bool IsExceedCounter() const override { return m_count >= m_threshold; }
  // Journals whether a callback was passed but does not run it, so nothing that waits for the
  // interstitial to be shown will continue in these tests.
  void AddIntervalAndShow(const std::function<void()>& onShow) override {
    ptd_test::Journal().push_back(std::string("interstitial") + (onShow ? " callback" : ""));
  }
  std::string m_bgm;
  int m_threshold = 2;
  int m_count = 0;
};

class ActionsTest : public BehaviourTest {
 protected:
  // Registers the type, adds a template that uses it and lists that template among the systems to
  // load. The tests call it before Boot, which builds the game from these. The name in bgm is
  // pasted into the JSON unescaped, so it must hold no quotes or backslashes.
  void UseServices(const std::string& bgm = "") {
    game->Registry().Add<ServicesProbe>("ServicesProbe");
    game->AddTemplate("systems/Probe", R"({"root": {"name": "Probe", "components": [{"type": "ServicesProbe", "m_bgm": ")" +
                                           bgm + R"("}]}})");
    // The leading comma lets the entry follow others already in a JSON list.
    extraSystems = R"(, "systems/Probe")";
  }
  static std::string Clip(const std::string& clip, int loop = 0) {
    return R"({"m_sfxName": ")" + clip + R"(", "m_loopCount": )" + std::to_string(loop) + "}";
  }
  static std::string Received(const std::string& field, const std::string& event, const std::string& extra = "") {
    // Recv gives a JSON object, so inserting at index 1 puts the extra fields just after its
    // opening brace, with a comma before the existing ones. An empty extra inserts nothing. The
    // result is a field holding a list of one receiver.
    return R"(")" + field + R"(": [)" + Recv(1, event, "watcher").insert(1, extra.empty() ? "" : extra + ", ") + "]";
  }
};

TEST_F(ActionsTest, AudioPlaysAndStopAllSparesTheBackgroundAndTheFilteredSounds) {
  // "rub" becomes the background clip, and it is also one of the three sounds the radio plays, so
  // it can be told apart from "pick" and "drop" when everything is stopped.
  UseServices("rub");
  Boot(Obj("Radio", "[0, 0]", "[50, 50]",
           R"({"type": "PtdAudio", "m_audioEvs": [{"m_type": 1, "m_eventId": "ev_play", "m_senderId": "watcher", "m_sfxs": [)" +
               Clip("pick", -1) + ", " + Clip("drop", -1) + ", " + Clip("rub", -1) + R"(]}]},
            {"type": "PtdStopAllSfx", "m_onStopAllSfx": )" + Recv(1, "ev_hush", "watcher") +
               R"(, "m_isFiltered": true, "m_filteredSounds": ["drop"]},
            {"type": "PtdStopAllSfx", "m_onStopAllSfx": )" + Recv(1, "ev_silence", "watcher") + "}") +
       ", " + Watcher());
  Broadcast("watcher", "ev_play");
  Step();
  EXPECT_EQ(Sounds("pick") + Sounds("drop") + Sounds("rub"), 3);
  // The filtered stop leaves two sounds for different reasons: "drop" is in m_filteredSounds, and
  // "rub" is the current background clip.
  Broadcast("watcher", "ev_hush");
  EXPECT_EQ(Sounds("pick"), 0);
  EXPECT_EQ(Sounds("drop"), 1) << "filtered";
  EXPECT_EQ(Sounds("rub"), 1) << "the background clip";
  // The second component has no filter, so "drop" stops now. "rub" still plays, which shows that
  // the background clip is spared without being listed.
  Broadcast("watcher", "ev_silence");
  EXPECT_EQ(Sounds("drop"), 0);
  EXPECT_EQ(Sounds("rub"), 1);
}

TEST_F(ActionsTest, ActivatorSetsNodesAndMaskKindSwitchesTheMaskOffWhateverTheFlag) {
  Boot(Obj("Lamp", "[0, 0]", "[50, 50]",
           R"({"type": "PtdActivator", "m_visibilityEv": [
                {"m_type": 1, "m_eventId": "ev_off", "m_senderId": "watcher", "m_flag": false},
                {"m_type": 1, "m_eventId": "ev_shade", "m_senderId": "watcher", "m_flag": true, "m_otherObject": "Canvas/Main/Shade"}]},
             {"type": "PtdToggleActive", "m_toggleEvs": [)" + Recv(1, "ev_toggle", "watcher") + "]}") +
       R"(, {"name": "Shade", "active": false, "size": [10, 10]},
         {"name": "Window", "size": [10, 10], "components": [{"type": "RectMask"}, {"type": "PtdObject"},
           {"type": "PtdActivator", "m_objectType": 1, "m_visibilityEv": [{"m_type": 1, "m_eventId": "ev_open", "m_senderId": "watcher", "m_flag": true}]}]}, )" +
       Watcher());
  // ev_shade names another object, so it shows Shade and leaves Lamp alone; ev_off names none and
  // hides the activator's own node.
  Broadcast("watcher", "ev_shade");
  EXPECT_TRUE(game->Rt().Find("Canvas/Main/Shade")->ActiveSelf());
  Broadcast("watcher", "ev_off");
  EXPECT_FALSE(NodeOf("Lamp")->ActiveSelf());
  // Lamp is inactive by now, so its toggle has to keep receiving events while its node is hidden;
  // otherwise it could never be shown again this way.
  Broadcast("watcher", "ev_toggle");
  EXPECT_TRUE(NodeOf("Lamp")->ActiveSelf());
  // With m_objectType 1 the target is the RectMask component, not the node. The event's flag is
  // true, yet the mask is switched off and the window itself stays active.
  Broadcast("watcher", "ev_open");
  EXPECT_FALSE(NodeOf("Window")->GetComponent<platform::RectMask>()->Enabled());
  EXPECT_TRUE(NodeOf("Window")->ActiveSelf());
}

TEST_F(ActionsTest, TextableSetsItsLabelAndAnnouncesIt) {
  Boot(Obj("Sign", "[0, 0]", "[50, 50]",
           R"({"type": "PtdTextable", "m_text": "Canvas/Main/Sign/Label", "m_hasShowEv": true, "m_onShowEv": )" +
               Send("sign", "ev_shown") + R"(, "m_textEvs": [{"m_type": 1, "m_eventId": "ev_open", "m_senderId": "watcher", "m_text": "Open!"}]})",
           R"({"name": "Label", "components": [{"type": "TextLabel"}]})") +
       ", " + Watcher());
  Broadcast("watcher", "ev_open");
  EXPECT_EQ(game->Rt().Find("Canvas/Main/Sign/Label")->GetComponent<platform::TextLabel>()->Text(), "Open!");
  // Comparing the whole list shows that the announcement went out exactly once.
  EXPECT_EQ(Seen("ev_shown"), (Strings{"watch:got ev_shown scope 1"}));
}

TEST_F(ActionsTest, NavigatorSavesThenLoadsAndAnUnknownSceneKeepsTheCurrentOne) {
  Boot(Obj("Door", "[40, 0]", "[50, 50]",
           R"({"type": "PtdNavigatorScene", "m_navSceneEvs": [
                {"m_type": 1, "m_eventId": "ev_go", "m_senderId": "watcher", "m_sceneId": "Play", "m_sfxs": [)" +
               Clip("pick") + R"(]},
                {"m_type": 1, "m_eventId": "ev_lost", "m_senderId": "watcher", "m_sceneId": "Nowhere"}]})",
           "", true) +
       ", " + Watcher());
  // The door is built at x 40. Moving it to 123 gives a position that a fresh load would not
  // produce, so finding 123 after the reload proves that the saved state was used.
  NodeOf("Door")->SetAnchoredPosition({123, 0});
  // The unknown scene comes first, while the original scene is still running. The request is
  // logged and dropped, and the two steps give a wrongly started load time to show.
  Broadcast("watcher", "ev_lost");
  Step(2);
  EXPECT_TRUE(game->Log().Contains("\"Nowhere\" is not in the build list"));
  EXPECT_EQ(PosOf("Door").x, 123.0f) << "the scene keeps running";
  Broadcast("watcher", "ev_go");
  EXPECT_EQ(Sounds("pick"), 1);
  // The file is read before the next step, so the save must be finished within the broadcast
  // itself, ahead of the scene change that would discard the live position.
  EXPECT_NE(game->ReadData("ptddata.txt").find(R"({"k":"x","v":"123"})"), std::string::npos) << game->ReadData("ptddata.txt");
  Step(2);
  EXPECT_EQ(PosOf("Door").x, 123.0f) << "the scene was reloaded with its saved state";
}

TEST_F(ActionsTest, ServiceRequestsReachTheSystemsThatServeThem) {
  UseServices();
  Boot(Obj("Parents", "[0, 0]", "[50, 50]",
           R"({"type": "PtdShowCrossPromoPopUp", )" + Received("m_shouldShowPopUp", "ev_more") + R"(},
             {"type": "PtdShowRateGame", "m_isCheckCounter": true, )" + Received("m_shouldShowRateGame", "ev_rate") + R"(},
             {"type": "PtdRateGameCounter", "m_onExceedMaxEv": )" + Send("parents", "ev_enough") + ", " +
               Received("m_onAddCount", "ev_count") + R"(},
             {"type": "PtdAdCounter", )" + Received("m_incrementEvs", "ev_moment") + "}") +
       ", " + Watcher());
  // The requests are journalled in this order. ev_count comes last and adds no line of its own,
  // since the probe's AddCount just raises a number.
  for (const char* ev : {"ev_more", "ev_rate", "ev_moment", "ev_count"}) Broadcast("watcher", ev);
  Strings requests;
  for (const std::string& line : Seen(""))
    if (line.rfind("watch:", 0) != 0) requests.push_back(line);
  // "any" and the 1 after "rate" are the boolean arguments as they arrived, the latter from
  // m_isCheckCounter. A plain "interstitial" means that no callback was passed.
  EXPECT_EQ(requests, (Strings{"popup 0 any", "rate 1", "interstitial"}));
  EXPECT_TRUE(Seen("ev_enough").empty()) << "one count is below the threshold";
  // The second count reaches the threshold of 2, and the counter component then sends its event
  // once.
  Broadcast("watcher", "ev_count");
  EXPECT_EQ(Seen("ev_enough").size(), 1u);
}

TEST_F(ActionsTest, ServiceRequestsWithoutTheServicesAreLoggedAndIgnored) {
  // UseServices is not called here, so no loaded system answers these requests. Both broadcasts
  // must return normally, and the counter must not treat a missing service as a limit reached.
  Boot(Obj("Parents", "[0, 0]", "[50, 50]",
           R"({"type": "PtdShowRateGame", )" + Received("m_shouldShowRateGame", "ev_rate") + R"(},
             {"type": "PtdRateGameCounter", "m_onExceedMaxEv": )" + Send("parents", "ev_enough") + ", " +
               Received("m_onAddCount", "ev_count") + "}") +
       ", " + Watcher());
  Broadcast("watcher", "ev_rate");
  Broadcast("watcher", "ev_count");
  EXPECT_TRUE(Seen("ev_enough").empty());
}

TEST_F(ActionsTest, RotationMimicFollowsItsTarget) {
  Boot(Obj("Hand", "[0, 0]", "[50, 50]", R"({"type": "PtdRotationMimic", "m_mimicTarget": "Canvas/Main/Dial"})") +
       R"(, {"name": "Dial", "size": [10, 10], "rotation": 30})");
  // The hand already matches the dial straight after Boot, before any step is asked for. A later
  // change of the dial is picked up on the next step.
  EXPECT_NEAR(NodeOf("Hand")->WorldRotationRaw(), 30.0f, 1e-3f);
  game->Rt().Find("Canvas/Main/Dial")->SetLocalRotation(75.0f);
  Step();
  EXPECT_NEAR(NodeOf("Hand")->WorldRotationRaw(), 75.0f, 1e-3f);
}

// Toy: "tw_spin" (1 s, a priority tween), "tw_reset" (0.2 s) and a tweens controller over them.
std::string Toy(const std::string& resetId) {
  // resetId names the tween that the controller plays before it reports a stop; an id that matches
  // neither tween on the toy gives the missing-tween case. Both stop events go to the same
  // controller, each with its own event to send afterwards, so a test can see which one was
  // answered.
  return Obj("Toy", "[0, 0]", "[50, 50]",
             ScaleTween("tw_spin", "[2, 2]", 1.0f) + ", " + ScaleTween("tw_reset", "[1, 1]", 0.2f) +
                 R"(, {"type": "PtdTweensController", "m_tweenReset": ")" + resetId +
                 R"(", "m_tweensPriority": ["tw_spin"], "m_StopSounds": true, "m_soundsToStop": ["pick"], "m_tweensStopEvs": [
                 {"m_type": 1, "m_eventId": "ev_a", "m_senderId": "watcher", "m_onStoppedEv": )" +
                 Send("toy", "ev_a_done") + R"(},
                 {"m_type": 1, "m_eventId": "ev_b", "m_senderId": "watcher", "m_onStoppedEv": )" +
                 Send("toy", "ev_b_done") + "}]}") +
         ", " + Watcher();
}

TEST_F(ActionsTest, TweensControllerIgnoresStopsDuringPriorityTweensAndSendsTheLastStoppedEventOnce) {
  Boot(Toy("tw_reset"));
  auto* tweener = Object("Toy")->Tweener();
  // Started directly on the tweener, so the priority tween is already running when the first stop
  // request arrives.
  ASSERT_TRUE(tweener->PlayExistingTween({"tw_spin"}, {}));
  Broadcast("watcher", "ev_a");
  EXPECT_FALSE(Comp<PtdTweensController>("Toy")->IsReseting()) << "ignored while the priority tween plays";
  // These steps have to outlast the 1 s tw_spin; a stop sent sooner would be ignored like the
  // first.
  Step(70);
  // Started after the wait, so the sound is still playing when the stop request silences it.
  Sfx()->PlaySound("pick", -1);
  Broadcast("watcher", "ev_a");
  // This arrives while the reset for ev_a is running. It does not start a second reset but
  // replaces the event to be sent, so ev_b_done is the one that goes out and ev_a_done is dropped.
  Broadcast("watcher", "ev_b");
  EXPECT_TRUE(Comp<PtdTweensController>("Toy")->IsReseting());
  EXPECT_EQ(Sounds("pick"), 0);
  // Nothing is announced until the 0.2 s reset tween has ended, which the next 20 steps allow for.
  EXPECT_TRUE(Seen("_done").empty());
  Step(20);
  EXPECT_EQ(Seen("_done"), (Strings{"watch:got ev_b_done scope 1"}));
  EXPECT_FALSE(Comp<PtdTweensController>("Toy")->IsReseting());
}

TEST_F(ActionsTest, TweensControllerWithAMissingResetTweenNeverStaysLocked) {
  Boot(Toy("tw_missing"));
  Broadcast("watcher", "ev_a");
  // With no tween to wait for, the controller must unlock and send its event within the broadcast.
  // No step is run here, so waiting for a completion that never comes would fail both checks.
  EXPECT_FALSE(Comp<PtdTweensController>("Toy")->IsReseting());
  EXPECT_EQ(Seen("_done"), (Strings{"watch:got ev_a_done scope 1"}));
}

TEST_F(ActionsTest, UrlButtonOpensItsLinkThroughTheOpenerAndPulses) {
  Boot(R"({"name": "Store", "size": [100, 100], "components": [{"type": "Image"},
       {"type": "UrlButton", "LinkAndroid": "https://example.org/app"}]},
     {"name": "Bad", "pos": [400, 0], "size": [100, 100], "components": [{"type": "Image"},
       {"type": "UrlButton", "LinkAndroid": "file:///etc/passwd"}]})");
  Step(30);
  Node* store = game->Rt().Find("Canvas/Main/Store");
  // The pulse is sampled in motion, so the test accepts a scale between 1 and 1.1, not an exact
  // value.
  EXPECT_GT(store->LocalScale().x, 1.0f);
  EXPECT_LT(store->LocalScale().x, 1.1f);
  // The refused link is tapped before the good one. The gate is still closed at this point, so
  // finding it open later can be put down to the store button alone.
  game->Input().Tap(platform::InputDriver::PointOf(*game->Rt().Find("Canvas/Main/Bad")));
  Run();
  EXPECT_FALSE(game->Rt().Gate().IsOpen()) << "a refused scheme never reaches the grown-up gate";
  game->Input().Tap(platform::InputDriver::PointOf(*store));
  Run();
  platform::LinkGate& gate = game->Rt().Gate();
  ASSERT_TRUE(gate.IsOpen()) << "the link waits behind the grown-up gate";
  EXPECT_EQ(gate.PendingLink(), "https://example.org/app");
  // The link is pending until the gate gets the correct answer; that answer passes it on to the
  // opener.
  gate.Answer(gate.CorrectChoice());
  // The cast is unchecked and relies on the headless game using the logging opener, which records
  // links instead of leaving the program.
  auto& links = static_cast<platform::headless::LoggingLinkOpener&>(gate.Backend());
  EXPECT_EQ(links.Opened(), (Strings{"https://example.org/app"}));
}

}  // namespace
}  // namespace behaviour_test
