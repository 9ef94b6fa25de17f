/*
 * Builds the empty scrolling strip; the caller fills it, placing thumbnails with cellPosition.
 */
#include "stages/common/ThumbnailStrip.h"

#include "app/SceneUtil.h"

namespace tavolette {

std::shared_ptr<eng::ScrollView> ThumbnailStrip::create(eng::Node* panel, const std::string& name, int z) const {
    auto list = named(eng::ScrollView::create(), name);
    list->setContentSize(kViewSize);
    list->setPosition(kPlaceInPanel);
    list->setDirection(eng::ScrollView::Direction::Horizontal);
    list->setBounceEnabled(true);
    list->setTouchEnabled(true);
    list->setScrollBarEnabled(false);
    // Eight cells of 160 give 8 * 160 + 2 * 15 = 1310 units, wider than the 447 in view.
    list->setInnerContainerSize({innerWidth(), cell.height});
    // Without a panel the list is returned unattached.
    if (panel) panel->addChild(list, z);
    return list;
}

}  // namespace tavolette
