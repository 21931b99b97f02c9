/*
 * Exercises the persister of the game's saved state over an in-memory store: first run, round
 * trip, damaged or unreadable files, a folder held by another instance, and the choice of scene
 * records. A test prepares the store, calls Start to load a persister from it, and compares the
 * stored text, the loaded data and the log. Store, log and serializer last for the whole test, so
 * a second Start acts as the next launch of the game.
 */
#include <gtest/gtest.h>

#include <memory>

#include "memory_file_store.h"
#include "platform/node.h"
#include "platform/log.h"
#include "serialization/game_persisters.h"
#include "serialization/ptd_persister.h"

using Orvane::Pretend::KVData;
using Orvane::Pretend::PtdPersister;
using Orvane::Pretend::PtdPersisterData;
using Orvane::Pretend::SaveObjectData;
using Orvane::Serialization::JsonDataSerializer;
using testing_support::MemoryFileStore;

namespace {

// The exact text of a new file. Members, their order and their starting values all count, so a
// change to the saved data has to be made here too. The temporary record has no place in it.
constexpr const char* kFirstRun =
    R"({"m_stopRateGame":false,"m_soundVolume":1,"m_bgmVolume":1,"m_sceneData":[],)"
    R"("m_records":{"id":"rec","kv":[]},"m_processedRecords":{"id":"processed_rec","kv":[]}})";

class PtdPersisterTest : public ::testing::Test {
 protected:
  // A persister initialised from the store as it is now.
  std::shared_ptr<PtdPersister> Start() {
    // Init is called directly, with no node or GamePersisters around the persister, so only
    // loading and first writing take place.
    auto p = std::make_shared<PtdPersister>();
    p->Init(serializer);
    return p;
  }
  bool Logged(platform::LogLevel level, const std::string& text) const {
    // Level and text must match on the same line, so a message logged at another level does not
    // count.
    for (const auto& line : log.Lines())
      if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
  }

  // The serializer is built from the two members above it, so it has to stay the last of the
  // three.
  MemoryFileStore files;
  platform::Log log;
  JsonDataSerializer serializer{files, log};
};

}  // namespace

TEST_F(PtdPersisterTest, FirstRunWritesNewFileAtOnce) {
  auto p = Start();
  EXPECT_TRUE(Logged(platform::LogLevel::Info, "ptd data doesnt exist, create new"));
  // Save has not been called, so the file must have been written by Init.
  EXPECT_EQ(kFirstRun, files.Text("ptddata.txt"));
  EXPECT_EQ("temporary", p->GetTemp().id);
  EXPECT_EQ(1.0f, p->SoundVolume());
}

TEST_F(PtdPersisterTest, TemporaryRecordsAreNeverWritten) {
  auto p = Start();
  // The pair goes into a record kept only in memory: the saved text stays that of a new file, and
  // the next launch starts with none.
  p->GetTemp().AddPair(KVData("t", 1));
  p->Save(serializer);
  EXPECT_EQ(kFirstRun, files.Text("ptddata.txt"));
  auto again = Start();
  EXPECT_EQ(0, again->GetTemp().Count());
}

TEST_F(PtdPersisterTest, SaveLoadRoundTrip) {
  auto p = Start();
  p->SetSoundVolume(0.7f);
  p->SetSceneData("Kitchen");
  SaveObjectData apple("Apple");
  // The values cover a negative number, an empty string, one key added twice, quotes that need
  // escaping and a two-byte UTF-8 letter.
  apple.AddPair(KVData("x", -120));
  apple.AddPair(KVData("y", 35));
  apple.AddPair(KVData("parent", ""));
  apple.AddPairWithValue("pool_release1", "Apple (1)");
  apple.AddPairWithValue("pool_release1", "Apple \"2\" \xC3\xA4");
  p->SetObjectData(apple);
  p->SetObjectData(SaveObjectData("Pear"));
  p->SetSceneData("Garden");
  p->GetRecord().InsertPair(KVData("stars", 3));
  p->GetProcessedRecord().AddPairWithValue("gift", "bear");
  p->Save(serializer);

  const std::string text = files.Text("ptddata.txt");
  EXPECT_NE(std::string::npos, text.find(R"("m_soundVolume":0.7,)")) << text;

  auto loaded = Start();
  EXPECT_TRUE(loaded->Data() == p->Data()) << "saved: " << text;
  // Chosen as "KITCHEN" and "apple" after being saved as "Kitchen" and "Apple": lookups ignore
  // case, and choosing the scene this way adds no third entry.
  loaded->SetSceneData("KITCHEN");
  ASSERT_NE(nullptr, loaded->GetObjectData("apple"));
  EXPECT_EQ(apple, *loaded->GetObjectData("apple"));
  EXPECT_EQ(2u, loaded->Data().m_sceneData.size());
  // Saving what was loaded gives the same text again.
  loaded->Save(serializer);
  EXPECT_EQ(text, files.Text("ptddata.txt"));
}

