#include "Trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "Services.h"

namespace eng {

namespace {

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when there is none.
size_t sequenceLength(const std::string& s, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) return 1;
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if (c == 0xED) n = 3, hi = 0x9F;  // no surrogates
    else if (c >= 0xE1 && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else if (c == 0xF4) n = 4, hi = 0x8F;
    else return 0;
    if (i + n > s.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}

// Every string in the value (keys included) made valid UTF-8.
void makeValid(nlohmann::json& v) {
    if (v.is_string()) {
        auto& s = v.get_ref<std::string&>();
        if (!isValidUtf8(s)) s = toValidUtf8(s);
    } else if (v.is_array()) {
        for (auto& e : v) makeValid(e);
    } else if (v.is_object()) {
        nlohmann::json fixed = nlohmann::json::object();
        bool changed = false;
        for (auto& [k, e] : v.items()) {
            makeValid(e);
            if (!isValidUtf8(k)) changed = true;
        }
        if (!changed) return;
        for (auto& [k, e] : v.items()) fixed[toValidUtf8(k)] = e;
        v = std::move(fixed);
    }
}

}  // namespace

bool isValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = sequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string toValidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = sequenceLength(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

Trace::~Trace() { close(); }

bool Trace::open(const std::string& path) {
    close();
    // Written to a temporary file beside it and renamed at close, so a trace file that exists is whole.
    out_ = std::make_unique<WholeFileWriter>();
    file_ = out_->open(path);
    path_ = path;
    writeFailed_ = false;
    if (!file_) out_.reset();
    return file_ != nullptr;
}

void Trace::close() {
    if (!file_) return;
    // A trace that could not be written whole is not left under its name.
    if (writeFailed_) out_->abandon();
    else if (!out_->commit()) noteWriteFailure();
    out_.reset();
    file_ = nullptr;
}

void Trace::noteWriteFailure() {
    if (!writeFailed_)
        std::fprintf(stderr, "cannot write the trace file %s: %s\n", path_.c_str(), std::strerror(errno));
    writeFailed_ = true;
}

void Trace::event(const std::string& kind, nlohmann::json fields) {
    double t = std::round(services::clock().time * 1e4) / 1e4;
    makeValid(fields);
    const std::string ev = isValidUtf8(kind) ? kind : toValidUtf8(kind);
    nlohmann::json e = nlohmann::json::object();
    e["t"] = t;
    e["ev"] = ev;
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) e[k] = v;
    if (file_) {
        // Written by hand so that every line starts with "t" and "ev"; appended piece by piece into one string.
        std::string line = "{\"t\":";
        line += nlohmann::json(t).dump();
        line += ",\"ev\":";
        line += nlohmann::json(ev).dump();
        if (fields.is_object())
            for (auto& [k, v] : fields.items()) {
                if (k == "t" || k == "ev") continue;
                line += ',';
                line += nlohmann::json(k).dump();
                line += ':';
                line += v.dump();
            }
        line += "}\n";
        if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) noteWriteFailure();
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
