// The automation script: what it accepts, and how many frames each command takes with what input.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Engine.h"
#include "Host.h"
#include "Input.h"
#include "Node.h"
#include "Trace.h"

using namespace eng;

namespace {

// What the runner sent in one frame, as text: "D0@10,20" = down finger 0 at (10, 20).
struct Recorder {
    std::vector<std::vector<std::string>> frames;  // one entry per frame the script took
    // Holds what the callback has received since the last frame boundary. run() moves it into
    // frames only when beforeFrame() returns true, so input sent by a call that returns false
    // would stay here.
    std::vector<std::string> current;
    // The callback captures this recorder by pointer, so the recorder must stay alive and in place
    // for as long as the runner may send input.
    void attach(ScriptRunner& r) {
        r.input = [this](const InputEvent& e) {
            // The table is indexed by the numeric value of e.kind, so its order must follow the
            // enum's order. A kind added in the middle of the enum would shift every later label.
            static const char* kinds[] = {"D", "M", "U", "C", "KD", "KU"};
            char buf[64];
            // Key events carry no useful position, so only the key code is printed, as in "KD6"
            // for the back key. For touches %g drops trailing zeros, so 10.0 reads "10" and
            // expected strings stay short.
            if (e.kind == InputEvent::KeyDown || e.kind == InputEvent::KeyUp)
                std::snprintf(buf, sizeof buf, "%s%d", kinds[e.kind], e.id);
            else
                std::snprintf(buf, sizeof buf, "%s%d@%g,%g", kinds[e.kind], e.id, e.location.x, e.location.y);
            current.push_back(buf);
        };
    }
    // Runs the script to its end; returns the number of frames it took.
    int run(ScriptRunner& r, int limit = 100000) {
        // Frames are appended to those of earlier runs, so a test that runs a second script and
        // looks at fixed indexes must clear frames first. The limit is tested before beforeFrame()
        // is called, so a script that never ends stops the loop without starting another frame.
        int n = 0;
        while (n < limit && r.beforeFrame()) {
            frames.push_back(current);
            current.clear();
            ++n;
        }
        return n;
    }
};

// The engine is one global object, so it is reset on both sides of a test: nothing left by an
// earlier test leaks in and nothing leaks out. The runner and the recorder are new for each test
// because gtest builds a new fixture object each time.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::get().reset(); }
    void TearDown() override { Engine::get().reset(); }
    ScriptRunner runner;
    Recorder rec;
};

}  // namespace

TEST_F(ScriptTest, AcceptsEveryCommandWithCommentsAndBlankLines) {
    // The text mixes the optional forms: a comment after a command, a fractional and a negative
    // coordinate, a drag with and without its duration, an indexed node name and a file path with
    // a space in it.
    const char* text = R"(# a whole dish
wait 1.5   # seconds
tap 100 200
down 100 200
move 3 110 210
up 3 110.5 -20
drag 0 0 10 10
drag 0 0 10 10 2
tapnode knife
dragnode fruitButtons[3] panZone
dragnode a b 0.25

key back
background
foreground
screenshot /tmp/some dir/shot.png
dump out.json
quit
)";
    std::string error;
    ASSERT_TRUE(runner.parse(text, &error)) << error;
    // Only commands count. The leading comment line and the blank line add nothing to the 16.
    EXPECT_EQ(runner.commandCount(), 16u);
}

// One runner takes all the bad texts in turn, so a failed parse must also leave it able to parse
// again.
TEST_F(ScriptTest, RejectsBadLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"tap 1", "line 1"},
        {"wait 1\nwiat 2", "line 2"},
        {"tap 1 2 3", "line 1"},
        {"tap x 2", "line 1"},
        {"wait -1", "line 1"},
        {"wait", "line 1"},
        {"down -1 2 3", "line 1"},      // finger ids are not negative
        {"move 1.5 2 3", "line 1"},     // nor fractions
        {"drag 1 2 3", "line 1"},
        {"drag 1 2 3 4 5 6", "line 1"},
        {"tapnode", "line 1"},
        {"dragnode a", "line 1"},
        {"dragnode a b c", "line 1"},
        {"key home", "line 1"},
        {"\n\n# c\nscreenshot", "line 4"},
        {"quit now", "line 1"},
        {"tap 1 nan", "line 1"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message from the previous case cannot satisfy the
        // check for this one.
        std::string error;
        EXPECT_FALSE(runner.parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << c.text << " -> " << error;
    }
}

