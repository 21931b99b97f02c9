// Bad free-play content is named by the content validator with file, node and field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/validator.h"
#include "tests/pretend/behaviours/freeplay_fixture.h"

namespace behaviour_test {
namespace {

// Writes faulty scenes, runs the content validator over them and looks for a matching error for
// each fault. A new case takes two parts that must agree: a node with the bad field, and a row
// naming its file, node path and message.
class FreePlayValidateTest : public FreePlayTest {};

TEST_F(FreePlayValidateTest, NamesBadContent) {
  // Both folders hold a picture of the same name and Board lists both folders, so the name alone
  // would not tell which picture is meant.
  Picture("stickers/star", 10, 10);
  Picture("more/star", 10, 10);
  game->AddScene("Bad", R"({"roots": [{"name": "Canvas", "children": [
      {"name": "Knob", "components": [{"type": "PtdTappable", "m_tapData": []}]},
      {"name": "Cone", "components": [{"type": "PtdStackCloner", "m_maxItem": 1, "m_spriteFolder": "scoops"}]},
      {"name": "Board", "components": [{"type": "PtdTapCloneableCore", "m_maxCount": 3, "m_spriteFolders": ["stickers", "more"]}]},
      {"name": "Dice", "components": [{"type": "PtdRandomNumber", "m_minNumber": 6, "m_maxNumber": 1}]},
      {"name": "Doll", "components": [{"type": "PtdResourceLoadable", "m_folderName": "hats/../../secrets"}]},
      {"name": "Note", "components": [{"type": "PtdArrayable", "m_keyData": [{"m_id": "a"}, {"m_id": "a"}]}]}]}]})");
  // This reference is well formed but leads to a node that does not exist. A single validator run
  // has to report it along with the faults of the other scene.
  game->AddScene("Dangling", R"({"roots": [{"name": "Canvas", "children": [
      {"name": "Oven", "components": [{"type": "PtdPoolable", "m_items": [{"m_item": "Canvas/Nowhere"}]}]}]}]})");
  const platform::ValidationReport report = platform::ValidateContent(game->Rt());
  struct Expect {
    const char* file;
    const char* node;
    const char* text;
  };
  for (const Expect& e : {Expect{"scenes/Bad", "Canvas/Knob", "m_tapData: a tappable needs at least one state"},
                          Expect{"scenes/Bad", "Canvas/Cone", "PtdStackCloner.m_maxItem\": 1 is outside the range"},
                          Expect{"scenes/Bad", "Canvas/Board", "picture name \"star\" is in \"stickers\" and in \"more\""},
                          Expect{"scenes/Bad", "Canvas/Dice", "m_minNumber: 6 is above m_maxNumber 1"},
                          Expect{"scenes/Bad", "Canvas/Doll", "m_folderName: resource name \"hats/../../secrets\" would reach outside"},
                          Expect{"scenes/Bad", "Canvas/Note", "m_keyData: key \"a\" is used twice"},
                          Expect{"scenes/Dangling", "Canvas/Oven", "Canvas/Nowhere"}}) {
    // File and text are searched as parts, while the node path must match exactly. All three must
    // come from the same error, so the right message on the wrong node does not pass.
    bool found = false;
    for (const platform::LoadError& err : report.errors)
      found = found || (err.file.find(e.file) != std::string::npos && err.nodePath == e.node &&
                        err.ToString().find(e.text) != std::string::npos);
    // Gathered for the failure message, so that a row without a match shows what was reported
    // instead.
    std::string all;
    for (const platform::LoadError& err : report.errors) all += err.ToString() + "\n";
    EXPECT_TRUE(found) << e.node << ": " << e.text << "\n" << all;
  }
}

}  // namespace
}  // namespace behaviour_test
