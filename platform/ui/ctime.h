#pragma once

#include <cstdint>

#include "platform/ui/cstring.h"

// CTime: a local date and time to the second. Held as seconds of local civil time since
// 1 January 1970, so dates of any year (the pickers use 1999) behave the same whatever the
// machine's time zone; out-of-range fields are carried over (32 January is 1 February).
class CTime {
  public:
    CTime() = default;
    CTime(int year, int month, int day, int hour, int minute, int second);
    static CTime GetCurrentTime();

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // 1 = Sunday ... 7 = Saturday.
    int GetDayOfWeek() const;
    std::int64_t GetTime() const { return seconds_; }

    // strftime formatting (%d, %m, %Y, %H, %M, %S, %a, %b, ...) with German names.
    CString Format(const char* format) const;

    friend bool operator==(const CTime& a, const CTime& b) { return a.seconds_ == b.seconds_; }
    friend bool operator!=(const CTime& a, const CTime& b) { return !(a == b); }
    friend bool operator<(const CTime& a, const CTime& b) { return a.seconds_ < b.seconds_; }

  private:
    std::int64_t seconds_ = 0;
};

namespace ui {
// German month abbreviations as a date picker shows them ("Jan", "Mär", ... "Dez"), UTF-8.
const char* germanMonthAbbreviation(int month);
const char* germanMonthName(int month);
const char* germanWeekdayName(int dayOfWeek);  // 1 = Sunday
}  // namespace ui
