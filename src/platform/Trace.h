// The automation trace: JSON lines {"t": seconds, "ev": kind, ...}, t the game time of the frame in which the
// event happened. Off unless a file is opened; tests can also read the events kept in memory.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Files.h"

namespace eng {

class Trace {
public:
    ~Trace();
    // The file appears under its name when closed, whole (until then it is a temporary file beside it); a
    // device or a pipe is written in place.
    bool open(const std::string& path);
    void close();
    // Records an event; fields are merged after "t" and "ev". Text that is not valid UTF-8 (a name from a
    // damaged pack, a URL from the command line) is kept with each bad byte replaced by U+FFFD.
    void event(const std::string& kind, nlohmann::json fields = nlohmann::json::object());
    // In-memory copy of every event since the last clear (always kept, for tests).
    const std::vector<nlohmann::json>& events() const { return events_; }
    void clear() { events_.clear(); }
    std::vector<nlohmann::json> eventsOf(const std::string& kind) const;
    // Whether writing the file has failed since it was opened (a full disk); the first failure is also
    // printed on stderr. close() reports a failed final flush here too.
    bool writeFailed() const { return writeFailed_; }

private:
    std::unique_ptr<WholeFileWriter> out_;
    FILE* file_ = nullptr;
    std::string path_;
    bool writeFailed_ = false;
    std::vector<nlohmann::json> events_;
    void noteWriteFailure();
};

// Whether the text is well-formed UTF-8, and the text with every byte that is not part of a well-formed
// sequence replaced by U+FFFD.
bool isValidUtf8(const std::string& text);
std::string toValidUtf8(const std::string& text);

}  // namespace eng
