#include "Trace.h"

#include <cmath>

#include "Services.h"

namespace eng {

Trace::~Trace() { close(); }

bool Trace::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void Trace::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Trace::event(const std::string& kind, nlohmann::json fields) {
    double t = std::round(services::clock().time * 1e4) / 1e4;
    nlohmann::json e = nlohmann::json::object();
    e["t"] = t;
    e["ev"] = kind;
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) e[k] = v;
    if (file_) {
        // Written by hand so that every line starts with "t" and "ev".
        std::string line = "{\"t\":" + nlohmann::json(t).dump() + ",\"ev\":" + nlohmann::json(kind).dump();
        if (fields.is_object())
            for (auto& [k, v] : fields.items()) {
                if (k == "t" || k == "ev") continue;
                line += "," + nlohmann::json(k).dump() + ":" + v.dump();
            }
        line += "}\n";
        std::fputs(line.c_str(), file_);
        std::fflush(file_);
    }
    events_.push_back(std::move(e));
}

std::vector<nlohmann::json> Trace::eventsOf(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (auto& e : events_)
        if (e.value("ev", "") == kind) out.push_back(e);
    return out;
}

}  // namespace eng
