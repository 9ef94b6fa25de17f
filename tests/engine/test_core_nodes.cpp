// The scene graph: draw order, geometry (bounding boxes, anchors, nested scale, point conversion), images and
// the automation dump.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include <unistd.h>

#include "Label.h"
#include "Renderer.h"
#include "Texture.h"
#include "test_core_fixture.h"

using namespace eng;
using coretest::CoreTest;

namespace {

// Writes a w x h PNG into dir.
void writePng(const std::filesystem::path& dir, const std::string& name, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    IMG_SavePNG(s, (dir / name).string().c_str());
    SDL_FreeSurface(s);
}

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

}  // namespace

class NodesTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // One folder per test process: the tests of this file run side by side.
        dir = std::filesystem::path(testing::TempDir()) / ("tavolette_core_images_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        writePng(dir, "wide.png", 100, 50);
        writePng(dir, "tall.png", 30, 80);
        writePng(dir, "f1.png", 10, 10);
        writePng(dir, "f2.png", 20, 20);
        writePng(dir, "f3.png", 30, 30);
        std::filesystem::path broken = dir / "broken.png";
        FILE* f = std::fopen(broken.string().c_str(), "w");
        std::fputs("not a picture", f);
        std::fclose(f);
        Engine::get().setAssetsDir(dir.string());
    }
    std::filesystem::path dir;
};

TEST_F(NodesTest, ChildrenAreOrderedByZThenByOrderOfAdding) {
    auto name = [](const NodePtr& n, const char* s) { n->setName(s); return n; };
    scene->addChild(name(Node::create(), "a"), 2);
    scene->addChild(name(Node::create(), "b"), -1);
    scene->addChild(name(Node::create(), "c"), 2);
    scene->addChild(name(Node::create(), "d"), 0);
    auto order = [&] {
        std::string s;
        for (auto& c : scene->getChildren()) s += c->getName();
        return s;
    };
    EXPECT_EQ(order(), "bdac");
    scene->getChildByName("a")->setLocalZOrder(5);
    scene->getChildByName("b")->setLocalZOrder(2);
    EXPECT_EQ(order(), "dbca");
    EXPECT_EQ(scene->findDescendantByName("c")->getLocalZOrder(), 2);
}

TEST_F(NodesTest, DefaultAnchorsAndContentSizeFromTheImage) {
    auto s = Sprite::create("wide.png");
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getContentSize(), Size(100, 50));
    EXPECT_EQ(Node::create()->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(Layer::create()->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(scene->getAnchorPoint(), Vec2(0, 0));
    s->setTexture("tall.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 80));
    EXPECT_EQ(s->getTextureName(), "tall.png");
    ASSERT_NE(s->getTexture(), nullptr);
    // Only the size is read until something draws it; then the pixels are decoded, in RGBA32.
    EXPECT_EQ(s->getTexture()->surface, nullptr);
    ASSERT_NE(s->getTexture()->pixels(), nullptr);
    EXPECT_EQ(s->getTexture()->surface->format->format, SDL_PIXELFORMAT_RGBA32);
    EXPECT_EQ(s->getTexture()->texture, nullptr);  // the GPU copy is the renderer's business
    EXPECT_EQ(Engine::get().textures().get("wide.png"), Engine::get().textures().get("wide.png"));
}

TEST_F(NodesTest, MissingOrBrokenImagesGiveEmptySpritesAndOneTraceEventPerFile) {
    for (const char* file : {"nowhere.png", "broken.png"}) {
        SCOPED_TRACE(file);
        auto s = Sprite::create(file);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        EXPECT_EQ(s->getTexture(), nullptr);
        s->setPosition(100, 100);
        expectRect(s->getBoundingBox(), 100, 100, 0, 0);
        Sprite::create(file);
    }
    auto missing = events("asset.missing");
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0]["file"], "nowhere.png");
    EXPECT_EQ(missing[1]["file"], "broken.png");
    // An image that goes missing mid-animation leaves the sprite empty, not broken.
    auto s = Sprite::create("wide.png");
    s->setTexture("nowhere.png");
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_EQ(events("asset.missing").size(), 2u);
}

