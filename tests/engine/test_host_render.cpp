// The renderer on SDL's software renderer: where transformed quads land (read back from the pixels), the
// exact-fit stretch, texture coordinates and flipping, clipping, blending, and one image drawn by two renderers.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>

#include "Renderer.h"
#include "Texture.h"

using namespace eng;

namespace {

// A software renderer on a picture of the given pixel size, with the design area 768 x 1024 stretched onto it.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    Renderer r;
    Canvas(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        r = Renderer(sdl, w, h);
        r.clear({0, 0, 0, 255});
    }
    ~Canvas() {
        Renderer::forgetRenderer(sdl);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // Pixel at a design-space point.
    SDL_Color at(float x, float y) const {
        const Vec2 p = r.designToPixel({x, y});
        const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + py * surface->pitch;
        const uint8_t* c = row + px * 4;
        return {c[0], c[1], c[2], c[3]};
    }
};

::testing::AssertionResult isColor(SDL_Color c, int r, int g, int b, int tolerance = 2) {
    if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// A 16 x 16 image: red on the left half, blue on the right. (SDL's software triangles are a texel off on
// images only a few pixels wide, so the test image is not made smaller.)
std::shared_ptr<Texture> redBlue() {
    auto t = std::make_shared<Texture>();
    t->surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            auto* p = static_cast<uint8_t*>(t->surface->pixels) + y * t->surface->pitch + x * 4;
            p[0] = x < 8 ? 255 : 0;
            p[1] = 0;
            p[2] = x < 8 ? 0 : 255;
            p[3] = 255;
        }
    t->width = t->height = 16;
    return t;
}

Affine rotateAround(Vec2 centre, float degreesClockwise) {
    const float a = -degreesClockwise * static_cast<float>(M_PI) / 180.0f;
    Affine m{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0};
    m.tx = centre.x - (m.a * centre.x + m.c * centre.y);
    m.ty = centre.y - (m.b * centre.x + m.d * centre.y);
    return m;
}

}  // namespace

TEST(Renderer, RotatedQuadLandsWhereTheTransformPutsIt) {
    Canvas canvas(384, 512);  // half the design size in both axes: exact fit
    // A 200 x 20 bar centred on (384, 512), turned a quarter clockwise: it now stands upright.
    const Affine world = rotateAround({384, 512}, 90);
    canvas.r.drawQuad(nullptr, world, Rect(284, 502, 200, 20), {0, 0}, {1, 1}, {255, 255, 255, 255},
                      BlendFunc::Normal);
    EXPECT_TRUE(isColor(canvas.at(384, 512), 255, 255, 255));
    EXPECT_TRUE(isColor(canvas.at(384, 600), 255, 255, 255));
    EXPECT_TRUE(isColor(canvas.at(384, 420), 255, 255, 255));
    EXPECT_TRUE(isColor(canvas.at(470, 512), 0, 0, 0));  // where the unrotated bar would be
    EXPECT_TRUE(isColor(canvas.at(300, 512), 0, 0, 0));
    EXPECT_TRUE(isColor(canvas.at(384, 630), 0, 0, 0));
}

TEST(Renderer, TurnedQuadHasNoSeamBetweenItsTriangles) {
    Canvas canvas(768, 1024);
    auto tex = redBlue();
    SDL_FillRect(tex->surface, nullptr, SDL_MapRGBA(tex->surface->format, 255, 255, 255, 255));
    const Vec2 c{384, 512};
    const Affine world = rotateAround(c, 30);
    const Rect local(234, 412, 300, 200);
    canvas.r.drawQuad(tex.get(), world, local, {0, 0}, {1, 1}, {255, 255, 255, 255}, BlendFunc::Normal);
    // Every pixel more than two pixels inside the turned rectangle is painted, the diagonal included.
    const Affine back = world.inverse();
    int inside = 0, unpainted = 0;
    for (int py = 0; py < 1024; ++py)
        for (int px = 0; px < 768; ++px) {
            const Vec2 d = canvas.r.pixelToDesign({px + 0.5f, py + 0.5f});
            const Vec2 l = back.apply(d);
            if (l.x < local.minX() + 2 || l.x > local.maxX() - 2 || l.y < local.minY() + 2 || l.y > local.maxY() - 2)
                continue;
            ++inside;
            const SDL_Color p = canvas.at(d.x, d.y);
            if (p.r < 250 || p.g < 250 || p.b < 250) ++unpainted;
        }
    EXPECT_GT(inside, 50000);
    EXPECT_EQ(unpainted, 0);
}

