// What the window is spared: pictures entirely off screen or under a full-screen opaque picture are neither
// drawn nor decoded (the clear under a background included), and the window's renderer lets a picture's
// decoded pixels go once it holds its own copy, a copy of the picture's visible box only; its decoder decodes
// what the scenes ask for and nothing of the pack ahead, and through a scene change's fade holds only what
// either scene shows. What is seen stays exactly the same.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "HostParts.h"
#include "Renderer.h"
#include "Texture.h"
#include "Trace.h"
#include "test_widgets_util.h"

using namespace eng;

namespace {

class DrawEconomyTest : public widgets_test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        r = Renderer(sdl, 768, 1024);
        paintImage("bg.png", 768, 1024, {0, 0, 255, 255});
        paintImage("under.png", 50, 50, {255, 0, 0, 255});
        paintImage("under2.png", 50, 50, {255, 0, 0, 255});
        paintImage("top.png", 40, 40, {0, 255, 0, 255});
        paintImage("parked.png", 40, 40, {255, 255, 0, 255});
    }
    void TearDown() override {
        Engine::get().textures().dropGpuCopies();
        Renderer::forgetRenderer(sdl);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        EngineFixture::TearDown();
    }
    // "margins.png": 100 x 60, clear but for a red 10 x 10 square at pixels 70..79, 10..19 (from the top left).
    void writeMarginsPicture() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, 0);
        const SDL_Rect square{70, 10, 10, 10};
        SDL_FillRect(s, &square, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / "margins.png").c_str()), 0);
        SDL_FreeSurface(s);
    }
    SpritePtr add(const char* file, float x, float y, int z) {
        auto s = Sprite::create(file);
        s->setPosition(x, y);
        scene->addChild(s, z);
        return s;
    }
    uint32_t pixel(int x, int yUp) const {  // design point, y up
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + (1023 - yUp) * surface->pitch;
        const uint8_t* c = row + x * 4;
        return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    Renderer r;
};

}  // namespace

TEST_F(DrawEconomyTest, PicturesOffScreenOrUnderAFullScreenBackgroundAreNeitherDrawnNorDecoded) {
    auto under = add("under.png", 100, 100, 0);
    auto bg = add("bg.png", 384, 512, 1);
    auto top = add("top.png", 300, 300, 2);
    auto parked = add("parked.png", 10000, 10000, 3);
    Engine::get().drawFrame(r, {0, 0, 0, 255});  // the background's opacity is learned at its first draw
    EXPECT_EQ(parked->getTexture()->surface, nullptr);
    under->setTexture("under2.png");
    Engine::get().drawFrame(r, {0, 0, 0, 255});
    EXPECT_EQ(under->getTexture()->surface, nullptr) << "drawn although hidden by the background";
    EXPECT_EQ(parked->getTexture()->surface, nullptr) << "drawn although off screen";
    EXPECT_EQ(pixel(100, 100), 0x0000FFu);
    EXPECT_EQ(pixel(300, 300), 0x00FF00u);
    EXPECT_EQ(pixel(700, 20), 0x0000FFu);

    // A background that lets anything through (not quite opaque, tinted, turned, or not covering the screen)
    // hides nothing.
    for (int c = 0; c < 3; ++c) {
        Engine::get().textures().clear();  // a fresh, undecoded picture under the background
        under->setTexture("under.png");
        bg->setOpacity(c == 0 ? 254 : 255);
        bg->setRotation(c == 1 ? 1.0f : 0.0f);
        bg->setPosition(c == 2 ? 390.0f : 384.0f, 512);
        Engine::get().drawFrame(r, {0, 0, 0, 255});
        Engine::get().drawFrame(r, {0, 0, 0, 255});
        EXPECT_NE(under->getTexture()->surface, nullptr) << c;
    }
}

TEST_F(DrawEconomyTest, TheWindowsRendererLetsThePixelsGoOnceItHoldsItsCopy) {
    r.setReleasesPixels(true);
    auto bg = add("bg.png", 384, 512, 0);
    auto top = add("top.png", 300, 300, 1);
    top->getTexture()->keepPixels = true;  // as for a picture drawn into a render target
    Engine::get().drawFrame(r, {0, 0, 0, 255});
    Texture* t = bg->getTexture().get();
    EXPECT_NE(t->texture, nullptr);
    EXPECT_EQ(t->surface, nullptr);
    EXPECT_EQ(t->opaque, 1);
    EXPECT_NE(top->getTexture()->surface, nullptr);
    Engine::get().drawFrame(r, {0, 0, 0, 255});
    EXPECT_EQ(pixel(100, 100), 0x0000FFu);
    EXPECT_EQ(pixel(300, 300), 0x00FF00u);
    // A new renderer decodes the picture again for its own copy.
    Engine::get().textures().dropGpuCopies();
    EXPECT_NE(t->pixels(), nullptr);
}

