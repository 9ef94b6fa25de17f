// The egg toast's frying: the stove, butter once, two cycles of slice, egg, frying, pepper, salt and spatula
// (left slice and right egg first, then right slice and left egg), the shaking sound stopped alone, the serving
// plate coming back with the first toast, and the stove off only after both toasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "Harness.h"

using tavolette::test::Game;
using tavolette::test::GameOptions;
using tavolette::test::count;
using tavolette::test::sfx;

namespace {

bool at(eng::Node* n, float x, float y) {
    return n && std::abs(n->getPositionX() - x) < 0.01f && std::abs(n->getPositionY() - y) < 0.01f;
}

int opacity(Game& g, const std::string& name) { return g.node(name)->getOpacity(); }

// Takes `what` up and moves the finger straight onto `where`'s centre, then lifts it: the drop happens at
// that one move, so the timings after it are exact.
void put(Game& g, const std::string& what, const std::string& where) {
    eng::Vec2 a = g.centre(what), b = g.centre(where);
    g.down(a.x, a.y);
    g.move(b.x, b.y);
    g.up(b.x, b.y);
}

// The id of the last start of the looped shaking sound.
nlohmann::json lastShakeId(Game& g) {
    nlohmann::json id;
    for (const auto& e : g.events("sfx.play"))
        if (e["file"] == "snd_Suger.mp3" && e["loop"] == true) id = e["id"];
    return id;
}

// The sounds stopped so far other than spoken lines (a new line ends the one speaking), by id.
std::vector<nlohmann::json> effectStops(Game& g) {
    std::set<std::string> voices;
    std::ifstream list(std::string(TAVOLETTE_ASSETS_DIR) + "/voices.list");
    for (std::string line; std::getline(list, line);) voices.insert(line.substr(0, line.find('\t')));
    std::vector<nlohmann::json> voiceIds, out;
    for (const auto& e : g.events("sfx.play"))
        if (voices.count(e["file"].get<std::string>())) voiceIds.push_back(e["id"]);
    for (const auto& e : g.events("sfx.stop"))
        if (std::find(voiceIds.begin(), voiceIds.end(), e["id"]) == voiceIds.end()) out.push_back(e["id"]);
    return out;
}

// The stove on and the butter melted: the bread plate has come and is ready.
std::unique_ptr<Game> upToTheBread() {
    auto g = std::make_unique<Game>(GameOptions{.start = "EggToast_S2"});
    g->run(2.7);
    g->tapNode("stoveKnob");
    g->run(1.3);
    put(*g, "butterPlate", "panZone");
    g->run(10.35 + 3.3);
    return g;
}

// A slice into the pan and then an egg: returns when the pepper shaker is ready.
void sliceAndEgg(Game& g, const std::string& slice, const std::string& egg) {
    put(g, slice, "panZone");
    g.run(3.5);
    put(g, egg, "panZone");
    g.run(11.0 + 3.3);
}

// Pepper, salt and the spatula: returns 0.1 s after the spatula's drop.
void seasonAndServe(Game& g) {
    put(g, "pepperShaker", "panZone");
    g.run(2.0 + 3.3);
    put(g, "saltShaker", "panZone");
    g.run(2.0 + 2.5);
    put(g, "spatula", "panZone");
    g.run(0.1);
}

// Where `name` stands in its parent's drawing order (later is drawn on top).
int drawIndex(Game& g, const std::string& name) {
    eng::Node* n = g.node(name);
    const auto& siblings = n->getParent()->getChildren();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == n) return int(i);
    return -1;
}

bool sameBox(const eng::Rect& a, const eng::Rect& b) {
    return std::abs(a.minX() - b.minX()) < 0.5f && std::abs(a.minY() - b.minY()) < 0.5f &&
           std::abs(a.maxX() - b.maxX()) < 0.5f && std::abs(a.maxY() - b.maxY()) < 0.5f;
}

