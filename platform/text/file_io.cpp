#include "platform/text/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace text {
namespace {

std::string quoted(const std::filesystem::path& path) {
    return "„" + path.string() + "“";
}

FileResult failure(std::string message) {
    return {false, std::move(message)};
}

// Closes a descriptor and removes the temporary file unless released.
class TempFile {
  public:
    TempFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!released_) {
            ::unlink(path_.c_str());
        }
    }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    bool close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }
    void release() { released_ = true; }

  private:
    int fd_;
    std::string path_;
    bool released_ = false;
};

}  // namespace

FileResult readWholeFile(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return failure("Datei " + quoted(path) +
                       " kann nicht geöffnet werden: " + std::strerror(errno));
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) {
        bytes.reserve(static_cast<std::size_t>(size));
    }
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, n);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return failure("Datei " + quoted(path) + " kann nicht gelesen werden");
    }
    return {true, {}};
}

FileResult writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    std::string pattern = target.string() + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return failure("Datei " + quoted(target) +
                       " kann nicht geschrieben werden (temporäre Datei): " + std::strerror(errno));
    }
    TempFile temp(fd, name.data());

    struct stat existing {};
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    ::fchmod(temp.fd(), mode);

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(temp.fd(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure("Datei " + quoted(target) +
                           " kann nicht geschrieben werden: " + std::strerror(errno));
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(temp.fd()) != 0 || !temp.close()) {
        return failure("Datei " + quoted(target) +
                       " kann nicht vollständig geschrieben werden: " + std::strerror(errno));
    }
    if (std::rename(temp.path().c_str(), target.c_str()) != 0) {
        return failure("Datei " + quoted(target) +
                       " kann nicht ersetzt werden: " + std::strerror(errno));
    }
    temp.release();
    return {true, {}};
}

}  // namespace text
