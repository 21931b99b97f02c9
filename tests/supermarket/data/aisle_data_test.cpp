/*
 * Checks an aisle's grocery list: the lookup built by InitData, the search for a position by id,
 * the random draws and the validation messages. Most aisles are built in memory by a helper that
 * prices the grocery at position i at 100 + i, so a price tells which entry a lookup returned. The
 * last test also reads an aisle from scene JSON, because some faults are reported during reading.
 */
#include "supermarket/data/aisle_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/scene_file.h"
#include "tests/support/test_runtime.h"

namespace {

using Quillberry::Supermarket::GroceryItemData;
using Quillberry::Supermarket::QGRAisleData;

using Ids = std::vector<std::string>;

// The pictures stay null, since the tests that use this helper look at ids, prices and messages
// about ids.
std::shared_ptr<QGRAisleData> MakeAisle(const Ids& ids) {
  auto aisle = std::make_shared<QGRAisleData>();
  aisle->Id = "test";
  for (size_t i = 0; i < ids.size(); ++i) aisle->GroceryItems.push_back({ids[i], nullptr, 100 + static_cast<int>(i)});
  return aisle;
}

// Keeps the order of the draw, so callers can compare sequences as well as sets.
Ids IdsOf(const std::vector<GroceryItemData>& items) {
  Ids out;
  for (const auto& i : items) out.push_back(i.Id);
  return out;
}

// A runtime only for its seeded random source.
class AisleDataTest : public ::testing::Test {
 protected:
  game_test::TestRuntime game;
};

TEST_F(AisleDataTest, TheIndexStopsAtTheFirstRepeatedIdAndLaterCallsChangeNothing) {
  // Indexing ends at the second a, so a and b can be found while c, which stands behind the
  // repeat, cannot.
  auto aisle = MakeAisle({"a", "b", "a", "c"});
  aisle->InitData();
  EXPECT_EQ(aisle->IndexedCount(), 2u);
  ASSERT_NE(aisle->GetGroceryItem("b"), nullptr);
  EXPECT_EQ(aisle->GetGroceryItem("b")->Price, 101);
  // The first of the repeated pair is the one indexed.
  EXPECT_EQ(aisle->GetGroceryItem("a")->Price, 100);
  EXPECT_EQ(aisle->GetGroceryItem("c"), nullptr);

  // The address is kept, not the price, so that entries copied elsewhere by the second InitData
  // would be noticed.
  const GroceryItemData* before = aisle->GetGroceryItem("a");
  aisle->InitData();
  EXPECT_EQ(aisle->IndexedCount(), 2u);
  EXPECT_EQ(aisle->GetGroceryItem("a"), before);
}

TEST_F(AisleDataTest, IndexLookupIgnoresLetterCaseAndGivesMinusOneForUnknownIds) {
  // The test never calls InitData here, and the search still answers. For the repeated prd_apple
  // it gives the first position, 0, and not 2.
  auto aisle = MakeAisle({"prd_apple", "prd_pear", "prd_apple"});
  EXPECT_EQ(aisle->GetGroceryItemIndex("prd_pear"), 1);
  EXPECT_EQ(aisle->GetGroceryItemIndex("PRD_Apple"), 0);
  EXPECT_EQ(aisle->GetGroceryItemIndex("prd_fig"), -1);
  EXPECT_EQ(aisle->GetGroceryItemIndex(""), -1);
}

// One draw: allowed holds the ids that may come out, and size is the exact number expected, which
// falls below count when the aisle without the exception runs short.
struct DrawCase {
  Ids aisle;
  int count;
  std::string exception;
  std::set<std::string> allowed;
  size_t size;
};

TEST_F(AisleDataTest, RandomGroceriesAreDistinctAllowedAndNeverEmptySlots) {
  const DrawCase cases[] = {
      {{"a", "b", "c"}, 2, "b", {"a", "c"}, 2},
      {{"a", "b", "c"}, 2, "zzz", {"a", "b", "c"}, 2},  // an unknown id excludes nothing
      {{"a", "b", "c"}, 2, "", {"a", "b", "c"}, 2},
      {{"a", "b", "c", "d", "e", "f"}, 5, "", {"a", "b", "c", "d", "e", "f"}, 5},
      {{"a", "b", "c"}, 5, "", {"a", "b", "c"}, 3},   // short aisle: fewer entries, all real
      {{"a", "b"}, 2, "a", {"b"}, 1},                 // would never end if the count were not limited
      {{"a"}, 2, "a", {}, 0},
      {{}, 5, "", {}, 0},
      {{"a", "b", "c"}, 0, "", {}, 0},
      {{"a", "b", "c"}, -2, "", {}, 0},
  };
  for (const DrawCase& c : cases) {
    auto aisle = MakeAisle(c.aisle);
    // The draws are random, so each case is repeated to give a bad pick more chances to appear.
    for (int round = 0; round < 20; ++round) {
      const Ids got = IdsOf(aisle->GetRandomGroceryItems(c.count, c.exception));
      const std::string label = "aisle of " + std::to_string(c.aisle.size()) + ", count " + std::to_string(c.count) +
                                ", exception \"" + c.exception + "\"";
      ASSERT_EQ(got.size(), c.size) << label;
      const std::set<std::string> distinct(got.begin(), got.end());
      EXPECT_EQ(distinct.size(), got.size()) << label;
      for (const std::string& id : got) EXPECT_TRUE(c.allowed.count(id)) << label << ": got " << id;
    }
  }
}

TEST_F(AisleDataTest, TwoOfThreeAroundAnExceptionComeInBothOrders) {
  auto aisle = MakeAisle({"a", "b", "c"});
  std::set<Ids> orders;
  // If both orders are equally likely, 200 draws miss one of them with a chance of 2 in 2^200.
  for (int i = 0; i < 200; ++i) orders.insert(IdsOf(aisle->GetRandomGroceryItems(2, "a")));
  EXPECT_EQ(orders, (std::set<Ids>{{"b", "c"}, {"c", "b"}}));
}

TEST_F(AisleDataTest, ValidationNamesEmptyRepeatedAndIncompleteGroceries) {
  auto aisle = MakeAisle({"a", "", "a"});
  aisle->Id.clear();
  std::vector<std::string> problems;
  aisle->Validate(problems);
  // Looking the messages up in a set leaves their order free and tolerates further ones.
  const std::set<std::string> got(problems.begin(), problems.end());
  for (const char* expected : {"Id is empty", "GroceryItems[1].Id is empty", "GroceryItems[2].Id \"a\" is repeated"})
    EXPECT_TRUE(got.count(expected)) << "missing: " << expected;

  // A negative price or a grocery without a picture is refused while the aisle is read.
  game.Rt().Registry().Add<QGRAisleData>("QGRAisleData");
  // The one grocery has a price of -1 and also lacks a Sprite, so a single build has to report
  // both: reading goes on after the first problem.
  const auto built = platform::SceneBuilder(game.Rt()).BuildScene(nlohmann::json::parse(R"({"roots": [{"name": "Aisle",
      "components": [{"type": "QGRAisleData", "Id": "x", "GroceryItems": [{"Id": "a", "Price": -1}]}]}]})"),
                                                                   "scenes/A.json");
  std::string lines;
  for (const auto& e : built.problems) lines += e.ToString() + "\n";
  EXPECT_NE(std::string::npos, lines.find("QGRAisleData.GroceryItems[0].Price\": -1 is outside the range from 0"))
      << lines;
  EXPECT_NE(std::string::npos, lines.find("QGRAisleData.GroceryItems[0].Sprite\": is required")) << lines;
}

}  // namespace
