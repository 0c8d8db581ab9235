#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/cad/ge/array.h"

class AcDbDatabase;

// A database handle: unique within a drawing, written as upper-case hex text.
class AcDbHandle {
  public:
    constexpr AcDbHandle() = default;
    constexpr explicit AcDbHandle(std::uint64_t value) : value_(value) {}
    // Parses hex text; an invalid text gives the null handle.
    static AcDbHandle fromText(std::string_view hex);

    bool isNull() const { return value_ == 0; }
    std::uint64_t value() const { return value_; }
    std::string text() const;
    void getIntoAsciiBuffer(char* buffer, std::size_t size) const;

    friend auto operator<=>(const AcDbHandle&, const AcDbHandle&) = default;

  private:
    std::uint64_t value_ = 0;
};

// Identifies an object of a database for the whole session.
class AcDbObjectId {
  public:
    constexpr AcDbObjectId() = default;
    AcDbObjectId(AcDbDatabase* db, AcDbHandle handle) : db_(db), handle_(handle) {}

    static const AcDbObjectId kNull;

    bool isNull() const { return db_ == nullptr || handle_.isNull(); }
    bool isValid() const;
    bool isErased() const;
    AcDbDatabase* database() const { return db_; }
    AcDbHandle handle() const { return handle_; }
    void setNull() { *this = AcDbObjectId(); }

    friend bool operator==(const AcDbObjectId& a, const AcDbObjectId& b) {
        return a.db_ == b.db_ && a.handle_ == b.handle_;
    }
    friend bool operator<(const AcDbObjectId& a, const AcDbObjectId& b) {
        return a.db_ != b.db_ ? std::less<const AcDbDatabase*>()(a.db_, b.db_)
                              : a.handle_ < b.handle_;
    }

  private:
    AcDbDatabase* db_ = nullptr;
    AcDbHandle handle_;
};

using AcDbObjectIdArray = AcArray<AcDbObjectId>;

template <>
struct std::hash<AcDbObjectId> {
    std::size_t operator()(const AcDbObjectId& id) const noexcept {
        return std::hash<std::uint64_t>()(id.handle().value()) ^
               std::hash<const void*>()(id.database());
    }
};