// From 0.1 s after the spatula's drop: the toast on the spatula rides above the serving plate and, when the
// plate's own toast `served` appears, that one lies exactly where the carried one was, with no frame between
// in which neither is seen; then the spatula slides out beneath the plate.
void expectTheToastLandsOn(Game& g, const std::string& served) {
    g.run(1.0);  // lifted at 1.0 s
    ASSERT_TRUE(g.node("spatulaToast")->isVisible());
    EXPECT_FALSE(g.node("panBread")->isVisible());
    EXPECT_GT(drawIndex(g, "spatula"), drawIndex(g, "lastPlate"));
    eng::Rect carried;
    int frames = 0;
    while (!g.node(served)->isVisible() && frames++ < 120) {
        carried = g.node("spatulaToast")->getWorldBoundingBox();
        g.frames(1);
        EXPECT_TRUE(g.node("spatulaToast")->isVisible() || g.node(served)->isVisible()) << frames;
    }
    ASSERT_TRUE(g.node(served)->isVisible());
    EXPECT_FALSE(g.node("spatulaToast")->isVisible());
    EXPECT_TRUE(sameBox(carried, g.node(served)->getWorldBoundingBox()));
    EXPECT_LT(drawIndex(g, "spatula"), drawIndex(g, "lastPlate"));
    EXPECT_EQ(g.node("spatula")->getLocalZOrder(), 10);
}

}  // namespace

TEST(EggToastFrying, TheKnobWaitsForThePanAndTheButterMeltsOnce) {
    auto g = std::make_unique<Game>(GameOptions{.start = "EggToast_S2"});
    g->run(2.5);
    g->tapNode("stoveKnob");  // the pan is still sliding in
    EXPECT_FALSE(g->node("stoveGlow")->isVisible());
    EXPECT_EQ(opacity(*g, "stoveKnob"), 254);
    g->run(0.15);
    ASSERT_EQ(opacity(*g, "stoveKnob"), 255);
    EXPECT_TRUE(at(g->node("panBack"), 290, 447));
    g->tapNode("stoveKnob");
    EXPECT_TRUE(g->node("stoveGlow")->isVisible());
    EXPECT_EQ(g->node("stoveKnob")->imageName(), "Omlet2_stove_btn_on.png");
    g->run(1.15);
    EXPECT_EQ(opacity(*g, "butterPlate"), 254);
    g->run(0.1);
    ASSERT_EQ(opacity(*g, "butterPlate"), 255);
    EXPECT_EQ(sfx(*g, "z_AddButter.mp3"), 1);

    // Raised to 10000 while carried, its own z-order again after a failed drop.
    eng::Vec2 plate = g->centre("butterPlate");
    g->down(plate.x, plate.y);
    EXPECT_EQ(g->node("butterPlate")->getLocalZOrder(), 10000);
    g->move(plate.x, 800);
    g->up(plate.x, 800);
    g->run(0.6);
    EXPECT_EQ(g->node("butterPlate")->getLocalZOrder(), 10);
    EXPECT_EQ(opacity(*g, "butterPlate"), 255);

    put(*g, "butterPlate", "panZone");
    g->run(1.3);
    EXPECT_TRUE(g->node("panButter")->isVisible());
    EXPECT_FALSE(g->node("plateButter")->isVisible());
    g->run(10.35 - 1.3 - 0.1);
    EXPECT_EQ(g->node("panButter")->imageName(), "EggToast2_butter_ani5.png");
    EXPECT_TRUE(g->node("bubbles")->isVisible());
    g->run(0.15);
    EXPECT_EQ(g->node("panButter")->imageName(), "EggToast2_butter_ani6.png");
    EXPECT_TRUE(at(g->node("panButter"), 397 + 5, 442 + 5));  // set in place, then the plain jiggles
    EXPECT_TRUE(at(g->node("butterPlate"), 2581, 659));
}

