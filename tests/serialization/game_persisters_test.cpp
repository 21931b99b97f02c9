/*
 * Checks how the persister system gathers persisters from its own node and the nodes below it, and
 * in which order it initialises, starts, resets and saves them. Journal persisters write their
 * calls into one shared list, so the order across several objects can be compared as a whole,
 * while an in-memory store takes the saved text. Tests attach their persisters before InitSystem
 * and reset, save or look them up after it. The remaining tests create the types by name and run
 * the system on a real runtime's files and log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../platform/fixture.h"
#include "memory_file_store.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "serialization/game_persisters.h"
#include "serialization/ptd_persister.h"

using Orvane::Pretend::PtdPersister;
using Orvane::Serialization::GamePersisters;
using Orvane::Serialization::IDataSerializer;
using Orvane::Serialization::IPersister;
using Orvane::Serialization::JsonDataSerializer;
using platform::Node;
using testing_support::MemoryFileStore;

namespace {

// Members hands the field to a visitor under its JSON key, which is why a saved file reads
// {"m_counter":0}.
struct CounterData {
  int m_counter = 0;
  template <class V>
  void Members(V& v) {
    v("m_counter", m_counter);
  }
};

// Records every call in a shared journal, by name.
class JournalPersister : public platform::Component, public IPersister<CounterData> {
 public:
  // The journal is not owned and must outlive the persister's calls; the fixture holds it for the
  // whole test.
  JournalPersister(std::string name, std::vector<std::string>* journal) : m_name(std::move(name)), m_journal(journal) {}
  void Save(IDataSerializer& s) override {
    m_journal->push_back("save " + m_name);
    s.Save(m_data, m_name + ".txt");
  }
  // Reset and Init only leave an entry and touch neither the data nor the store, so m_counter is
  // still 0 when it is saved.
  void Reset(IDataSerializer&) override { m_journal->push_back("reset " + m_name); }
  void Init(IDataSerializer&) override { m_journal->push_back("init " + m_name); }
  void StartPersister(GamePersisters& p) override {
    // Looks up another persister while starting, so the entry also tells whether the full set
    // could already be found at that moment.
    m_journal->push_back("start " + m_name + (p.GetPersister<PtdPersister>() ? " sees ptd" : ""));
  }
  CounterData m_data;

 private:
  std::string m_name;
  std::vector<std::string>* m_journal;
};

class GamePersistersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = Node::Create("Persisters");
    system = root->AddComponent<GamePersisters>();
    // With this serializer injected, saves land in the fixture's files and messages in its log
    // instead of in a runtime's.
    system->SetSerializer(std::make_unique<JsonDataSerializer>(files, log));
  }
  Node* Child(Node& parent, const std::string& name) { return parent.AddChild(Node::Create(name)); }

  // The store and the log are declared before root and so are destroyed after it, which keeps them
  // alive for the serializer that the system holds.
  MemoryFileStore files;
  platform::Log log;
  Node::Ptr root;
  GamePersisters* system = nullptr;
  std::vector<std::string> journal;
};

}  // namespace

TEST_F(GamePersistersTest, CollectsInTreeOrderInactiveIncludedInitsAllBeforeStarting) {
  root->AddComponent<JournalPersister>("a", &journal);
  Node* first = Child(*root, "First");
  Node* nested = Child(*first, "Nested");
  nested->SetActive(false);
  // c is attached before b, so only a walk of the tree, parent before child, gives a, b, c, d.
  // Order of creation would give a, c, b, d.
  nested->AddComponent<JournalPersister>("c", &journal);
  first->AddComponent<JournalPersister>("b", &journal);
  Node* second = Child(*root, "Second");
  second->SetActive(false);
  // This persister writes nothing to the journal, yet even a, which starts first, must find it.
  // That works only if the whole tree is collected before the first start.
  second->AddComponent<PtdPersister>();
  second->AddComponent<JournalPersister>("d", &journal);

  system->InitSystem();

  const std::vector<std::string> expected = {"init a",           "init b",           "init c",
                                             "init d",           "start a sees ptd", "start b sees ptd",
                                             "start c sees ptd", "start d sees ptd"};
  EXPECT_EQ(expected, journal);
  // Four journal persisters and the scene-state one, the inactive nodes included.
  ASSERT_EQ(5u, system->Persisters().size());
  EXPECT_TRUE(files.Exists("ptddata.txt")) << "the scene-state persister was initialised too";

  journal.clear();
  system->ResetPersisters();
  system->SaveAll();
  EXPECT_EQ((std::vector<std::string>{"reset a", "reset b", "reset c", "reset d", "save a", "save b", "save c",
                                      "save d"}),
            journal);
  // c sits on an inactive node, and its file is written all the same.
  EXPECT_EQ(R"({"m_counter":0})", files.Text("c.txt"));
}

TEST_F(GamePersistersTest, GetPersisterFindsFirstOfKindOrNothing) {
  EXPECT_EQ(nullptr, system->GetPersister<PtdPersister>());
  auto* a = root->AddComponent<JournalPersister>("a", &journal);
  Child(*root, "x")->AddComponent<JournalPersister>("b", &journal);
  system->InitSystem();
  EXPECT_EQ(a, system->GetPersister<JournalPersister>());
  EXPECT_EQ(nullptr, system->GetPersister<PtdPersister>());
  // The lookup goes by what a persister can be cast to, so asking for the interface gives the same
  // object as asking for the class. b fits as well but comes later in the tree.
  EXPECT_EQ(a, system->GetPersister<IPersister<CounterData>>());
}

TEST_F(GamePersistersTest, SaveAllRewritesScenesLeftThroughThePersister) {
  root->AddComponent<PtdPersister>();
  system->InitSystem();
  auto* ptd = system->GetPersister<PtdPersister>();
  ASSERT_NE(nullptr, ptd);
  // The scene and its object exist only in the persister's memory until SaveAll asks it to write.
  // The number 10 is stored as the text "10".
  ptd->SetSceneData("Shop");
  Orvane::Pretend::SaveObjectData rec("Cart");
  rec.InsertPair(Orvane::Pretend::KVData("x", 10));
  ptd->SetObjectData(rec);
  system->SaveAll();
  EXPECT_NE(std::string::npos,
            files.Text("ptddata.txt").find(R"("m_sceneData":[{"m_sceneId":"Shop","m_saveables":[{"id":"Cart","kv":[{"k":"x","v":"10"}]}]}])"))
      << files.Text("ptddata.txt");
}

TEST(GamePersistersRegistry, RegistersByName) {
  platform::ComponentRegistry registry;
  Orvane::Serialization::RegisterSerializationComponents(registry);
  // Create's result is a temporary that lives to the end of the statement, long enough for the
  // cast to check that the name gives the right type.
  EXPECT_NE(nullptr, dynamic_cast<GamePersisters*>(registry.Create("GamePersisters").get()));
  EXPECT_NE(nullptr, dynamic_cast<PtdPersister*>(registry.Create("PtdPersister").get()));
}

class GamePersistersRuntimeTest : public testing_support::PlatformTest {};

// Without an injected serializer the system reads and writes the runtime's data folder and log.
TEST_F(GamePersistersRuntimeTest, DefaultSerializerUsesRuntimeServices) {
  auto node = Node::Create("Persisters");
  auto* system = node->AddComponent<GamePersisters>();
  node->AddComponent<PtdPersister>();
  system->InitSystem();
  EXPECT_TRUE(rt->Files().Exists("ptddata.txt"));
  EXPECT_TRUE(rt->GetLog().Contains("ptd data doesnt exist, create new"));

  system->GetPersister<PtdPersister>()->SetSoundVolume(0.3f);
  system->SaveAll();
  // A second system over the same runtime stands for the next launch. It shares only the files
  // with the first, so the volume must have come through the saved text, and unchanged, since it
  // is compared exactly.
  auto again = Node::Create("Persisters");
  auto* system2 = again->AddComponent<GamePersisters>();
  again->AddComponent<PtdPersister>();
  system2->InitSystem();
  EXPECT_EQ(0.3f, system2->GetPersister<PtdPersister>()->SoundVolume());
}
