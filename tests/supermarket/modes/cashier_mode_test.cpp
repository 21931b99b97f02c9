// The cashier counter of the bundled content (scene and bag templates), played through the real pointer
// path over an engine with the supermarket system, silent clips and plain pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/game.h"
#include "audio/audio_system.h"
#include "audio/sfx_manager.h"
#include "audio/sound.h"
#include "platform/components/image.h"
#include "platform/input_driver.h"
#include "platform/node.h"
#include "supermarket/modes/cashier_mode.h"
#include "supermarket/modes/cashier_parts.h"
#include "supermarket/system/qgr_system.h"
#include "tests/audio/audio_fixture.h"
#include "tests/support/test_runtime.h"

namespace {

using platform::Node;
using platform::Vec2;
using Quillberry::Supermarket::QGRCashierBag;
using Quillberry::Supermarket::QGRCashierBagStamped;
using Quillberry::Supermarket::QGRCashierMode;
using Quillberry::Supermarket::QGRSystem;
using Strings = std::vector<std::string>;

constexpr const char* kCheckout = "Canvas/Main/Checkout";
constexpr const char* kRegister = "Canvas/Main/Checkout/Register";
constexpr const char* kDisplay = "Canvas/Main/Checkout/Register/Display/Text";

// SetUp writes one silent WAV for each name, so a clip that a new test wants to count with Heard
// belongs in this list too.
const Strings kClips = {"register_checkout", "item_to_cart", "register_number_ding", "print", "undo_button",
                        "place_tag", "super_job", "great_job", "cashier_button", "submit_button", "bag_insert",
                        "item_drop", "cashier_excellent"};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which SetUp's assertion turns into a failure naming the path.
std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::filesystem::path(SMK_SOURCE_DIR) / relative, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A 16-bit mono PCM WAV of silence, a tenth of a second at 8 kHz.
std::string SilentWav() {
  // Writes the lowest byte first, as WAV headers require: 1600 in four bytes becomes 40 06 00 00
  // in hex.
  auto le = [](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
  };
  const uint32_t data = 800 * 2;
  // The RIFF size counts what follows it: 36 bytes of header plus 1600 of samples, 1636. The byte
  // rate of 16000 is 8000 samples of 2 bytes, and the block size is 2 for one channel.
  return "RIFF" + le(36 + data, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) +
         le(2, 2) + le(16, 2) + "data" + le(data, 4) + std::string(data, '\0');
}

class CashierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<game_test::TestRuntime>();
    game->Register(RegisterGameComponents);
    std::set<std::string> sprites;
    // Copies one content file into the runtime and gathers the pictures it names. The assertion
    // leaves only this lambda, so SetUp carries on after a missing file with the test already
    // marked as failed.
    auto take = [&](const std::string& relative) {
      const std::string text = ReadSource("content/" + relative);
      ASSERT_FALSE(text.empty()) << relative;
      // Every quoted "sprites/..." path the file names.
      for (size_t at = text.find("\"sprites/"); at != std::string::npos; at = text.find("\"sprites/", at + 1)) {
        // The match begins at the opening quote, so the path runs from one character later up to
        // the closing quote. The set keeps a picture named by several files just once.
        const size_t end = text.find('"', at + 1);
        if (end != std::string::npos) sprites.insert(text.substr(at + 1, end - at - 1));
      }
      game->WriteContent(relative, text);
    };
    take("templates/cashier/BagUnstamped.json");
    take("templates/cashier/BagStamped.json");
    for (const char* who : {"customer_0", "customer_1", "customer_2", "cashier_0", "cashier_1"})
      take(std::string("templates/characters/") + who + ".json");
    const std::string scene = ReadSource("content/scenes/Cashier.json");
    take("scenes/Cashier.json");
    // The gathered paths carry no extension, so it is added here. This has to come after the last
    // take call, or pictures named in later files would be left out.
    for (const std::string& s : sprites) game->WriteContent(s + ".svg", R"(<svg width="256" height="256"></svg>)");
    for (const std::string& clip : kClips) game->WriteContent("sfx/" + clip + ".wav", SilentWav());