TEST(EggToastFrying, TheBreadNeedsTheFingerInThePanTheEggOnlyItsProbe) {
    auto g = upToTheBread();
    ASSERT_EQ(opacity(*g, "breadPlate"), 255);
    eng::Rect pan = g->node("panZone")->getWorldBoundingBox();
    // In the first cycle the right slice cannot be taken: a finger on its edge (the left one lies over its
    // middle) takes the left one.
    eng::Vec2 right = g->centre("plateBreadRight");
    g->down(right.x + 45, right.y);
    g->move(right.x + 45, right.y + 10);
    EXPECT_TRUE(at(g->node("plateBreadRight"), 278, 156));
    EXPECT_NEAR(g->centre("plateBreadLeft").x, right.x + 45, 1);
    g->up(right.x + 45, right.y + 10);
    g->run(0.6);
    EXPECT_EQ(opacity(*g, "panBread"), 0);

    // The left slice held just outside the pan's box goes back, and the probe is parked as it is after an egg.
    EXPECT_TRUE(at(g->node("touchProbe"), 10000, 10000));
    eng::Vec2 left = g->centre("plateBreadLeft");
    g->run(0.6);
    EXPECT_TRUE(at(g->node("plateBreadLeft"), 150, 176));
    EXPECT_EQ(opacity(*g, "breadPlate"), 255);
    EXPECT_EQ(g->node("breadPlate")->getLocalZOrder(), 3);
    g->drag(left.x, left.y, pan.minX() + 2, pan.midY(), 0.2);
    EXPECT_EQ(opacity(*g, "panBread"), 254);
    EXPECT_TRUE(at(g->node("plateBreadLeft"), 10000, 10000));
    g->run(3.5);
    ASSERT_EQ(opacity(*g, "eggPlate"), 255);
    EXPECT_EQ(sfx(*g, "Add egg.mp3"), 1);

    // The left egg waits for the second cycle; the right egg drops while the finger is still 30 left of the
    // pan's box, as soon as the probe under it touches the box.
    eng::Vec2 leftEgg = g->centre("plateEggLeft");
    g->drag(leftEgg.x, leftEgg.y, pan.midX(), pan.midY(), 0.2);
    EXPECT_TRUE(at(g->node("plateEggLeft"), 63, 89));
    eng::Vec2 egg = g->centre("plateEggRight");
    g->down(egg.x, egg.y);
    EXPECT_EQ(g->node("eggPlate")->getLocalZOrder(), 100);
    g->move(pan.maxX() + 30, pan.midY());
    EXPECT_TRUE(at(g->node("plateEggRight"), 10000, 10000));
    EXPECT_GT(g->node("touchProbe")->getPositionX(), 9000);
    g->up(pan.maxX() + 30, pan.midY());
    g->run(1.3);
    EXPECT_EQ(sfx(*g, "snd_crack_egg.mp3"), 1);
    g->run(1.3);
    EXPECT_EQ(opacity(*g, "panEgg"), 255);
    EXPECT_EQ(g->node("panEgg")->imageName(), "EggToast2_pan_bread_egg1.png");
    g->run(0.5);
    EXPECT_TRUE(at(g->node("panEgg"), 397, 437));
    EXPECT_EQ(g->node("panBread")->imageName(), "EggToast2_bake_pan_bread.png");
    g->run(8.0);
    EXPECT_TRUE(at(g->node("panBread"), 397, 451));
}

