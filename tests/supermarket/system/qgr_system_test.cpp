/*
 * Runs QGRSystem inside a booted headless game and checks sound, store link, cart and aisle
 * records. Each test writes its templates and saved data first, then calls Boot, which sets the
 * system pointer the test works with. Cart entries hold ids grouped by aisle, while GetAisleData
 * loads the records that turn those ids into items with prices and sprites. GetCurrentGroceries
 * joins the two, so its result depends on which records were loaded, in what order, and on whether
 * an incremental map is selected.
 */
#include "supermarket/system/qgr_system.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "supermarket/system/constants.h"
#include "tests/supermarket/system/market_fixture.h"

namespace {

using market_test::MarketTest;
using Quillberry::Supermarket::Constants;
using Quillberry::Supermarket::GroceryItemData;
using Quillberry::Supermarket::IncrementalMapData;
using Quillberry::Supermarket::QGRAisleData;
using Quillberry::Supermarket::QGRSystem;

using Ids_t = std::vector<std::string>;

// Order and repeats are kept, so a comparison with an id list also checks the sequence of the
// items.
Ids_t Ids(const std::vector<GroceryItemData>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.Id);
  return out;
}

class SystemTest : public MarketTest {
 protected:
  void SetUp() override {
    // The base creates the game that AddAisle writes into, so it has to run first.
    MarketTest::SetUp();
    // Six groceries are one more than a random draw of five takes; the three of dairy are fewer,
    // which covers the short case.
    AddAisle("produce", {{"prd_apple", 120}, {"prd_pear", 125}, {"prd_plum", 130}, {"prd_kiwi", 140},
                         {"prd_lime", 150}, {"prd_fig", 160}});
    AddAisle("dairy", {{"dai_milk", 229}, {"dai_egg", 299}, {"dai_brie", 350}});
  }
};

TEST_F(SystemTest, StartAppliesTheSavedVolumeAndStartsTheAmbienceOnce) {
  // The saved volume has to be in the data folder before Boot, because the values expected right
  // after it come from there.
  game->WriteData("ptddata.txt", R"({"m_soundVolume": 0.5})");
  Boot();
  ASSERT_NE(Sfx(), nullptr);
  EXPECT_FLOAT_EQ(Sfx()->Volume(), 0.5f);
  EXPECT_TRUE(system->IsSoundOn());
  EXPECT_EQ(system->GetCurrentBGM(), "ambience_store");
  game->Step();
  EXPECT_TRUE(Sfx()->IsSoundPlaying(Constants::SfxBackground));

  // The ambience loops without end and is not started again by a scene change.
  game->Step(300);
  // The 300 frames above last 5 s, two and a half times the 2 s clip, so a sound that did not loop
  // would have ended by now.
  ChangeScene("B");
  int channels = 0;
  for (auto* s : Sfx()->Sources()) channels += s->IsBusy() ? 1 : 0;
  // Scene B lists the same system templates as A, so a second start of the ambience would show up
  // as a second busy channel.
  EXPECT_EQ(channels, 1);
  EXPECT_TRUE(Sfx()->IsSoundPlaying(Constants::SfxBackground));
}

TEST_F(SystemTest, TheSoundSwitchChangesTheVolumeForThisRunOnly) {
  game->WriteData("ptddata.txt", R"({"m_soundVolume": 0.0})");
  Boot();
  EXPECT_FALSE(system->IsSoundOn());
  system->SetSoundOn(true);
  // Switching on goes to full volume, not back to the saved 0.0.
  EXPECT_FLOAT_EQ(Sfx()->Volume(), 1.0f);
  EXPECT_TRUE(system->IsSoundOn());
  system->SetSoundOn(false);
  EXPECT_FLOAT_EQ(Sfx()->Volume(), 0.0f);
  // The file still holds its exact text after both switches, so the next run starts from the saved
  // volume.
  EXPECT_EQ(game->ReadData("ptddata.txt"), R"({"m_soundVolume": 0.0})");
}

