// Fuzz target: the config file's reader (src/app/Settings.h), on any text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tavolette::settings() = tavolette::Settings{};
    std::string error;
    const bool ok = tavolette::parseConfig(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!ok && error.empty()) std::abort();  // a refusal always says why
    // A value is as it was, or a part of one line.
    const tavolette::Settings defaults;
    for (auto [v, d] : {std::pair{&tavolette::settings().storeUrl, &defaults.storeUrl},
                        std::pair{&tavolette::settings().developerUrl, &defaults.developerUrl}})
        if (*v != *d && (v->size() > size || v->find('\n') != std::string::npos)) std::abort();
    return 0;
}
