// Render targets: drawing, drawing over, erasing and the progress indicator's pixels on the CPU; the drawings
// made only when their pixels are wanted; the same picture drawn on a GPU renderer, also after it lost its
// target textures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "Renderer.h"

#include "ProgressIndicator.h"
#include "RenderTarget.h"
#include "test_widgets_util.h"

using namespace eng;

namespace {

// A 64 x 64 target whose bottom-left pixel lies at world (0, 0).
class RenderTargetTest : public widgets_test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        target = RenderTarget::create(64, 64);
        target->setPosition(32, 32);
        scene->addChild(target);
    }
    SpritePtr sprite(const std::string& file, float x, float y) {
        auto s = Sprite::create(file);
        s->setPosition(x, y);
        scene->addChild(s, -1);
        return s;
    }
    bool lit(int x, int y) const { return target->pixelAt(x, y).a > 0; }
    std::shared_ptr<RenderTarget> target;
};

void expectPixel(Color4B got, Color4B want, int tolerance = 0) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

// A sprite part-way through a fade lets what lies under it show through in proportion.
TEST_F(RenderTargetTest, AFadingSpriteShowsWhatLiesUnderIt) {
    paintImage("white.png", 10, 10, {255, 255, 255, 255});
    auto white = sprite("white.png", 20, 20);
    for (int opacity : {0, 64, 128, 255}) {
        white->setOpacity(opacity);
        target->beginWithClear({255, 0, 0, 255});
        target->drawNode(white.get());
        target->end();
        const int under = 255 - opacity;
        expectPixel(target->pixelAt(20, 20), {255, uint8_t(255 - under), uint8_t(255 - under), 255}, 2);
    }
}

TEST_F(RenderTargetTest, DrawsOverAndErasesWithTheMasksAlpha) {
    paintImage("white.png", 10, 10, {255, 255, 255, 255});
    paintImage("bite.png", 6, 6, {0, 0, 255, 255});
    paintImage("soft.png", 4, 4, {0, 255, 0, 128});
    auto white = sprite("white.png", 20, 20);
    target->beginWithClear({255, 0, 0, 255});
    target->drawNode(white.get());
    target->end();
    expectPixel(target->pixelAt(20, 20), {255, 255, 255, 255});
    expectPixel(target->pixelAt(5, 5), {255, 0, 0, 255});

    auto bite = sprite("bite.png", 40, 40);
    auto soft = sprite("soft.png", 10, 50);
    bite->setBlendFunc(BlendFunc::Erase);
    soft->setBlendFunc(BlendFunc::Erase);
    target->begin();  // over what is there
    target->drawNode(bite.get());
    target->drawNode(soft.get());
    target->end();
    expectPixel(target->pixelAt(40, 40), {0, 0, 0, 0});
    expectPixel(target->pixelAt(37, 37), {0, 0, 0, 0});
    expectPixel(target->pixelAt(44, 44), {255, 0, 0, 255});  // just outside the bite
    expectPixel(target->pixelAt(10, 50), {127, 0, 0, 127}, 2);  // half erased, every channel
    expectPixel(target->pixelAt(20, 20), {255, 255, 255, 255});  // the earlier drawing stays
    EXPECT_EQ(bite->getBlendFunc(), BlendFunc::Erase);

    target->beginWithClear({0, 0, 0, 0});
    target->end();
    expectPixel(target->pixelAt(20, 20), {0, 0, 0, 0});
}