// The window's decoder takes the pictures a scene asks for off the frame loop, and only those: the rest of the
// pack stays undecoded, holding no memory until a scene asks for it.
TEST_F(DrawEconomyTest, TheWindowsDecoderDecodesOnlyWhatIsAskedFor) {
    auto& cache = Engine::get().textures();
    host::Prefetch prefetch;
    prefetch.start(Engine::get().assetsDir());
    auto top = add("top.png", 300, 300, 0);
    const Uint32 until = SDL_GetTicks() + 10000;
    while (!prefetch.step(r) && SDL_GetTicks() < until) SDL_Delay(1);
    EXPECT_NE(top->getTexture()->texture, nullptr);  // decoded on the worker and made into the renderer's copy
    SDL_Delay(200);                                  // time the worker would have had for the rest
    EXPECT_FALSE(prefetch.step(r));
    for (const char* other : {"bg.png", "under.png", "under2.png", "parked.png"})
        EXPECT_FALSE(cache.hasPixels(other)) << other;
    prefetch.stop();
    EXPECT_EQ(cache.onUndecoded, nullptr);
}

// The decoder's threads also learn what each picture's alpha says (whether it is opaque, its visible box), so
// that the frame taking the picture does not scan its pixels: it knows what a scan of the pixels would find,
// before anything has drawn it.
TEST_F(DrawEconomyTest, TheWindowsDecoderLearnsEachPicturesAlphaOffTheFrameLoop) {
    writeMarginsPicture();

    host::Prefetch prefetch;
    prefetch.start(Engine::get().assetsDir());
    for (const char* file : {"bg.png", "margins.png"}) {
        auto sprite = add(file, 300, 300, 0);
        const Uint32 until = SDL_GetTicks() + 10000;
        while (!prefetch.step(r) && SDL_GetTicks() < until) SDL_Delay(1);
        const Texture* got = sprite->getTexture().get();
        ASSERT_NE(got->surface, nullptr) << file;  // taken, and not drawn yet

        Texture scanned;
        scanned.path = got->path;
        scanned.width = got->width;
        scanned.height = got->height;
        SDL_Surface* pixels = decodeRgba(got->path);
        scanned.learnFrom(pixels, true);
        SDL_FreeSurface(pixels);
        EXPECT_GE(got->opaque, 0) << file;
        EXPECT_EQ(got->opaque, scanned.opaque) << file;
        EXPECT_EQ(std::vector<int>({got->contentX, got->contentY, got->contentW, got->contentH}),
                  std::vector<int>({scanned.contentX, scanned.contentY, scanned.contentW, scanned.contentH}))
            << file;
    }
    EXPECT_EQ(Engine::get().textures().get("bg.png")->opaque, 1);
    EXPECT_EQ(Engine::get().textures().get("margins.png")->contentW, 14);
    prefetch.stop();
}

// After a scene change the windowed host lets go of the pictures nothing holds; those decoded ahead and not
// yet asked for, and the memory of missing files, stay.
TEST_F(DrawEconomyTest, PicturesNothingHoldsAreLetGoAfterASceneChange) {
    auto& cache = Engine::get().textures();
    auto held = add("top.png", 300, 300, 0);
    const std::weak_ptr<Texture> dropped = Sprite::create("under.png")->getTexture();
    cache.adopt("parked.png", SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32));
    const std::weak_ptr<Texture> ahead = cache.get("parked.png");
    cache.get("nowhere.png");
    Engine::get().runWithScene(Scene::create());  // the old scene goes; `held` still holds its picture
    Engine::get().tick();
    EXPECT_TRUE(Engine::get().takeSceneGone());
    EXPECT_FALSE(Engine::get().takeSceneGone());
    const Texture* kept = held->getTexture().get();
    cache.releaseUnused();
    EXPECT_EQ(cache.get("top.png").get(), kept);
    EXPECT_FALSE(ahead.expired());
    EXPECT_TRUE(dropped.expired());  // let go: read afresh when asked for again
    cache.get("nowhere.png");
    EXPECT_EQ(Engine::get().trace().eventsOf("asset.missing").size(), 1u);
}

