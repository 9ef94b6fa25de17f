// Particle effects: reading descriptions, emitting, restarting, where particles are drawn, and bad files.
#include <gtest/gtest.h>

#include <string>

#include "ParticleEffect.h"
#include "RenderTarget.h"
#include "Trace.h"
#include "test_widgets_util.h"

using namespace eng;

namespace {

// Wraps key and value pairs in a well-formed document with a single dict. Tests of broken files
// write their text directly instead.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body +
           "\n</dict></plist>\n";
}

// Still particles that live long: each stays where it was emitted (relative to the effect or its parent).
std::string stillDots(const std::string& extra) {
    // At 600 a second, 10 particles are due in each frame of 1/60 s, so the limit of 5 is already
    // reached in the first. Speed 0 keeps them in place, and equal start and end colours keep them
    // from fading. The extra pairs are added inside the same dict.
    return plist(
        "<key>texture</key><string>dot.png</string>"
        "<key>maxParticles</key><integer>5</integer>"
        "<key>rate</key><real>600</real>"
        "<key>life</key><real>100</real>"
        "<key>speed</key><real>0</real>"
        "<key>startSize</key><real>4</real>"
        "<key>endSize</key><real>-1</real>"
        "<key>startColor</key><array><real>1</real><real>1</real><real>1</real><real>1</real></array>"
        "<key>endColor</key><array><real>1</real><real>1</real><real>1</real><real>1</real></array>" +
        extra);
}

using ParticleEffectTest = widgets_test::EngineFixture;

// The effect drawn alone into a new transparent picture of w x h pixels that lies over the scene's corner.
std::shared_ptr<RenderTarget> drawnAlone(Scene& scene, ParticleEffect& e, int w, int h) {
    auto target = RenderTarget::create(w, h);
    // Centred at half its size, the picture covers the scene from (0, 0) to (w, h), so a pixel's
    // coordinates are also scene coordinates and tests can look for a particle where the scene has
    // it.
    target->setPosition(w / 2.0f, h / 2.0f);
    scene.addChild(target);
    // Clearing to alpha 0 means that any pixel with alpha above 0 was drawn by the effect. The
    // drawing has to stay between this call and end().
    target->beginWithClear({0, 0, 0, 0});
    target->drawNode(&e);
    target->end();
    return target;
}

// The file holds integers, reals, strings, an array and an empty true element. An integer is also
// accepted where the field is a float, as for angle, and an unknown key is skipped without failing
// the whole file.
TEST_F(ParticleEffectTest, ReadsEveryKindOfValue) {
    writeFile("sparks.plist",
              plist("<key>texture</key><string>spark.png</string>"
                    "<key>maxParticles</key><integer>40</integer>"
                    "<key>duration</key><real>0.5</real>"
                    "<key>angle</key><integer>45</integer>"
                    "<key>gravityY</key><real>-300.5</real>"
                    "<key>endSize</key><real>-1</real>"
                    "<key>startColor</key><array><real>1</real><real>0.5</real><real>0</real><real>1</real></array>"
                    "<key>additive</key><true/>"
                    "<key>positionType</key><string>relative</string>"
                    "<key>somethingElse</key><string>ignored</string>"));
    auto e = ParticleEffect::create("sparks.plist");
    const ParticleDescription* d = e->description();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->texture, "spark.png");
    EXPECT_EQ(d->maxParticles, 40);
    EXPECT_FLOAT_EQ(d->duration, 0.5f);
    EXPECT_FLOAT_EQ(d->angle, 45);
    EXPECT_FLOAT_EQ(d->gravityY, -300.5f);
    EXPECT_FLOAT_EQ(d->endSize, -1);
    EXPECT_FLOAT_EQ(d->startColor[1], 0.5f);
    EXPECT_TRUE(d->additive);
    EXPECT_TRUE(d->relative);
    // The effect's image name is the description file it was created from, not the texture named
    // inside it.
    EXPECT_EQ(e->imageName(), "sparks.plist");
}

// The rate of 60 a second gives one particle a frame. The duration of 0.5 s would allow about 30,
// so the limit of 12 is what stops the count. A life of 10 s is longer than the whole test, so no
// particle dies and the counts show emission alone.
TEST_F(ParticleEffectTest, EmitsAtItsRateUpToTheLimitStopsAfterItsDurationAndRestarts) {
    writeFile("burst.plist", plist("<key>maxParticles</key><integer>12</integer>"
                                   "<key>rate</key><real>60</real>"
                                   "<key>life</key><real>10</real>"
                                   "<key>duration</key><real>0.5</real>"));
    auto e = ParticleEffect::create("burst.plist");
    scene->addChild(e);
    EXPECT_TRUE(e->isActive());
    tick(11);
    EXPECT_NEAR(e->particleCount(), 11, 1);  // one a frame
    // This makes 71 frames, well past the 30 of the duration, so the effect has also stopped being
    // active.
    tick(60);
    EXPECT_EQ(e->particleCount(), 12);
    EXPECT_FALSE(e->isActive());

    // A reset drops the live particles at once and starts the duration again, whereas stopSystem()
    // below only ends the emission.
    e->resetSystem();
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_TRUE(e->isActive());
    tick(5);
    const int afterRestart = e->particleCount();
    EXPECT_NEAR(afterRestart, 5, 1);
    e->stopSystem();
    tick(5);
    EXPECT_EQ(e->particleCount(), afterRestart);  // no new ones; the live ones finish their lives
}