    game->AddTemplate("systems/Audio", audio_test::SfxOnlyAudioTemplate(12, true));
    game->AddTemplate("systems/GamePersisters", R"({"root": {"name": "GamePersisters", "components": [{"type": "GamePersisters"}],
      "children": [{"name": "PtdPersister", "components": [{"type": "PtdPersister"}]}]}})");
    game->AddTemplate("systems/QGRSystem", R"({"root": {"name": "QGRSystem", "components": [{"type": "QGRSystem"}]}})");
    // The lobby instantiates this template, and it brings in the persisters, the supermarket
    // system and the audio.
    game->AddTemplate("templates/engine/Engine", R"({"root": {"name": "Engine", "components": [{"type": "OrvEngine",
      "m_systemTemplates": ["systems/GamePersisters", "systems/QGRSystem", "systems/Audio"]}]}})");
    game->AddScene("Lobby", R"({"roots": [{"name": "Canvas"}, {"template": "templates/engine/Engine"}]})");
    game->AddScene("Cashier", scene);
  }
  void TearDown() override { game.reset(); }

  // The aisle "bakery" with these grocery ids, each with its own picture.
  void WriteAisle(const Strings& ids) {
    // Prices rise by 10 with the position: the first grocery costs 100, the third 120. The commas
    // go before all entries but the first, which keeps the JSON valid. Call this before Open,
    // which asserts that the aisle can be found.
    std::string items;
    for (size_t i = 0; i < ids.size(); ++i) {
      game->WriteContent("sprites/test/" + ids[i] + ".svg", R"(<svg width="256" height="128"></svg>)");
      items += std::string(i ? ", " : "") + R"({"Id": ")" + ids[i] + R"(", "Sprite": "sprites/test/)" + ids[i] +
               R"(", "Price": )" + std::to_string(100 + 10 * static_cast<int>(i)) + "}";
    }
    game->AddTemplate("aisledata/bakery", R"({"root": {"name": "bakery", "components": [{"type": "QGRAisleData",
      "Id": "bakery", "GroceryItems": [)" + items + "]}]}}");
  }

  // Boots the lobby, selects `aisle` (none when empty) with this cart and opens the cashier scene.
  void Open(const std::string& aisle, const Strings& cart) {
    ASSERT_TRUE(game->Boot("Lobby")) << game->LogText();
    QGRSystem* system = QGRSystem::Find();
    ASSERT_NE(system, nullptr) << game->LogText();
    // The aisle and cart have to be set while the lobby is up, because the counter takes its bags
    // from them when its scene starts. An id listed twice in the cart gives two bags.
    system->SetSelectedAisle(aisle);
    if (!aisle.empty()) {
      ASSERT_NE(system->GetAisleData(aisle), nullptr) << game->LogText();
      for (const std::string& id : cart) system->AddCurrentGrocery(aisle, id);
    }
    ASSERT_TRUE(game->LoadScene("Cashier"));
    Step(2);
    ASSERT_EQ(game->Rt().Scenes().ActiveSceneName(), "Cashier") << game->LogText();
    // The pointer is borrowed from the loaded scene, so it must not be used after the runtime is
    // reset; the next Open fetches it again.
    mode = game->Get<QGRCashierMode>(kCheckout);
    ASSERT_NE(mode, nullptr);
  }

  // Steps frames, noting each clip as it starts.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      game->Step();
      auto* sfx = Orvane::Audio::FindAudioManager<Orvane::Audio::SfxManager>();
      if (!sfx) continue;
      const auto sources = sfx->Sources();
      // One remembered name per audio source; sources seen for the first time start with an empty
      // name.
      m_playing.resize(sources.size());
      for (size_t c = 0; c < sources.size(); ++c) {
        const std::string now = sources[c]->IsPlaying() ? sources[c]->GetAudioName() : "";
        // A clip is logged when its source changes to it, not on each frame it plays. One that
        // lasts six frames counts once, and it counts again after the source has been seen silent.
        if (!now.empty() && now != m_playing[c]) heard.push_back(now);
        m_playing[c] = now;
      }
    }
  }
  // Rounds to the nearest frame at 60 per second, so 1.6 s is 96 frames even if the float product
  // falls a hair short.
  void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
  int Heard(const std::string& clip) const { return static_cast<int>(std::count(heard.begin(), heard.end(), clip)); }
  // Goes through Step rather than the runtime directly, so clips that start during a gesture are
  // logged as well.
  void RunInput() {
    while (game->Input().Busy()) Step();
  }
  Vec2 At(const std::string& path) const {
    Node* n = game->Find(path);
    // A missing node is recorded as a failure and the origin returned, so the caller does not
    // dereference null.
    EXPECT_NE(n, nullptr) << path;
    return n ? platform::InputDriver::PointOf(*n) : Vec2{};
  }
  void Tap(const std::string& path) {
    game->Input().Tap(At(path));
    RunInput();
  }
  // The gesture starts where the node is at this moment, so a bag has to finish its ride before it
  // is dragged.
  void Drag(Node* node, Vec2 to) {
    ASSERT_NE(node, nullptr);
    game->Input().Drag(platform::InputDriver::PointOf(*node), to, 10);
    RunInput();
  }
  std::string Text(const std::string& path) const {
    auto* label = game->Get<platform::TextLabel>(path);
    // The marker text differs from an empty display, so a check for "" cannot pass just because
    // the label is missing.
    return label ? label->Text() : "<no label at " + path + ">";
  }
  bool Active(const std::string& path) const {
    Node* n = game->Find(path);
    return n && n->ActiveInHierarchy();
  }
  std::string Selector(int i) const { return std::string(kCheckout) + "/Selector_" + std::to_string(i); }
  // Maps each character to one key tap, with T for the total key: "25T" taps Key_2, Key_5 and
  // Key_Total.
  void Type(const std::string& keys) {
    for (char c : keys) Tap(std::string(kRegister) + "/Key_" + (c == 'T' ? std::string("Total") : std::string(1, c)));
  }

  // Front unstamped bag: ride, scale, the right picture, stamp, slide away.
  void WeighAndStamp() {
    QGRCashierBag* bag = mode->UnstampedBags().front();
    Seconds(1.6f);
    Drag(bag->GetNode(), At(std::string(kCheckout) + "/Scale"));
    Seconds(0.4f);
    ASSERT_TRUE(bag->HasScaled()) << "the bag lies on the scale";
    for (int i = 0; i < 3; ++i)
      if (Active(Selector(i)) && mode->Selectors()[i]->Id() == bag->Id()) {
        Tap(Selector(i));
        break;
      }
    ASSERT_TRUE(Active(std::string(kCheckout) + "/Stamp")) << "the right picture brings out the stamp";
    Node* stamp = game->Find(std::string(kCheckout) + "/Stamp");
    // The stamp is pulled by an offset from its own place; the 1.1 s that follow cover the
    // stamping and the slide.
    Drag(stamp, platform::InputDriver::PointOf(*stamp) + Vec2{300, 250});
    Seconds(1.1f);
  }
  // Front stamped bag: ride, register, the typed price, total, plastic bag.
  void RingUp(const std::string& digits) {
    QGRCashierBagStamped* bag = mode->StampedBags().front();
    Seconds(1.6f);
    Drag(bag->GetNode(), At(std::string(kRegister) + "/Plate"));
    Seconds(0.4f);
    ASSERT_TRUE(bag->IsPlacedOnRegister());
    Type(digits + "T");
    ASSERT_TRUE(bag->IsRegistered());
    Seconds(0.4f);
    Drag(bag->GetNode(), At(std::string(kCheckout) + "/PlasticBag"));
    Seconds(0.6f);
  }

  std::unique_ptr<game_test::TestRuntime> game;
  QGRCashierMode* mode = nullptr;
  Strings heard;

 private:
  Strings m_playing;
};

