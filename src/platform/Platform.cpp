// Small platform services: opening a URL in the browser and printf-style formatting of asset names.
#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Engine.h"
#include "Host.h"
#include "Trace.h"

namespace eng {

namespace {
// Off until a windowed host runs: headless runs and tests never open a browser.
bool browserAllowed = false;
}  // namespace

void setBrowserAllowed(bool allowed) { browserAllowed = allowed; }
bool isBrowserAllowed() { return browserAllowed; }

void openURL(const std::string& url) {
    Engine::get().trace().event("url.open", {{"url", url}});
    if (browserAllowed && !url.empty()) SDL_OpenURL(url.c_str());  // the result is ignored
}

std::string format(const char* fmt, ...) {
    if (!fmt) return {};
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        out.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

}  // namespace eng