// An erase reaches wherever its sprites land, turned, scaled or as children, and nothing else; each erase
// takes its alpha once, however close the next one lands.
TEST_F(RenderTargetTest, ErasesReachWhereTheirSpritesLandAndOnlyOnce) {
    paintImage("bite.png", 6, 6, {0, 0, 255, 255});
    paintImage("soft.png", 4, 4, {0, 255, 0, 128});
    target->beginWithClear({255, 0, 0, 255});
    target->end();

    auto bite = sprite("bite.png", 16, 16);
    bite->setRotation(-45);  // counter-clockwise
    bite->setScale(2);
    auto child = Sprite::create("bite.png");
    child->setPosition(3 + 16, 3);  // 16 of the bite's own units to its right, so 32 on the target, turned
    bite->addChild(child);
    bite->setBlendFunc(BlendFunc::Erase);
    child->setBlendFunc(BlendFunc::Erase);
    target->begin();
    target->drawNode(bite.get());
    target->end();
    expectPixel(target->pixelAt(16, 16), {0, 0, 0, 0});
    expectPixel(target->pixelAt(16 + 6, 16), {0, 0, 0, 0});  // towards a corner of the turned square
    expectPixel(target->pixelAt(16 + 23, 16 + 23), {0, 0, 0, 0});  // the child, turned with it
    expectPixel(target->pixelAt(16, 40), {255, 0, 0, 255});
    expectPixel(target->pixelAt(60, 16), {255, 0, 0, 255});

    auto soft = sprite("soft.png", 50, 50);
    soft->setBlendFunc(BlendFunc::Erase);
    target->begin();
    target->drawNode(soft.get());
    soft->setPosition(53, 50);  // overlapping the first
    target->drawNode(soft.get());
    target->end();
    expectPixel(target->pixelAt(49, 50), {127, 0, 0, 127}, 2);  // the first only
    expectPixel(target->pixelAt(51, 50), {63, 0, 0, 63}, 2);    // both
    expectPixel(target->pixelAt(54, 50), {127, 0, 0, 127}, 2);  // the second only
}

// The pixels are made only when something wants them, each drawing as its node was when it was drawn: a run
// that never shows the target decodes none of its pictures.
TEST_F(RenderTargetTest, DrawingsAreMadeWhenWantedAsTheyWereDrawn) {
    paintImage("white.png", 10, 10, {255, 255, 255, 255});
    paintImage("bite.png", 6, 6, {0, 0, 255, 255});
    auto white = sprite("white.png", 20, 20);
    auto bite = Sprite::create("bite.png");  // not in the scene, and gone before the pixels are made
    bite->setBlendFunc(BlendFunc::Erase);
    bite->setPosition(18, 18);
    target->beginWithClear({255, 0, 0, 255});
    target->drawNode(white.get());
    target->drawNode(bite.get());
    target->end();
    white->setPosition(50, 50);
    white->setOpacity(0);
    bite.reset();
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_FALSE(Engine::get().textures().hasPixels("white.png"));
    EXPECT_FALSE(Engine::get().textures().hasPixels("bite.png"));

    expectPixel(target->pixelAt(23, 23), {255, 255, 255, 255});
    expectPixel(target->pixelAt(18, 18), {0, 0, 0, 0});
    expectPixel(target->pixelAt(50, 50), {255, 0, 0, 255});
    EXPECT_TRUE(Engine::get().textures().hasPixels("white.png"));
}

TEST_F(RenderTargetTest, NodesAreDrawnRelativeToTheTargetsBottomLeft) {
    paintImage("white.png", 10, 10, {255, 255, 255, 255});
    target->setPosition(132, 132);  // bottom-left pixel at world (100, 100)
    auto white = sprite("white.png", 120, 130);
    target->beginWithClear({0, 0, 0, 0});
    target->drawNode(white.get());
    target->end();
    EXPECT_TRUE(lit(20, 30));
    EXPECT_FALSE(lit(20, 20));
    EXPECT_FALSE(lit(10, 10));
}

