// Files from outside and files written out. What the game reads (the pack's pictures and index, the config
// file) must be a regular file of bounded size, so that a device, a pipe or a folder in its place is refused
// at once instead of read for ever. What it writes (dumps, screenshots, the trace) goes to a temporary file
// beside the target that is renamed over it once whole, so a file that exists under the target's name is
// whole: a kill or a full disk in mid-write leaves the old file (or none), never part of a new one. A target
// that exists and is not a regular file (/dev/stdout, /dev/full, a pipe) is written in place.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace eng {

// Reads the whole of a regular file of at most maxBytes bytes into `bytes`. False with *why set (the
// system's reason, "not a regular file" or "larger than N bytes") otherwise; never blocks on a pipe.
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string* why = nullptr);

// Writes `bytes` as the whole content of `path` (through a temporary file and a rename). False with *why set
// when it could not be written whole; the temporary file is removed then.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* why = nullptr);

// A file written bit by bit (the trace) that appears under its name only when committed.
class WholeFileWriter {
public:
    WholeFileWriter() = default;
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;
    ~WholeFileWriter() { abandon(); }
    // Opens a temporary file beside `path` (or `path` itself when it is a device or a pipe); null on failure.
    FILE* open(const std::string& path, std::string* why = nullptr);
    FILE* file() const { return file_; }
    // Closes the file and renames it over `path`; false (and the temporary file removed) when the close or
    // the rename failed.
    bool commit(std::string* why = nullptr);
    // Closes and removes the temporary file, leaving `path` as it was.
    void abandon();

private:
    FILE* file_ = nullptr;
    std::string path_, temp_;  // temp_ empty: written in place
};

}  // namespace eng
