#include "Fetch.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page does the fetching (page.js, Module.tavoletteFiles); without it there is nothing to fetch.
EM_JS(void, tavolette_fetch_group, (const char* group), {
    if (Module.tavoletteFiles) Module.tavoletteFiles.fetch(UTF8ToString(group));
});

EM_JS(double, tavolette_group_arrived, (const char* group), {
    return Module.tavoletteFiles ? Module.tavoletteFiles.arrived(UTF8ToString(group)) : 1;
});
#endif

namespace eng {

#ifdef __EMSCRIPTEN__
void fetchGroup(const std::string& group) { tavolette_fetch_group(group.c_str()); }
float groupArrived(const std::string& group) {
    const double f = tavolette_group_arrived(group.c_str());
    return f >= 1 ? 1.0f : f > 0 ? static_cast<float>(f) : 0.0f;
}
#else
void fetchGroup(const std::string&) {}
float groupArrived(const std::string&) { return 1.0f; }
#endif

}  // namespace eng
