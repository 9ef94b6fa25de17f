// The ads and sharing plug-in. On a desktop there is no ad network: placements are remembered and traced,
// shows display nothing. A rewarded placement counts as available once cached, unless the rewarded fill is
// set to never. The share sheet puts the text and the link on the clipboard.
#pragma once

#include <set>
#include <string>

namespace eng {

class AdsPlugin {
public:
    static AdsPlugin& get();
    void reset();
    enum class Fill { Always, Never };
    void setRewardedFill(Fill f) { fill_ = f; }

    void initAds();                          // "ad.init"
    void initShare();                        // "share.init"
    void cache(const std::string& placement);  // "ad.cache" {placement}
    void show(const std::string& placement);   // "ad.show" {placement}
    bool isAvailable(const std::string& placement);  // "ad.query" {placement, available}
    void openShare(const std::string& text, const std::string& title, const std::string& image,
                   const std::string& link);  // "share.open" {text, title, image, link}

private:
    std::set<std::string> cached_;
    Fill fill_ = Fill::Always;
};

}  // namespace eng
