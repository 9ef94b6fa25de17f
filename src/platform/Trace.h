// The automation trace: JSON lines {"t": seconds, "ev": kind, ...}, t the game time of the frame in which the
// event happened. Off unless a file is opened; tests can also read the events kept in memory.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Trace {
public:
    ~Trace();
    bool open(const std::string& path);
    void close();
    // Records an event; fields are merged after "t" and "ev".
    void event(const std::string& kind, nlohmann::json fields = nlohmann::json::object());
    // In-memory copy of every event since the last clear (always kept, for tests).
    const std::vector<nlohmann::json>& events() const { return events_; }
    void clear() { events_.clear(); }
    std::vector<nlohmann::json> eventsOf(const std::string& kind) const;

private:
    FILE* file_ = nullptr;
    std::vector<nlohmann::json> events_;
};

}  // namespace eng
