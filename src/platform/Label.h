// A line of text drawn from pictures: the text is cut into words and punctuation marks, and each piece is shown
// as the picture the game names for it, side by side on a common bottom line, with a gap for every space. The
// label knows no words itself; the automation dump carries its text.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Node.h"

namespace eng {

class Label : public Node {
public:
    // The picture file of one piece: a word ("seven", "grown-up") or a single punctuation mark (",").
    using PictureFor = std::function<std::string(const std::string& piece)>;
    // `gap` is the width of a space, in the pictures' pixels. Anchored at its centre, like a sprite.
    static std::shared_ptr<Label> create(const std::string& text, PictureFor pictureFor, float gap = 16);
    Label();
    // Shows another text; the content size follows (the width of all pieces, the height of the tallest).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const char* typeName() const override { return "Label"; }
    void dumpExtra(nlohmann::json& out) const override;  // "text"

private:
    std::string text_;
    PictureFor pictureFor_;
    float gap_ = 16;
};

}  // namespace eng