// The first parse leaves one command in the runner, and the second fails after a good first line.
// A count of 0 therefore shows that both the old script and the accepted half of the new one are
// dropped, and beforeFrame() then ends at once.
TEST_F(ScriptTest, FailedParseKeepsNothing) {
    ASSERT_TRUE(runner.parse("wait 1"));
    EXPECT_FALSE(runner.parse("wait 1\nbogus"));
    EXPECT_EQ(runner.commandCount(), 0u);
    EXPECT_FALSE(runner.beforeFrame());
}

// The path has to appear in the message, since there is no line number to point at when the file
// cannot be opened.
TEST_F(ScriptTest, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(runner.load("/nonexistent/dir/x.script", &error));
    EXPECT_NE(error.find("/nonexistent/dir/x.script"), std::string::npos);
}

// Seconds become frames at 60 a second and are rounded to the nearest: 5 s is 300 frames, 0 s is
// none and 0.01 s is 1, which adds up to 301.
TEST_F(ScriptTest, WaitFiveIsExactlyThreeHundredFramesAndWaitZeroNone) {
    ASSERT_TRUE(runner.parse("wait 5\nwait 0\nwait 0.01"));  // 0.6 frames rounds to 1
    rec.attach(runner);
    EXPECT_EQ(rec.run(runner), 301);
    EXPECT_TRUE(runner.finished());
}

TEST_F(ScriptTest, InputCommandsSpanTheirFramesInOrder) {
    // "move 1 1" has no finger id and so moves finger 0, while the three-number forms name finger
    // 2. "key back" without down or up sends both events in the same frame.
    ASSERT_TRUE(runner.parse("tap 10 20\ndown 2 5 6\nmove 2 7 8\nup 2 9 10\nmove 1 1\nkey back\ndrag 0 0 60 30 0.1"));
    rec.attach(runner);
    const int n = rec.run(runner);
    // The drag goes from (0, 0) to (60, 30) in 0.1 * 60 = 6 moves, so each adds (10, 5). The last
    // move already lands on the end point, and the up follows there in a frame of its own. All the
    // commands together take 15 frames.
    const std::vector<std::vector<std::string>> expected = {
        {"D0@10,20"}, {"U0@10,20"},  // a tap spans exactly one frame between down and up
        {"D2@5,6"},   {"M2@7,8"},   {"U2@9,10"}, {"M0@1,1"},
        {"KD6", "KU6"},
        {"D0@0,0"},  // drag: down, a move every frame for 0.1 s (6 frames), then up
        {"M0@10,5"},  {"M0@20,10"}, {"M0@30,15"}, {"M0@40,20"}, {"M0@50,25"}, {"M0@60,30"},
        {"U0@60,30"},
    };
    EXPECT_EQ(n, static_cast<int>(expected.size()));
    EXPECT_EQ(rec.frames, expected);
}

TEST_F(ScriptTest, DragDefaultsToHalfASecondAndAtLeastOneMove) {
    ASSERT_TRUE(runner.parse("drag 0 0 30 0"));
    rec.attach(runner);
    EXPECT_EQ(rec.run(runner), 32);  // down, 30 moves, up
    // Index 0 is the down and indexes 1 to 30 are the moves, so 30 is the last move and must be
    // exactly at the end point.
    EXPECT_EQ(rec.frames[30], std::vector<std::string>{"M0@30,0"});

    // Parsing again replaces the finished script and starts the runner afresh, while the callback
    // set by attach() stays in place. With a duration of 0 the drag still makes one move, so the
    // finger reaches the end point before it is lifted.
    ASSERT_TRUE(runner.parse("drag 0 0 30 0 0"));
    rec.frames.clear();
    EXPECT_EQ(rec.run(runner), 3);
    EXPECT_EQ(rec.frames[1], std::vector<std::string>{"M0@30,0"});
}

// A call to beforeFrame() keeps running commands until one of them needs a frame. Instant commands
// are therefore carried out in the same call as the next command that takes a frame, or in the
// final call if none follows.
TEST_F(ScriptTest, InstantCommandsTakeNoFrame) {
    ASSERT_TRUE(runner.parse("background\ntap 1 1\nforeground\nscreenshot a.png\nbackground"));
    std::vector<std::string> log;
    runner.background = [&] { log.push_back("bg"); };
    runner.foreground = [&] { log.push_back("fg"); };
    runner.screenshot = [&](const std::string& f) { log.push_back("shot " + f); };
    rec.attach(runner);
    EXPECT_TRUE(runner.beforeFrame());  // background, then the tap's down
    EXPECT_EQ(log, std::vector<std::string>{"bg"});
    EXPECT_TRUE(runner.beforeFrame());  // the tap's up
    EXPECT_FALSE(runner.beforeFrame());  // the rest, then done
    EXPECT_EQ(log, (std::vector<std::string>{"bg", "fg", "shot a.png", "bg"}));
    // The third call did work but returned false, so it is not counted as a frame.
    EXPECT_EQ(runner.framesRun(), 2);
}

