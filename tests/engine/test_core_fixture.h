// Shared set-up of the engine core tests: a fresh engine with one running scene, and a frame stepper.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Action.h"
#include "Engine.h"
#include "Input.h"
#include "Node.h"
#include "Trace.h"

namespace coretest {

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Engine::get().reset();
        scene = eng::Scene::create();
        eng::Engine::get().runWithScene(scene);
    }
    void TearDown() override { eng::Engine::get().reset(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Engine::get().tick();
    }
    static uint64_t frame() { return eng::Engine::get().getFrame(); }
    static std::vector<nlohmann::json> events(const std::string& kind) {
        return eng::Engine::get().trace().eventsOf(kind);
    }
    // A plain node of the given size at a position, added to the scene.
    eng::NodePtr box(float x, float y, float w, float h, int z = 0) {
        auto n = eng::Node::create();
        n->setContentSize({w, h});
        n->setPosition(x, y);
        scene->addChild(n, z);
        return n;
    }

    eng::ScenePtr scene;
};

}  // namespace coretest