TEST_F(PtdPersisterTest, UnreadableFileIsKeptAsideAndGameStartsFresh) {
  // The first three do not parse; the last three are valid JSON but not objects. Both kinds are
  // treated as damaged.
  const char* bad[] = {"", "{\"m_sceneData\":[", "not json", "[1,2]", "42", "null"};
  for (const char* text : bad) {
    SCOPED_TRACE(std::string("file text: \"") + text + "\"");
    log.Clear();
    // An older damaged copy is already there and must give way to the newest one.
    files.Put("ptddata.txt.corrupt", "older");
    files.Put("ptddata.txt", text);
    auto p = Start();
    EXPECT_EQ(text, files.Text("ptddata.txt.corrupt"));
    EXPECT_EQ(kFirstRun, files.Text("ptddata.txt"));
    EXPECT_TRUE(p->Data() == PtdPersisterData());
    EXPECT_TRUE(Logged(platform::LogLevel::Warning, "ptddata.txt.corrupt"));
    // The first-run message must stay out of the log, so that a damaged file is not mistaken for a
    // missing one.
    EXPECT_FALSE(Logged(platform::LogLevel::Info, "ptd data doesnt exist"));
  }
}

TEST_F(PtdPersisterTest, UnreadableFileThatCannotBeMovedIsLeftAlone) {
  files.Put("ptddata.txt", "{broken");
  // The damaged file cannot be set aside, so writing a new one would destroy the only copy. The
  // game runs on starting values and writes nothing.
  files.failRenames = true;
  auto p = Start();
  EXPECT_EQ("{broken", files.Text("ptddata.txt"));
  EXPECT_EQ(0, files.writes);
  EXPECT_TRUE(p->Data() == PtdPersisterData());
  EXPECT_TRUE(Logged(platform::LogLevel::Error, "ptddata.txt"));
}

TEST_F(PtdPersisterTest, AFileTheSystemCannotReadIsNeitherMovedNorOverwritten) {
  const std::string saved = R"({"m_stopRateGame":true,"m_soundVolume":0.5})";
  files.Put("ptddata.txt", saved);
  // A failed read says nothing about the content, which may be perfectly good, so the file is not
  // treated as damaged.
  files.failReads = true;
  auto p = Start();
  EXPECT_TRUE(p->Data() == PtdPersisterData());
  // The refusal has to outlast loading: a later change and Save must not replace the file with
  // data that never included it.
  p->SetSceneData("KITCHEN");
  p->Save(serializer);
  EXPECT_EQ(saved, files.Text("ptddata.txt"));
  EXPECT_EQ("<missing>", files.Text("ptddata.txt.corrupt"));
  EXPECT_EQ(0, files.writes);
  // The part in brackets is the store's own last error, passed on in the message.
  EXPECT_TRUE(Logged(platform::LogLevel::Error, "ptddata.txt could not be read (memory/ptddata.txt: Input/output error)"));
}

TEST_F(PtdPersisterTest, ASecondInstanceSaysSoOnceAndDoesNotSave) {
  // The file already exists, so Start only has to read it. The two saves that follow must give one
  // message between them, and not one about a failed write.
  files.Put("ptddata.txt", kFirstRun);
  files.heldElsewhere = true;
  auto p = Start();
  p->SetSceneData("KITCHEN");
  p->Save(serializer);
  p->Save(serializer);
  EXPECT_EQ(kFirstRun, files.Text("ptddata.txt"));
  EXPECT_EQ(1u, log.Count("another instance of the game is using the data folder memory, this one does not save"));
  EXPECT_EQ(0u, log.Count("could not write"));
}