// The wait takes 0.05 * 60 = 3 frames. The quit takes none and stops the script, so the tap behind
// it adds no frames. No quit callback is set here, so the runner's own handling has to end the
// engine.
TEST_F(ScriptTest, QuitEndsTheScriptAndTheEngine) {
    ASSERT_TRUE(runner.parse("wait 0.05\nquit\ntap 1 1"));
    rec.attach(runner);
    EXPECT_EQ(rec.run(runner), 3);
    EXPECT_TRUE(runner.finished());
    EXPECT_TRUE(Engine::get().hasEnded());
    EXPECT_TRUE(rec.frames.back().empty());
}

TEST_F(ScriptTest, NodeCommandsUseBoundingBoxCentresAndSkipMissingNames) {
    auto scene = Scene::create();
    Engine::get().runWithScene(scene);
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    scene->addChild(parent);
    auto knife = Node::create();
    knife->setContentSize({10, 20});
    // The parent's scale of 2 applies to both the offset and the size: 100 + 2 * 5 = 110, and 10 x
    // 20 becomes 20 x 40. The centre to be touched is (120, 130).
    knife->setPosition(5, 5);  // anchor at the bottom left: world box (110, 110) .. (130, 150)
    parent->addChild(knife, 0, "knife");
    auto zone = Node::create();
    zone->setContentSize({100, 100});
    zone->setPosition(300, 400);
    scene->addChild(zone, -1, "panZone");
    const Vec2 k = knife->getWorldBoundingBox().center(), z = zone->getWorldBoundingBox().center();

    // The first line lacks its only node and the third lacks its target. A drag whose target is
    // missing must not even put the finger down, or the finger would stay pressed with nowhere to
    // go.
    ASSERT_TRUE(runner.parse("tapnode nothere\ntapnode knife\ndragnode knife nothere\ndragnode knife panZone 0.05"));
    rec.attach(runner);
    // The runner prints its complaints to stderr. They are captured so that they can be checked;
    // each capture must be closed by GetCapturedStderr() before another may start.
    testing::internal::CaptureStderr();
    const int n = rec.run(runner);
    const std::string err = testing::internal::GetCapturedStderr();
    // These use the same %g format as the recorder, so the texts match whatever rounding the
    // format does.
    char down[64], up[64], last[64];
    std::snprintf(down, sizeof down, "D0@%g,%g", k.x, k.y);
    std::snprintf(up, sizeof up, "U0@%g,%g", k.x, k.y);
    std::snprintf(last, sizeof last, "U0@%g,%g", z.x, z.y);
    EXPECT_EQ(n, 2 + 5);  // the tap, then the drag (down, 3 moves, up); the missing names took no frame
    EXPECT_EQ(rec.frames[0], std::vector<std::string>{down});
    EXPECT_EQ(rec.frames[1], std::vector<std::string>{up});
    EXPECT_EQ(rec.frames[2], std::vector<std::string>{down});
    EXPECT_EQ(rec.frames.back(), std::vector<std::string>{last});
    // The count is asserted before indexing, because a shorter list would make the next two lines
    // read past its end.
    ASSERT_EQ(runner.errors().size(), 2u);
    EXPECT_NE(runner.errors()[0].find("line 1"), std::string::npos);
    EXPECT_NE(runner.errors()[1].find("line 3"), std::string::npos);
    EXPECT_NE(err.find("nothere"), std::string::npos);
}

// No input callback is set, so the runner hands its touches straight to the engine, and the
// listener sees them as real ones.
TEST_F(ScriptTest, TouchesReachTheEngineBeforeTheTickOfTheirFrame) {
    auto scene = Scene::create();
    Engine::get().runWithScene(scene);
    auto button = Node::create();
    button->setContentSize({50, 50});
    button->setPosition(100, 100);
    scene->addChild(button, 0, "button");
    std::vector<std::string> log;
    auto l = TouchListenerOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        log.push_back("began " + std::to_string(Engine::get().getFrame()));
        return true;
    };
    l->onTouchEnded = [&](Touch* t, Event*) { log.push_back("ended " + std::to_string(Engine::get().getFrame())); };
    button->addEventListener(l);

    // The wait uses up frames 1 to 3, so the down belongs to frame 4 and the up to frame 5. The
    // dump then runs in the final beforeFrame() call, after which there is no further tick, so its
    // time can be compared with the engine's current time.
    ASSERT_TRUE(runner.parse("wait 0.05\ntapnode button\ndump /tmp/tavolette_script_dump.json"));
    while (runner.beforeFrame()) Engine::get().tick();
    EXPECT_EQ(log, (std::vector<std::string>{"began 4", "ended 5"}));

    std::ifstream in("/tmp/tavolette_script_dump.json");
    ASSERT_TRUE(in.good());
    auto dump = nlohmann::json::parse(in);
    EXPECT_TRUE(dump.contains("root"));
    EXPECT_NEAR(dump["t"].get<double>(), Engine::get().getTime(), 1e-3);
    std::remove("/tmp/tavolette_script_dump.json");
}

