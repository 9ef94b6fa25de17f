// Pictures from outside: a pack file that is another format under a picture's name, a PNG cut short (in its
// transparency chunk, in half), damaged or of an absurd size. Each is checked before any decoder sees it,
// reported once (an "asset.missing" and one line on stderr) and drawn as an empty box of the size the pack's
// index records, so the game goes on; none can crash the game, hang it or flood stderr.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine.h"
#include "Files.h"
#include "Host.h"
#include "Node.h"
#include "Texture.h"
#include "Trace.h"

using namespace eng;

namespace {

std::string be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return be32(uint32_t(data.size())) + body +
           be32(crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
}

// A zlib stream of stored (uncompressed) blocks.
std::string zlibStored(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        out += char(last ? 1 : 0);
        out += char(n & 0xFF);
        out += char(n >> 8);
        out += char(~n & 0xFF);
        out += char((~n >> 8) & 0xFF);
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return out + be32((b << 16) | a);
}

const std::string kSignature = "\x89PNG\r\n\x1a\n";

std::string ihdr(uint32_t w, uint32_t h, int depth, int colour) {
    return chunk("IHDR", be32(w) + be32(h) + char(depth) + char(colour) + std::string(3, '\0'));
}

// A w x h picture of four palette colours, the first transparent, the second half so: signature, IHDR,
// PLTE, tRNS, IDAT, IEND.
struct PalettePng {
    std::string head, plte, trns, idat, iend;
    std::string bytes() const { return head + plte + trns + idat + iend; }
};
PalettePng palettePng(int w, int h) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw += '\0';
        for (int x = 0; x < w; ++x) raw += char((x / 4 + y) % 4);
    }
    PalettePng p;
    p.head = kSignature + ihdr(w, h, 8, 3);
    p.plte = chunk("PLTE", std::string("\xff\0\0\0\xff\0\0\0\xff\xff\xff\0", 12));
    p.trns = chunk("tRNS", std::string("\0\x80\xff\xff", 4));
    p.idat = chunk("IDAT", zlibStored(raw));
    p.iend = chunk("IEND", "");
    return p;
}

// A GIF whose screen is 23000 x 23000 pixels (about 2 GB decoded), 35 bytes.
std::string hugeGif() {
    std::string g = "GIF89a";
    g += std::string("\xd8\x59\xd8\x59\x80\0\0", 7) + std::string("\0\0\0\xff\xff\xff", 6);
    g += std::string("\x2c\0\0\0\0\xd8\x59\xd8\x59\0\x02\x02\x44\x01\0\x3b", 16);
    return g;
}

// A valid 1 x 1 GIF.
std::string tinyGif() {
    return std::string("GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xff\xff\xff\x2c\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0\x3b",
                       35);
}

std::string indexOf(const std::vector<std::tuple<std::string, int, int>>& rows) {
    std::string text = "# picture sizes\n";
    for (const auto& [name, w, h] : rows) text += name + "\t" + std::to_string(w) + "\t" + std::to_string(h) + "\n";
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", crc32(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    return text + "crc32\t" + crc + "\n";
}

class BadPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        savedAssets_ = Engine::get().assetsDir();
        dir_ = std::filesystem::temp_directory_path() / ("tavolette_pictures_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Engine::get().setAssetsDir(dir_.string());
    }
    void TearDown() override {
        Engine::get().setAssetsDir(savedAssets_);
        Engine::get().reset();
        std::filesystem::remove_all(dir_);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::vector<std::string> missing() const {
        std::vector<std::string> out;
        for (const auto& e : Engine::get().trace().eventsOf("asset.missing")) out.push_back(e["file"]);
        return out;
    }
    std::filesystem::path dir_;
    std::string savedAssets_;
};

// Runs `body` in a child process with stderr going to a file; the child is killed after `seconds`. Gives
// whether it ended by itself with exit code 0, and what it wrote on stderr (at most the first 64 KB).
bool inChild(const std::function<void()>& body, int seconds, std::string& err, const std::string& errFile) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen(errFile.c_str(), "w", stderr);
        ::alarm(static_cast<unsigned>(seconds));
        body();
        std::fflush(nullptr);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream in(errFile, std::ios::binary);
    err.assign(65536, '\0');
    in.read(err.data(), static_cast<std::streamsize>(err.size()));
    err.resize(static_cast<size_t>(in.gcount()));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// The check itself: what a PNG must be before a decoder sees it.