// The software renderer samples straight copies at the nearest pixel, but a turned picture so sampled steps
// every edge in it (the swinging sign on the title showed seams): across the red and blue halves of a turned,
// enlarged picture the colours blend.
TEST(Renderer, TurnedPictureIsFilteredOnTheSoftwareRenderer) {
    Canvas canvas(768, 1024);
    canvas.r.setFiltersTurned(true);  // as the screen's renderer is
    auto tex = redBlue();
    const Affine world = rotateAround({384, 512}, 10);
    canvas.r.drawQuad(tex.get(), world, Rect(304, 432, 160, 160), {0, 0}, {1, 1}, {255, 255, 255, 255},
                      BlendFunc::Normal);
    int red = 0, blue = 0, blended = 0;
    for (float y = 452; y < 572; y += 1)
        for (float x = 324; x < 444; x += 1) {
            const SDL_Color p = canvas.at(x, y);
            if (p.r > 240 && p.b < 15) ++red;
            else if (p.b > 240 && p.r < 15) ++blue;
            else if (p.r > 40 && p.b > 40) ++blended;
        }
    EXPECT_GT(red, 3000);
    EXPECT_GT(blue, 3000);
    EXPECT_GT(blended, 400);  // a band a few pixels wide down the middle; nearest sampling gives none
}

// A soft picture stored at half its size fills the whole box it is drawn in, and is filtered even where the
// software renderer samples straight copies at the nearest pixel: stretched, nearest sampling shows as blocks.
TEST(Renderer, APictureStoredAtHalfSizeFillsItsBoxFiltered) {
    Canvas canvas(768, 1024);
    auto tex = redBlue();  // 16 x 16 pixels
    tex->width = tex->height = 32;
    canvas.r.drawQuad(tex.get(), Affine{}, Rect(200, 300, 320, 320), {0, 0}, {1, 1}, {255, 255, 255, 255},
                      BlendFunc::Normal);
    EXPECT_TRUE(isColor(canvas.at(210, 310), 255, 0, 0));
    EXPECT_TRUE(isColor(canvas.at(510, 610), 0, 0, 255));
    EXPECT_TRUE(isColor(canvas.at(190, 460), 0, 0, 0));  // just outside the box on each side
    EXPECT_TRUE(isColor(canvas.at(530, 460), 0, 0, 0));
    int blended = 0;
    for (float x = 330; x < 390; x += 1) {
        const SDL_Color p = canvas.at(x, 460);
        if (p.r > 40 && p.b > 40) ++blended;
    }
    EXPECT_GT(blended, 5);  // a band across the middle where red meets blue; nearest sampling gives none
}

TEST(Renderer, DesignSpaceIsYUpAndStretchedToTheOutput) {
    Canvas canvas(200, 100);  // not 3:4: both axes are stretched on their own
    canvas.r.fillRect(Rect(0, 0, 384, 512), {0, 255, 0, 255});  // the bottom-left quarter
    EXPECT_TRUE(isColor(canvas.at(100, 100), 0, 255, 0));
    EXPECT_TRUE(isColor(canvas.at(100, 900), 0, 0, 0));
    EXPECT_TRUE(isColor(canvas.at(600, 100), 0, 0, 0));
    const Vec2 p = canvas.r.designToPixel({768, 0});
    EXPECT_FLOAT_EQ(p.x, 200);
    EXPECT_FLOAT_EQ(p.y, 100);
    const Vec2 back = canvas.r.pixelToDesign({50, 25});
    EXPECT_FLOAT_EQ(back.x, 192);
    EXPECT_FLOAT_EQ(back.y, 768);
}

TEST(Renderer, TextureCoordinatesFlipAndColourModulation) {
    Canvas canvas(768, 1024);
    auto tex = redBlue();
    canvas.r.drawQuad(tex.get(), Affine{}, Rect(0, 0, 200, 100), {0, 0}, {1, 1}, {255, 255, 255, 255},
                      BlendFunc::Normal);
    canvas.r.drawQuad(tex.get(), Affine{}, Rect(0, 200, 200, 100), {0, 0}, {1, 1}, {255, 255, 255, 255},
                      BlendFunc::Normal, true);
    // Only the right half of the image (the blue pixel), tinted half dark.
    canvas.r.drawQuad(tex.get(), Affine{}, Rect(0, 400, 200, 100), {0.5f, 0}, {1, 1}, {128, 128, 128, 255},
                      BlendFunc::Normal);
    EXPECT_TRUE(isColor(canvas.at(20, 50), 255, 0, 0, 8));
    EXPECT_TRUE(isColor(canvas.at(180, 50), 0, 0, 255, 8));
    EXPECT_TRUE(isColor(canvas.at(20, 250), 0, 0, 255, 8));  // flipped
    EXPECT_TRUE(isColor(canvas.at(180, 250), 255, 0, 0, 8));
    EXPECT_TRUE(isColor(canvas.at(20, 450), 0, 0, 128, 8));
    EXPECT_TRUE(isColor(canvas.at(180, 450), 0, 0, 128, 8));
}

