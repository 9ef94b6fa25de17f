// The desktop stand-in for the ads and sharing plug-in: remembers cached placements, shows nothing, and
// puts the share text on the clipboard.
#include "Ads.h"

#include <SDL.h>

#include "Services.h"
#include "Trace.h"

namespace eng {

AdsPlugin& AdsPlugin::get() {
    static AdsPlugin plugin;
    return plugin;
}

void AdsPlugin::reset() {
    cached_.clear();
    fill_ = Fill::Always;
}

void AdsPlugin::initAds() { services::trace().event("ad.init"); }

void AdsPlugin::initShare() { services::trace().event("share.init"); }

void AdsPlugin::cache(const std::string& placement) {
    cached_.insert(placement);
    services::trace().event("ad.cache", {{"placement", placement}});
}

void AdsPlugin::show(const std::string& placement) {
    // No ad network on a desktop: nothing is shown and the game goes on at once.
    services::trace().event("ad.show", {{"placement", placement}});
}

bool AdsPlugin::isAvailable(const std::string& placement) {
    bool available = cached_.count(placement) > 0;
    if (placement == "rewarded" && fill_ == Fill::Never) available = false;
    services::trace().event("ad.query", {{"placement", placement}, {"available", available}});
    return available;
}

void AdsPlugin::openShare(const std::string& text, const std::string& title, const std::string& image,
                          const std::string& link) {
    services::trace().event("share.open", {{"text", text}, {"title", title}, {"image", image}, {"link", link}});
    // The clipboard needs the video subsystem; without it (tests) the share simply does nothing.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const std::string clip = link.empty() ? text : text + " " + link;
        SDL_SetClipboardText(clip.c_str());  // failure is ignored
    }
}

}  // namespace eng