// Emission lasts 0.05 s, or 3 frames, and a life lasts 0.1 s, or 6 frames. After 4 frames some
// particles are alive; after 16 even the last one, born around frame 3, is long gone.
TEST_F(ParticleEffectTest, ParticlesDieAtTheEndOfTheirLife) {
    writeFile("short.plist", plist("<key>rate</key><real>60</real>"
                                   "<key>life</key><real>0.1</real>"
                                   "<key>duration</key><real>0.05</real>"));
    auto e = ParticleEffect::create("short.plist");
    scene->addChild(e);
    tick(4);
    EXPECT_GT(e->particleCount(), 0);
    tick(12);
    EXPECT_EQ(e->particleCount(), 0);
}

TEST_F(ParticleEffectTest, FreeParticlesStayWhereEmittedRelativeOnesFollowTheNode) {
    paintImage("dot.png", 4, 4, {255, 255, 255, 255});
    struct Case {
        const char* type;
        bool litAtStart, litAtEnd;
    };
    for (const Case& c : {Case{"free", true, false}, Case{"relative", false, true}}) {
        // Both cases write the same file name, so the second works only if create() reads the new
        // contents.
        writeFile("dots.plist", stillDots(std::string("<key>positionType</key><string>") + c.type + "</string>"));
        auto e = ParticleEffect::create("dots.plist");
        e->setPosition(10, 10);
        scene->addChild(e);
        tick(3);
        ASSERT_GT(e->particleCount(), 0);
        // The effect moves 30 to the right with no tick before it is drawn, and its limit is
        // already used up, so no particle is emitted at the new place. A lit pixel at (40, 10) can
        // then only be an old particle that followed the node.
        e->setPosition(40, 10);
        auto target = drawnAlone(*scene, *e, 64, 32);
        EXPECT_EQ(target->pixelAt(10, 10).a > 0, c.litAtStart) << c.type;
        EXPECT_EQ(target->pixelAt(40, 10).a > 0, c.litAtEnd) << c.type;
        e->removeFromParent();
        target->removeFromParent();
    }
}

