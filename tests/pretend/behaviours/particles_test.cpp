// Particles: runs of every kind start on an event, end by themselves with one "PARTICLE DONE", honour their
// ranges and loop flag; the ring turns and stops; the scene pool lends free controllers only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/components/image.h"
#include "pretend/behaviours/particles.h"
#include "tests/pretend/behaviours/behaviour_fixture.h"

namespace behaviour_test {
namespace {

// Boots an emitter with its particles, starts and stops it by events broadcast in the watcher's
// name, and steps frames until its run ends. The helpers build on each other: WriteSprites puts
// pictures in the content folder, Sprites lists them, Controller wraps that list in a component
// and Fx wraps the component in an object. The pictures must be written before Boot, at least as
// many as the list names. The count of finished runs is read from the log and adds up over the
// life of a game.
class ParticlesTest : public BehaviourTest {
 protected:
  // Every picture gets its own width, 10 for c0 up to 13 for c3, so a particle's native size
  // depends on the picture it carries.
  void WriteSprites(int n) {
    for (int i = 0; i < n; ++i)
      game->WriteContent("sprites/fx/c" + std::to_string(i) + ".svg",
                         R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + std::to_string(10 + i) +
                             R"(" height="10"></svg>)");
  }
  // Puts a comma before every entry but the first, so 2 gives a JSON list of c0 and c1.
  static std::string Sprites(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + "\"sprites/fx/c" + std::to_string(i) + "\"";
    return "[" + s + "]";
  }
  // Object "Fx" whose child "Emitter" (200 x 200) carries `controller`, with the particle model "Piece".
  static std::string Fx(const std::string& controller, const std::string& name = "Fx", const std::string& pos = "[0, 0]") {
    return R"({"name": ")" + name + R"(", "pos": )" + pos + R"(, "size": [10, 10], "components": [{"type": "PtdObject"}],
      "children": [{"name": "Emitter", "size": [200, 200], "components": [)" + controller + R"(],
        "children": [{"name": "Piece", "size": [5, 5], "components": [{"type": "Image"}]}]}]})";
  }
  // Hides the base fixture's member of the same name within these tests. The template path is
  // fixed to Fx, so an emitter under another object needs its JSON written out, and the list names
  // four sprites whatever the total is. Further members passed in extra are added last, and the
  // comma before them is supplied here.
  std::string Controller(const std::string& extra, int type = 0, int total = 10, bool loop = false) const {
    (void)this;
    return R"({"type": "PtdParticleController", "m_type": )" + std::to_string(type) + R"(, "m_total": )" +
           std::to_string(total) + R"(, "m_isLoop": )" + (loop ? "true" : "false") + R"(, "m_sprites": )" + Sprites(4) +
           R"(, "m_template": "Canvas/Main/Fx/Emitter/Piece", "m_onStartParticleEv": )" + Recv(1, "ev_go", "watcher") +
           R"(, "m_onStopParticleEv": )" + Recv(1, "ev_stop", "watcher") + (extra.empty() ? "" : ", " + extra) + "}";
  }
  PtdParticleController* Emitter(const std::string& obj = "Fx") const { return Comp<PtdParticleController>(obj); }
  size_t Done() const { return game->Log().Count("PARTICLE DONE"); }
  // Steps until the run ends or `frames` have passed; returns the frames taken.
  int RunUntilDone(PtdParticleController* c, int frames) {
    // A result below frames means that the run ended. A run that ends in the very last step also
    // returns frames, so callers test for less-than and leave ample room.
    for (int i = 0; i < frames; ++i) {
      if (!c->IsAnimated()) return i;
      Step();
    }
    return frames;
  }
};

// Ten particles need only nine copies, because the template serves as the first. The emitter stays
// hidden until a run starts.
TEST_F(ParticlesTest, ParticleNodesAreMadeOnceFromTheTemplate) {
  WriteSprites(4);
  Boot(Fx(Controller("")) + ", " + Watcher());
  PtdParticleController* c = Emitter();
  Node* own = c->GetNode();
  ASSERT_EQ(own->ChildCount(), 10u);
  EXPECT_FALSE(own->ActiveSelf());
  for (size_t i = 0; i < 10; ++i) {
    Node* p = own->Child(i);
    EXPECT_EQ(p->Name(), "particle" + std::to_string(i));
    auto* image = p->GetComponent<platform::Image>();
    ASSERT_NE(image, nullptr);
    // Particles fly over other objects and must not catch the touches meant for those.
    EXPECT_FALSE(image->RaycastTarget());
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(p->SizeDelta().x, image->GetSprite()->size.x) << "native size";
  }
  EXPECT_EQ(own->Child(0), game->Rt().Find("Canvas/Main/Fx/Emitter/particle0")) << "the template itself is particle 0";
}