// A picture with transparent margins is drawn as its visible part only, which lands exactly where the whole
// picture would have put it: plain, mirrored and scaled.
TEST_F(DrawEconomyTest, APictureWithTransparentMarginsDrawsOnlyItsContentInPlace) {
    writeMarginsPicture();

    struct Case {
        const char* what;
        bool flip;
        float scale;
        int x, y;  // the square's centre on the screen (y up)
    } cases[] = {{"plain", false, 1, 225, 315}, {"mirrored", true, 1, 175, 315}, {"scaled", false, 2, 250, 330}};
    auto sprite = add("margins.png", 200, 300, 0);
    for (const Case& c : cases) {
        sprite->setFlippedX(c.flip);
        sprite->setScale(c.scale);
        Engine::get().drawFrame(r, {0, 0, 0, 255});
        const int half = static_cast<int>(5 * c.scale);
        EXPECT_EQ(pixel(c.x, c.y), 0xFF0000u) << c.what;
        EXPECT_EQ(pixel(c.x - half + 1, c.y - half + 1), 0xFF0000u) << c.what;
        EXPECT_EQ(pixel(c.x + half - 2, c.y + half - 2), 0xFF0000u) << c.what;
        EXPECT_EQ(pixel(c.x - half - 2, c.y), 0x000000u) << c.what;
        EXPECT_EQ(pixel(c.x + half + 1, c.y), 0x000000u) << c.what;
    }
    const Texture* t = sprite->getTexture().get();
    EXPECT_EQ(t->contentX, 68);
    EXPECT_EQ(t->contentW, 14);
}

// The window's copy of a picture with transparent margins holds its visible box only, and every way of drawing
// it (straight, mirrored, scaled, turned, skewed, as particles' triangles) shows exactly what a copy of the
// whole picture shows (to the unit of rounding).
TEST_F(DrawEconomyTest, TheWindowsCopyOfAPictureWithMarginsHoldsItsVisibleBoxAndDrawsTheSame) {
    // 100 x 60, clear but for a red and green 20 x 10 block at pixels 60..79, 10..19 (from the top left).
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0);
    const SDL_Rect red{60, 10, 10, 10}, green{70, 10, 10, 10};
    SDL_FillRect(s, &red, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &green, SDL_MapRGBA(s->format, 0, 255, 0, 200));
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / "margins.png").c_str()), 0);
    SDL_FreeSurface(s);
    paintImage("dot.png", 16, 16, {255, 255, 255, 255});

    auto parent = Node::create();
    parent->setPosition(300, 400);
    scene->addChild(parent);
    auto sprite = Sprite::create("margins.png");
    parent->addChild(sprite);
    struct Case {
        const char* what;
        bool flip;
        float scale, rotation, parentScaleY, parentRotation;
    } cases[] = {{"plain", false, 1, 0, 1, 0},     {"mirrored", true, 1, 0, 1, 0},   {"scaled", false, 2.5f, 0, 1, 0},
                 {"turned", false, 1, 33, 1, 0},   {"upright", false, 1, 90, 1, 0},  {"skewed", true, 1.5f, 30, 0.5f, 20}};
    auto frame = [&](bool windowCopy) {
        Engine::get().textures().clear();
        sprite->setTexture("margins.png");
        r.setReleasesPixels(windowCopy);
        Engine::get().drawFrame(r, {0, 0, 40, 255});
        return std::vector<uint8_t>(static_cast<uint8_t*>(surface->pixels),
                                    static_cast<uint8_t*>(surface->pixels) + surface->pitch * surface->h);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sprite->setFlippedX(c.flip);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        parent->setScaleY(c.parentScaleY);
        parent->setRotation(c.parentRotation);
        const std::vector<uint8_t> whole = frame(false);
        const std::vector<uint8_t> boxed = frame(true);
        const Texture* t = sprite->getTexture().get();
        EXPECT_EQ(t->copyW, 24);  // the block and two clear pixels each side
        EXPECT_EQ(t->copyH, 14);
        EXPECT_EQ(t->surface, nullptr);
        // SDL's software renderer rounds a blend a unit apart here and there for the smaller texture.
        ASSERT_EQ(whole.size(), boxed.size());
        int most = 0;
        for (size_t i = 0; i < whole.size(); ++i) most = std::max(most, std::abs(int(whole[i]) - int(boxed[i])));
        EXPECT_LE(most, 1) << "the box alone draws otherwise";
    }
    // Triangles reach their picture's edges: once drawn so, the picture is copied whole.
    sprite->setRotation(0);
    parent->setRotation(0);
    parent->setScaleY(1);
    frame(true);
    Texture* t = sprite->getTexture().get();
    ASSERT_GT(t->copyW, 0);
    const Vertex a{{400, 100}, {0, 1}, {255, 255, 255, 255}}, b{{600, 100}, {1, 1}, {255, 255, 255, 255}},
        c{{600, 220}, {1, 0}, {255, 255, 255, 255}}, d{{400, 220}, {0, 0}, {255, 255, 255, 255}};
    r.drawTriangles(t, {a, b, c, a, c, d}, BlendFunc::Normal);
    EXPECT_EQ(t->copyW, -1);
    EXPECT_TRUE(t->drawnWhole);
    EXPECT_EQ(pixel(400 + 130, 100 + 120 * 45 / 60), 0xFF0000u);  // the red half of the block, where it lands
    r.setReleasesPixels(false);
}

