// Scrolling, dragging and the alert: the glide decays by its rate per second and stops inside the limits;
// drags are converted to canvas units; the sideways strip takes its range from a reference width; alert
// answers run their callback once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/components/groups.h"
#include "platform/components/image.h"
#include "tests/support/test_runtime.h"
#include "ui/alert.h"
#include "ui/draggable.h"
#include "ui/register.h"
#include "ui/scrollable.h"

namespace {

using namespace Orvane::UI;
using platform::Vec2;

// Keeps the runtime behind a pointer so that one test can boot more than once, as the draggable
// test does for two screen widths.
class ScrollTest : public ::testing::Test {
 protected:
  // A canvas at reference 1920 x 1080 on a screen of `width` pixels (3840 gives a root scale of 2).
  void Boot(const std::string& children, int width = 1920) {
    game_test::TestRuntimeOptions o;
    o.width = width;
    // The 16:9 height matches the reference aspect, so width and height give the same scale: 3840
    // / 1920 and 2160 / 1080 are both 2.
    o.height = width * 9 / 16;
    game.reset();  // one runtime at a time
    game = std::make_unique<game_test::TestRuntime>(o);
    game->Register(RegisterUIComponents);
    game->AddScene("S", R"({"roots": [{"name": "Canvas", "components": [{"type": "ScreenScaler",
        "referenceResolution": [1920, 1080], "screenMatchMode": 1}], "children": [)" + children + "]}]}");
    ASSERT_TRUE(game->Boot()) << game->LogText();
    game->Step();
  }
  // Takes the distance in screen pixels, not canvas units, and returns only when the whole drag
  // has been played.
  void Drag(const std::string& path, Vec2 by, int steps) {
    const Vec2 from = platform::InputDriver::PointOf(game->Need(path));
    game->Input().Drag(from, from + by, steps);
    while (game->Input().Busy()) game->Step();
  }
  std::unique_ptr<game_test::TestRuntime> game;
};

TEST_F(ScrollTest, GlideDecaysByTheRatePerSecondAndStopsBelowOne) {
  Boot(R"({"name": "Strip", "size": [100, 100]})");
  platform::Node& strip = game->Need("Canvas/Strip");
  CScrollable scroll(&strip, SwipeAxis::Horizontal, {-100000, 100000});
  scroll.SetVelocity({1000, 0});
  scroll.UpdateScroll(0.5f);
  // The speed decays before it is applied: half a second takes 1000 down to 10, a factor of 0.01
  // (0.0001 per second), and the node then moves 10 * 0.5 = 5 units.
  EXPECT_NEAR(scroll.Velocity().x, 10.0f, 1e-3f);
  EXPECT_NEAR(strip.AnchoredPosition().x, 5.0f, 1e-3f);
  // Two more seconds. Decay alone would leave a tiny speed, so the exact zero below shows the
  // cut-off at work.
  for (int i = 0; i < 120; ++i) scroll.UpdateScroll(1.0f / 60.0f);
  EXPECT_EQ(scroll.Velocity().x, 0.0f);
}

TEST_F(ScrollTest, ScrollAndGlideStayWithinTheLimitsAndPullAStrayNodeBack) {
  Boot(R"({"name": "Strip", "size": [100, 100]})", 3840);
  platform::Node& strip = game->Need("Canvas/Strip");
  CScrollable scroll(&strip, SwipeAxis::Vertical, {-50, 200});
  scroll.OnBeginScroll();
  scroll.OnScroll({0, 300});  // 150 canvas units at root scale 2
  EXPECT_NEAR(strip.AnchoredPosition().y, 150.0f, 1e-3f);
  scroll.UpdateScroll(1.0f / 60.0f);
  // Scroll calls add up: another 150 units would reach 300, past the limit of 200.
  scroll.OnScroll({0, 300});
  EXPECT_NEAR(strip.AnchoredPosition().y, 200.0f, 1e-3f) << "held at the upper limit";
  scroll.UpdateScroll(1.0f / 60.0f);
  scroll.OnEndScroll();
  // The release leaves upward speed, so the next 60 frames push against the limit and show that a
  // glide is clamped as well as a drag.
  EXPECT_GT(scroll.Velocity().y, 0.0f);
  for (int i = 0; i < 60; ++i) scroll.UpdateScroll(1.0f / 60.0f);
  EXPECT_NEAR(strip.AnchoredPosition().y, 200.0f, 1e-3f);
  // The node is put outside the range by other means than scrolling; a single frame must bring it
  // to the nearer limit, -50.
  strip.SetAnchoredPosition({0, -500});
  scroll.UpdateScroll(1.0f / 60.0f);
  EXPECT_NEAR(strip.AnchoredPosition().y, -50.0f, 1e-3f);
}

