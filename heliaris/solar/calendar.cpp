#include "heliaris/solar/calendar.h"

#include <algorithm>
#include <array>

namespace heliaris {
namespace {

constexpr std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kDaysPerYear = 365;
constexpr int kEquinoxDayNumber = 80;  // 21 March

}  // namespace

int monthLength(std::int16_t month) {
    if (month < 1 || month > 12) {
        return 0;
    }
    return kMonthLengths[month - 1];
}

bool isValidDate(std::int16_t day, std::int16_t month) {
    return day >= 1 && day <= monthLength(month);
}

std::int32_t dayOfYear(std::int16_t day, std::int16_t month) {
    const int monthIndex = std::clamp<int>(month, 1, 12) - 1;
    std::int32_t sum = 0;
    for (int i = 0; i < monthIndex; ++i) {
        sum += kMonthLengths[i];
    }
    return sum + day;
}

std::int32_t daysSinceEquinox(std::int16_t day, std::int16_t month) {
    std::int32_t d = dayOfYear(day, month) - kEquinoxDayNumber;
    if (d < 0) {
        d += kDaysPerYear;
    }
    return d;
}

void dateFromDayOfYear(std::int32_t dayNumber, std::int16_t& day, std::int16_t& month) {
    int rest = std::clamp(dayNumber, 1, kDaysPerYear);
    int index = 0;
    while (rest > kMonthLengths[index]) {
        rest -= kMonthLengths[index];
        ++index;
    }
    day = static_cast<std::int16_t>(rest);
    month = static_cast<std::int16_t>(index + 1);
}

}  // namespace heliaris
