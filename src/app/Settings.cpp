#include "app/Settings.h"

namespace tavolette {
Settings& settings() {
    static Settings s;
    return s;
}
}  // namespace tavolette