TEST_F(NodesTest, BoundingBoxesUnderAnchorScaleAndRotation) {
    auto s = Sprite::create("wide.png");  // 100 x 50, centre anchor
    scene->addChild(s);
    s->setPosition(200, 300);
    expectRect(s->getBoundingBox(), 150, 275, 100, 50);
    s->setScale(2, 0.5f);
    expectRect(s->getBoundingBox(), 100, 287.5f, 200, 25);
    s->setScale(1);
    s->setRotation(90);
    expectRect(s->getBoundingBox(), 175, 250, 50, 100);
    s->setRotation(45);
    float d = 150 / std::sqrt(2.0f);  // (100 + 50) / sqrt 2 on each axis
    expectRect(s->getBoundingBox(), 200 - d / 2, 300 - d / 2, d, d);
    s->setRotation(0);
    s->setAnchorPoint({0, 1});
    expectRect(s->getBoundingBox(), 200, 250, 100, 50);
    // Clockwise: with the anchor at the bottom left, a 90 degree turn swings the sprite below its anchor.
    s->setAnchorPoint({0, 0});
    s->setRotation(90);
    expectRect(s->getBoundingBox(), 200, 200, 50, 100);
}

TEST_F(NodesTest, ChildPositionsAreInTheParentsUnscaledContentSpace) {
    auto parent = Sprite::create();
    parent->setContentSize({417, 200});
    parent->setPosition(384, 512);
    parent->setScale(2);
    scene->addChild(parent);
    auto child = Sprite::create("tall.png");
    child->setPosition(208.5f, 100);
    parent->addChild(child);
    // The child sits at the parent's centre, scaled with it.
    Rect w = child->getWorldBoundingBox();
    EXPECT_NEAR(w.midX(), 384, 1e-3);
    EXPECT_NEAR(w.midY(), 512, 1e-3);
    EXPECT_NEAR(w.size.width, 60, 1e-3);
    EXPECT_NEAR(w.size.height, 160, 1e-3);
    expectRect(child->getBoundingBox(), 193.5f, 60, 30, 80);  // in the parent's space, unscaled

    // Nested non-uniform scale and rotation, then point conversion both ways.
    parent->setScale(2, 3);
    parent->setRotation(90);
    child->setScale(0.5f);
    Vec2 corner = child->convertToWorldSpace({0, 0});
    Vec2 back = child->convertToNodeSpace(corner);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    Vec2 inParent = parent->convertToNodeSpace(child->convertToWorldSpace({15, 40}));  // child's centre
    EXPECT_NEAR(inParent.x, 208.5f, 1e-3);
    EXPECT_NEAR(inParent.y, 100, 1e-3);
    Vec2 centre = parent->convertToNodeSpace({384, 512});
    EXPECT_NEAR(centre.x, 208.5f, 1e-3);
    EXPECT_NEAR(centre.y, 100, 1e-3);
    // A point to the right of the parent's anchor on screen lies "up" in its clockwise-turned space.
    Vec2 right = parent->convertToNodeSpace({384 + 30, 512});
    EXPECT_NEAR(right.x, 208.5f, 1e-3);
    EXPECT_NEAR(right.y, 100 + 10, 1e-3);
}

