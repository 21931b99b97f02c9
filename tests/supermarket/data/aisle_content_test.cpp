// The bundled aisle templates against the rules the modes rely on.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/game.h"
#include "platform/headless/backend.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "supermarket/data/aisle_data.h"
#include "tests/support/test_runtime.h"

namespace {

using Quillberry::Supermarket::QGRAisleData;

TEST(AisleContentTest, BundledAislesLoadAndKeepIdsUniquePricesWholeDollarsAndRandomCartsFull) {
  platform::RuntimeOptions options;
  options.contentDir = std::string(SMK_SOURCE_DIR) + "/content";
  platform::Runtime rt(options, platform::headless::MakeHeadlessServices(game_test::TestDir("data")));
  RegisterGameComponents(rt.Registry());

  const std::map<std::string, std::string> prefixes = {
      {"produce", "prd_"}, {"bakery", "bak_"}, {"dairy", "dai_"}, {"pantry", "pan_"}};
  std::set<std::string> allIds;
  for (const auto& [aisle, prefix] : prefixes) {
    const platform::TemplateRef tmpl = rt.GetResources().LoadTemplate("aisledata/" + aisle);
    ASSERT_TRUE(tmpl && tmpl->root) << aisle << " does not load";
    const QGRAisleData* data = tmpl->root->GetComponent<QGRAisleData>();
    ASSERT_NE(data, nullptr) << aisle;
    EXPECT_EQ(data->Id, aisle);
    EXPECT_TRUE(data->BgSprite) << aisle << " has no checkout background";
    // Five for a random cart, so also the three the cashier's selectors need.
    EXPECT_GE(data->GroceryItems.size(), 5u) << aisle;
    for (const auto& item : data->GroceryItems) {
      EXPECT_EQ(item.Id.rfind(prefix, 0), 0u) << aisle << ": " << item.Id;
      // One- and two-digit prices would show without a point on the scanner.
      EXPECT_GE(item.Price, 100) << item.Id;
      ASSERT_TRUE(item.Sprite) << item.Id;
      EXPECT_EQ(item.Sprite->name, item.Id);
      EXPECT_TRUE(allIds.insert(item.Id).second) << item.Id << " is in two aisles";
    }
  }
}

}  // namespace