// tapnode and dragnode touch only what a finger could: each refusal is reported (exit 3) and touches nothing.
TEST_F(ScriptTest, NodeCommandsRefuseWhatNoFingerCouldReach) {
    // make spoils a scene in which the command would otherwise work, and said is the part of the
    // error that must name this reason and no other.
    struct Case {
        const char* what;
        std::function<void(Node& knife, Node& box)> make;
        const char* command;
        const char* said;
    };
    // The centre decides, not the visible part: at x = -11 the 20 wide knife still covers 0 to 9
    // on screen, but its centre is at -1. A hidden ancestor is reported by its own name, and a
    // drag checks its target as well as its start.
    const Case cases[] = {
        {"centre off screen", [](Node& k, Node&) { k.setPosition(10000, 10000); }, "tapnode knife", "off screen"},
        {"centre just off the left edge", [](Node& k, Node&) { k.setPosition(-11, 300); }, "tapnode knife",
         "off screen"},
        {"hidden", [](Node& k, Node&) { k.setVisible(false); }, "tapnode knife", "hidden"},
        {"inside a hidden parent", [](Node&, Node& b) { b.setVisible(false); }, "dragnode knife zone", "hidden box"},
        {"opacity 0", [](Node& k, Node&) { k.setOpacity(0); }, "dragnode knife zone", "opacity is 0"},
        {"input off", [](Node&, Node&) { Engine::get().setInputEnabled(false); }, "tapnode knife", "input is off"},
        {"drag target off screen", [](Node&, Node&) {}, "dragnode knife parked", "parked: its centre is off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case keeps nodes hidden or moved by one case out of the next.
        Engine::get().reset();
        auto scene = Scene::create();
        Engine::get().runWithScene(scene);
        auto box = Node::create();
        scene->addChild(box, 0, "box");
        auto knife = Node::create();
        knife->setContentSize({20, 20});
        knife->setPosition(100, 100);
        box->addChild(knife, 0, "knife");
        auto zone = Node::create();
        zone->setContentSize({50, 50});
        zone->setPosition(400, 400);
        scene->addChild(zone, -1, "zone");
        auto parked = Node::create();
        parked->setPosition(2705, 860);
        scene->addChild(parked, 0, "parked");
        c.make(*knife, *box);

        // A local runner and recorder start with empty lists, so the single error and the frames
        // belong to this case alone.
        ScriptRunner r;
        Recorder sent;
        // The wait gives the script 3 frames after the refused command. Without it there might be
        // no frame at all, and the check that every frame is empty would prove nothing.
        ASSERT_TRUE(r.parse(std::string(c.command) + "\nwait 0.05"));
        sent.attach(r);
        testing::internal::CaptureStderr();
        sent.run(r);
        const std::string err = testing::internal::GetCapturedStderr();
        for (const auto& frame : sent.frames) EXPECT_TRUE(frame.empty());
        ASSERT_EQ(r.errors().size(), 1u);
        EXPECT_NE(r.errors()[0].find("no finger could reach"), std::string::npos) << r.errors()[0];
        EXPECT_NE(r.errors()[0].find(c.said), std::string::npos) << r.errors()[0];
        EXPECT_NE(err.find("line 1"), std::string::npos);
    }
    // Reachable again, the same commands touch it.
    Engine::get().setInputEnabled(true);
}

TEST_F(ScriptTest, CommandsJoinedBySemicolonsShareAFrame) {
    // A semicolon joins commands into one frame, with or without spaces around it. "key down back"
    // and "key up back" send one event each, unlike "key back".
    ASSERT_TRUE(runner.parse("down 1 10 20; down 2 30 40\nmove 1 11 21;move 2 31 41 ; key down back\n"
                             "background; foreground\nup 1 12 22; up 2 32 42; key up back\nscreenshot a;b.png"));
    rec.attach(runner);
    int switches = 0;
    runner.background = [&] { ++switches; };
    runner.foreground = [&] { ++switches; };
    std::vector<std::string> shots;
    runner.screenshot = [&](const std::string& f) { shots.push_back(f); };
    EXPECT_EQ(rec.run(runner), 3);  // the app switches take no frame
    ASSERT_EQ(rec.frames.size(), 3u);
    // Within a frame the events keep the order in which they were written.
    EXPECT_EQ(rec.frames[0], (std::vector<std::string>{"D1@10,20", "D2@30,40"}));
    EXPECT_EQ(rec.frames[1], (std::vector<std::string>{"M1@11,21", "M2@31,41", "KD6"}));
    EXPECT_EQ(rec.frames[2], (std::vector<std::string>{"U1@12,22", "U2@32,42", "KU6"}));
    EXPECT_EQ(switches, 2);
    EXPECT_EQ(shots, std::vector<std::string>{"a;b.png"});  // a file name may hold a semicolon

    std::string error;
    // A tap needs two frames and a quit ends the script, so neither can share a frame with other
    // commands. A semicolon with nothing after it is refused too.
    for (const char* bad : {"wait 1; tap 1 2", "down 1 2;", "tap 3 4; up 1 2", "quit; up 1 2"})
        EXPECT_FALSE(runner.parse(bad, &error)) << bad;
}

// A recording is a script that sends the same input in the same frames, app switches included.
TEST_F(ScriptTest, ARecordingReplaysTheSameInputInTheSameFrames) {
    const std::string file = testing::TempDir() + "/tavolette_recording.script";
    // There is one app field for each frame, so this test plays at most one switch in a frame.
    struct Frame {
        std::vector<InputEvent> input;
        int app = 0;  // 1 leaves, 2 comes back
    };
    // Most of the 40 frames are empty. The gaps, and the 11 idle frames after the last touch in
    // frame 28, must come back as the same number of frames.
    std::vector<Frame> played(40);
    played[3].input = {{InputEvent::TouchDown, 0, {100.25f, 200.125f}}};
    // Two moves of the same finger in one frame must both survive and not be merged into the last.
    // Values such as 101.3f and a third have no short exact decimal form, so the file must hold
    // enough digits to restore the same float.
    played[4].input = {{InputEvent::TouchMove, 0, {101.3f, 201.7f}}, {InputEvent::TouchMove, 0, {102.9f, 203.1f}}};
    played[5].input = {{InputEvent::TouchUp, 0, {102.9f, 203.1f}}, {InputEvent::TouchDown, 1, {5, 6}}};
    played[9].input = {{InputEvent::KeyDown, KEY_BACK, {}}};
    played[12].input = {{InputEvent::KeyUp, KEY_BACK, {}}, {InputEvent::TouchUp, 1, {7, 8}}};
    played[20].app = 1;
    played[27].app = 2;
    played[28].input = {{InputEvent::TouchDown, 0, {1.0f / 3, 1000}}};
    {
        // The block ends the recorder's life before the file is read back.
        InputRecorder recorder;
        ASSERT_TRUE(recorder.open(file, "--seed 5"));
        for (const Frame& f : played) {
            for (const InputEvent& e : f.input) recorder.input(e);
            if (f.app == 1) recorder.background();
            if (f.app == 2) recorder.foreground();
            // endFrame() closes a frame, so it is called for idle frames as well; skipping them
            // would shift all later input forward.
            recorder.endFrame();
        }
        ASSERT_TRUE(recorder.close());
    }
    std::string error;
    ASSERT_TRUE(runner.load(file, &error)) << error;
    std::vector<Frame> replayed;
    Frame now;
    runner.input = [&](const InputEvent& e) { now.input.push_back(e); };
    runner.background = [&] { now.app = 1; };
    runner.foreground = [&] { now.app = 2; };
    bool quit = false;
    runner.quit = [&] { quit = true; };
    // The callbacks fill now during beforeFrame(), so it is stored and emptied after each call
    // that returned true. The recording ends with a quit, which runs in the last call and adds no
    // frame.
    while (runner.beforeFrame()) {
        replayed.push_back(now);
        now = {};
    }
    EXPECT_TRUE(quit);
    ASSERT_EQ(replayed.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(replayed[i].app, played[i].app);
        ASSERT_EQ(replayed[i].input.size(), played[i].input.size());
        for (size_t k = 0; k < played[i].input.size(); ++k) {
            EXPECT_EQ(replayed[i].input[k].kind, played[i].input[k].kind);
            EXPECT_EQ(replayed[i].input[k].id, played[i].input[k].id);
            EXPECT_EQ(replayed[i].input[k].location, played[i].input[k].location);  // to the last bit
        }
    }
    std::remove(file.c_str());
}
