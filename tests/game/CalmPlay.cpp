#include "CalmPlay.h"

#include <algorithm>
#include <cmath>

#include "Engine.h"
#include "Host.h"
#include "Widgets.h"

namespace tavolette::test {

std::map<std::string, CalmPlay>& calmPlays() {
    static std::map<std::string, CalmPlay> plays;
    return plays;
}

bool onScreen(eng::Vec2 p) { return p.x >= 0 && p.x <= 768 && p.y >= 0 && p.y <= 1024; }

bool readyMarker(Game& g, const std::string& name, int marker) {
    auto* n = g.node(name);
    return n && n->getOpacity() == marker;
}

bool nextIsIn(Game& g) {
    auto* n = g.node("nextButton");
    return n && std::abs(n->getPositionX() - 705) < 1 && std::abs(n->getPositionY() - 860) < 1;
}

bool stillInTheAir(Game& g, const std::string& name) {
    auto* n = g.node(name);
    return n && n->getOpacity() == 254 && n->getLocalZOrder() >= 100 && n->getNumberOfRunningActions() == 0 &&
           onScreen(n->getWorldBoundingBox().center());
}

bool carryIfReady(Game& g, const std::string& what, const std::string& where, double seconds, int marker) {
    if (!readyMarker(g, what, marker) && !stillInTheAir(g, what)) return false;
    g.dragNode(what, where, seconds);
    return true;
}

void tapInList(Game& g, const std::string& listName, const std::string& buttonName) {
    auto* list = dynamic_cast<eng::ScrollView*>(g.node(listName));
    auto* button = g.node(buttonName);
    if (!list || !button) return;
    float window = list->getContentSize().width, inner = list->getInnerContainerSize().width;
    float x = std::clamp(window / 2 - button->getPositionX(), window - inner, 0.0f);
    list->setInnerContainerPosition({x, list->getInnerContainerPosition().y});
    // A list still swinging in to show that it scrolls may carry the button out of reach a moment longer.
    if (!eng::fingerCanReach(*button)) return g.run(0.25);
    g.tapNode(buttonName);
}

void playOn(Game& g) {
    // Nothing reacts while a scene change fades or input is off for a moment: a child waits.
    if (eng::Engine::get().isFading() || !eng::Engine::get().isInputEnabled()) return g.run(0.5);
    // A grown-ups' gate left up: a child who cannot answer it closes it.
    if (g.node("gateClose")) {
        g.tapNode("gateClose");
        return g.run(0.5);
    }
    if (nextIsIn(g) && readyMarker(g, "nextButton")) return g.tapNode("nextButton");
    auto it = calmPlays().find(g.scene());
    if (it != calmPlays().end() && it->second.step) it->second.step(g);
    g.run(0.5);
}

}  // namespace tavolette::test
