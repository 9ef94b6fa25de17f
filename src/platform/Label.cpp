/*
 * Turns a string into a row of sprite children, thrown away and rebuilt whenever the text changes.
 * Placement runs in one pass over the characters with a running x, and the sprites are attached
 * only after that pass.
 */
#include "Label.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace eng {

namespace {
bool isPunctuation(char c) { return c == ',' || c == '.' || c == '!' || c == '?' || c == ':' || c == ';'; }
}  // namespace

std::shared_ptr<Label> Label::create(const std::string& text, PictureFor pictureFor, float gap) {
    auto l = std::make_shared<Label>();
    l->pictureFor_ = std::move(pictureFor);
    l->gap_ = gap;
    // Comes last because setString reads both the picture callback and the gap.
    l->setString(text);
    return l;
}

Label::Label() { anchor_ = {0.5f, 0.5f}; }

void Label::setString(const std::string& text) {
    text_ = text;
    removeAllChildren();
    // Lay the pieces out left to right; a space before a piece opens a gap.
    struct Placed {
        SpritePtr sprite;
        float x;
    };
    std::vector<Placed> placed;
    float x = 0, height = 0;
    bool spaceBefore = false;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            // Leading spaces are dropped, a run of spaces counts once, and trailing ones add
            // nothing. With pieces 40 wide and a gap of 16, " a  b" puts a at 0 and b at 56, 96
            // wide in all.
            spaceBefore = !placed.empty();
            ++i;
            continue;
        }
        std::string piece;
        // A mark is a piece of its own and needs no space around it: "no,yes" gives three touching
        // pieces.
        if (isPunctuation(c)) {
            piece.assign(1, c);
            ++i;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && !isPunctuation(text[i]))
                piece += text[i++];
        }
        if (spaceBefore) x += gap_;
        spaceBefore = false;
        auto sprite = Sprite::create(pictureFor_ ? pictureFor_(piece) : std::string());
        sprite->setAnchorPoint({0, 0});
        placed.push_back({sprite, x});
        x += sprite->getContentSize().width;
        height = std::max(height, sprite->getContentSize().height);
    }
    for (auto& p : placed) {
        p.sprite->setPosition(p.x, 0);
        addChild(p.sprite);
    }
    contentSize_ = {x, height};
}

void Label::dumpExtra(nlohmann::json& out) const { out["text"] = text_; }

}  // namespace eng
