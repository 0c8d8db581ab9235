#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace cad::dxf {

// Walks the lines of a buffer without copying: each line is a view without its LF or CR LF.
// A copy of the cursor remembers a position, so a reader can look ahead and come back.
class LineCursor {
  public:
    explicit LineCursor(std::string_view data, std::uint32_t firstLine = 1)
        : data_(data), nextLine_(firstLine) {}

    // The next line, or false at the end of the buffer.
    bool next(std::string_view& line) {
        if (pos_ >= data_.size()) {
            return false;
        }
        const char* begin = data_.data() + pos_;
        const void* nl = std::memchr(begin, '\n', data_.size() - pos_);
        std::size_t length = nl == nullptr
                                 ? data_.size() - pos_
                                 : static_cast<std::size_t>(static_cast<const char*>(nl) - begin);
        pos_ += nl == nullptr ? length : length + 1;
        if (length > 0 && begin[length - 1] == '\r') {
            --length;
        }
        line = std::string_view(begin, length);
        current_ = nextLine_++;
        return true;
    }

    // Number of the line last returned by next() (1-based).
    std::uint32_t line() const { return current_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    std::size_t remainingBytes() const { return data_.size() - pos_; }

  private:
    std::string_view data_;
    std::size_t pos_ = 0;
    std::uint32_t nextLine_;
    std::uint32_t current_ = 0;
};

}  // namespace cad::dxf