TEST_F(NodesTest, OpacityDoesNotCascadeAndRemovedNodesLiveToTheEndOfTheFrame) {
    auto parent = box(0, 0, 10, 10);
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(100);
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_TRUE(child->isRunning());
    std::weak_ptr<Node> weak = child;
    Node* raw = child.get();
    child.reset();
    parent->removeChild(raw);
    EXPECT_FALSE(weak.expired());  // retired, not yet released
    EXPECT_FALSE(raw->isRunning());
    EXPECT_EQ(raw->getParent(), nullptr);
    frames(1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(NodesTest, FrameAnimationShowsEachImageAndCanRestoreTheFirst) {
    auto s = Sprite::create("wide.png");
    scene->addChild(s);
    s->runAction(act::frameAnimation({"f1.png", "f2.png", "f3.png"}, 0.1f, true));
    frames(1);
    EXPECT_EQ(s->getTextureName(), "f1.png");
    frames(6);
    EXPECT_EQ(s->getTextureName(), "f2.png");
    EXPECT_EQ(s->getContentSize(), Size(20, 20));
    frames(6);
    EXPECT_EQ(s->getTextureName(), "f3.png");
    frames(6);
    EXPECT_EQ(s->getTextureName(), "wide.png");
    EXPECT_EQ(s->getContentSize(), Size(100, 50));

    s->runAction(act::frameAnimation({"f1.png", "f2.png"}, 0.1f));
    frames(12);
    EXPECT_EQ(s->getTextureName(), "f2.png");
    EXPECT_EQ(s->getNumberOfRunningActions(), 0);
}

TEST_F(NodesTest, DumpDescribesTheTree) {
    Engine::get().setDumpGlobals([] { return nlohmann::json{{"LEVELNO", 3}}; });
    auto s = Sprite::create("wide.png");
    s->setName("plate");
    s->setPosition(200, 300);
    s->setOpacity(254);
    s->runAction(act::moveBy(1, {0, 0}));
    scene->addChild(s, 4);
    auto empty = Sprite::create();
    s->addChild(empty);
    frames(3);
    auto d = Engine::get().dump();
    EXPECT_NEAR(d["t"].get<double>(), 0.05, 1e-9);
    EXPECT_EQ(d["scene"], "Scene");
    EXPECT_EQ(d["globals"]["LEVELNO"], 3);
    auto& root = d["root"];
    EXPECT_EQ(root["type"], "Scene");
    ASSERT_EQ(root["children"].size(), 1u);
    auto& p = root["children"][0];
    EXPECT_EQ(p["name"], "plate");
    EXPECT_EQ(p["type"], "Sprite");
    EXPECT_EQ(p["image"], "wide.png");
    EXPECT_EQ(p["x"], 200);
    EXPECT_EQ(p["y"], 300);
    EXPECT_EQ(p["bbox"], nlohmann::json({150, 275, 100, 50}));
    EXPECT_EQ(p["opacity"], 254);
    EXPECT_EQ(p["visible"], true);
    EXPECT_EQ(p["z"], 4);
    EXPECT_EQ(p["scaleX"], 1);
    EXPECT_EQ(p["rotation"], 0);
    EXPECT_EQ(p["actions"], 1);
    EXPECT_TRUE(p["children"][0]["image"].is_null());
    // Child boxes are in design space.
    EXPECT_EQ(p["children"][0]["bbox"], nlohmann::json({150, 275, 0, 0}));
}

TEST_F(NodesTest, FadeDrawsThroughBlack) {
    // No window: the renderer without an SDL renderer only receives the calls.
    Renderer r;
    Engine::get().replaceScene(Scene::create(), 1.0f);
    frames(1);
    ASSERT_TRUE(Engine::get().isFading());
    frames(15);
    EXPECT_NEAR(Engine::get().fadeProgress(), 0.25f, 1e-3);
    Engine::get().draw(r);  // must not crash without an output
    frames(45);
    EXPECT_FALSE(Engine::get().isFading());
}

// A label lays its pieces' pictures side by side on their bottom edges: words and punctuation marks touch, a
// space opens the gap; its size is the whole line's, and the dump carries its text.
TEST_F(NodesTest, ALabelLinesUpThePicturesOfItsWordsAndDumpsItsText) {
    std::vector<std::string> asked;
    auto pictures = [&asked](const std::string& piece) {
        asked.push_back(piece);
        return piece == "," ? std::string("f1.png") : piece == "tall" ? std::string("tall.png") : std::string("wide.png");
    };
    auto label = Label::create("Wide  tall, wide", pictures, 7);
    EXPECT_EQ(asked, (std::vector<std::string>{"Wide", "tall", ",", "wide"}));
    EXPECT_EQ(label->getContentSize(), Size(100 + 7 + 30 + 10 + 7 + 100, 80));
    std::vector<float> xs, ys;
    for (auto& c : label->getChildren()) {
        xs.push_back(c->getBoundingBox().minX());
        ys.push_back(c->getBoundingBox().minY());
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 107, 137, 154}));
    EXPECT_EQ(ys, (std::vector<float>(4, 0)));
    EXPECT_EQ(Engine::dumpNode(*label)["text"], "Wide  tall, wide");
    EXPECT_EQ(Engine::dumpNode(*label)["type"], "Label");

    label->setString("tall");
    EXPECT_EQ(label->getChildren().size(), 1u);
    EXPECT_EQ(label->getContentSize(), Size(30, 80));
    label->setString("");
    EXPECT_TRUE(label->getChildren().empty());
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}