TEST_F(CashierTest, ACartOfThreeRunsBothPhasesToTheEnd) {
  // Four groceries for three slots, so one is left out of each choice; the cart holds bread twice
  // to show that equal ids stay separate bags.
  WriteAisle({"bak_bread", "bak_muffin", "bak_donut", "bak_cake"});
  Open("bakery", {"bak_bread", "bak_donut", "bak_bread"});
  ASSERT_EQ(mode->UnstampedBags().size(), 3u);
  ASSERT_EQ(mode->StampedBags().size(), 3u);
  EXPECT_TRUE(QGRSystem::Find()->GetCurrentGroceries().empty()) << "the cart is emptied at the counter";
  EXPECT_EQ(Heard("register_checkout"), 1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Active(Selector(i)));

  // A wrong picture first: only the undo sound, the stamp stays away.
  QGRCashierBag* first = mode->UnstampedBags().front();
  EXPECT_EQ(first->Id(), "bak_bread");
  Seconds(1.6f);
  Drag(first->GetNode(), At(std::string(kCheckout) + "/Scale"));
  Seconds(0.4f);
  Strings shown;
  int wrong = -1;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Active(Selector(i))) << i;
    shown.push_back(mode->Selectors()[i]->Id());
    if (shown.back() != "bak_bread") wrong = i;
  }
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "bak_bread"), 1) << "the bag's own grocery once among three";
  // With the count above, this shows one right picture and two different wrong ones.
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 3u);
  ASSERT_GE(wrong, 0);
  Tap(Selector(wrong));
  EXPECT_EQ(Heard("undo_button"), 1);
  EXPECT_FALSE(Active(std::string(kCheckout) + "/Stamp"));
  // Lets the wrong picture's flash run out, as it would swallow the next tap.
  Seconds(0.3f);

  // The first bag already lies on the scale and cannot be dragged, so the helper's ride and drag
  // change nothing here and it goes on to the right picture.
  WeighAndStamp();
  EXPECT_EQ(Heard("register_number_ding"), 1);
  EXPECT_EQ(Heard("print"), 1);
  EXPECT_EQ(Heard("place_tag"), 1);
  EXPECT_EQ(mode->UnstampedBags().size(), 2u) << "the stamped bag has slid away";
  EXPECT_FALSE(mode->HasScaled());
  WeighAndStamp();
  EXPECT_EQ(Heard("super_job") + Heard("great_job"), 0) << "no praise before the last unstamped bag";
  WeighAndStamp();
  EXPECT_TRUE(mode->UnstampedBags().empty());
  // Either praise clip will do, so the sum of the two is checked.
  EXPECT_EQ(Heard("super_job") + Heard("great_job"), 1);
  EXPECT_TRUE(mode->HasScaled()) << "the stamped phase has begun";

  RingUp("25");
  EXPECT_EQ(mode->StampedBags().size(), 2u);
  // The finished bag has left StampedBags, but its node is still the first child, which lets the
  // tag and scale be read.
  Node* firstStamped = game->Find(std::string(kCheckout) + "/BagsStamped")->Child(0);
  EXPECT_EQ(Text(firstStamped->Path() + "/TagText"), "$0.25");
  EXPECT_EQ(firstStamped->LocalScale().x, 0.0f) << "shrunk into the plastic bag";
  RingUp("199");
  EXPECT_EQ(Heard("cashier_excellent"), 0);
  RingUp("3");
  EXPECT_TRUE(mode->StampedBags().empty());
  EXPECT_EQ(Heard("cashier_excellent"), 1);
  EXPECT_EQ(Heard("item_drop"), 3);
  EXPECT_EQ(Heard("bag_insert"), 3);
  // The typed amounts add up to 227 cents; the aisle prices play no part.
  EXPECT_EQ(mode->Register()->Total(), 25 + 199 + 3);
}

