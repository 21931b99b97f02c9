// Records and trackers across scene visits, the save-everything and clear-temporary helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pretend/behaviours/record.h"
#include "serialization/ptd_persister.h"
#include "tests/pretend/behaviours/freeplay_fixture.h"

namespace behaviour_test {
namespace {

// Sends menu events into a scene where a pot records them and a tracker reads the records back,
// then compares the event journal and the persister's stores with expected values. BootPot builds
// the scene, Broadcast feeds it, and Revisit enters it again so that the trackers report on what
// was stored. Saved, processed and temporary records live in separate stores, and the tests look
// into them directly. Journal entries appear in the order they are logged, so a reply sent while
// an event is being handled stands before that event.
class RecordTest : public FreePlayTest {
 protected:
  // "menu" events: ev_put counts into pot_count (and the temporary tmp_count); any ev_pick_* is remembered
  // under pot_last. The trackers report pot_count from 3 (once, and repeatable) and pot_last.
  void BootPot(const std::string& more = "") {
    Boot(Obj("Pot", "[0, 0]", "[100, 100]",
             R"({"type": "PtdRecordNumber", "m_recordEvs": [
                   {"m_type": 1, "m_eventId": "ev_put", "m_senderId": "menu", "m_recordIds": ["pot_count", "pot_total"], "m_onRecordedEv": )" +
                 Send("pot", "ev_counted") + R"(},
                   {"m_type": 1, "m_eventId": "ev_put", "m_senderId": "menu", "m_recordIds": ["tmp_count"], "m_isTemporary": true}]},
                 {"type": "PtdRecordString", "m_recordEvs": [
                   {"m_type": 1, "m_eventId": "ev_pick_", "m_compareEvType": 2, "m_senderId": "menu", "m_recordIds": ["pot_last"]}]})") +
         ", " +
         Obj("Tracker", "[200, 0]", "[100, 100]",
             R"({"type": "PtdTrackNumber", "m_shouldTrackEvs": [{"m_type": 1, "m_eventId": "ev_check", "m_senderId": "menu"}], "m_trackEvs": [
                   {"m_recordId": "pot_count", "m_threshold": 3, "m_onDoneEv": )" + Send("tracker", "ev_three") + R"(},
                   {"m_recordId": "pot_count", "m_threshold": 3, "m_isRepeatable": true, "m_onDoneEv": )" + Send("tracker", "ev_again") + R"(},
                   {"m_recordId": "tmp_count", "m_isTemporary": true, "m_threshold": 1, "m_isRepeatable": true, "m_onDoneEv": )" + Send("tracker", "ev_tmp") + R"(}]},
                 {"type": "PtdTrackString", "m_trackTriggerEv": [{"m_type": 1, "m_eventId": "ev_check", "m_senderId": "menu"}], "m_trackEvs": [
                   {"m_recordId": "pot_last", "m_onNotFoundEv": )" + Send("tracker", "ev_nothing") + R"(}]})") +
         more + ", " + Watcher());
  }
  // Leaves and re-enters, keeping what the trackers sent at the start.
  void Revisit() {
    // Cleared before the scene change: the trackers report while the scene starts, and clearing
    // later would erase those reports.
    ptd_test::Journal().clear();
    Controller()->ToScene("Play");
    Step(2);
  }
  Orvane::Pretend::PtdPersister* Persister() const { return Controller()->Persister(); }
  // The found flag is dropped, so callers get no sign of whether the key exists.
  std::string Record(const std::string& key) const {
    std::string v;
    Persister()->GetRecord().TryGetString(key, v);
    return v;
  }
};