TEST_F(BadPicturesTest, OnlyWholeWellOrderedPngsWithinTheSizeCapPassTheCheck) {
    const PalettePng p = palettePng(40, 30);
    auto passes = [](const std::string& bytes, int* w = nullptr, int* h = nullptr) {
        int ww = 0, hh = 0;
        std::string why;
        const bool ok = checkPng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), ww, hh, &why);
        if (w) *w = ww;
        if (h) *h = hh;
        if (!ok) EXPECT_FALSE(why.empty());
        return ok;
    };
    int w = 0, h = 0;
    ASSERT_TRUE(passes(p.bytes(), &w, &h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    // Ancillary chunks before and after the image data, and image data in several chunks, are fine.
    const std::string text = chunk("tEXt", std::string("Comment\0hello", 13));
    EXPECT_TRUE(passes(p.head + text + p.plte + p.trns + p.idat + chunk("IDAT", "") + text + p.iend));

    struct Bad {
        const char* what;
        std::string bytes;
    };
    std::string flipped = p.bytes();
    flipped[p.head.size() + p.plte.size() + p.trns.size() + 20] ^= 0x10;  // inside the image data
    const std::vector<Bad> bad = {
        {"empty", ""},
        {"the signature alone", kSignature},
        {"a GIF", tinyGif()},
        {"cut in half", p.bytes().substr(0, p.bytes().size() / 2)},
        {"cut inside tRNS", p.head + p.plte + p.trns.substr(0, 10)},
        {"without IEND", p.head + p.plte + p.trns + p.idat},
        {"bytes after IEND", p.bytes() + "x"},
        {"a bit flipped", flipped},
        {"PLTE after the image data", p.head + p.idat + p.plte + p.iend},
        {"tRNS before PLTE", p.head + p.trns + p.plte + p.idat + p.iend},
        {"the image data split", p.head + p.plte + p.idat + text + p.idat + p.iend},
        {"a palette picture without PLTE", p.head + p.idat + p.iend},
        {"no image data", p.head + p.plte + p.iend},
        {"two IHDR", p.head + p.head.substr(8) + p.plte + p.idat + p.iend},
        {"an unknown critical chunk", p.head + p.plte + chunk("ZZZZ", "x") + p.idat + p.iend},
        {"a chunk longer than the file", p.head + be32(0x7FFFFFF0) + "IDAT" + p.iend},
        {"no pixels", kSignature + ihdr(0, 30, 8, 3) + p.plte + p.idat + p.iend},
        {"wider than any picture", kSignature + ihdr(5000, 1, 8, 3) + p.plte + p.idat + p.iend},
        {"more pixels than any picture", kSignature + ihdr(4000, 4000, 8, 3) + p.plte + p.idat + p.iend},
        {"a depth the colour type does not have", kSignature + ihdr(40, 30, 4, 6) + p.idat + p.iend},
    };
    for (const auto& b : bad) EXPECT_FALSE(passes(b.bytes)) << b.what;
}

// Found 1 and 2: a GIF under a picture's name was decoded anyway (one asked for 2.2 GB of pixels, another
// crashed SDL_image's GIF loader). Now pictures are read as PNG only: it is reported and draws as an empty
// box of its recorded size.
TEST_F(BadPicturesTest, AGifUnderAPicturesNameIsNeverDecoded) {
    write("loading_title.png", hugeGif());
    write("tiny.png", tinyGif());
    write(kPictureSizesFile, indexOf({{"loading_title.png", 600, 330}, {"tiny.png", 10, 20}}));
    testing::internal::CaptureStderr();
    auto title = Sprite::create("loading_title.png");
    auto tiny = Sprite::create("tiny.png");
    Sprite::create("tiny.png");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(title->getContentSize(), Size(600, 330));
    EXPECT_EQ(tiny->getContentSize(), Size(10, 20));
    ASSERT_NE(title->getTexture(), nullptr);
    EXPECT_EQ(title->getTexture()->pixels(), nullptr);
    EXPECT_EQ(missing(), (std::vector<std::string>{"loading_title.png", "tiny.png"}));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("loading_title.png: not a PNG file"), std::string::npos) << err;
    std::string why;
    EXPECT_EQ(decodeRgba(file("tiny.png"), &why), nullptr);
    EXPECT_EQ(why, "not a PNG file");
}

// Found 3: a PNG cut inside its tRNS chunk hung the game at its first draw, libpng printing a CRC warning for
// ever. Now it is refused before the decoder sees it, at once and in one line.
TEST_F(BadPicturesTest, APngCutInItsTransparencyNeitherHangsNorFloods) {
    const PalettePng p = palettePng(600, 330);
    write("cut.png", p.head + p.plte + p.trns.substr(0, 6));
    write(kPictureSizesFile, indexOf({{"cut.png", 600, 330}}));
    const std::string errFile = file("child.err");
    std::string err;
    const bool ended = inChild(
        [&] {
            // Asked for, drawn and written out, as the first draw of a scene does.
            auto scene = Scene::create();
            auto s = Sprite::create("cut.png");
            s->setPosition(384, 512);
            scene->addChild(s);
            Engine::get().runWithScene(scene);
            if (decodeRgba(file("cut.png")) != nullptr) ::_exit(1);
            if (s->getContentSize() != Size(600, 330)) ::_exit(2);
        },
        20, err, errFile);
    EXPECT_TRUE(ended) << "the child hung or failed; stderr begins: " << err.substr(0, 300);
    EXPECT_LT(err.size(), 300u) << err.substr(0, 300);
    EXPECT_NE(err.find("cut.png"), std::string::npos) << err;
}