TEST_F(CashierTest, RegisterKeysFollowTheTypingRules) {
  WriteAisle({"bak_bread", "bak_muffin", "bak_donut"});
  // With a cart of one, a single WeighAndStamp ends the first phase and opens the register phase.
  Open("bakery", {"bak_muffin"});
  Type("12T");
  EXPECT_EQ(Text(kDisplay), "") << "keys are dead until a bag lies on the register";
  WeighAndStamp();
  QGRCashierBagStamped* bag = mode->StampedBags().front();
  Seconds(1.6f);
  Drag(bag->GetNode(), At(std::string(kRegister) + "/Plate"));
  Seconds(0.4f);

  auto* total = game->Get<Quillberry::Supermarket::QGRCashierRegisterKey>(std::string(kRegister) + "/Key_Total");
  ASSERT_NE(total, nullptr);
  Type("T");
  EXPECT_FALSE(bag->IsRegistered()) << "the total key with nothing typed does nothing";
  struct Case {
    const char* keys;
    const char* shown;
    bool blinking;
  };
  // The display fills from the cents side: 1 gives $0.01, then 0 gives $0.10 and 5 gives $1.05. A
  // leading 0 is ignored, the third digit starts the total key blinking, and a fourth digit is
  // refused.
  for (const Case& c : {Case{"0", "", false}, Case{"1", "$0.01", false}, Case{"0", "$0.10", false},
                        Case{"5", "$1.05", true}, Case{"7", "$1.05", true}}) {
    Type(c.keys);
    EXPECT_EQ(Text(kDisplay), c.shown) << "after " << c.keys;
    EXPECT_EQ(total->Tweener().IsTweenPlaying("blink"), c.blinking) << "after " << c.keys;
  }
  // The three are 1, 0 and 5. The keys tapped before a bag was placed, the leading 0, the 7 and
  // the total key add none.
  EXPECT_EQ(Heard("cashier_button"), 3) << "only accepted digits click";
  Type("T");
  EXPECT_TRUE(bag->IsRegistered());
  EXPECT_FALSE(total->Tweener().IsTweenPlaying("blink"));
  EXPECT_EQ(Text(kDisplay), "");
  EXPECT_EQ(Text(bag->GetNode()->Path() + "/TagText"), "$1.05");
  EXPECT_EQ(mode->Register()->Total(), 105);
  // Gives the zoom and the key's tween time to finish, so the scales can be compared with exactly
  // 1.
  Seconds(0.5f);
  EXPECT_EQ(game->Find(kRegister)->LocalScale().x, 1.0f) << "zoomed out again";
  EXPECT_EQ(game->Find(std::string(kRegister) + "/Key_Total")->LocalScale().x, 1.0f) << "the key is back to size";
  Type("4");
  EXPECT_EQ(Text(kDisplay), "") << "the register is closed until the next bag";
}