// Every kind plays one cycle per particle and ends with a single log line, its node hidden again.
TEST_F(ParticlesTest, EveryKindEndsItsRunOnceAndRestartsAfterwards) {
  struct Case {
    const char* kind;
    int type;
  };
  for (const Case& k : {Case{"confetti", 0}, Case{"dust", 1}, Case{"splash", 2}, Case{"spread", 3}, Case{"twinkle", 4}}) {
    SCOPED_TRACE(k.kind);
    MakeGame({});
    WriteSprites(4);
    // Equal bounds pin the vertical speed at 400, so the length of a run does not hang on a random
    // draw of it.
    Boot(Fx(Controller(R"("m_speedYRange": {"min": 400, "max": 400})", k.type)) + ", " + Watcher());
    PtdParticleController* c = Emitter();
    Broadcast("watcher", "ev_go");
    EXPECT_TRUE(c->GetNode()->ActiveSelf());
    EXPECT_TRUE(c->IsAnimated());
    Step(5);
    Broadcast("watcher", "ev_go");  // ignored during the run
    const int frames = RunUntilDone(c, 60 * 20);
    EXPECT_LT(frames, 60 * 20) << "the run never ended";
    // The log belongs to this case's game alone, so one line means that the second start event has
    // not led to a second end.
    EXPECT_EQ(Done(), 1u);
    EXPECT_FALSE(c->GetNode()->ActiveSelf());
    for (PtdParticle* p : c->GetParticles()) EXPECT_FALSE(p->GetNode()->ActiveSelf());
    Broadcast("watcher", "ev_go");
    EXPECT_TRUE(c->IsAnimated()) << "a new run after the last one ended";
  }
}

// The stop event clears the loop flag instead of cutting the run short, so the particles finish
// their cycle first. The flag stays cleared, which is why the next start plays a single cycle.
TEST_F(ParticlesTest, StopEventLetsALoopingRunFinishItsCycleAndLaterStartsPlayOnce) {
  WriteSprites(4);
  Boot(Fx(Controller(R"("m_speedYRange": {"min": 400, "max": 400})", 0, 10, true)) + ", " + Watcher());
  PtdParticleController* c = Emitter();
  Broadcast("watcher", "ev_go");
  // Getting the full frame count back means that the run was still going after 10 seconds.
  EXPECT_EQ(RunUntilDone(c, 60 * 10), 60 * 10) << "a looping run goes on";
  EXPECT_EQ(Done(), 0u);
  Broadcast("watcher", "ev_stop");
  EXPECT_FALSE(c->IsLoop());
  EXPECT_LT(RunUntilDone(c, 60 * 10), 60 * 10);
  EXPECT_EQ(Done(), 1u);
  Broadcast("watcher", "ev_go");
  EXPECT_LT(RunUntilDone(c, 60 * 10), 60 * 10) << "one cycle only";
  EXPECT_EQ(Done(), 2u);
}

// Left untouched, a looping run lets each particle finish and then waits unseen; a touch brings them back.
TEST_F(ParticlesTest, LoopingTwinklesRestWhileNobodyTouches) {
  WriteSprites(4);
  Boot(Fx(Controller("", 4, 10, true)) + ", " + Watcher());
  PtdParticleController* c = Emitter();
  Broadcast("watcher", "ev_go");
  // The rest time in frames at 60 per second, with no touch in between, brings the runtime to its
  // resting state.
  Step(static_cast<int>(platform::Runtime::kAmbientRestSeconds * 60.0));
  ASSERT_TRUE(game->Rt().AmbientResting());
  Step(60 * 5);  // every twinkle ends its cycle
  // A waiting twinkle is recognised by its alpha of 0, as the run itself still counts as animated.
  auto shown = [&] {
    int n = 0;
    for (PtdParticle* p : c->GetParticles()) n += p->GetNode()->GetComponent<platform::Image>()->Alpha() > 0.0f ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(), 0);
  Step(60 * 5);
  EXPECT_EQ(shown(), 0) << "none comes back by itself";
  EXPECT_TRUE(c->IsAnimated()) << "the run is held, not ended";
  EXPECT_EQ(Done(), 0u);

  // No particle has to be hit: the touch lands near a corner of the screen.
  game->Input().Tap({5, 5});
  // Twinkles fade in and out, so the highest number over 180 frames is kept; a single look might
  // fall in a gap.
  int most = 0;
  for (int i = 0; i < 60 * 3; ++i) {
    Step();
    most = std::max(most, shown());
  }
  EXPECT_GT(most, 0) << "a touch wakes them";
}