TEST_F(RenderTargetTest, ProgressIndicatorDrawsOnlyTheVisiblePart) {
    paintImage("bar.png", 40, 10, {255, 255, 255, 255});
    paintImage("glass.png", 20, 40, {255, 255, 255, 255});

    // The loading bar: anchored at its left middle, growing from the left edge.
    auto bar = ProgressIndicator::create(Sprite::create("bar.png"));
    bar->setType(ProgressIndicator::Type::Bar);
    bar->setAnchorPoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setMidpoint({0, 0});
    bar->setPosition(10, 50);
    bar->setPercentage(25);
    scene->addChild(bar, -1);
    EXPECT_EQ(bar->getContentSize(), Size(40, 10));

    // The juice: hanging from its top middle, keeping its bottom edge.
    auto juice = ProgressIndicator::create(Sprite::create("glass.png"));
    juice->setType(ProgressIndicator::Type::Bar);
    juice->setAnchorPoint({0.5f, 1});
    juice->setBarChangeRate({0, 1});
    juice->setMidpoint({0, 0});
    juice->setPosition(30, 40);
    juice->setPercentage(50);
    scene->addChild(juice, -1);

    target->beginWithClear({0, 0, 0, 0});
    target->drawNode(bar.get());
    target->drawNode(juice.get());
    target->end();
    // Bar spans x 10..50, y 45..55; a quarter of it is x 10..20.
    EXPECT_TRUE(lit(11, 50));
    EXPECT_TRUE(lit(19, 50));
    EXPECT_FALSE(lit(21, 50));
    EXPECT_FALSE(lit(45, 50));
    // Glass spans x 20..40, y 0..40; half of it is y 0..20.
    EXPECT_TRUE(lit(30, 1));
    EXPECT_TRUE(lit(30, 19));
    EXPECT_FALSE(lit(30, 21));
    EXPECT_FALSE(lit(30, 38));

    bar->setPercentage(0);
    juice->setPercentage(100);
    target->beginWithClear({0, 0, 0, 0});
    target->drawNode(bar.get());
    target->drawNode(juice.get());
    target->end();
    EXPECT_FALSE(lit(11, 50));
    EXPECT_TRUE(lit(30, 38));

    // Radial: a clockwise sweep from twelve o'clock; a quarter is the top-right quarter.
    auto pie = ProgressIndicator::create(Sprite::create("glass.png"));
    pie->setPosition(32, 32);  // spans x 22..42, y 12..52
    pie->setPercentage(25);
    scene->addChild(pie, -1);
    target->beginWithClear({0, 0, 0, 0});
    target->drawNode(pie.get());
    target->end();
    EXPECT_TRUE(lit(40, 50));
    EXPECT_TRUE(lit(34, 34));
    EXPECT_FALSE(lit(24, 50));
    EXPECT_FALSE(lit(40, 14));
}

// The picture shows on the screen from the frame after end(), and images drawn both offscreen and on the
// screen keep working on both renderers, also after the target has gone.
TEST_F(RenderTargetTest, ShowsOnTheScreenAndSharesImagesWithIt) {
    paintImage("white.png", 10, 10, {255, 255, 255, 255});
    paintImage("bite.png", 6, 6, {0, 0, 0, 255});
    SDL_Surface* screenPixels = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* screenSdl = SDL_CreateSoftwareRenderer(screenPixels);
    ASSERT_NE(screenSdl, nullptr);
    {
        Renderer screen(screenSdl, 768, 1024);
        auto screenAt = [&](int x, int y) {
            SDL_RenderFlush(screenSdl);
            const uint8_t* p = static_cast<const uint8_t*>(screenPixels->pixels) + (1023 - y) * screenPixels->pitch + x * 4;
            return Color4B{p[0], p[1], p[2], p[3]};
        };
        auto shown = sprite("white.png", 300, 300);  // on the screen, away from the target
        target->setLocalZOrder(5);
        auto bite = sprite("bite.png", 20, 20);
        bite->setBlendFunc(BlendFunc::Erase);

        Engine::get().draw(screen);
        target->beginWithClear({0, 0, 255, 255});
        auto copy = Sprite::create("white.png");
        copy->setPosition(50, 50);
        target->drawNode(copy.get());
        target->drawNode(bite.get());
        target->end();
        screen.clear({0, 0, 0, 255});
        Engine::get().draw(screen);
        expectPixel(screenAt(5, 5), {0, 0, 255, 255});
        expectPixel(screenAt(50, 50), {255, 255, 255, 255});
        expectPixel(screenAt(20, 20), {0, 0, 0, 255});  // erased: the black screen shows through
        expectPixel(screenAt(300, 300), {255, 255, 255, 255});

        target->removeFromParent();
        target.reset();
        tick();
        screen.clear({0, 0, 0, 255});
        Engine::get().draw(screen);
        expectPixel(screenAt(300, 300), {255, 255, 255, 255});
        expectPixel(screenAt(5, 5), {0, 0, 0, 255});
    }
    Engine::get().textures().dropGpuCopies();
    Renderer::forgetRenderer(screenSdl);
    SDL_DestroyRenderer(screenSdl);
    SDL_FreeSurface(screenPixels);
}