TEST_F(CashierTest, MissedDropsGlideBackAndAFlashBlocksASecondTap) {
  WriteAisle({"bak_bread", "bak_muffin", "bak_donut"});
  Open("bakery", {"bak_donut"});
  QGRCashierBag* bag = mode->UnstampedBags().front();
  Seconds(1.6f);
  // Read after the ride has ended, since this is the place a missed drop must return to exactly.
  const Vec2 rest = bag->GetNode()->AnchoredPosition();
  Drag(bag->GetNode(), At(std::string(kCheckout) + "/Scale") + Vec2{0, 400});
  Seconds(0.4f);
  EXPECT_FALSE(bag->HasScaled());
  EXPECT_EQ(bag->GetNode()->AnchoredPosition().x, rest.x);
  EXPECT_EQ(bag->GetNode()->AnchoredPosition().y, rest.y);
  EXPECT_TRUE(bag->IsDraggable());
  EXPECT_EQ(Heard("item_to_cart"), 0);

  Drag(bag->GetNode(), At(std::string(kCheckout) + "/Scale"));
  Seconds(0.4f);
  ASSERT_TRUE(bag->HasScaled());
  EXPECT_FALSE(bag->IsDraggable()) << "a bag on the scale stays there";
  int wrong = 0;
  while (mode->Selectors()[wrong]->Id() == "bak_donut") ++wrong;
  // Queued by hand instead of through Tap, which would wait for the input to finish. Two steps
  // after each tap keep both within 4 frames, about 0.07 s and so inside the flash.
  game->Input().Tap(At(Selector(wrong)));
  Step(2);
  game->Input().Tap(At(Selector(wrong)));
  Step(2);
  EXPECT_EQ(Heard("undo_button"), 1) << "the second tap fell inside the 0.1 s flash";
  Seconds(0.3f);
  Tap(Selector(wrong));
  EXPECT_EQ(Heard("undo_button"), 2);
}

