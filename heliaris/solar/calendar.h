#pragma once

#include <cstdint>

// The fixed solar calendar: 365 days, no 29 February, no year number.
// Dates are (day, month) pairs; day numbers run from 1 (1 January) to 365 (31 December).
namespace heliaris {

// Length of a month (1..12) in the fixed calendar; 0 for a month outside 1..12.
int monthLength(std::int16_t month);

// True when day and month name a day of the fixed calendar (29 February does not exist).
bool isValidDate(std::int16_t day, std::int16_t month);

// Day number of a date: the lengths of the months before it plus the day.
// A month outside 1..12 is taken as the nearest of 1 and 12.
std::int32_t dayOfYear(std::int16_t day, std::int16_t month);

// Days since 21 March, 0..364 (20 March gives 364).
std::int32_t daysSinceEquinox(std::int16_t day, std::int16_t month);

// Date of a day number. A number outside 1..365 is taken as the nearest of 1 and 365.
void dateFromDayOfYear(std::int32_t dayNumber, std::int16_t& day, std::int16_t& month);

}  // namespace heliaris