// The screen's copy of the target is brought up to date row by row: every change made between two draws shows,
// wherever it lies, and what was there before stays.
TEST_F(RenderTargetTest, EveryChangeShowsOnTheScreenAtItsNextDraw) {
    paintImage("bite.png", 6, 6, {0, 0, 0, 255});
    SDL_Surface* screenPixels = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* screenSdl = SDL_CreateSoftwareRenderer(screenPixels);
    ASSERT_NE(screenSdl, nullptr);
    {
        Renderer screen(screenSdl, 768, 1024);
        auto frame = [&] {
            screen.clear({0, 0, 0, 255});
            Engine::get().draw(screen);
            SDL_RenderFlush(screenSdl);
        };
        auto screenAt = [&](int x, int y) {
            const uint8_t* p = static_cast<const uint8_t*>(screenPixels->pixels) + (1023 - y) * screenPixels->pitch + x * 4;
            return Color4B{p[0], p[1], p[2], p[3]};
        };
        auto bite = sprite("bite.png", 0, 0);
        bite->setBlendFunc(BlendFunc::Erase);
        auto biteAt = [&](float x, float y) {
            bite->setPosition(x, y);
            target->begin();
            target->drawNode(bite.get());
            target->end();
        };
        const Color4B blue{0, 0, 255, 255}, black{0, 0, 0, 255}, red{255, 0, 0, 255};

        target->beginWithClear(blue);  // wholly opaque: drawn without blending until something is erased
        target->end();
        frame();
        expectPixel(screenAt(10, 10), blue);

        biteAt(10, 10);
        frame();
        expectPixel(screenAt(10, 10), black);
        expectPixel(screenAt(50, 50), blue);

        biteAt(50, 50);  // two bites far apart before the next draw
        biteAt(10, 56);
        frame();
        expectPixel(screenAt(50, 50), black);
        expectPixel(screenAt(10, 56), black);
        expectPixel(screenAt(10, 10), black);
        expectPixel(screenAt(30, 30), blue);

        target->beginWithClear(red);
        target->end();
        frame();
        for (auto [x, y] : {std::pair{10, 10}, {50, 50}, {10, 56}, {30, 30}, {63, 63}}) expectPixel(screenAt(x, y), red);
        expectPixel(screenAt(64, 64), black);  // the target ends where it ends

        target->beginWithClear({0, 0, 0, 0});  // nothing left to show
        target->end();
        frame();
        expectPixel(screenAt(30, 30), black);
    }
    Engine::get().textures().dropGpuCopies();
    Renderer::forgetRenderer(screenSdl);
    SDL_DestroyRenderer(screenSdl);
    SDL_FreeSurface(screenPixels);
}