TEST_F(ParticlesTest, ControllerRangesReplaceTheKindsDefaultsUnlessZero) {
  WriteSprites(4);
  // Dust: X default 1 to 40 replaced by 5 to 5; Y left at its default 20 to 80.
  Boot(Fx(Controller(R"("m_speedXRange": {"min": 5, "max": 5}, "m_speedYRange": {"min": 0, "max": 0})", 1)) + ", " +
       Watcher());
  Broadcast("watcher", "ev_go");
  for (PtdParticle* p : Emitter()->GetParticles()) {
    // The sign is only the direction, so the amount alone is compared with the pinned 5.
    EXPECT_EQ(std::fabs(p->SpeedX()), 5.0f);
    // Vertical speeds point down and are therefore negative. The default 20 to 80 includes its
    // lower bound and leaves out the upper one; the 0 to 0 in the scene counts as not set.
    EXPECT_LE(p->SpeedY(), -20.0f);
    EXPECT_GT(p->SpeedY(), -80.0f);
  }
}

TEST_F(ParticlesTest, LimitSpriteSelectionRedrawsPicturesWithinTheListOnly) {
  WriteSprites(4);
  const std::string limits = R"("m_limitSpriteSelectionEvs": [
      {"m_type": 1, "m_eventId": "ev_two", "m_senderId": "watcher", "m_limitStart": 2, "m_limitEnd": 2},
      {"m_type": 1, "m_eventId": "ev_far", "m_senderId": "watcher", "m_limitStart": 7, "m_limitEnd": 9}])";
  Boot(Fx(Controller(limits)) + ", " + Watcher());
  auto sprites = [&] {
    std::vector<std::string> names;
    for (PtdParticle* p : Emitter()->GetParticles()) names.push_back(p->GetImage()->SpriteName());
    return names;
  };
  // The pictures change with the event itself, without a run. The range 2 to 2 leaves only c2 for
  // all ten particles, while 7 to 9 lies past the four entries and ends up at index 3.
  Broadcast("watcher", "ev_two");
  EXPECT_EQ(sprites(), Strings(10, "c2"));
  Broadcast("watcher", "ev_far");
  EXPECT_EQ(sprites(), Strings(10, "c3")) << "indices past the list are clamped to its last sprite";
}

TEST_F(ParticlesTest, BadContentIsWarnedOnceAndNeverCrashes) {
  WriteSprites(4);
  // No sprites at all, an inverted show delay and a 10-unit high area under the confetti start height.
  Boot(R"({"name": "Fx", "size": [10, 10], "components": [{"type": "PtdObject"}], "children": [
      {"name": "Emitter", "size": [100, 10], "components": [{"type": "PtdParticleController", "m_total": 5,
        "m_template": "Canvas/Main/Fx/Emitter/Piece", "m_showDelay": {"min": 50, "max": 10},
        "m_onStartParticleEv": )" + Recv(1, "ev_go", "watcher") + R"(}],
       "children": [{"name": "Piece", "components": [{"type": "Image"}]}]}]}, )" + Watcher());
  Broadcast("watcher", "ev_go");
  // Even with nothing to draw and a reversed delay, the emitter must not be left running.
  EXPECT_LT(RunUntilDone(Emitter(), 60 * 20), 60 * 20);
  EXPECT_TRUE(game->Log().Contains("has no sprites"));
  // Five particles share the reversed range of 50 to 10, yet the warning comes once and not once
  // per particle.
  EXPECT_EQ(game->Log().Count("particle range"), 1u) << game->LogText();
}