TEST_F(RecordTest, NumbersCountUpAndTheTrackerFiresOncePerSavedData) {
  BootPot();
  for (int i = 0; i < 3; ++i) Broadcast("menu", "ev_put");
  EXPECT_EQ(Record("pot_count"), "3");
  EXPECT_EQ(Record("pot_total"), "3");
  // ev_counted comes first in each pair because the pot replies while ev_put is still being
  // delivered. The first element has two ids but replies once per put.
  EXPECT_EQ(Events(), (Strings{"ev_counted", "ev_put", "ev_counted", "ev_put", "ev_counted", "ev_put"}))
      << "one recorded event per matching element with ids";
  Revisit();
  // With a count of 3 both pot_count thresholds are met, tmp_count passes its threshold of 1, and
  // pot_last was never written.
  EXPECT_EQ(Events(), (Strings{"ev_three", "ev_again", "ev_tmp", "ev_nothing"}));
  std::string processed;
  // This entry goes with the one-time report: once it is there, the next visit leaves out ev_three
  // but still sends the repeatable ev_again.
  EXPECT_TRUE(Persister()->GetProcessedRecord().TryGetString("pot_count", processed));
  EXPECT_EQ(processed, "3");
  Revisit();
  EXPECT_EQ(Events(), (Strings{"ev_again", "ev_tmp", "ev_nothing"}));
  ptd_test::Journal().clear();
  Broadcast("menu", "ev_check");
  // ev_check runs the same checks as entering the scene, so the same three replies come out, ahead
  // of ev_check itself.
  EXPECT_EQ(Events(), (Strings{"ev_again", "ev_tmp", "ev_nothing", "ev_check"}));
}

TEST_F(RecordTest, StringRecordIsSentBackAsItsOwnEvent) {
  BootPot();
  Broadcast("menu", "ev_check");
  // No number has been recorded yet, so the number tracker stays silent and the string tracker
  // sends its fallback.
  EXPECT_EQ(Events(), (Strings{"ev_nothing", "ev_check"}));
  Broadcast("menu", "ev_pick_carrot");
  // The second pick overwrites the first under pot_last, which is why ev_pick_leek alone comes
  // back.
  Broadcast("menu", "ev_pick_leek");
  Revisit();
  EXPECT_EQ(Events(), (Strings{"ev_pick_leek"}));
}

TEST_F(RecordTest, TemporaryRecordsStayOutOfTheSaveFileAndCanBeCleared) {
  // The added saver writes the file on ev_save. Its clearing component removes one named record on
  // ev_forget and the whole temporary store on ev_forget_all.
  BootPot(", " + Obj("Saver", "[400, 0]", "[100, 100]",
                     R"({"type": "PtdSaveRecord", "m_shouldSaveEvs": {"m_type": 1, "m_eventId": "ev_save", "m_senderId": "menu"}},
                        {"type": "PtdClearTemporaryRecord", "m_isInactive": true, "m_clearTemporaryData": [
                          {"m_clearEvs": {"m_type": 1, "m_eventId": "ev_forget", "m_senderId": "menu"}, "m_recordName": "tmp_count"},
                          {"m_clearEvs": {"m_type": 1, "m_eventId": "ev_forget_all", "m_senderId": "menu"}, "m_clearAllRecord": true}]})"));
  Broadcast("menu", "ev_put");
  Broadcast("menu", "ev_save");
  const std::string file = game->ReadData("ptddata.txt");
  EXPECT_NE(file.find(R"({"k":"pot_count","v":"1"})"), std::string::npos) << file;
  // The name is searched for in the whole file, so it may not turn up in any section.
  EXPECT_EQ(file.find("tmp_count"), std::string::npos) << file;
  Revisit();
  // pot_count is 1, below the threshold of 3, so neither ev_three nor ev_again is sent.
  EXPECT_EQ(Events(), (Strings{"ev_tmp", "ev_nothing"})) << "the temporary record outlives the scene";
  Broadcast("menu", "ev_forget");
  std::string v;
  EXPECT_FALSE(Persister()->GetTemp().TryGetString("tmp_count", v)) << "cleared although the component is inactive";
  Broadcast("menu", "ev_put");
  Broadcast("menu", "ev_pick_x");
  // No recording element uses this key, so it shows that clearing everything is not limited to the
  // names that elements list.
  Persister()->GetTemp().InsertPair(KVData("other", "1"));
  Broadcast("menu", "ev_forget_all");
  EXPECT_EQ(Persister()->GetTemp().Count(), 0);
  // Two puts were made, and clearing the temporary store leaves the saved count alone.
  EXPECT_EQ(Record("pot_count"), "2");
}

TEST_F(RecordTest, TextThatIsNotANumberReadsAsMissing) {
  BootPot();
  Persister()->GetRecord().InsertPair(KVData("pot_count", "lots"));
  Broadcast("menu", "ev_check");
  EXPECT_EQ(Events(), (Strings{"ev_nothing", "ev_check"}));
  Broadcast("menu", "ev_put");
  // Counting starts again from zero over the unreadable text: 0 + 1 gives 1.
  EXPECT_EQ(Record("pot_count"), "1");
}

}  // namespace
}  // namespace behaviour_test
