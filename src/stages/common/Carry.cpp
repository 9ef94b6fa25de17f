#include "stages/common/Carry.h"

#include <algorithm>

#include "Action.h"
#include "Engine.h"
#include "app/SceneUtil.h"

using namespace eng;

namespace tavolette {

Vec2 inParentSpace(const Node* node, Vec2 worldPoint) {
    if (const Node* parent = node->getParent()) return parent->convertToNodeSpace(worldPoint);
    return worldPoint;
}

Node* drawnGrip(Node* picture, Size drawn, const Node* alsoOver) {
    const Size box = picture->getContentSize();
    Rect grip((box.width - drawn.width) / 2, (box.height - drawn.height) / 2, drawn.width, drawn.height);
    if (alsoOver && picture->getScaleX() != 0 && picture->getScaleY() != 0) {
        // The other picture's middle, in this picture's own space (both stand in the same parent).
        const Vec2 d = alsoOver->getPosition() - picture->getPosition();
        const Vec2 middle{box.width / 2 + d.x / picture->getScaleX(), box.height / 2 + d.y / picture->getScaleY()};
        const float left = std::min(grip.origin.x, middle.x - drawn.width / 2);
        const float bottom = std::min(grip.origin.y, middle.y - drawn.height / 2);
        const float right = std::max(grip.origin.x + drawn.width, middle.x + drawn.width / 2);
        const float top = std::max(grip.origin.y + drawn.height, middle.y + drawn.height / 2);
        grip = Rect(left, bottom, right - left, top - bottom);
    }
    auto node = Node::create();
    node->setContentSize(grip.size);
    node->setPosition(grip.origin);
    picture->addChild(node);
    return node.get();
}

CarryTable::CarryTable(std::function<void()> hideHint, std::function<void()> showHint)
    : hideHint_(std::move(hideHint)), showHint_(std::move(showHint)) {}

int CarryTable::add(CarryRule rule) {
    rules_.push_back(std::move(rule));
    return size() - 1;
}

Node* CarryTable::carried() const { return active_ >= 0 ? rules_[active_].object : nullptr; }

namespace {
Node* moverOf(const CarryRule& r) { return r.part ? r.part : r.object; }
Node* gripOf(const CarryRule& r) { return r.grip ? r.grip : r.object; }
void parkProbe(const CarryRule& r) {
    if (r.probe) r.probe->setPosition(10000, 10000);
}
}  // namespace

bool CarryTable::began(Touch* touch) {
    const Vec2 at = touch->getLocation();
    if (active_ >= 0) {
        // A finger that lands on the carried object takes it over: a lift that got lost (input is switched
        // off for a moment around the settings buttons) must not leave it with a finger that is gone.
        Node* object = moverOf(rules_[active_]);
        if (object->getBoundingBox().containsPoint(inParentSpace(object, at))) {
            finger_ = touch->getId();
            return true;
        }
        // A finger lands elsewhere while the carrying finger is gone: the object goes home as if released,
        // and this finger may pick up something else.
        if (finger_ < 0 || Engine::get().isTouchDown(finger_)) return false;
        sendHome();
    }
    for (int i = 0; i < size(); ++i) {
        const CarryRule& r = rules_[i];
        if (!r.object || r.object->getOpacity() != r.ready) continue;
        Node* grip = gripOf(r);
        if (!grip->getBoundingBox().containsPoint(inParentSpace(grip, at))) continue;
        if (r.canPick && !r.canPick()) continue;
        pickUp(i, touch);
        return true;
    }
    return false;
}

void CarryTable::pickUp(int index, Touch* touch) {
    CarryRule& r = rules_[index];
    if (r.hint && hideHint_) hideHint_();
    playEffect("pick_up_tool.mp3");
    r.object->setOpacity(254);
    active_ = index;
    finger_ = touch->getId();
    home_ = moverOf(r)->getPosition();
    if (r.standIn && r.part) {
        const Node* holder = r.object;
        Vec2 place = holder->getPosition();
        if (const Node* parent = holder->getParent()) place = parent->convertToWorldSpace(place);
        home_ = inParentSpace(r.part, place);
        r.part->setPosition(inParentSpace(r.part, touch->getLocation()));
    }
    homeZ_ = r.object->getLocalZOrder();
    r.object->setLocalZOrder(r.carryZ);
    if (r.picked) r.picked();
}

bool CarryTable::meetsTarget(const CarryRule& r, Vec2 at) const {
    if (!r.target) return false;
    switch (r.test) {
        case DropTest::Finger: return r.target->getBoundingBox().containsPoint(inParentSpace(r.target, at));
        case DropTest::Probe:
            if (!r.probe) return false;
            r.probe->setPosition(inParentSpace(r.probe, at));
            return r.probe->getWorldBoundingBox().intersectsRect(r.target->getWorldBoundingBox());
        case DropTest::Box: return moverOf(r)->getWorldBoundingBox().intersectsRect(r.target->getWorldBoundingBox());
    }
    return false;
}

bool CarryTable::moved(Touch* touch) {
    if (active_ < 0) return false;
    CarryRule& r = rules_[active_];
    // A staying object waits for whichever finger moves next.
    if (finger_ < 0 && r.release == Release::Stay) finger_ = touch->getId();
    if (touch->getId() != finger_) return false;
    const Vec2 at = touch->getLocation();
    Node* mover = moverOf(r);
    mover->setPosition(inParentSpace(mover, at));
    if (!meetsTarget(r, at)) return true;
    letGo();
    // The drop may start a new carry or change the table; nothing of `r` is used after it.
    if (auto drop = r.drop) drop();
    return true;
}

bool CarryTable::ended(Touch* touch) {
    if (active_ < 0 || touch->getId() != finger_) return false;
    if (rules_[active_].release == Release::Stay) {
        finger_ = -1;
        return true;
    }
    sendHome();
    return true;
}

void CarryTable::sendHome() {
    const int index = active_;
    CarryRule& r = rules_[index];
    active_ = -1;
    finger_ = -1;
    const int homeZ = homeZ_;
    parkProbe(r);
    moverOf(r)->runAction(act::sequence({
        act::moveTo(0.5f, home_),
        act::callBack([this, index, homeZ] {
            if (index >= size()) return;  // the table was cleared while the object was on its way
            CarryRule& back = rules_[index];
            if (back.restoreZ) back.object->setLocalZOrder(homeZ);
            if (back.home) {
                back.home();
                return;
            }
            back.object->setOpacity(back.ready);
            if (back.hint && showHint_) showHint_();
        }),
    }));
}

void CarryTable::letGo() {
    if (active_ >= 0) parkProbe(rules_[active_]);
    active_ = -1;
    finger_ = -1;
}

void CarryTable::clear() {
    letGo();
    rules_.clear();
}

}  // namespace tavolette