TEST(Renderer, NestedClipsIntersectAndAnEmptyClipDrawsNothing) {
    Canvas canvas(768, 1024);
    const Rect all(0, 0, 768, 1024);
    canvas.r.pushClip(Rect(100, 100, 300, 300));
    canvas.r.pushClip(Rect(200, 200, 400, 400));  // leaves (200..400, 200..400)
    canvas.r.fillRect(all, {255, 0, 0, 255});
    canvas.r.pushClip(Rect(500, 500, 10, 10));  // nothing left
    canvas.r.fillRect(all, {0, 0, 255, 255});
    canvas.r.popClip();
    canvas.r.popClip();
    canvas.r.fillRect(Rect(0, 0, 768, 50), {0, 255, 0, 255});  // clipped to the outer box
    canvas.r.popClip();
    canvas.r.fillRect(Rect(700, 1000, 68, 24), {255, 255, 255, 255});  // no clip any more
    EXPECT_TRUE(isColor(canvas.at(300, 300), 255, 0, 0));
    EXPECT_TRUE(isColor(canvas.at(150, 300), 0, 0, 0));
    EXPECT_TRUE(isColor(canvas.at(300, 450), 0, 0, 0));
    EXPECT_TRUE(isColor(canvas.at(50, 40), 0, 0, 0));
    EXPECT_TRUE(isColor(canvas.at(700, 700), 0, 0, 0));  // the blue fill never showed
    EXPECT_TRUE(isColor(canvas.at(740, 1010), 255, 255, 255));
}

TEST(Renderer, BlendModesOverAColour) {
    Canvas canvas(768, 1024);
    for (float x : {0.0f, 200.0f, 400.0f}) canvas.r.fillRect(Rect(x, 0, 100, 100), {100, 0, 0, 255});
    auto layer = [&](float x, BlendFunc b) {
        canvas.r.drawQuad(nullptr, Affine{}, Rect(x, 0, 100, 100), {0, 0}, {1, 1}, {0, 200, 0, 128}, b);
    };
    layer(0, BlendFunc::Normal);
    layer(200, BlendFunc::Additive);
    layer(400, BlendFunc::Erase);  // the software renderer has no custom blend: the screen is left alone
    EXPECT_TRUE(isColor(canvas.at(50, 50), 50, 100, 0, 3));
    EXPECT_TRUE(isColor(canvas.at(250, 50), 100, 100, 0, 3));
    EXPECT_TRUE(isColor(canvas.at(450, 50), 100, 0, 0, 3));
}

TEST(Renderer, OneImageDrawsOnTwoRenderersAndOutlivesOne) {
    Canvas a(768, 1024);
    auto tex = redBlue();
    a.r.drawQuad(tex.get(), Affine{}, Rect(0, 0, 200, 100), {0, 0}, {1, 1}, {255, 255, 255, 255}, BlendFunc::Normal);
    {
        Canvas b(768, 1024);
        b.r.drawQuad(tex.get(), Affine{}, Rect(0, 0, 200, 100), {0, 0}, {1, 1}, {255, 255, 255, 255},
                     BlendFunc::Normal);
        EXPECT_TRUE(isColor(b.at(20, 50), 255, 0, 0, 8));
        EXPECT_TRUE(isColor(b.at(180, 50), 0, 0, 255, 8));
    }
    a.r.clear({0, 0, 0, 255});
    a.r.drawQuad(tex.get(), Affine{}, Rect(0, 0, 200, 100), {0, 0}, {1, 1}, {255, 255, 255, 255}, BlendFunc::Normal);
    EXPECT_TRUE(isColor(a.at(180, 50), 0, 0, 255, 8));
    tex.reset();  // its copy belongs to a, which is still there
}

TEST(Renderer, ImageWithoutPixelsAndNoRendererDrawNothing) {
    Renderer none;
    Texture empty;
    none.drawQuad(&empty, Affine{}, Rect(0, 0, 10, 10), {0, 0}, {1, 1}, {255, 255, 255, 255}, BlendFunc::Normal);
    none.pushClip(Rect(0, 0, 1, 1));
    none.popClip();
    Canvas c(768, 1024);
    c.r.drawQuad(&empty, Affine{}, Rect(0, 0, 100, 100), {0, 0}, {1, 1}, {255, 255, 255, 255}, BlendFunc::Normal);
    EXPECT_TRUE(isColor(c.at(50, 50), 0, 0, 0));
}
