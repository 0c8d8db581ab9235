/*
 * Implements CTime as a count of seconds of local civil time since 1970-01-01, with no time-zone
 * offset applied. The constructor turns a calendar date into days with daysFromCivil and adds the
 * time fields as plain seconds. Each getter goes back through floorDiv and civilFromDays. Format
 * expands strftime-like codes by hand, takes month and weekday names from the German tables at the
 * end, and passes the UTF-8 result to CString, which converts it to Windows-1252.
 */
#include "platform/ui/ctime.h"

#include <ctime>
#include <string>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (month may run outside 1..12).
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Months outside 1..12 move whole years. Month 13 gives y+1 and m 1. Month 0 gives (0-1)/12 =
    // 0 and m 0, which the next branch turns into m 12 of y-1.
    y += (m - 1) / 12;
    m = (m - 1) % 12 + 1;
    if (m <= 0) {
        m += 12;
        --y;
    }
    // Years are counted from March so the leap day falls last; January and February belong to the
    // previous year.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Days are counted in 400-year blocks of 146097 days. The constant shifts the origin so that
    // 1970-01-01 gives 0: the shifted year is 1969, era 4 and doe 135080, and 4*146097 + 135080 =
    // 719468.
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

Civil civilFromDays(std::int64_t z) {
    // Reverses daysFromCivil. It uses the same March-based year and 400-year blocks, maps the
    // month back from the March-based mp, and raises the year for January and February.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // Rounds toward negative infinity, where / truncates toward zero. A time one second before
    // 1970 therefore belongs to day -1, and GetHour gives (-1 + 86400) / 3600 = 23.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second)
    : seconds_(daysFromCivil(year, month, 1) * 86400 + std::int64_t(day - 1) * 86400 +
               std::int64_t(hour) * 3600 + std::int64_t(minute) * 60 + second) {}

CTime CTime::GetCurrentTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the fields in the machine's zone, and storing them as civil seconds keeps
    // the local wall-clock time.
    localtime_r(&now, &local);
    return CTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                 local.tm_sec);
}

int CTime::GetYear() const {
    return static_cast<int>(civilFromDays(floorDiv(seconds_, 86400)).year);
}
int CTime::GetMonth() const {
    return civilFromDays(floorDiv(seconds_, 86400)).month;
}
int CTime::GetDay() const {
    return civilFromDays(floorDiv(seconds_, 86400)).day;
}
int CTime::GetHour() const {
    return static_cast<int>((seconds_ - floorDiv(seconds_, 86400) * 86400) / 3600);
}
int CTime::GetMinute() const {
    return static_cast<int>((seconds_ - floorDiv(seconds_, 3600) * 3600) / 60);
}
int CTime::GetSecond() const {
    return static_cast<int>(seconds_ - floorDiv(seconds_, 60) * 60);
}

int CTime::GetDayOfWeek() const {
    // 1970-01-01 was a Thursday (5 in Sunday-based counting).
    const std::int64_t days = floorDiv(seconds_, 86400);
    // Day 0 gives (0 + 4) % 7 + 1 = 5, Thursday. The added 7 keeps negative days in range, so day
    // -5 gives 7, Saturday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
}

CString CTime::Format(const char* format) const {
    // Month and weekday names are put in by hand so that they are German whatever the locale.
    std::string out;
    const std::string f = format ? format : "";
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    for (std::size_t i = 0; i < f.size(); ++i) {
        // A lone '%' at the end of the format is copied as it is.
        if (f[i] != '%' || i + 1 >= f.size()) {
            out += f[i];
            continue;
        }
        switch (f[++i]) {
            case 'd':
                out += two(GetDay());
                break;
            case 'm':
                out += two(GetMonth());
                break;
            case 'Y':
                out += std::to_string(GetYear());
                break;
            case 'y':
                out += two(GetYear() % 100);
                break;
            case 'H':
                out += two(GetHour());
                break;
            case 'M':
                out += two(GetMinute());
                break;
            case 'S':
                out += two(GetSecond());
                break;
            case 'b':
                out += ui::germanMonthAbbreviation(GetMonth());
                break;
            case 'B':
                out += ui::germanMonthName(GetMonth());
                break;
            case 'A':
                out += ui::germanWeekdayName(GetDayOfWeek());
                break;
            case 'a':
                // Takes the first two bytes of the name: "Montag" gives "Mo".
                out += std::string(ui::germanWeekdayName(GetDayOfWeek())).substr(0, 2);
                break;
            case 'j': {
                const std::int64_t doy =
                    floorDiv(seconds_, 86400) - daysFromCivil(GetYear(), 1, 1) + 1;
                out += (doy < 100 ? (doy < 10 ? "00" : "0") : "") + std::to_string(doy);
                break;
            }
            case '%':
                out += '%';
                break;
            default:
                // Unknown codes are copied along with their '%'.
                out += '%';
                out += f[i];
        }
    }
    // The names are UTF-8 literals, and the CString constructor converts them to Windows-1252.
    return CString(out);
}

namespace ui {

const char* germanMonthAbbreviation(int month) {
    static const char* const names[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                        "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // A month outside 1..12 gives an empty name.
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

const char* germanMonthName(int month) {
    static const char* const names[] = {"Januar",    "Februar", "März",     "April",
                                        "Mai",       "Juni",    "Juli",     "August",
                                        "September", "Oktober", "November", "Dezember"};
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

const char* germanWeekdayName(int dayOfWeek) {
    static const char* const names[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                        "Donnerstag", "Freitag", "Samstag"};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? names[dayOfWeek - 1] : "";
}

}  // namespace ui
