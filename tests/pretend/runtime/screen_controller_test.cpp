/*
 * Boots a headless scene with a scaler, a disabled mask and a screen controller at three screen
 * sizes, and checks which match mode the scaler ends up with. The scene starter lists the
 * controller's object, and the results are read straight after Boot, with no frame stepped in
 * between. A last test boots the controller with neither scaler nor mask and expects no log entry
 * about scene controller objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kernel/register.h"
#include "platform/components/groups.h"
#include "pretend/register.h"
#include "pretend/runtime/screen_controller.h"
#include "tests/support/test_runtime.h"

namespace {

using platform::ScreenMatchMode;

struct ScreenCase {
  int width;
  int height;
  ScreenMatchMode expected;
};

class ScreenControllerTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenControllerTest, WideScreensSwitchTheScalerMode) {
  const ScreenCase c = GetParam();
  game_test::TestRuntime game({c.width, c.height});
  game.Register(RegisterKernelComponents, RegisterPretendComponents);
  game.AddScene("S", R"({"roots": [{"name": "Canvas", "components": [
      {"type": "ScreenScaler", "screenMatchMode": 0},
      {"type": "SceneStarter", "m_sceneControllerObjs": ["Canvas/Ctl"]}],
    "children": [{"name": "Ctl", "components": [{"type": "PtdScreenController", "m_mainScreenScaler": "Canvas",
                                                 "m_mainMask": "Canvas/Mask"}]},
                 {"name": "Mask", "components": [{"type": "RectMask", "enabled": false}]}]}]})");
  // The mask is disabled in the scene text, so the enabled check below passes only if the boot
  // switched it on.
  ASSERT_TRUE(game.Boot()) << game.LogText();
  EXPECT_EQ(game.Need<platform::ScreenScaler>("Canvas").MatchMode(), c.expected) << c.width << "x" << c.height;
  EXPECT_TRUE(game.Need<platform::RectMask>("Canvas/Mask").Enabled());
  EXPECT_EQ(game.Need<Orvane::Pretend::PtdScreenController>("Canvas/Ctl").m_screenModeIphoneX, ScreenMatchMode::Expand);
}

// The ratios are about 2.22, exactly 2 and about 1.78. Only the first expects Expand, so a ratio
// of exactly 2 still counts as normal.
INSTANTIATE_TEST_SUITE_P(Ratios, ScreenControllerTest,
                         ::testing::Values(ScreenCase{2400, 1080, ScreenMatchMode::Expand},
                                           ScreenCase{2160, 1080, ScreenMatchMode::MatchWidthOrHeight},
                                           ScreenCase{1920, 1080, ScreenMatchMode::MatchWidthOrHeight}));

TEST(ScreenControllerAlone, WithoutScalerOrMaskDoesNothing) {
  // This size expects Expand in the cases above, so the controller meets a wide screen with no
  // scaler to change.
  game_test::TestRuntime game({2400, 1080});
  game.Register(RegisterKernelComponents, RegisterPretendComponents);
  game.AddScene("S", R"({"roots": [{"name": "Canvas", "components": [
      {"type": "SceneStarter", "m_sceneControllerObjs": ["Canvas"]}, {"type": "PtdScreenController"}]}]})");
  ASSERT_TRUE(game.Boot()) << game.LogText();
  game.Step();
  EXPECT_FALSE(game.Log().Contains("scene controller objects")) << game.LogText();
}

}  // namespace