TEST_F(ScrollTest, DraggableMovesInCanvasUnitsAndComesToTheFront) {
  const std::string scene = R"({"name": "Card", "size": [200, 200], "components": [{"type": "Image"}, {"type": "UIDraggable"}]},
          {"name": "Other", "pos": [600, 0], "size": [200, 200], "components": [{"type": "Image"}]})";
  float moved[2] = {0, 0};
  // The same 300 px drag runs at scale 1 and scale 2. Card is listed before Other, so a sibling
  // index of 1 means the drag brought it to the front.
  for (int i = 0; i < 2; ++i) {
    Boot(scene, i == 0 ? 1920 : 3840);
    Drag("Canvas/Card", {300, 0}, 10);
    moved[i] = game->Need("Canvas/Card").AnchoredPosition().x;
    EXPECT_EQ(game->Need("Canvas/Card").SiblingIndex(), 1);
  }
  EXPECT_GT(moved[0], 200.0f);
  EXPECT_NEAR(moved[1], moved[0] / 2.0f, 1e-3f) << "the same pixels move half as far on a canvas scaled by 2";
}

TEST_F(ScrollTest, SidewaysStripTakesItsRangeFromTheReferenceAndStartsAtItsLeftEnd) {
  Boot(R"({"name": "Strip", "size": [3000, 400], "components": [{"type": "Image"},
             {"type": "UIScrollable", "m_reference": "Canvas/Strip/Content"}],
           "children": [{"name": "Content", "pos": [100, 0], "size": [3000, 400]}]},
          {"name": "Mask", "size": [10, 10], "components": [{"type": "UIMask"}]})");
  platform::Node& strip = game->Need("Canvas/Strip");
  auto* s = game->Get<UIScrollable>("Canvas/Strip");
  // h = |3000 - 1920| / 2 = 540: left = 440, right = 640.
  EXPECT_NEAR(s->Left(), 440.0f, 1e-3f);
  // The content's offset of 100 shifts the ends: 540 - 100 on the left, 540 + 100 on the right.
  EXPECT_NEAR(s->Right(), 640.0f, 1e-3f);
  EXPECT_NEAR(strip.AnchoredPosition().x, 440.0f, 1e-3f);
  Drag("Canvas/Strip", {-2000, 0}, 10);
  // The right end is the negative of Right(), so the strip ranges from 440 down to -640. From 440,
  // a drag of 2000 px would go far past that end and is held there.
  EXPECT_NEAR(strip.AnchoredPosition().x, -640.0f, 1e-3f);
  EXPECT_NE(game->Need("Canvas/Mask").GetComponent<platform::RectMask>(), nullptr);
}

TEST_F(ScrollTest, AlertAnswersRunTheirCallbackOnceAndShowClearsEverything) {
  Boot(R"({"name": "Alert", "components": [{"type": "UIAlert", "m_title": "Canvas/Alert/Title",
             "m_desc": "Canvas/Alert/Desc", "m_buttonYes": "Canvas/Alert/Yes", "m_buttonNo": "Canvas/Alert/No"}],
           "children": [{"name": "Title", "components": [{"type": "TextLabel"}]},
                        {"name": "Desc", "components": [{"type": "TextLabel"}]},
                        {"name": "Yes", "size": [100, 100], "components": [{"type": "Image"},
                          {"type": "UiButton", "onClick": [{"target": "Canvas/Alert", "method": "OnYes"}]}]},
                        {"name": "No", "pos": [300, 0], "size": [100, 100], "components": [{"type": "Image"},
                          {"type": "UiButton", "onClick": [{"target": "Canvas/Alert", "method": "OnNo"}]}]}]})");
  auto* alert = game->Get<UIAlert>("Canvas/Alert");
  alert->InitAlert();
  EXPECT_FALSE(game->Need("Canvas/Alert").ActiveSelf());
  int yes = 0, no = 0;
  // Show comes first because it wipes the texts and callbacks; anything set before it would be
  // lost.
  alert->Show(true).SetTitle("Go?").SetDescription("To the cashier").BindYes([&] { ++yes; }).BindNo([&] { ++no; });
  EXPECT_EQ(game->Get<platform::TextLabel>("Canvas/Alert/Title")->Text(), "Go?");
  game->Input().Tap(platform::InputDriver::PointOf(game->Need("Canvas/Alert/Yes")));
  while (game->Input().Busy()) game->Step();
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
  EXPECT_FALSE(game->Need("Canvas/Alert").ActiveSelf());
  alert->Show(true);
  EXPECT_EQ(game->Get<platform::TextLabel>("Canvas/Alert/Title")->Text(), "");
  EXPECT_FALSE(game->Need("Canvas/Alert/Yes").ActiveSelf()) << "no yes button without a new BindYes";
  // Called directly, since the hidden button takes no tap; the callback from the first showing
  // must not run again.
  alert->OnYes();
  EXPECT_EQ(yes, 1);
  alert->Show(true).BindNo([&] { ++no; });
  game->Input().Tap(platform::InputDriver::PointOf(game->Need("Canvas/Alert/No")));
  while (game->Input().Busy()) game->Step();
  EXPECT_EQ(no, 1);
}

}  // namespace