// A hidden window's accelerated renderer (through EGL with the offscreen video driver, where the system has
// GL), drawing the frame into a texture of the design size as the window does at that size; null where there
// is none.
struct GpuScreen {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Texture* frame = nullptr;
    std::unique_ptr<Renderer> renderer;
    bool videoUp = false;
    GpuScreen() {
#if defined(__SANITIZE_ADDRESS__)
        // What the GL driver allocates for good when it is loaded is not the game's to free.
        __lsan::ScopedDisabler driverAllocations;
#endif
        videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!videoUp) return;
        window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        if (sdl && SDL_GetRendererInfo(sdl, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE))
            frame = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 768, 1024);
        if (frame) renderer = std::make_unique<Renderer>(sdl, 768, 1024);
    }
    ~GpuScreen() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler driverAllocations;
#endif
        Engine::get().setRenderer(nullptr);
        Engine::get().textures().dropGpuCopies();
        if (frame) SDL_DestroyTexture(frame);
        if (sdl) {
            Renderer::forgetRenderer(sdl);
            SDL_DestroyRenderer(sdl);
        }
        if (window) SDL_DestroyWindow(window);
        // The video subsystem stays up: the GL driver it loaded stays loaded.
    }
    void draw() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler driverAllocations;
#endif
        renderer->setTarget(frame, 768, 1024);
        renderer->clear({0, 0, 0, 255});
        Engine::get().draw(*renderer);
    }
    Color4B at(int x, int y) {  // y up, while the frame is the target
        uint8_t p[4] = {};
        const SDL_Rect r{x, 1023 - y, 1, 1};
        SDL_RenderReadPixels(sdl, &r, SDL_PIXELFORMAT_RGBA32, p, 4);
        return {p[0], p[1], p[2], p[3]};
    }
    void done() { renderer->setTarget(nullptr, 0, 0); }
};

// On a GPU renderer the target is drawn into on the GPU, erasing with the composed blend mode, and shows as
// the CPU would make it; what is drawn after it in the frame still goes where the frame goes. A renderer that
// lost its target textures gets the picture made again from the drawings since the clear. The drawings are made
// either in the frame that shows them or, when the engine knows the renderer, at once.
TEST_F(RenderTargetTest, OnTheGpuErasesAsTheCpuDoesAndSurvivesLostTargets) {
    GpuScreen screen;
    if (!screen.renderer) GTEST_SKIP() << "no GPU renderer here";
    paintImage("white.png", 10, 10, {255, 255, 255, 255});
    paintImage("bite.png", 6, 6, {0, 0, 255, 255});
    paintImage("soft.png", 4, 4, {0, 255, 0, 128});
    auto above = sprite("white.png", 100, 100);
    above->setLocalZOrder(10);
    target->setLocalZOrder(5);
    auto white = sprite("white.png", 20, 20);
    // Out of the scene: on this renderer an erasing sprite on the screen would erase the screen.
    auto bite = Sprite::create("bite.png"), soft = Sprite::create("soft.png");
    bite->setPosition(40, 40);
    soft->setPosition(10, 50);
    bite->setBlendFunc(BlendFunc::Erase);
    soft->setBlendFunc(BlendFunc::Erase);
    // The screen's pixel over black: the target's colour weighed by its alpha.
    auto over = [](Color4B c) {
        auto w = [&](uint8_t v) { return static_cast<uint8_t>((v * c.a + 127) / 255); };
        return Color4B{w(c.r), w(c.g), w(c.b), 255};
    };
    const std::pair<int, int> spots[] = {{20, 20}, {5, 5}, {40, 40}, {37, 37}, {44, 44}, {10, 50}, {11, 51}, {30, 56}};
    auto expectAsCpu = [&](const char* when) {
        for (auto [x, y] : spots) {
            SCOPED_TRACE(std::string(when) + " at " + std::to_string(x) + "," + std::to_string(y));
            expectPixel(screen.at(x, y), over(target->pixelAt(x, y)), 3);
        }
        expectPixel(screen.at(100, 100), {255, 255, 255, 255});  // drawn after the target
    };
    for (bool engineKnowsIt : {false, true}) {
        SCOPED_TRACE(engineKnowsIt ? "made at once" : "made in the frame");
        Engine::get().setRenderer(engineKnowsIt ? screen.renderer.get() : nullptr);
        target->beginWithClear({255, 0, 0, 255});
        target->drawNode(white.get());
        target->end();
        screen.draw();
        EXPECT_TRUE(target->drawnOnGpu());
        target->begin();
        target->drawNode(bite.get());
        target->drawNode(soft.get());
        soft->setPosition(12, 52);  // overlapping the first
        target->drawNode(soft.get());
        target->end();
        screen.draw();
        expectPixel(target->pixelAt(11, 51), {63, 0, 0, 63}, 2);  // both soft erases
        expectAsCpu("drawn");
        screen.done();

        SDL_Event lost{};
        lost.type = SDL_RENDER_TARGETS_RESET;
        SDL_PushEvent(&lost);
        SDL_FlushEvent(SDL_RENDER_TARGETS_RESET);
        screen.draw();
        expectAsCpu("after the targets were lost");
        screen.done();
        // Let go of when its scene is no longer drawn, it comes back with every bite should it be drawn again.
        target->releaseGpuCopy();
        screen.draw();
        EXPECT_TRUE(target->drawnOnGpu());
        expectAsCpu("after its copy was let go");
        screen.done();
        soft->setPosition(10, 50);
    }
}