TEST_F(SystemTest, MoreGamesLinkFollowsTheStoreFlag) {
  // Both links are set, so the flag alone decides which one is returned.
  Boot(R"("m_moreGamesAndroid": "https://example.org/a", "m_moreGamesAmazon": "https://example.org/b")");
  EXPECT_EQ(system->MoreGamesLink(), "https://example.org/a");
  system->IsAmazon = true;
  EXPECT_EQ(system->MoreGamesLink(), "https://example.org/b");
}

TEST_F(SystemTest, TripStateSurvivesASceneChange) {
  Boot();
  EXPECT_EQ(system->SelectedAisle(), "");
  EXPECT_FALSE(system->SelectedIncrementalMap().has_value());
  EXPECT_FALSE(system->HasEnteredMap());

  QGRAisleData* produce = system->GetAisleData("produce");
  ASSERT_NE(produce, nullptr) << game->LogText();
  // InitData builds the index of the record, which must outlive the scene change together with the
  // record.
  produce->InitData();
  // Pear goes in before apple and again after it, so the result shows cart order with repeats, not
  // template order.
  system->AddCurrentGrocery("produce", "prd_pear");
  system->AddCurrentGrocery("produce", "prd_apple");
  system->AddCurrentGrocery("produce", "prd_pear");
  system->SetSelectedAisle("produce");
  system->SetHasEnteredMap(true);
  ChangeScene("B");

  QGRSystem* after = QGRSystem::Find();
  // Scene B names the system's template too, yet the instance from A stays the one in use.
  ASSERT_EQ(after, system);
  EXPECT_EQ(after->SelectedAisle(), "produce");
  EXPECT_TRUE(after->HasEnteredMap());
  EXPECT_EQ(after->IndexScene(), 1);
  // The same record comes back, index and all.
  EXPECT_EQ(after->GetAisleData("produce"), produce);
  // Asking for produce a second time has not listed its record twice.
  EXPECT_EQ(after->AisleDatas().size(), 1u);
  EXPECT_EQ(Ids(after->GetCurrentGroceries()), (Ids_t{"prd_pear", "prd_apple", "prd_pear"}));
  const auto groceries = after->GetCurrentGroceries();
  ASSERT_EQ(groceries.size(), 3u);
  // The cart was given only ids; the price of 120 and the sprite come from the aisle record.
  EXPECT_EQ(groceries[1].Price, 120);
  ASSERT_TRUE(groceries[1].Sprite);
  EXPECT_EQ(groceries[1].Sprite->name, "prd_apple");
}

TEST_F(SystemTest, TheCartIsKeptPerAisleAndCountsRepeats) {
  Boot();
  // Filling and counting the cart needs no loaded aisle record.
  system->AddCurrentGrocery("produce", "prd_apple");
  system->AddCurrentGrocery("dairy", "dai_milk");
  system->AddCurrentGrocery("produce", "prd_apple");
  EXPECT_EQ(system->GetCurrentGroceriesTotal("produce"), 2);
  EXPECT_EQ(system->GetCurrentGroceriesTotal("dairy"), 1);
  EXPECT_EQ(system->GetCurrentGroceriesTotal("bakery"), 0);
  // 2 for produce, 1 for dairy and 0 for the aisle without a cart.
  EXPECT_EQ(system->GetGroceriesCount({"produce", "dairy", "bakery"}), 3);
  ASSERT_NE(system->GetCart("dairy"), nullptr);
  EXPECT_EQ(system->GetCart("dairy")->front().AisleId, "dairy");
  EXPECT_EQ(system->GetCart("bakery"), nullptr);

  // Without a selected map this count is 0, even though the cart holds three entries.
  EXPECT_EQ(system->GetIncrementalGroceriesCount(), 0);
  IncrementalMapData map("Map");
  map.AisleIds = {"dairy", "bakery"};
  system->SetSelectedIncrementalMap(map);
  // Only the aisles of the map count: dairy gives 1, bakery 0, and the two apples in produce are
  // left out.
  EXPECT_EQ(system->GetIncrementalGroceriesCount(), 1);
}

TEST_F(SystemTest, AnEmptyCartWithoutAMapDrawsFiveGroceriesOfTheFirstLoadedAisle) {
  Boot();
  // Produce must be loaded before dairy, as the draw uses the first loaded record.
  QGRAisleData* produce = system->GetAisleData("produce");
  ASSERT_NE(system->GetAisleData("dairy"), nullptr);
  ASSERT_NE(produce, nullptr);
  produce->InitData();
  // This entry does not prevent the draw, because the cart of the first loaded aisle is still
  // empty.
  system->AddCurrentGrocery("dairy", "dai_milk");
  system->SetSelectedAisle("dairy");

  // The first loaded aisle decides, whatever the selected aisle is.
  const auto groceries = system->GetCurrentGroceries();
  ASSERT_EQ(groceries.size(), 5u);
  std::set<std::string> distinct;
  for (const auto& g : groceries) {
    EXPECT_NE(produce->GetGroceryItemIndex(g.Id), -1) << g.Id;
    EXPECT_TRUE(g.Sprite) << g.Id;
    distinct.insert(g.Id);
  }
  // The draw does not repeat a grocery: five items give five different ids.
  EXPECT_EQ(distinct.size(), 5u);
}

TEST_F(SystemTest, ARandomCartOfAShortAisleHasNoEmptySlots) {
  Boot();
  QGRAisleData* dairy = system->GetAisleData("dairy");
  ASSERT_NE(dairy, nullptr);
  const auto groceries = system->GetCurrentGroceries();
  const Ids_t ids = Ids(groceries);
  // A draw would take five, but dairy has three, so the result shrinks to three; with the set
  // below, each appears exactly once.
  EXPECT_EQ(groceries.size(), 3u);
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), (std::set<std::string>{"dai_milk", "dai_egg", "dai_brie"}));
  for (const auto& g : groceries) EXPECT_TRUE(g.Sprite) << g.Id;
}