// What the window lets go of when a scene no longer shows it (the copy and the decoded pixels) comes back,
// decoded from its file again, when it is drawn again.
TEST_F(DrawEconomyTest, APictureLetGoComesBackWhenDrawnAgain) {
    r.setReleasesPixels(true);
    auto top = add("top.png", 300, 300, 0);
    Engine::get().drawFrame(r, {0, 0, 0, 255});
    Texture* t = top->getTexture().get();
    ASSERT_NE(t->texture, nullptr);
    Renderer::dropCopy(t);
    EXPECT_EQ(t->texture, nullptr);
    EXPECT_EQ(t->surface, nullptr);
    SDL_FillRect(surface, nullptr, 0);
    Engine::get().drawFrame(r, {0, 0, 0, 255});
    EXPECT_NE(t->texture, nullptr);
    EXPECT_EQ(pixel(300, 300), 0x00FF00u);
    EXPECT_EQ(Engine::get().trace().eventsOf("asset.missing").size(), 0u);
    r.setReleasesPixels(false);
}

// Through a scene change's fade the window holds as little as it can: while the leaving scene is drawn, only the
// incoming scene's pictures near the screen are decoded, and the leaving scene's far from it let go; once it is
// no longer drawn (the midpoint) it lets go of all its pictures but those the incoming scene shares, and the
// rest of the incoming scene's are decoded.
TEST_F(DrawEconomyTest, ASceneChangeHoldsOnlyWhatEitherSceneShows) {
    r.setReleasesPixels(true);
    paintImage("shared.png", 30, 30, {0, 255, 255, 255});
    paintImage("incoming.png", 30, 30, {255, 0, 255, 255});
    paintImage("later.png", 30, 30, {255, 255, 255, 255});
    auto& cache = Engine::get().textures();
    host::Prefetch prefetch;
    prefetch.start(Engine::get().assetsDir());
    auto shown = add("under.png", 100, 100, 0);
    auto far = add("parked.png", 5000, 100, 0);  // left of the screen by far
    auto shared = add("shared.png", 200, 200, 0);
    auto follow = [&] {
        const Uint32 until = SDL_GetTicks() + 300;
        do {
            prefetch.followFade(r);
            while (prefetch.step(r)) {
            }
            SDL_Delay(2);
        } while (SDL_GetTicks() < until);
    };
    follow();  // the scene's pictures decoded and made into copies, the far one's too
    auto made = [](const SpritePtr& s) { return s->getTexture()->texture != nullptr; };
    ASSERT_TRUE(made(far));

    auto next = Scene::create();
    auto incoming = Sprite::create("incoming.png"), later = Sprite::create("later.png");
    incoming->setPosition(300, 300);
    incoming->setOpacity(0);  // fading in: near the screen all the same
    later->setPosition(9000, 300);
    next->addChild(incoming);
    next->addChild(later);
    next->addChild(Sprite::create("shared.png"));
    Engine::get().replaceScene(next, 1.0f);
    Engine::get().tick();
    ASSERT_TRUE(Engine::get().outgoingShown());
    EXPECT_TRUE(prefetch.followFade(r));
    EXPECT_TRUE(prefetch.fadeJustBegan());
    follow();
    EXPECT_FALSE(prefetch.fadeJustBegan());
    EXPECT_FALSE(made(far)) << "far from the screen, the leaving scene's copy stays";
    EXPECT_TRUE(made(shown));
    EXPECT_TRUE(made(incoming));
    EXPECT_FALSE(made(later)) << "decoded beside the leaving scene's copies";
    EXPECT_FALSE(cache.hasPixels("later.png"));

    while (Engine::get().outgoingShown()) Engine::get().tick();
    follow();
    EXPECT_FALSE(made(shown));
    EXPECT_TRUE(made(shared)) << "shared with the incoming scene";
    EXPECT_TRUE(made(later));
    prefetch.stop();
    r.setReleasesPixels(false);
}
