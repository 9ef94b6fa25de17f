// How a calm player gets on from each screen: per scene, the one move it waits for and the scene a calm player
// reaches from it. The random child (test_reliability.cpp) storms every scene listed here and then checks that
// a calm player still gets from wherever it left the game to the next screen; playthrough-style tests can use
// the same moves.
//
// Each area registers its scenes in its own file:
//
//     TAVOLETTE_CALM_PLAY(Juice_S3, "Juice_S4", {{"FRUITENO", "2"}}) {
//         if (readyMarker(g, "jug") || stillInTheAir(g, "jug")) return g.dragNode("jug", "glass", 0.1);
//         ...
//     }
//
// The body gets `Game& g` and makes one move (or none); the table's playOn adds a short wait after it and
// presses a Next button that has arrived and is ready before asking the scene.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Harness.h"

namespace tavolette::test {

struct CalmPlay {
    std::function<void(Game&)> step;    // one calm move
    std::function<std::string()> next;  // where a calm player goes from the scene ("" : nowhere to test)
    std::vector<std::pair<std::string, std::string>> sets;  // globals a run of the scene starts with
};

std::map<std::string, CalmPlay>& calmPlays();

struct CalmPlayRegistrar {
    CalmPlayRegistrar(const std::string& scene, CalmPlay play) { calmPlays()[scene] = std::move(play); }
};

// One calm move of whatever the running screen waits for, then half a second.
void playOn(Game& g);

// Helpers for the moves.
bool onScreen(eng::Vec2 p);
// The node's opacity is exactly `marker` (255 ready, 253 a second job).
bool readyMarker(Game& g, const std::string& name, int marker = 255);
// The Next button has arrived at design (705, 860).
bool nextIsIn(Game& g);
// Busy (254), raised as carried things are, on the screen and not moving: an object a finger took up and
// never put down; a new finger takes it up like a ready one.
bool stillInTheAir(Game& g, const std::string& name);
// Drags `what` onto `where` when it is ready (or left in the air); returns whether it did.
bool carryIfReady(Game& g, const std::string& what, const std::string& where, double seconds = 0.3,
                  int marker = 255);
// Scrolls the list so that the button is in view, then taps it.
void tapInList(Game& g, const std::string& listName, const std::string& buttonName);

}  // namespace tavolette::test

#define TAVOLETTE_CALM_PLAY_NAME2(a, b) a##b
#define TAVOLETTE_CALM_PLAY_NAME(a, b) TAVOLETTE_CALM_PLAY_NAME2(a, b)
// TAVOLETTE_CALM_PLAY(Scene, "NextScene", {globals}) { body using `g` }
#define TAVOLETTE_CALM_PLAY(Scene, Next, ...)                                                            \
    static void calmStep_##Scene(::tavolette::test::Game& g);                                          \
    static ::tavolette::test::CalmPlayRegistrar calmRegistrar_##Scene(                                   \
        #Scene, {calmStep_##Scene, [] { return std::string(Next); }, __VA_ARGS__});                     \
    static void calmStep_##Scene([[maybe_unused]] ::tavolette::test::Game& g)