// The ring has no cycle to finish: the stop event hides it at once and logs the end of the run.
// Its angle is kept while it is hidden. 30 frames give 3 * 0.5 = 1.5 radians, the 30 hidden frames
// add nothing, and one frame after the restart brings 1.55.
TEST_F(ParticlesTest, RingTurnsFromWhereItStoppedAndTintsColouredSprites) {
  WriteSprites(2);
  Boot(R"({"name": "Ring", "size": [10, 10], "components": [{"type": "PtdObject"}], "children": [
      {"name": "Emitter", "size": [200, 200], "components": [{"type": "PtdCircularParticleController", "m_total": 4,
        "m_sprites": )" + Sprites(1) + R"(, "m_colors": [[1, 0, 0, 1]], "m_template": "Canvas/Main/Ring/Emitter/Piece",
        "m_onStartParticleEv": [)" + Recv(1, "ev_go", "watcher") + R"(], "m_onStopParticleEv": [)" +
       Recv(1, "ev_stop", "watcher") + R"(]}],
       "children": [{"name": "Piece", "components": [{"type": "Image"}]}]}]}, )" + Watcher());
  auto* c = Comp<PtdCircularParticleController>("Ring");
  ASSERT_EQ(c->GetParticles().size(), 4u);
  // Four particles are spread evenly over the circle, so number 1 sits at a quarter turn, placed
  // there before any run has started.
  Node* p1 = c->GetParticles()[1]->GetNode();
  EXPECT_NEAR(p1->AnchoredPosition().x, 0.0f, 1e-3f);
  EXPECT_NEAR(p1->AnchoredPosition().y, 100.0f, 1e-3f) << "a quarter turn at the radius W / 2";
  EXPECT_EQ(p1->GetComponent<platform::Image>()->GetColor(), (platform::Color{1, 0, 0, 1}));
  Broadcast("watcher", "ev_go");
  EXPECT_TRUE(c->GetNode()->ActiveSelf());
  Step(30);
  const float angle = c->GetParticles()[0]->Angle();
  EXPECT_NEAR(angle, 3.0f * 30.0f / 60.0f, 1e-3f) << "default speed 3 radians per second";
  Broadcast("watcher", "ev_stop");
  EXPECT_FALSE(c->GetNode()->ActiveSelf());
  EXPECT_EQ(Done(), 1u);
  Step(30);
  Broadcast("watcher", "ev_go");
  Step(1);
  EXPECT_NEAR(c->GetParticles()[0]->Angle(), angle + 3.0f / 60.0f, 1e-3f) << "the angle carries over";
}

TEST_F(ParticlesTest, PoolLendsOnlyFreeControllersAtTheCallersPlace) {
  WriteSprites(4);
  // Fx2 is written out by hand because Controller() would point its template at Fx. It has no
  // start event of its own, so here only the pool sets it going.
  const std::string pool = Fx(Controller(""), "Fx") + ", " +
                           Fx(R"({"type": "PtdParticleController", "m_total": 3, "m_sprites": )" + Sprites(1) +
                                  R"(, "m_template": "Canvas/Main/Fx2/Emitter/Piece"})",
                              "Fx2") +
                           R"(, {"name": "Oven", "pos": [300, -200], "size": [50, 50], "components": [{"type": "PtdObject"},
        {"type": "PtdShowGameParticle", "m_particleSfx": "pick", "m_onShowGameParticleEvs": [)" +
                           Recv(1, "ev_bake", "watcher") + "]}]}, " + Watcher();
  // Names the emitters that can be lent, in the order in which they are tried; it has to be set
  // before Boot builds the scene.
  controllerFields = R"("m_gameParticles": ["Canvas/Main/Fx/Emitter", "Canvas/Main/Fx2/Emitter"])";
  Boot(pool);
  auto* show = Comp<PtdShowGameParticle>("Oven");
  // The result is the list index of the first free controller: 0 while Fx is free, and -1 once
  // both are out.
  EXPECT_EQ(show->GetAvailable(), 0);
  Broadcast("watcher", "ev_bake");
  EXPECT_TRUE(Emitter("Fx")->IsAnimated());
  const Vec2 oven = NodeOf("Oven")->WorldPosition();
  // The emitter node itself is moved to the caller, here Oven at (300, -200), although it remains
  // a child of Fx.
  EXPECT_NEAR(Emitter("Fx")->GetNode()->WorldPosition().x, oven.x, 1e-3f);
  EXPECT_NEAR(Emitter("Fx")->GetNode()->WorldPosition().y, oven.y, 1e-3f);
  EXPECT_EQ(Sounds("pick"), 1);
  Broadcast("watcher", "ev_bake");
  EXPECT_TRUE(Emitter("Fx2")->IsAnimated());
  EXPECT_EQ(show->GetAvailable(), -1);
  // No frame is stepped in between, so both runs are still going. The show is then refused as a
  // whole, its sound included.
  Broadcast("watcher", "ev_bake");
  EXPECT_EQ(Sounds("pick"), 2) << "a third show with every controller busy plays nothing";
}

}  // namespace
}  // namespace behaviour_test