// One particle's way over half a second, by its direction, its speed and the gravity: where the picture shows it.
TEST_F(ParticleEffectTest, AParticleFliesItsWayAndFallsWithGravity) {
    paintImage("dot.png", 4, 4, {255, 255, 255, 255});
    // Each step adds to the velocity before it moves the particle, so the distances add up as 1 +
    // 2 + ... + 30 = 465 parts of a / 3600. For a = 160 that is 20.7, not the 20 of the continuous
    // formula. Without gravity a speed of 40 gives 40 * 0.5 = 20, from 32 to 52.
    struct Case {
        const char* name;
        std::string values;
        Vec2 at;  // where it is after 0.5 s, from (32, 32); y up
    };
    // 30 steps of 1/60 s: a particle at rest under an acceleration a goes a * 465 / 3600 (20.7 for a = 160).
    const Case cases[] = {
        {"right", "<key>angle</key><real>0</real><key>speed</key><real>40</real>", {52, 32}},
        {"up", "<key>angle</key><real>90</real><key>speed</key><real>40</real>", {32, 52}},
        {"down with gravity", "<key>speed</key><real>0</real><key>gravityY</key><real>-160</real>", {32, 11.3f}},
        {"sideways with gravity", "<key>speed</key><real>0</real><key>gravityX</key><real>160</real>", {52.7f, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The high rate makes the particle appear in the first frame, and the limit of 1 keeps it
        // the only one, so the picture shows a single path.
        writeFile("one.plist", plist("<key>texture</key><string>dot.png</string>"
                                     "<key>maxParticles</key><integer>1</integer>"
                                     "<key>rate</key><real>600</real>"
                                     "<key>life</key><real>100</real>"
                                     "<key>startSize</key><real>4</real><key>endSize</key><real>-1</real>"
                                     "<key>startColor</key><array><real>1</real><real>1</real><real>1</real><real>1</real></array>"
                                     "<key>endColor</key><array><real>1</real><real>1</real><real>1</real><real>1</real></array>" +
                                     c.values));
        auto e = ParticleEffect::create("one.plist");
        e->setPosition(32, 32);
        scene->addChild(e);
        tick(31);  // emitted in the first frame, then moved in 30
        ASSERT_EQ(e->particleCount(), 1);
        auto target = drawnAlone(*scene, *e, 64, 64);
        // The position is the average of the lit pixels weighted by alpha, which works even if the
        // dot falls between pixels. The added 0.5 is the pixel's centre: a 4 wide dot over pixels
        // 50 to 53 averages to 52.
        float sx = 0, sy = 0, lit = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float a = target->pixelAt(x, y).a;
                sx += a * (x + 0.5f), sy += a * (y + 0.5f), lit += a;
            }
        // Stops the test before a division by zero if nothing was drawn.
        ASSERT_GT(lit, 0);
        EXPECT_NEAR(sx / lit, c.at.x, 1.5);
        EXPECT_NEAR(sy / lit, c.at.y, 1.5);
        e->removeFromParent();
        target->removeFromParent();
    }
}

TEST_F(ParticleEffectTest, MissingOrBrokenDescriptionEmitsNothingAndIsReported) {
    struct Case {
        const char* file;
        const char* text;  // null: no such file
    };
    // Besides the missing file there are an unclosed document, a root without a dict, a word where
    // a number belongs, a colour with three parts instead of four, and a key without a value. One
    // bad entry is enough to reject the whole description.
    const Case cases[] = {
        {"missing.plist", nullptr},
        {"notxml.plist", "<plist><dict><key>rate</key><real>10</real>"},
        {"nodict.plist", "<plist><array/></plist>"},
        {"wordrate.plist", "<plist><dict><key>rate</key><string>fast</string></dict></plist>"},
        {"shortcolor.plist",
         "<plist><dict><key>startColor</key><array><real>1</real><real>1</real><real>1</real></array></dict></plist>"},
        {"dangling.plist", "<plist><dict><key>rate</key></dict></plist>"},
    };
    for (const Case& c : cases) {
        if (c.text) writeFile(c.file, c.text);
        // The trace is emptied before each case so that the later count covers this effect only.
        // The ten ticks come before that count, so a report repeated every frame would fail the
        // test.
        Engine::get().trace().clear();
        // create() still returns an object for a bad file, one that can be added to a scene and
        // ticked; the failure shows in its null description.
        auto e = ParticleEffect::create(c.file);
        scene->addChild(e);
        tick(10);
        EXPECT_EQ(e->description(), nullptr) << c.file;
        EXPECT_EQ(e->particleCount(), 0) << c.file;
        EXPECT_FALSE(e->isActive()) << c.file;
        const auto missing = Engine::get().trace().eventsOf("asset.missing");
        ASSERT_EQ(missing.size(), 1u) << c.file;
        EXPECT_EQ(missing[0]["file"], c.file);
        e->resetSystem();  // still safe
        tick(2);
        EXPECT_EQ(e->particleCount(), 0) << c.file;
    }
}

}  // namespace

// Values from a damaged file are bounded where they are read: a rate of 1e12 a second emits up to the limit
// in one frame instead of spinning for ever, and huge speeds and sizes stay finite.
TEST_F(ParticleEffectTest, HugeValuesAreBoundedWhereTheyAreRead) {
    // The second rate is close to the largest float, and the third is below zero. Such files are
    // still accepted, with the values pulled into range, unlike files with a wrong type of value.
    for (const char* rate : {"1e12", "3e38", "-5"}) {
        writeFile("wild.plist", plist(std::string("<key>rate</key><real>") + rate + "</real>"
                                      "<key>maxParticles</key><integer>50</integer>"
                                      "<key>speed</key><real>1e30</real>"
                                      "<key>gravityY</key><real>-1e35</real>"
                                      "<key>startSize</key><real>1e38</real>"
                                      "<key>life</key><real>1e30</real>"));
        auto e = ParticleEffect::create("wild.plist");
        ASSERT_NE(e->description(), nullptr) << rate;
        EXPECT_GE(e->description()->rate, 0) << rate;
        EXPECT_LE(e->description()->rate, 1e5f) << rate;
        EXPECT_LE(e->description()->speed, 1e6f) << rate;
        scene->addChild(e);
        // Even at the upper bound of 1e5 a second, over 1,600 particles would be due in one frame,
        // so the limit of 50 has to hold within a frame too.
        tick(3);
        EXPECT_LE(e->particleCount(), 50) << rate;
        // The negative rate is left out because it is only required to end up at 0 or more, which
        // does not promise any particles.
        if (rate[0] != '-') EXPECT_EQ(e->particleCount(), 50) << rate;
        e->removeFromParent();
    }
}
