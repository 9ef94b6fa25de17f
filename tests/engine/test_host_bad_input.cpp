// Bad input the host and the automation meet: odd whitespace and endless files in scripts, waits too long to
// count, text that is not UTF-8 on its way to the trace, and dumps, screenshots and traces that cannot be
// written (a full disk, /dev/full). Each gets a clear error or a sound clamp, never a crash, a hang or a
// success that is not one.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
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

namespace {

// While alive, files this process writes cannot grow past `bytes` (a write past it fails, as on a full disk,
// rather than raising SIGXFSZ).
struct FileSizeLimit {
    rlimit saved{};
    void (*savedHandler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = saved;
        r.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }
};

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ManyNodesApp : public SceneApp {
public:
    bool onLaunch() override {
        auto scene = Scene::create();
        for (int i = 0; i < 200; ++i) scene->addChild(Node::create(), 0, "node" + std::to_string(i));
        Engine::get().runWithScene(scene);
        return true;
    }
};

}  // namespace

// Found 8: dumps and screenshots were written in place, so a kill or a full disk in mid-write left an empty or
// partial file. Now they go to a temporary file renamed over the target: a write cut short leaves the old
// file as it was and no temporary file behind.
TEST_F(BadInputTest, ADumpOrScreenshotCutShortLeavesTheOldFileWhole) {
    ManyNodesApp app;
    for (const char* command : {"dump", "screenshot"}) {
        SCOPED_TRACE(command);
        Engine::get().reset();
        const std::string target = file(std::string("out.") + command);
        std::ofstream(target) << "the old file";
        std::ofstream(file("run.script")) << command << " " << target << "\n";
        HostConfig config;
        config.headless = true;
        config.script = file("run.script");
        int code = 0;
        testing::internal::CaptureStderr();
        {
            FileSizeLimit limit(512);  // a dump of 200 nodes and a screenshot are larger
            code = runHost(app, config);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 3);
        EXPECT_NE(err.find("cannot write " + target), std::string::npos) << err;
        EXPECT_EQ(contentOf(target), "the old file");
        // Written whole when it can be, and nothing else left in the folder.
        Engine::get().reset();
        EXPECT_EQ(runHost(app, config), 0);
        EXPECT_GT(contentOf(target).size(), 512u);
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"out." + std::string(command), "run.script"}));
        std::filesystem::remove(target);
    }
}

// The trace too: its file appears when the run ends, whole (ending with app.exit); a trace that cannot be
// written whole leaves no file under its name.
TEST_F(BadInputTest, ATraceFileExistsOnlyWhole) {
    const std::string trace = file("run.trace");
    ASSERT_TRUE(Engine::get().trace().open(trace));
    Engine::get().trace().event("one");
    EXPECT_FALSE(std::filesystem::exists(trace));  // still being written, under another name
    Engine::get().trace().close();
    EXPECT_FALSE(Engine::get().trace().writeFailed());
    EXPECT_NE(contentOf(trace).find("\"ev\":\"one\""), std::string::npos);

    ManyNodesApp app;
    std::ofstream(file("run.script")) << "wait 0.5\n";
    HostConfig config;
    config.headless = true;
    config.script = file("run.script");
    config.trace = trace;
    Engine::get().reset();
    EXPECT_EQ(runHost(app, config), 0);
    const std::string whole = contentOf(trace);
    EXPECT_NE(whole.find("\"ev\":\"app.exit\""), std::string::npos) << whole;

    Engine::get().reset();
    std::filesystem::remove(trace);
    int code = 0;
    testing::internal::CaptureStderr();
    {
        FileSizeLimit limit(40);  // not even the first line
        code = runHost(app, config);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("cannot write the trace file"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(trace));
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find("run.trace"), std::string::npos) << e.path();
}
