// Day blocks of the period and the sample instants of a day.
#include "heliaris/balance/schedule.h"

#include <gtest/gtest.h>

#include "heliaris/solar/calendar.h"

using namespace heliaris;
using namespace heliaris::balance;

namespace {

// A rest of fewer days than a quarter of the interval (7 / 4 = 1.75) joins the last block; a
// longer rest becomes its own block. For each block, the day number of its day and month is
// compared with the listed one.
TEST(DayBlocks, IntervalRestAndRepresentativeDays) {
    const struct {
        int begin, end, interval;
        std::vector<int> days;
        std::vector<int> represented;  // day numbers
    } cases[] = {
        {1, 10, 7, {7, 3}, {4, 7}},  // rest 3 >= 1.75: its own block
        {1, 8, 7, {8}, {5}},         // rest 1 < 1.75: merged
        {1, 1, 1, {1}, {1}},
        {1, 365, 7, {}, {}},              // filled in below: 52 blocks, the last one 8 days
        {10, 9, 7, {}, {}},               // begin after end: nothing
        {1, 3, 0, {1, 1, 1}, {1, 2, 3}},  // interval 0 counts as 1
    };
    for (const auto& c : cases) {
        const std::vector<DayBlock> blocks = dayBlocks(c.begin, c.end, c.interval);
        // 364 of the 365 days fill 52 blocks of 7. The one day left is below 1.75, so it joins the
        // last block, which has 8 days. The sum of 365 shows that no day is lost or counted twice.
        if (c.begin == 1 && c.end == 365) {
            ASSERT_EQ(blocks.size(), 52u);
            EXPECT_EQ(blocks.back().days, 8);
            int sum = 0;
            for (const DayBlock& b : blocks)
                sum += b.days;
            EXPECT_EQ(sum, 365);
            continue;
        }
        ASSERT_EQ(blocks.size(), c.days.size()) << c.begin << "-" << c.end;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].days, c.days[i]);
            EXPECT_EQ(dayOfYear(blocks[i].day, blocks[i].month), c.represented[i]);
        }
    }
}

// Berechnungszeitraum 1 and Tageszeitraum 1 pick a period with a clock window, which the snapshot
// test sets to 0 for the other modes. Intervall is 60 minutes.
ZeitEinstellungen window(int bh, int bm, int eh, int em, bool exact, int restzeit) {
    ZeitEinstellungen z;
    z.Berechnungszeitraum = 1;
    z.Tageszeitraum = 1;
    z.BeginnStunde = static_cast<std::int16_t>(bh);
    z.BeginnMinute = static_cast<std::int16_t>(bm);
    z.EndeStunde = static_cast<std::int16_t>(eh);
    z.EndeMinute = static_cast<std::int16_t>(em);
    z.Intervall = 60;
    z.BerechnungGenau = exact;
    z.Restzeit = static_cast<std::int16_t>(restzeit);
    return z;
}

// Each full step sits in the middle of its hour: 8:00–9:00 gives 8:30. From 8:00 to 9:20, the 20
// minutes left over give a Partial step at 9:10, but only when exact and Restzeit is 10. With
// Restzeit 20, or when not exact, they give no step. A window after sunset gives none, and
// 5:00–7:00 is cut at sunrise to 6:00–7:00.
TEST(DaySteps, WindowsAndPartialLastStep) {
    const ClockTime rise{6, 0}, set{18, 0};
    const struct {
        const char* name;
        ZeitEinstellungen zeit;
        std::vector<std::pair<int, int>> times;
        int partialRest;  // 0: no partial step
    } cases[] = {
        {"8:00-9:00", window(8, 0, 9, 0, true, 0), {{8, 30}}, 0},
        {"8:00-9:20 exact, Restzeit 10", window(8, 0, 9, 20, true, 10), {{8, 30}, {9, 10}}, 20},
        {"8:00-9:20 exact, Restzeit 20", window(8, 0, 9, 20, true, 20), {{8, 30}}, 0},
        {"8:00-9:20 not exact", window(8, 0, 9, 20, false, 0), {{8, 30}}, 0},
        {"after sunset", window(19, 0, 20, 0, true, 0), {}, 0},
        {"clipped to sunrise", window(5, 0, 7, 0, true, 0), {{6, 30}}, 0},
    };
    for (const auto& c : cases) {
        const std::vector<TimeStep> steps = daySteps(c.zeit, dayWindow(c.zeit, rise, set));
        ASSERT_EQ(steps.size(), c.times.size()) << c.name;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].time.hour, c.times[i].first) << c.name;
            EXPECT_EQ(steps[i].time.minute, c.times[i].second) << c.name;
            // Only the last step may be Partial, and only in the cases that list a rest.
            const bool last = i + 1 == steps.size();
            EXPECT_EQ(steps[i].kind == StepKind::Partial, last && c.partialRest > 0) << c.name;
            if (steps[i].kind == StepKind::Partial) {
                EXPECT_EQ(steps[i].rest, c.partialRest) << c.name;
            }
        }
    }
}

TEST(DaySteps, SnapshotAndEmptyWindow) {
    ZeitEinstellungen z = window(12, 0, 12, 0, true, 0);
    // Berechnungszeitraum 0 gives a single Snapshot step at the begin time.
    z.Berechnungszeitraum = 0;
    std::vector<TimeStep> steps = daySteps(z, dayWindow(z, {6, 0}, {18, 0}));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, StepKind::Snapshot);
    EXPECT_EQ(steps[0].time.hour, 12);
    // Outside the snapshot a window of length 0 is one full-weight step without sunshine.
    z.Berechnungszeitraum = 1;
    steps = daySteps(z, dayWindow(z, {6, 0}, {18, 0}));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, StepKind::Full);
    EXPECT_TRUE(steps[0].noSunshine);
    // Sunrise window: the day's arc.
    z.Tageszeitraum = 0;
    const DayWindow w = dayWindow(z, {6, 10}, {17, 50});
    EXPECT_EQ(w.minutes, 11 * 60 + 40);
}

}  // namespace
