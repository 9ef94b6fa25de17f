#include "Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace eng {

namespace {

void say(std::string* why, const std::string& text) {
    if (why) *why = text;
}

// Whether `path` exists as something other than a regular file (a device, a pipe, a folder).
bool existsAsSpecial(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

bool readRegularFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string* why) {
    bytes.clear();
    // Not blocking: opening a pipe for reading would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        say(why, std::strerror(errno));
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) say(why, std::strerror(errno));
    else if (!S_ISREG(st.st_mode)) ok = false, say(why, "not a regular file");
    else if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        ok = false, say(why, "larger than " + std::to_string(maxBytes) + " bytes");
    if (ok) {
        // Read to the end even if the file grew since fstat, but never past the limit.
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        char extra;
        for (;;) {
            char* into = got < bytes.size() ? &bytes[got] : &extra;
            const size_t want = got < bytes.size() ? bytes.size() - got : 1;
            const ssize_t n = ::read(fd, into, want);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                say(why, std::strerror(errno));
                break;
            }
            if (n == 0) break;
            if (into == &extra) {
                ok = false;
                say(why, "larger than " + std::to_string(maxBytes) + " bytes");
                break;
            }
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);  // a file that shrank since fstat
        if (ok && got > maxBytes) ok = false, say(why, "larger than " + std::to_string(maxBytes) + " bytes");
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

FILE* WholeFileWriter::open(const std::string& path, std::string* why) {
    abandon();
    path_ = path;
    temp_.clear();
    if (existsAsSpecial(path)) {
        file_ = std::fopen(path.c_str(), "wb");
        if (!file_) say(why, std::strerror(errno));
        return file_;
    }
    // Beside the target, so that the rename stays on one file system.
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".part-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);  // with its terminating zero
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        say(why, std::strerror(errno));
        return nullptr;
    }
    temp_ = name.data();
#ifndef __EMSCRIPTEN__
    // The permissions a plain fopen would have given (mkstemp makes it private to the user). The browser's
    // file system has no users; its umask is not one to ask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
#endif
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        say(why, std::strerror(errno));
        ::close(fd);
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    return file_;
}

bool WholeFileWriter::commit(std::string* why) {
    if (!file_) {
        say(why, "not open");
        return false;
    }
    bool ok = std::fflush(file_) == 0;
    if (!ok) say(why, std::strerror(errno));
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        say(why, std::strerror(errno));
    }
    file_ = nullptr;
    if (temp_.empty()) return ok;
    if (ok && std::rename(temp_.c_str(), path_.c_str()) != 0) {
        ok = false;
        say(why, std::strerror(errno));
    }
    if (!ok) ::unlink(temp_.c_str());
    temp_.clear();
    return ok;
}

void WholeFileWriter::abandon() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* why) {
    WholeFileWriter out;
    FILE* f = out.open(path, why);
    if (!f) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        say(why, std::strerror(errno));
        out.abandon();
        return false;
    }
    return out.commit(why);
}

}  // namespace eng