TEST_F(PtdPersisterTest, MissingAndWrongTypedMembersTakeNewFileValues) {
  struct Case {
    const char* text;
    float sound;
    float bgm;
  };
  // Volumes are held between 0 and 1, so 5 gives 1 and -0.5 gives 0. Text, null and a number too
  // large for a float leave the starting value of 1.
  const Case cases[] = {
      {R"({})", 1.0f, 1.0f},
      {R"({"m_soundVolume":0.25,"m_bgmVolume":0})", 0.25f, 0.0f},
      {R"({"m_soundVolume":5})", 1.0f, 1.0f},
      {R"({"m_soundVolume":-0.5})", 0.0f, 1.0f},
      {R"({"m_soundVolume":"loud","m_bgmVolume":null})", 1.0f, 1.0f},
      {R"({"m_soundVolume":1e300})", 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    files.Put("ptddata.txt", c.text);
    auto p = Start();
    EXPECT_EQ(c.sound, p->SoundVolume()) << c.text;
    EXPECT_EQ(c.bgm, p->Data().m_bgmVolume) << c.text;
  }

  files.Put("ptddata.txt",
            R"({"m_stopRateGame":1,"m_sceneData":{"a":1},"m_records":[],"m_processedRecords":{"kv":[{"k":"g","v":"1"}]},)"
            R"("m_future":true})");
  auto p = Start();
  EXPECT_FALSE(p->Data().m_stopRateGame);
  EXPECT_TRUE(p->Data().m_sceneData.empty());
  EXPECT_EQ("rec", p->GetRecord().id);
  EXPECT_EQ("processed_rec", p->GetProcessedRecord().id);
  EXPECT_EQ(1, p->GetProcessedRecord().Count());
  EXPECT_NE(std::string::npos, files.Text("ptddata.txt").find("m_future")) << "a readable file is not rewritten at load";
  EXPECT_FALSE(files.Exists("ptddata.txt.corrupt"));
}

TEST_F(PtdPersisterTest, SceneSelection) {
  // Two entries whose ids differ only in case. Choosing "SHOP" lands on the second, so b is found
  // and a is not.
  files.Put("ptddata.txt",
            R"({"m_sceneData":[{"m_sceneId":"Shop","m_saveables":[{"id":"a","kv":[]}]},)"
            R"({"m_sceneId":"shop","m_saveables":[{"id":"b","kv":[]}]}]})");
  auto p = Start();
  EXPECT_EQ(nullptr, p->GetObjectData("a")) << "no scene chosen yet";
  // No scene is chosen yet, so neither call has an entry to work on; b is still found below, so
  // the clearing did not reach the loaded scenes.
  p->SetObjectData(SaveObjectData("ignored"));
  p->ClearSaveables();

  p->SetSceneData("SHOP");
  EXPECT_EQ(nullptr, p->GetObjectData("a")) << "the last matching scene entry is used";
  EXPECT_NE(nullptr, p->GetObjectData("B"));

  p->SetSceneData("Lobby");
  p->SetSceneData("lobby");
  // The two loaded entries and one for the lobby.
  EXPECT_EQ(3u, p->Data().m_sceneData.size()) << "ids that differ only in case share a record";
  p->SetObjectData(SaveObjectData("c"));
  p->SetObjectData(SaveObjectData("c"));
  // Objects are not merged by id here: setting c twice leaves two entries.
  EXPECT_EQ(2u, p->CurSceneData()->m_saveables.size());
  p->ClearSaveables();
  EXPECT_TRUE(p->CurSceneData()->m_saveables.empty());
}

TEST_F(PtdPersisterTest, FlushResetsRecordsInPlaceAndKeepsSceneSelected) {
  auto p = Start();
  p->SetSceneData("Shop");
  p->SetObjectData(SaveObjectData("a"));
  // Held as a reference across the flush, so the record has to be emptied in place; replacing the
  // object would leave callers with a dangling reference.
  SaveObjectData& records = p->GetRecord();
  records.AddPair(KVData("stars", 2));
  p->SetSoundVolume(0.5f);
  p->FlushSaveObjects();
  EXPECT_EQ(0, records.Count()) << "a reference taken before the flush sees the new record";
  EXPECT_EQ("rec", records.id);
  // The flush clears records and scene objects but not settings such as the volume. The scene
  // stays chosen too, so objects can be set again without another SetSceneData.
  EXPECT_EQ(0.5f, p->SoundVolume());
  ASSERT_NE(nullptr, p->CurSceneData());
  EXPECT_EQ("Shop", p->CurSceneData()->m_sceneId);
  EXPECT_TRUE(p->CurSceneData()->m_saveables.empty());
}

TEST_F(PtdPersisterTest, FailedWriteKeepsOldFileAndLogs) {
  auto p = Start();
  // Switched on only after Start, so the first-run file is already there to be kept.
  files.failWrites = true;
  p->SetSceneData("Shop");
  p->Save(serializer);
  EXPECT_EQ(kFirstRun, files.Text("ptddata.txt"));
  EXPECT_TRUE(Logged(platform::LogLevel::Error, "could not write ptddata.txt (memory/ptddata.txt: No space left on device)"));
}

TEST_F(PtdPersisterTest, SoundVolumeSetterClamps) {
  auto p = Start();
  // NaN fails every ordered comparison, so a clamp made only of comparisons can let it through. It
  // must end as 1, and 0 must stay allowed as the lower bound.
  p->SetSoundVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(1.0f, p->SoundVolume());
  p->SetSoundVolume(2.0f);
  EXPECT_EQ(1.0f, p->SoundVolume());
  p->SetSoundVolume(0.0f);
  EXPECT_EQ(0.0f, p->SoundVolume());
}