// A target texture destroyed is let go of by the GL as well: the framebuffer SDL drew into it through no
// longer holds it (else its pixels stay in memory until another target of its size is drawn into).
TEST_F(RenderTargetTest, ADestroyedGpuTargetIsOffItsFramebuffer) {
    GpuScreen screen;
    if (!screen.renderer) GTEST_SKIP() << "no GPU renderer here";
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(screen.sdl, &info);
    if (std::string(info.name) != "opengl" && std::string(info.name) != "opengles2")
        GTEST_SKIP() << "not a GL renderer";
    using GetInt = void (*)(unsigned, int*);
    using Bind = void (*)(unsigned, unsigned);
    using AttachmentParameter = void (*)(unsigned, unsigned, unsigned, int*);
    auto getInt = reinterpret_cast<GetInt>(SDL_GL_GetProcAddress("glGetIntegerv"));
    auto bind = reinterpret_cast<Bind>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    auto attachment =
        reinterpret_cast<AttachmentParameter>(SDL_GL_GetProcAddress("glGetFramebufferAttachmentParameteriv"));
    ASSERT_TRUE(getInt && bind && attachment);
    constexpr unsigned kFramebuffer = 0x8D40, kBinding = 0x8CA6, kColorAttachment0 = 0x8CE0, kObjectName = 0x8CD1;
    // A size of its own, so that no other target shares its framebuffer.
    SDL_Texture* t = SDL_CreateTexture(screen.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 37, 23);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(SDL_SetRenderTarget(screen.sdl, t), 0);
    SDL_RenderClear(screen.sdl);
    int fbo = 0, held = 0;
    getInt(kBinding, &fbo);
    attachment(kFramebuffer, kColorAttachment0, kObjectName, &held);
    ASSERT_NE(fbo, 0);
    EXPECT_NE(held, 0);  // the texture, while it is drawn into
    SDL_SetRenderTarget(screen.sdl, screen.frame);
    Renderer::destroyTarget(screen.sdl, t);
    EXPECT_EQ(SDL_GetRenderTarget(screen.sdl), screen.frame);  // the renderer draws where it drew before
    int was = 0;
    getInt(kBinding, &was);
    bind(kFramebuffer, static_cast<unsigned>(fbo));
    attachment(kFramebuffer, kColorAttachment0, kObjectName, &held);
    bind(kFramebuffer, static_cast<unsigned>(was));
    EXPECT_EQ(held, 0);
    // Drawing on goes where it went.
    screen.draw();
    expectPixel(screen.at(5, 5), {0, 0, 0, 255});
    screen.done();
}

