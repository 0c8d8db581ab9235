#include "platform/text/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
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

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempSuffix = 6;  // the characters mkstemp puts in place of "XXXXXX"

// Whether a file name has the form of our temporary files: a name, ".tmp-" and six letters or
// digits.
bool isTempName(const std::string& name) {
    if (name.size() <= kTempMark.size() + kTempSuffix)
        return false;
    const std::size_t mark = name.size() - kTempSuffix - kTempMark.size();
    if (name.compare(mark, kTempMark.size(), kTempMark) != 0)
        return false;
    for (std::size_t i = name.size() - kTempSuffix; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Removes the temporary files that writers killed before they finished left in the folder. A
// writer holds a lock on its temporary file while it lives, so a file of our naming whose lock
// can be taken has no writer any more.
void removeStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (!isTempName(path.filename().string()) || it->is_symlink(ec) || !it->is_regular_file(ec))
            continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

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
    AtomicFile file(target);
    file.write(bytes);
    return file.commit();
}

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
    removeStaleTemporaries(target_.parent_path());
    std::string pattern = target_.string() + std::string(kTempMark) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        fail("Datei " + quoted(target_) +
             " kann nicht geschrieben werden (temporäre Datei): " + std::strerror(errno));
        return;
    }
    tempPath_ = name.data();
    // The lock tells later writers in this folder that the file is still being written.
    ::flock(fd_, LOCK_EX);
    struct stat existing {};
    const mode_t mode = ::stat(target_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    ::fchmod(fd_, mode);
    buffer_.reserve(AtomicFile::kBufferSize);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!committed_ && !tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
    }
}

void AtomicFile::fail(std::string message) {
    if (message_.empty()) {
        message_ = std::move(message);
    }
}

void AtomicFile::write(std::string_view bytes) {
    if (!ok()) {
        return;
    }
    if (buffer_.size() + bytes.size() > AtomicFile::kBufferSize && !flush()) {
        return;
    }
    if (bytes.size() >= AtomicFile::kBufferSize) {
        writeOut(bytes);
        return;
    }
    buffer_.append(bytes);
}

bool AtomicFile::flush() {
    if (!writeOut(buffer_)) {
        return false;
    }
    buffer_.clear();
    return true;
}

bool AtomicFile::writeOut(std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("Datei " + quoted(target_) +
                 " kann nicht geschrieben werden: " + std::strerror(errno));
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

FileResult AtomicFile::commit() {
    if (committed_) {
        return {true, {}};
    }
    if (ok() && flush()) {
        // Renamed while still open (and locked), so that no other writer takes it for left over.
        if (::fsync(fd_) != 0) {
            fail("Datei " + quoted(target_) +
                 " kann nicht vollständig geschrieben werden: " + std::strerror(errno));
        } else if (std::rename(tempPath_.c_str(), target_.c_str()) != 0) {
            fail("Datei " + quoted(target_) +
                 " kann nicht ersetzt werden: " + std::strerror(errno));
        } else {
            committed_ = true;
        }
        ::close(fd_);
        fd_ = -1;
    }
    if (!ok()) {
        return failure(message_);
    }
    return {true, {}};
}

}  // namespace text
