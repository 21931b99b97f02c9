/*
 * Plays scripted fake tweens through a CTweenChainer and checks which of them run, in what order,
 * and when completion callbacks fire. A test registers tweens with Add, queues a chunk by id with
 * PlayExistingTween, then drives time by hand with Update; a false return means nothing is left
 * running. The fakes record their own steps and the callbacks write to the same journal or to a
 * counter, so one list shows the interleaving. Later tests re-enter the chainer from inside its
 * own callback, and free or withhold ownership of tweens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/node.h"
#include "tween/chainer.h"
#include "tween/tweens.h"

namespace {

using Orvane::Tween::CTweenChainer;
using Orvane::Tween::ITween;
using Orvane::Tween::TweenerType;

// A tween that runs for a fixed time and journals its steps.
class FakeTween : public ITween, public platform::RefTarget {
 public:
  FakeTween(std::string id, float duration, std::vector<std::string>* journal = nullptr)
      : m_id(std::move(id)), m_duration(duration), m_journal(journal) {}
  const std::string& TweenId() const override { return m_id; }
  bool IsPlaying() const override { return m_playing; }
  void Setup() override { ++setups; }
  void Play() override {
    m_playing = true;
    elapsed = 0;
    ++plays;
  }
  void Stop() override { m_playing = false; }
  void FastForward() override {
    elapsed = m_duration;
    m_playing = false;
  }
  bool UpdateTween(float dt) override {
    // A stopped fake neither advances nor journals, so elapsed keeps the value it had when it was
    // stopped.
    if (!m_playing) return false;
    elapsed += dt;
    if (m_journal) m_journal->push_back(m_id + " step");
    // Repeated additions of 0.1f are inexact, so a sum that lands a hair under the duration still
    // counts as finished. The step that ends the tween already returns false.
    if (elapsed >= m_duration - 1e-6f) m_playing = false;
    return m_playing;
  }
  float elapsed = 0;
  int plays = 0;
  int setups = 0;

 private:
  std::string m_id;
  float m_duration;
  std::vector<std::string>* m_journal;
  bool m_playing = false;
};

// Chainers keep checked handles, so the fakes are owned by shared pointers like code-built tweens.
struct Pool {
  std::vector<std::shared_ptr<FakeTween>> all;
  FakeTween& Make(std::string id, float duration, std::vector<std::string>* journal = nullptr) {
    all.push_back(std::make_shared<FakeTween>(std::move(id), duration, journal));
    // Growing the vector moves the shared pointers and not the tweens, so references handed out
    // earlier stay valid.
    return *all.back();
  }
};

TEST(ChainerTest, TweensSharingAnIdPlayAsOneChunk) {
  Pool pool;
  FakeTween &move = pool.Make("tw_show", 0.5f), &fade = pool.Make("tw_show", 1.0f), &other = pool.Make("tw_hide", 1.0f);
  CTweenChainer chainer;
  chainer.Add(&move).Add(&fade).Add(&other).Add(&move);
  EXPECT_EQ(chainer.Tweens(), (std::vector<ITween*>{&move, &fade, &other})) << "registered once, in order";
  EXPECT_EQ(move.setups, 2) << "Setup runs again on every Add";

  int done = 0;
  // The lookup ignores case: TW_SHOW finds both tweens registered as tw_show.
  ASSERT_TRUE(chainer.PlayExistingTween({"TW_SHOW"}, [&] { ++done; }));
  EXPECT_TRUE(move.IsPlaying());
  EXPECT_FALSE(other.IsPlaying());
  EXPECT_FALSE(chainer.PlayExistingTween({"tw_show"}, [&] { done += 100; })) << "already playing";
  EXPECT_EQ(move.plays, 1) << "a running tween is not restarted";

  // Nine steps reach 0.9 s: move ended at 0.5 s but fade needs 1.0 s, so the chunk stays open. The
  // tenth step ends it, runs the callback and returns false in the same call.
  for (int i = 0; i < 9; ++i) chainer.Update(0.1f);
  EXPECT_EQ(done, 0) << "the longer tween is still running";
  EXPECT_FALSE(chainer.Update(0.1f));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(chainer.IsPlaying());
}

TEST(ChainerTest, NothingToPlay) {
  CTweenChainer chainer;
  EXPECT_FALSE(chainer.Update(0.1f));
  EXPECT_FALSE(chainer.PlayExistingTween({}, [] {}));
  EXPECT_FALSE(chainer.PlayExistingTween({"missing"}, [] { FAIL() << "never called"; }));
  EXPECT_FALSE(chainer.IsPlaying());
  EXPECT_EQ(chainer.GetExistingTween("missing"), nullptr);
}

TEST(ChainerTest, StepByStepWaitsForTheChunkBefore) {
  std::vector<std::string> journal;
  Pool pool;
  FakeTween &a = pool.Make("a", 0.2f, &journal), &b = pool.Make("b", 0.2f, &journal);
  CTweenChainer chainer(TweenerType::StepByStep);
  chainer.Add(&a).Add(&b);
  chainer.PlayExistingTween({"a"}, [&] { journal.push_back("a done"); });
  chainer.PlayExistingTween({"b"}, [&] { journal.push_back("b done"); });
  EXPECT_TRUE(b.IsPlaying()) << "started when added";
  // The first update steps a to 0.1 s. The second ends a, runs its callback and at once gives b
  // its first step; the third ends b. That is why three updates hold four steps.
  chainer.Update(0.1f);
  chainer.Update(0.1f);
  chainer.Update(0.1f);
  const std::vector<std::string> expected = {"a step", "a step", "a done", "b step", "b step", "b done"};
  EXPECT_EQ(journal, expected);
}

TEST(ChainerTest, SimultaneousChunksRunSideBySide) {
  std::vector<std::string> journal;
  Pool pool;
  FakeTween &a = pool.Make("a", 0.1f, &journal), &b = pool.Make("b", 0.2f, &journal);
  CTweenChainer chainer;
  chainer.Add(&a).Add(&b);
  chainer.PlayExistingTween({"a"}, [&] { journal.push_back("a done"); });
  chainer.PlayExistingTween({"b"}, [&] { journal.push_back("b done"); });
  // The first update ends a and still steps b; the second ends b. The chunks are visited in the
  // order they were queued, so a's callback lands between the steps of a and b.
  chainer.Update(0.1f);
  chainer.Update(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a step", "a done", "b step", "b step", "b done"}));
}

TEST(ChainerTest, FastForwardLandsWithoutCallbacks) {
  Pool pool;
  FakeTween &a = pool.Make("a", 1.0f);
  CTweenChainer chainer;
  chainer.Add(&a);
  chainer.PlayExistingTween({"a"}, [] { FAIL() << "no callback on fast-forward"; });
  chainer.Update(0.1f);
  chainer.FastForward();
  EXPECT_FLOAT_EQ(a.elapsed, 1.0f);
  EXPECT_FALSE(chainer.IsPlaying());
  EXPECT_FALSE(chainer.Update(0.1f));
}

TEST(ChainerTest, StoppedTweenLeavesAnEmptyChunkThatCompletes) {
  Pool pool;
  FakeTween &idle = pool.Make("tw_handidle", 5.0f);
  CTweenChainer chainer;
  chainer.Add(&idle);
  int done = 0;
  chainer.PlayExistingTween({"tw_handidle"}, [&] { ++done; });
  chainer.Update(0.1f);
  // Stopping takes the tween out of its chunk without completing the chunk. The next Update finds
  // the chunk empty, and that is when the callback runs.
  chainer.StopTween("TW_HANDIDLE");
  EXPECT_FALSE(idle.IsPlaying());
  EXPECT_NEAR(idle.elapsed, 0.1f, 1e-6) << "values stay where they were";
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(chainer.Update(0.1f));
  EXPECT_EQ(done, 1);
}

TEST(ChainerTest, CallbackMayStopOrRefillTheChainerThatRunsIt) {
  Pool pool;
  FakeTween &a = pool.Make("a", 0.1f), &b = pool.Make("b", 1.0f), &c = pool.Make("c", 0.1f);
  CTweenChainer chainer;
  chainer.Add(&a).Add(&b).Add(&c);
  // Stop runs while Update is still going through the chunks, so the chainer must cope with its
  // list emptying underneath it; b's chunk goes without its callback.
  chainer.PlayExistingTween({"a"}, [&] { chainer.Stop(); });
  chainer.PlayExistingTween({"b"}, [] { FAIL() << "stopped chunks never complete"; });
  EXPECT_FALSE(chainer.Update(0.1f));
  EXPECT_FALSE(b.IsPlaying());

  int cDone = 0;
  chainer.PlayExistingTween({"a"}, [&] { chainer.PlayExistingTween({"c"}, [&] { ++cDone; }); });
  chainer.Update(0.1f);  // a completes and queues c, which takes its first step in the same update
  EXPECT_EQ(cDone, 1);
  EXPECT_FALSE(chainer.IsPlaying());
}

TEST(ChainerTest, CallbackMayClearOrFastForwardTheChainerThatRunsIt) {
  for (int mode = 0; mode < 2; ++mode) {
    Pool pool;
    FakeTween &a = pool.Make("a", 0.1f), &b = pool.Make("b", 1.0f), &c = pool.Make("c", 1.0f);
    CTweenChainer chainer;
    chainer.Add(&a).Add(&b).Add(&c);
    // Queued in the order b, a, c, so the callback of a removes one chunk already stepped in this
    // update and one still to come.
    chainer.PlayExistingTween({"b"}, [] { FAIL() << "removed by the first callback"; });
    chainer.PlayExistingTween({"a"}, [&] { mode == 0 ? chainer.Clear() : chainer.FastForward(); });
    chainer.PlayExistingTween({"c"}, [] { FAIL() << "removed by the first callback"; });
    EXPECT_FALSE(chainer.Update(0.1f)) << "mode " << mode;
    EXPECT_EQ(chainer.Player().Count(), 0u);
    EXPECT_EQ(b.IsPlaying(), mode == 0) << "Clear neither stops nor completes";
    EXPECT_FLOAT_EQ(c.elapsed, mode == 0 ? 0.0f : 1.0f) << "c was not stepped after its removal";
  }
}

TEST(ChainerTest, FreedCodeTweensAreSkipped) {
  platform::Node::Ptr node = platform::Node::Create("Box");
  auto move = std::make_shared<Orvane::Tween::CTweenMove>(node.get(), platform::Vec2{10, 0}, 1.0f,
                                                          Orvane::Tween::Easing::Linear,
                                                          Orvane::Tween::TargetType::Node);
  Pool pool;
  FakeTween &other = pool.Make("Box", 0.2f);
  CTweenChainer chainer;
  chainer.Add(move.get()).Add(&other);
  int done = 0;
  ASSERT_TRUE(chainer.PlayExistingTween({"box"}, [&] { ++done; })) << "the id is the node's name";
  chainer.Update(0.1f);
  // The shared pointer is the owner, so the tween dies here in the middle of its chunk; the
  // chainer must notice before it touches it again.
  move.reset();
  EXPECT_EQ(chainer.Tweens(), (std::vector<ITween*>{&other}));
  chainer.Update(0.1f);
  EXPECT_EQ(done, 1) << "a freed tween counts as finished";
  EXPECT_EQ(chainer.GetExistingTweens("box"), (std::vector<ITween*>{&other}));
}

}  // namespace

namespace {

TEST(ChainerTest, TweenThatNobodyOwnsIsRefused) {
  // A chainer could not tell when such a tween is freed, so it never keeps one.
  FakeTween loose("loose", 1.0f);
  CTweenChainer chainer;
  chainer.Add(&loose);
  EXPECT_TRUE(chainer.Tweens().empty());
  EXPECT_FALSE(chainer.PlayExistingTween({"loose"}, [] {}));
  int done = 0;
  // With its sole tween refused the chunk is empty, yet it is still queued and completes on the
  // next Update.
  chainer.PlayOnly({&loose}, [&] { ++done; });
  EXPECT_FALSE(loose.IsPlaying()) << "left out of the chunk";
  chainer.Update(0.1f);
  EXPECT_EQ(done, 1);
}

}  // namespace