TEST(EggToastFrying, TwoToastsEachWithItsSliceAndEggThenTheStoveOffAndNextWithoutAnAd) {
    auto g = upToTheBread();
    sliceAndEgg(*g, "plateBreadLeft", "plateEggRight");
    ASSERT_EQ(opacity(*g, "pepperShaker"), 255);
    EXPECT_EQ(sfx(*g, "Add Pepper.mp3"), 1);

    // The shaking sound is stopped by its own id, while another sound plays on.
    put(*g, "pepperShaker", "panZone");
    g->run(0.1);
    const auto loopId = lastShakeId(*g);
    ASSERT_FALSE(loopId.is_null());
    g->run(0.7);
    EXPECT_TRUE(g->node("panPepper")->isVisible());
    g->run(1.25);
    auto stops = effectStops(*g);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0], loopId);
    EXPECT_TRUE(g->events("sfx.stopall").empty());
    EXPECT_EQ(opacity(*g, "panPepper"), 255);
    EXPECT_FALSE(g->node("pepperParticle")->isVisible());
    g->run(3.3);
    ASSERT_EQ(opacity(*g, "saltShaker"), 255);
    put(*g, "saltShaker", "panZone");
    g->run(2.05);
    ASSERT_EQ(effectStops(*g).size(), 2u);
    EXPECT_EQ(effectStops(*g)[1], lastShakeId(*g));
    EXPECT_NE(lastShakeId(*g), loopId);
    EXPECT_TRUE(g->events("sfx.stopall").empty());
    EXPECT_TRUE(g->node("saltParticle")->isVisible());

    // The spatula lifts the first toast onto the serving plate, which leaves with it.
    g->run(2.4);
    ASSERT_EQ(opacity(*g, "spatula"), 255);
    put(*g, "spatula", "panZone");
    g->run(2.55);
    EXPECT_TRUE(g->node("servedToastRight")->isVisible());
    EXPECT_FALSE(g->node("servedToastLeft")->isVisible());
    EXPECT_FALSE(g->node("panBread")->isVisible());
    EXPECT_EQ(opacity(*g, "stoveKnob"), 254);  // not to be switched off after one toast
    g->run(3.5);
    EXPECT_TRUE(at(g->node("lastPlate"), 2581, 659));
    EXPECT_TRUE(at(g->node("pepperShaker"), 2430, 600));
    EXPECT_TRUE(at(g->node("saltShaker"), 2430, 600));

    // Second cycle: the right slice and the left egg; no butter again.
    ASSERT_EQ(opacity(*g, "breadPlate"), 255);
    // The second slice goes where the first one lay, so its egg lands in its hole.
    EXPECT_TRUE(at(g->node("panBread"), 397, 437));
    EXPECT_EQ(g->node("panBread")->imageName(), "EggToast2_pan_bread.png");
    eng::Vec2 left = g->centre("plateBreadLeft");
    EXPECT_GT(left.x, 1000);  // gone for good
    sliceAndEgg(*g, "plateBreadRight", "plateEggLeft");
    EXPECT_TRUE(at(g->node("plateBreadRight"), 10000, 10000));
    EXPECT_TRUE(at(g->node("plateEggLeft"), 10000, 10000));
    EXPECT_EQ(sfx(*g, "snd_crack_egg.mp3"), 1);  // the second egg cracks without the sound
    EXPECT_EQ(sfx(*g, "z_AddButter.mp3"), 1);
    EXPECT_TRUE(at(g->node("butterPlate"), 2581, 659));
    // The shakers come back from the right.
    EXPECT_TRUE(at(g->node("pepperShaker"), 593, 706));
    EXPECT_TRUE(g->node("pepperParticle")->isVisible());
    g->tapNode("stoveKnob");
    EXPECT_TRUE(g->node("stoveGlow")->isVisible());

    seasonAndServe(*g);
    // The plate comes back carrying the first toast.
    g->run(1.0);
    EXPECT_TRUE(at(g->node("lastPlate"), 581, 659));
    EXPECT_TRUE(g->node("servedToastRight")->isVisible());
    EXPECT_FALSE(g->node("bubbles")->isVisible());
    EXPECT_FALSE(g->node("panButter")->isVisible());
    EXPECT_EQ(opacity(*g, "stoveKnob"), 254);
    g->run(1.45);
    EXPECT_TRUE(g->node("servedToastLeft")->isVisible());
    ASSERT_EQ(opacity(*g, "stoveKnob"), 253);
    EXPECT_TRUE(at(g->node("tapHand"), 450, 246));

    g->tapNode("stoveKnob");
    EXPECT_FALSE(g->node("stoveGlow")->isVisible());
    EXPECT_FALSE(g->node("stoveFlame")->isVisible());
    EXPECT_EQ(g->node("stoveKnob")->imageName(), "Omlet2_stove_btn_off.png");
    g->run(0.35);
    EXPECT_EQ(sfx(*g, "LevelComplete.mp3"), 1);
    g->run(2.1);
    ASSERT_TRUE(at(g->node("nextButton"), 705, 860));
    g->tapNode("nextButton");
    g->run(1.5);
    EXPECT_EQ(g->scene(), "EggToast_S3");
    EXPECT_EQ(count(g->events("ad.show"), "placement", "gameover"), 0);
}

TEST(EggToastFrying, EachToastRidesAboveTheServingPlateOntoItsPlaceThere) {
    auto g = upToTheBread();
    sliceAndEgg(*g, "plateBreadLeft", "plateEggRight");
    seasonAndServe(*g);
    expectTheToastLandsOn(*g, "servedToastRight");
    g->run(3.5);
    // The next spatula brings the toast back on its blade at full size.
    sliceAndEgg(*g, "plateBreadRight", "plateEggLeft");
    put(*g, "pepperShaker", "panZone");
    g->run(2.0 + 3.3);
    put(*g, "saltShaker", "panZone");
    g->run(2.0 + 2.5);
    EXPECT_TRUE(at(g->node("spatulaToast"), 25, 32));
    EXPECT_EQ(g->node("spatulaToast")->getScaleX(), 1.0f);
    put(*g, "spatula", "panZone");
    g->run(0.1);
    expectTheToastLandsOn(*g, "servedToastLeft");
    EXPECT_TRUE(g->node("servedToastRight")->isVisible());
}