TEST_F(SystemTest, AMapTripListsEveryLoadedAisleInLoadingOrderAndNeverDrawsAtRandom) {
  Boot();
  QGRAisleData* dairy = system->GetAisleData("dairy");
  QGRAisleData* produce = system->GetAisleData("produce");
  ASSERT_TRUE(dairy && produce);
  dairy->InitData();
  produce->InitData();
  // This map names no aisles, yet selecting it is enough to turn an empty cart into an empty
  // result instead of a draw.
  system->SetSelectedIncrementalMap(IncrementalMapData("Map"));
  EXPECT_TRUE(system->GetCurrentGroceries().empty());

  system->AddCurrentGrocery("produce", "prd_fig");
  system->AddCurrentGrocery("dairy", "dai_egg");
  system->AddCurrentGrocery("produce", "prd_kiwi");
  // Egg was added second but comes first because dairy was loaded first; within produce, fig and
  // kiwi keep their cart order.
  EXPECT_EQ(Ids(system->GetCurrentGroceries()), (Ids_t{"dai_egg", "prd_fig", "prd_kiwi"}));
}

TEST_F(SystemTest, WithoutAisleDataOrWithUnknownIdsNothingEmptyIsReturned) {
  Boot();
  system->AddCurrentGrocery("produce", "prd_apple");
  EXPECT_TRUE(system->GetCurrentGroceries().empty());
  EXPECT_TRUE(game->Log().Contains("no aisle data loaded")) << game->LogText();
  EXPECT_TRUE(system->GetCurrentGroceries(nullptr, true).empty());

  QGRAisleData* produce = system->GetAisleData("produce");
  ASSERT_NE(produce, nullptr);
  produce->InitData();
  system->AddCurrentGrocery("produce", "prd_durian");
  system->AddCurrentGrocery("produce", "prd_lime");
  // Apple was added before its record was loaded and is still found, since ids are looked up when
  // the list is asked for; the unknown id is skipped without leaving a gap.
  EXPECT_EQ(Ids(system->GetCurrentGroceries()), (Ids_t{"prd_apple", "prd_lime"}));
  EXPECT_EQ(game->Log().Count("grocery \"prd_durian\" is not in aisle \"produce\""), 1u) << game->LogText();
  // The cart itself still counts what the child dropped.
  EXPECT_EQ(system->GetCurrentGroceriesTotal("produce"), 3);
}

TEST_F(SystemTest, ClearingTheCartForgetsTheAisleDataAndTheMapButNotTheAisle) {
  Boot();
  ASSERT_NE(system->GetAisleData("produce"), nullptr);
  system->AddCurrentGrocery("produce", "prd_apple");
  system->SetSelectedAisle("produce");
  system->SetHasEnteredMap(true);
  system->SetSelectedIncrementalMap(IncrementalMapData("Map"));

  system->ClearCurrentGroceries();
  EXPECT_EQ(system->GetCurrentGroceriesTotal("produce"), 0);
  EXPECT_FALSE(system->SelectedIncrementalMap().has_value());
  EXPECT_TRUE(system->AisleDatas().empty());
  // No record is loaded any more, so there is nothing to draw from either.
  EXPECT_TRUE(system->GetCurrentGroceries().empty());
  EXPECT_EQ(system->SelectedAisle(), "produce");
  EXPECT_TRUE(system->HasEnteredMap());
}

TEST_F(SystemTest, AisleDataIsLoadedOnceAndSharedForTheRun) {
  // The file is named pantry while its record carries another Id, for the mismatch checked at the
  // end.
  AddAisle("pantry", {{"pan_rice", 229}}, "cupboard");
  Boot();
  EXPECT_EQ(system->GetAisleData("bakery"), nullptr);
  EXPECT_EQ(system->GetAisleData(""), nullptr);
  // Failed lookups return null and add nothing to the loaded list.
  EXPECT_TRUE(system->AisleDatas().empty());

  QGRAisleData* produce = system->GetAisleData("produce");
  ASSERT_NE(produce, nullptr);
  produce->InitData();
  // This empties the loaded list but does not destroy the records, so the pointer held here stays
  // usable.
  system->ClearCurrentGroceries();
  // A new trip gets the same record, whose index was built in the earlier one.
  QGRAisleData* again = system->GetAisleData("produce");
  EXPECT_EQ(again, produce);
  // All six are indexed without a second InitData call.
  EXPECT_EQ(again->IndexedCount(), 6u);
  system->AddAisleData(again);
  // Adding a record that is already listed changes nothing.
  EXPECT_EQ(system->AisleDatas().size(), 1u);

  // A record whose Id differs from its file name is still returned, with a warning.
  ASSERT_NE(system->GetAisleData("pantry"), nullptr);
  EXPECT_TRUE(game->Log().Contains("aisledata/pantry carries the Id \"cupboard\"")) << game->LogText();
}

}  // namespace
