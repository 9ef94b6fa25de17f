// Bad input the host and the automation meet: odd whitespace and endless files in scripts, waits too long to
// count, text that is not UTF-8 on its way to the trace, and dumps, screenshots and traces that cannot be
// written (a full disk, /dev/full). Each gets a clear error or a sound clamp, never a crash, a hang or a
// success that is not one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Ads.h"
#include "Engine.h"
#include "Host.h"
#include "Node.h"
#include "ParticleEffect.h"
#include "Trace.h"

using namespace eng;

namespace {

class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        savedAssets_ = Engine::get().assetsDir();
        dir_ = std::filesystem::temp_directory_path() / ("tavolette_bad_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        Engine::get().setAssetsDir(dir_.string());
    }
    void TearDown() override {
        Engine::get().trace().close();
        Engine::get().setAssetsDir(savedAssets_);
        Engine::get().reset();
        std::filesystem::remove_all(dir_);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
    std::string savedAssets_;
};

class SceneApp : public Application {
public:
    bool onLaunch() override {
        auto scene = Scene::create();
        scene->addChild(Node::create(), 0, "node");
        Engine::get().runWithScene(scene);
        return true;
    }
    void onBackground() override { Engine::get().stopLoop(); }
    void onForeground() override { Engine::get().startLoop(); }
};

bool fullDiskAvailable() { return std::filesystem::exists("/dev/full"); }

}  // namespace

// Lines of nothing but vertical tabs and form feeds are blank lines, like those of spaces.
TEST_F(BadInputTest, ScriptLinesOfOnlyVerticalTabsOrFormFeedsAreBlank) {
    for (const std::string text : {"\v\n", "\f\n", "\v\f \t\r\n", "wait 0.1\n\f\nwait 0.1\v\n", "\v"}) {
        ScriptRunner r;
        std::string error;
        ASSERT_TRUE(r.parse(text, &error)) << error;
        EXPECT_EQ(r.commandCount(), std::count(text.begin(), text.end(), 'w') == 0 ? 0u : 2u);
    }
}

// A script of unbounded size (a device that never ends) is refused rather than read into memory for ever.
TEST_F(BadInputTest, AnEndlessScriptFileIsRefused) {
    ASSERT_TRUE(std::filesystem::exists("/dev/zero"));
    ScriptRunner r;
    std::string error;
    EXPECT_FALSE(r.load("/dev/zero", &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    EXPECT_EQ(r.commandCount(), 0u);
}

// A wait too long to count in 32 bits of frames waits (it does not end at once); past 1e9 s it is an error.
TEST_F(BadInputTest, VeryLongWaitsWaitOrAreRefused) {
    for (const char* line : {"wait 3.6e7\n", "wait 1e9\n", "drag 1 1 2 2 4e7\n"}) {
        ScriptRunner r;
        r.input = [](const InputEvent&) {};
        ASSERT_TRUE(r.parse(line)) << line;
        for (int i = 0; i < 100; ++i) ASSERT_TRUE(r.beforeFrame()) << line << " ended after " << i << " frames";
        EXPECT_FALSE(r.finished()) << line;
    }
    for (const char* line : {"wait 1.1e9\n", "wait 1e300\n", "drag 1 1 2 2 1e10\n", "dragnode a b 5e9\n"}) {
        ScriptRunner r;
        std::string error;
        EXPECT_FALSE(r.parse(line, &error)) << line;
        EXPECT_NE(error.find("1e9"), std::string::npos) << error;
    }
}

// Text that is not UTF-8, from any source, reaches the trace file and the memory copy as valid UTF-8 with
// U+FFFD in place of each bad byte, instead of aborting the game.
TEST_F(BadInputTest, TextThatIsNotUtf8ReachesTheTraceReplaced) {
    const std::string bad = "a\xff" "b\xc3";  // a stray byte and a cut-off sequence
    const std::string fixed = "a\xEF\xBF\xBD" "b\xEF\xBF\xBD";
    EXPECT_FALSE(isValidUtf8(bad));
    EXPECT_EQ(toValidUtf8(bad), fixed);
    EXPECT_TRUE(isValidUtf8("caf\xC3\xA9 \xF0\x9F\x8D\xB3"));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));      // an overlong form

    ASSERT_TRUE(Engine::get().trace().open(file("bad.trace")));
    std::ofstream(dir_ / "sparks.plist") << "<plist version=\"1.0\"><dict><key>texture</key><string>" << bad
                                          << ".png</string></dict></plist>";
    struct Source {
        const char* what;
        std::function<void()> send;
        const char* kind;
        const char* field;
        std::string want;
    };
    const std::vector<Source> sources = {
        {"a URL", [&] { openURL(bad); }, "url.open", "url", fixed},
        {"the share text", [&] { AdsPlugin::get().openShare(bad, "title", "", "link"); }, "share.open", "text", fixed},
        {"a particle file's texture", [&] { ParticleEffect::create("sparks.plist"); }, "asset.missing", "file",
         fixed + ".png"},
        {"an event's own field name", [&] { Engine::get().trace().event("custom", {{bad, 1}}); }, "custom", nullptr,
         ""},
    };
    for (const auto& s : sources) s.send();
    Engine::get().trace().close();
    EXPECT_FALSE(Engine::get().trace().writeFailed());

    std::ifstream in(file("bad.trace"));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    for (const auto& s : sources) {
        auto found = std::find_if(lines.begin(), lines.end(), [&](auto& e) { return e["ev"] == s.kind; });
        ASSERT_NE(found, lines.end()) << s.what;
        if (s.field) EXPECT_EQ((*found)[s.field], s.want) << s.what;
        else EXPECT_TRUE(found->contains(fixed)) << s.what;
        auto mem = Engine::get().trace().eventsOf(s.kind);
        ASSERT_FALSE(mem.empty()) << s.what;
        EXPECT_NO_THROW(mem.back().dump()) << s.what;
    }
}

// A dump, a screenshot or a trace that cannot be written to the end is reported and fails the run.
TEST_F(BadInputTest, FilesThatCannotBeWrittenAreReported) {
    if (!fullDiskAvailable()) GTEST_SKIP() << "no /dev/full";
    SceneApp app;
    struct Case {
        const char* what;
        std::string script, trace;
        int exitCode;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"dump", "dump /dev/full\n", "", 3, "cannot write /dev/full"},
        {"screenshot", "screenshot /dev/full\n", "", 3, "cannot write /dev/full"},
        {"trace", "wait 0.1\n", "/dev/full", 2, "cannot write the trace file /dev/full"},
    };
    for (const auto& c : cases) {
        Engine::get().reset();
        std::ofstream(file("run.script")) << c.script;
        HostConfig config;
        config.headless = true;
        config.script = file("run.script");
        config.trace = c.trace;
        testing::internal::CaptureStderr();
        EXPECT_EQ(runHost(app, config), c.exitCode) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    }
}
