// The base of every screen of the game, menus and stages alike: the scale factors from the visible size, top-level
// sprites scaled by them, design points and the press bounce.
#pragma once

#include <functional>
#include <string>

#include "Engine.h"
#include "Node.h"
#include "app/SceneUtil.h"

namespace tavolette {

class Screen : public eng::Scene {
protected:
    // scaleX, scaleY = visible width / 768 and visible height / 1024.
    void readScale() {
        const eng::Size visible = eng::Engine::get().getVisibleSize();
        scaleX = visible.width / 768;
        scaleY = visible.height / 1024;
    }
    // The centre of the visible area, where backgrounds sit.
    eng::Vec2 visibleCentre() const {
        const eng::Size visible = eng::Engine::get().getVisibleSize();
        return {visible.width / 2, visible.height / 2};
    }
    eng::Vec2 design(float x, float y) const { return {x * scaleX, y * scaleY}; }
    // A top-level sprite scaled (scaleX, scaleY), added to the screen with its automation name.
    eng::SpritePtr addSprite(const std::string& file, const std::string& name, eng::Vec2 position, int z) {
        return addScaledSprite(this, file, name, position, z, scaleX, scaleY);
    }
    // Press bounce: 0.8 x (scaleX, scaleY) in 0.1 s and back in 0.1 s, then `then`.
    void pressBounce(eng::Node* button, std::function<void()> then) {
        if (button) button->runAction(pressBounceAction(scaleX, scaleY, std::move(then)));
    }

    float scaleX = 1, scaleY = 1;
};

}  // namespace tavolette