// Found 4: a PNG cut in half (its header intact) drew nothing and said nothing. Now it is an asset.missing,
// one line on stderr, and an empty box of the recorded size, to be touched where the layout puts it.
TEST_F(BadPicturesTest, APngCutInHalfIsReportedAndKeepsItsRecordedSize) {
    const std::string whole = palettePng(120, 80).bytes();
    write("half.png", whole.substr(0, whole.size() / 2));
    write("whole.png", whole);
    write(kPictureSizesFile, indexOf({{"half.png", 120, 80}, {"whole.png", 120, 80}}));
    testing::internal::CaptureStderr();
    auto half = Sprite::create("half.png");
    auto good = Sprite::create("whole.png");
    half->setPosition(100, 200);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(missing(), std::vector<std::string>{"half.png"});
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("half.png: a PNG file cut short"), std::string::npos) << err;
    EXPECT_EQ(half->getContentSize(), Size(120, 80));
    const Rect box = half->getBoundingBox();
    EXPECT_FLOAT_EQ(box.size.width, 120);
    EXPECT_FLOAT_EQ(box.size.height, 80);
    ASSERT_NE(good->getTexture(), nullptr);
    EXPECT_NE(good->getTexture()->pixels(), nullptr);
}

// A soft picture the pack stores at a fraction of its size takes the size the index records on screen, but
// only for an exact fraction of 1/2 to 1/4 in both directions; any other index size (a stale or damaged row)
// leaves the picture at its pixels' size. Pictures decoded ahead (adopted) learn the same size.
TEST_F(BadPicturesTest, APictureStoredSmallerTakesTheIndexsSizeOnlyForAnExactFraction) {
    struct Case {
        const char* name;
        int indexW, indexH, drawnW, drawnH;
    } cases[] = {
        {"half.png", 40, 24, 40, 24},        {"third.png", 60, 36, 60, 36},     {"quarter.png", 80, 48, 80, 48},
        {"fifth.png", 100, 60, 20, 12},      {"off.png", 41, 24, 20, 12},       {"one_axis.png", 40, 12, 20, 12},
        {"same.png", 20, 12, 20, 12},        {"smaller.png", 10, 6, 20, 12},
    };
    std::vector<std::tuple<std::string, int, int>> rows;
    for (const Case& c : cases) {
        write(c.name, palettePng(20, 12).bytes());
        rows.emplace_back(c.name, c.indexW, c.indexH);
    }
    rows.emplace_back("ahead.png", 40, 24);
    write(kPictureSizesFile, indexOf(rows));
    for (const Case& c : cases) {
        auto s = Sprite::create(c.name);
        EXPECT_EQ(s->getContentSize(), Size(float(c.drawnW), float(c.drawnH))) << c.name;
        ASSERT_NE(s->getTexture()->pixels(), nullptr) << c.name;
        EXPECT_EQ(s->getTexture()->pixels()->w, 20) << c.name;
    }
    Engine::get().textures().adopt("ahead.png", SDL_CreateRGBSurfaceWithFormat(0, 20, 12, 32, SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(Sprite::create("ahead.png")->getContentSize(), Size(40, 24));
    EXPECT_TRUE(missing().empty());
}

// A picture that passes the check but whose pixels do not decode (its compressed data is not zlib) is
// reported when it is first drawn, once.
TEST_F(BadPicturesTest, PixelsThatDoNotDecodeAreReportedOnce) {
    PalettePng p = palettePng(30, 20);
    p.idat = chunk("IDAT", std::string(200, '\x55'));
    write("garbled.png", p.bytes());
    write(kPictureSizesFile, indexOf({{"garbled.png", 30, 20}}));
    testing::internal::CaptureStderr();
    auto s = Sprite::create("garbled.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    EXPECT_TRUE(missing().empty());
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->pixels(), nullptr);
    EXPECT_EQ(s->getTexture()->pixels(), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(missing(), std::vector<std::string>{"garbled.png"});
    // libpng may say a word of its own; the game's line is one.
    EXPECT_NE(err.find("cannot use garbled.png: a PNG file whose pixels do not decode"), std::string::npos) << err;
    EXPECT_LT(err.size(), 400u) << err;
}

// What the check lets through decodes as the decoder alone would have decoded it.
TEST_F(BadPicturesTest, CheckedPicturesDecodeAsBefore) {
    write("pal.png", palettePng(33, 17).bytes());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 50, 40, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            static_cast<uint32_t*>(s->pixels)[y * 50 + x] = SDL_MapRGBA(s->format, x * 5, y * 6, 128, (x + y) * 3);
    ASSERT_EQ(IMG_SavePNG(s, file("rgba.png").c_str()), 0);
    SDL_FreeSurface(s);
    for (const char* name : {"pal.png", "rgba.png"}) {
        SDL_Surface* ours = decodeRgba(file(name));
        SDL_Surface* plain = IMG_Load(file(name).c_str());
        ASSERT_NE(ours, nullptr) << name;
        ASSERT_NE(plain, nullptr) << name;
        SDL_Surface* plainRgba = SDL_ConvertSurfaceFormat(plain, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_EQ(ours->w, plainRgba->w);
        ASSERT_EQ(ours->h, plainRgba->h);
        for (int y = 0; y < ours->h; ++y)
            ASSERT_EQ(std::memcmp(static_cast<char*>(ours->pixels) + y * ours->pitch,
                                  static_cast<char*>(plainRgba->pixels) + y * plainRgba->pitch, size_t(ours->w) * 4),
                      0)
                << name << " row " << y;
        SDL_FreeSurface(ours);
        SDL_FreeSurface(plain);
        SDL_FreeSurface(plainRgba);
    }
}

// Something other than a regular file under a picture's name (a folder, a pipe) is refused at once.
TEST_F(BadPicturesTest, APipeOrAFolderUnderAPicturesNameIsRefusedAtOnce) {
    std::filesystem::create_directories(dir_ / "folder.png");
    ASSERT_EQ(::mkfifo(file("pipe.png").c_str(), 0600), 0);
    const auto t0 = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Sprite::create("folder.png")->getTexture(), nullptr);
    EXPECT_EQ(Sprite::create("pipe.png")->getTexture(), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_EQ(missing(), (std::vector<std::string>{"folder.png", "pipe.png"}));
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
}

// The pack's index of sizes is outside input too: one that is damaged is reported and knows no size; a
// folder without one (a test's) says nothing.
TEST_F(BadPicturesTest, ADamagedIndexOfSizesIsReportedAndKnowsNoSize) {
    std::map<std::string, std::pair<int, int>> sizes;
    std::string good = indexOf({{"a.png", 1, 2}, {"b c.png", 300, 400}});
    ASSERT_TRUE(parsePictureSizes(good, sizes));
    EXPECT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes["b c.png"], std::make_pair(300, 400));
    std::string flipped = good;
    flipped[good.find("300")] = '9';
    for (const std::string& bad : {std::string(), good.substr(0, good.size() / 2), flipped, std::string("crc32\t0\n"),
                                   indexOf({{"a.png", 0, 2}}), indexOf({{"a.png", 99999, 2}}), indexOf({{"a.png", -1, 2}})})
        EXPECT_FALSE(parsePictureSizes(bad, sizes)) << bad;

    EXPECT_EQ(Sprite::create("nowhere.png")->getContentSize(), Size(0, 0));
    EXPECT_EQ(missing(), std::vector<std::string>{"nowhere.png"});  // no index: nothing said of it
    Engine::get().reset();
    write(kPictureSizesFile, flipped);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Sprite::create("a.png")->getContentSize(), Size(0, 0));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(missing(), (std::vector<std::string>{kPictureSizesFile, "a.png"}));
}

// The row offsets of a picture are sizes: a picture whose rows reach past 2 GB is looked at without an
// overflow (a row offset of int overflowed in Texture::learnFrom).
TEST_F(BadPicturesTest, RowOffsetsPastTwoGigabytesDoNotOverflow) {
    constexpr int kPitch = 1 << 30, kRows = 3;
    const size_t bytes = size_t(kPitch) * kRows;
    void* map = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (map == MAP_FAILED) GTEST_SKIP() << "cannot map 3 GB of address space";
    // One opaque pixel in the last row (the only page touched).
    static_cast<uint8_t*>(map)[size_t(kPitch) * 2 + 3] = 255;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(map, 1, kRows, 32, kPitch, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    Texture t;
    t.width = 1;
    t.height = kRows;
    t.learnFrom(s, true);
    EXPECT_EQ(t.opaque, 0);
    EXPECT_EQ(t.contentY, 0);
    EXPECT_EQ(t.contentH, kRows);  // from the last row, with its margin clipped to the picture
    SDL_FreeSurface(s);
    ::munmap(map, bytes);
}