TEST_F(CashierTest, ThinContentNeverBreaksTheCounter) {
  // An aisle of one grocery: the bag's own picture is the only one offered.
  WriteAisle({"bak_bread"});
  Open("bakery", {"bak_bread"});
  Seconds(1.6f);
  QGRCashierBag* bag = mode->UnstampedBags().front();
  Drag(bag->GetNode(), At(std::string(kCheckout) + "/Scale"));
  Seconds(0.4f);
  int shown = 0;
  for (int i = 0; i < 3; ++i)
    if (Active(Selector(i))) {
      ++shown;
      EXPECT_EQ(mode->Selectors()[i]->Id(), "bak_bread");
    }
  // The two other slots stay hidden; the same picture is not repeated to fill them.
  EXPECT_EQ(shown, 1);

  // No aisle at all (a direct start without the fallback): no bags, and the counter idles quietly.
  game.reset();
  // Builds a fresh runtime for the second half; the bag and mode pointers from the first are dead
  // from here until Open sets mode again.
  SetUp();
  std::string scene = ReadSource("content/scenes/Cashier.json");
  {
    const std::string key = "\"m_fallbackAisleId\": \"";
    const size_t at = scene.find(key);
    ASSERT_NE(std::string::npos, at);
    const size_t end = scene.find('"', at + key.size());
    // Cuts only the text between the value's quotes, so a value of three letters loses three
    // characters and the JSON stays valid. The changed scene is added after SetUp and before Open,
    // so it is the one that loads.
    scene.erase(at + key.size(), end - at - key.size());
  }
  game->AddScene("Cashier", scene);
  Open("", {});
  EXPECT_TRUE(mode->UnstampedBags().empty());
  EXPECT_TRUE(mode->StampedBags().empty());
  Seconds(2.0f);
  Tap(std::string(kRegister) + "/Key_5");
  EXPECT_EQ(Text(kDisplay), "");
}

}  // namespace

namespace {

TEST_F(CashierTest, SelectCashierChoosesTheAisleOnItsEventOnly) {
  // Puts the component under a game controller in the lobby, so events can be broadcast to it
  // without opening the counter.
  game->AddScene("Lobby", R"({"roots": [{"template": "templates/engine/Engine"},
    {"name": "Canvas", "components": [{"type": "SceneStarter", "m_sceneControllerObjs": ["Canvas"]},
      {"type": "PtdGameController", "m_screenId": "lobby", "m_mainScreen": "Canvas/Main", "m_objectRoot": "Canvas/Main",
       "m_layerGroup": "Canvas/Main"}],
     "children": [{"name": "Main", "children": [{"name": "Venue", "components": [{"type": "PtdObject"},
       {"type": "QGRSelectCashier", "m_aisleId": "bakery",
        "m_aisleEv": {"m_type": 1, "m_eventId": "ev_cashier", "m_senderId": "lobby"}}]}]}]}]})");
  ASSERT_TRUE(game->Boot("Lobby")) << game->LogText();
  auto* select = game->Get<Quillberry::Supermarket::QGRSelectCashier>("Canvas/Main/Venue");
  ASSERT_NE(select, nullptr);
  ASSERT_NE(select->GameController(), nullptr);
  select->GameController()->BroadcastEvent(nullptr, Orvane::Pretend::BaseSenderEv("lobby", "ev_other"));
  EXPECT_EQ(QGRSystem::Find()->SelectedAisle(), "");
  // Upper case on purpose: the id is matched without regard to case, and the aisle is set within
  // the broadcast, with no frame stepped.
  select->GameController()->BroadcastEvent(nullptr, Orvane::Pretend::BaseSenderEv("lobby", "EV_CASHIER"));
  EXPECT_EQ(QGRSystem::Find()->SelectedAisle(), "bakery");
}

}  // namespace
