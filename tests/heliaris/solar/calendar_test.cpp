#include <gtest/gtest.h>

#include <cstdint>

#include "heliaris/solar/calendar.h"

namespace heliaris {
namespace {

struct DateCase {
    std::int16_t day;
    std::int16_t month;
    int dayNumber;
    int sinceEquinox;
};

TEST(Calendar, DayNumbersAndDaysSinceEquinox) {
    const DateCase cases[] = {
        {1, 1, 1, 286},     {31, 1, 31, 316},   {1, 3, 60, 345},   {20, 3, 79, 364},
        {21, 3, 80, 0},     {21, 6, 172, 92},   {22, 9, 265, 185}, {23, 9, 266, 186},
        {21, 12, 355, 275}, {31, 12, 365, 285},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "." << c.month << ".");
        EXPECT_EQ(dayOfYear(c.day, c.month), c.dayNumber);
        EXPECT_EQ(daysSinceEquinox(c.day, c.month), c.sinceEquinox);
    }
}

TEST(Calendar, DateFromDayNumberInvertsDayOfYearOverTheWholeYear) {
    int expected = 1;
    for (std::int16_t month = 1; month <= 12; ++month) {
        for (std::int16_t day = 1; day <= monthLength(month); ++day, ++expected) {
            ASSERT_EQ(dayOfYear(day, month), expected);
            std::int16_t d = 0;
            std::int16_t m = 0;
            dateFromDayOfYear(expected, d, m);
            EXPECT_EQ(d, day);
            EXPECT_EQ(m, month);
        }
    }
    EXPECT_EQ(expected, 366);
}

TEST(Calendar, HasNoLeapDayAndValidatesDates) {
    EXPECT_TRUE(isValidDate(28, 2));
    EXPECT_FALSE(isValidDate(29, 2));
    EXPECT_FALSE(isValidDate(31, 4));
    EXPECT_FALSE(isValidDate(0, 5));
    EXPECT_FALSE(isValidDate(1, 13));
    EXPECT_FALSE(isValidDate(1, 0));
    EXPECT_EQ(dayOfYear(1, 3), dayOfYear(28, 2) + 1);
}

TEST(Calendar, OutOfRangeInputStaysInsideTheYear) {
    std::int16_t d = 0;
    std::int16_t m = 0;
    dateFromDayOfYear(0, d, m);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(m, 1);
    dateFromDayOfYear(400, d, m);
    EXPECT_EQ(d, 31);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(dayOfYear(1, 13), dayOfYear(1, 12));
    EXPECT_EQ(dayOfYear(1, -3), 1);
    EXPECT_EQ(monthLength(13), 0);
}

}  // namespace
}  // namespace heliaris