// On a GPU renderer a fill of one colour (a fade's veil) is drawn as a tinted white picture: it must still be
// exactly its colour, blended by its alpha, over just its rectangle, an opaque fill after a translucent one and
// back again included.
TEST(GpuFill, IsItsColourBlendedByItsAlphaOverItsRectangle) {
    GpuScreen screen;
    if (!screen.renderer) GTEST_SKIP() << "no GPU renderer here";
    Renderer& r = *screen.renderer;
    struct Case {
        Color4B veil;
        Color4B want;  // over the red ground
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {200, 40, 40, 255}},     // alpha 0 changes nothing
        {{0, 0, 0, 128}, {100, 20, 20, 255}},   // half way through a fade
        {{0, 0, 0, 255}, {0, 0, 0, 255}},       // its midpoint: opaque
        {{0, 0, 0, 64}, {150, 30, 30, 255}},    // translucent again after the opaque one
        {{255, 255, 255, 128}, {228, 148, 148, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.veil.a));
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler driverAllocations;  // the GL driver's code for the new drawing
#endif
        r.setTarget(screen.frame, 768, 1024);
        r.clear({0, 0, 0, 255});
        r.fillRect(Rect(0, 0, 768, 1024), {200, 40, 40, 255});
        r.fillRect(Rect(100, 200, 300, 400), c.veil);
        expectPixel(screen.at(250, 400), c.want, 2);
        expectPixel(screen.at(101, 201), c.want, 2);    // just inside its corners
        expectPixel(screen.at(398, 598), c.want, 2);
        expectPixel(screen.at(98, 400), {200, 40, 40, 255}, 2);  // just outside it
        expectPixel(screen.at(250, 602), {200, 40, 40, 255}, 2);
        screen.done();
    }
}

// A warm-up readies the GPU for a later drawing without drawing it: the picture stays as it was, on the screen
// and on the CPU. It waits for the target's own drawings, which a target of a scene still being made leaves to
// prepare() or its first draw, and comes in a later frame.
TEST_F(RenderTargetTest, AWarmUpChangesNoPixelAndComesAfterTheTargetsDrawings) {
    GpuScreen screen;
    if (!screen.renderer) GTEST_SKIP() << "no GPU renderer here";
    Engine::get().setRenderer(screen.renderer.get());
    paintImage("white.png", 10, 10, {255, 255, 255, 255});
    paintImage("bite.png", 6, 6, {0, 0, 255, 255});
    auto white = sprite("white.png", 20, 20);
    auto bite = Sprite::create("bite.png");
    bite->setPosition(20, 20);
    bite->setBlendFunc(BlendFunc::Erase);
    scene->removeChild(target.get());
    target->beginWithClear({0, 0, 0, 0});
    target->drawNode(white.get());
    target->end();
    target->warmUp(bite.get());
    bite->getTexture()->pixels();  // at hand, as the window's decoder has them
    RenderTarget::warmUpOne();
    EXPECT_TRUE(target->warmUpPending());  // its drawings are not made yet
    scene->addChild(target, 5);
    screen.draw();
    screen.done();
    RenderTarget::warmUpOne();
    EXPECT_TRUE(target->warmUpPending());  // not in the frame that made the drawings
    tick();
    RenderTarget::warmUpOne();
    EXPECT_FALSE(target->warmUpPending());
    screen.draw();
    EXPECT_TRUE(target->drawnOnGpu());
    for (auto [x, y] : {std::pair{20, 20}, {16, 16}, {24, 24}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        expectPixel(screen.at(x, y), {255, 255, 255, 255});
        expectPixel(target->pixelAt(x, y), {255, 255, 255, 255});
    }
    expectPixel(screen.at(40, 40), {0, 0, 0, 255});
    screen.done();
}

}  // namespace
