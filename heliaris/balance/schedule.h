#pragma once

#include <cstdint>
#include <vector>

#include "heliaris/settings/settings.h"
#include "heliaris/solar/irradiance.h"
#include "heliaris/solar/sun.h"

// When a balance computes: the day blocks of the period and the sample instants of one day.
namespace heliaris::balance {

// A run of days that one computed (representative) day stands for.
struct DayBlock {
    int days = 0;
    std::int16_t day = 1;  // the representative day
    std::int16_t month = 1;
};

// The day blocks from begin to end (day numbers 1 to 365) with the day interval: blocks of
// `interval` days, the last one shorter, or longer by a rest below a quarter of the interval.
// An interval below 1 counts as 1. A begin after the end gives no block.
std::vector<DayBlock> dayBlocks(int beginDay, int endDay, int interval);
std::vector<DayBlock> dayBlocks(const ZeitEinstellungen& zeit);

// A clock time in hours and minutes; the minute may lie outside 0..59 before it is carried.
struct ClockTime {
    int hour = 0;
    int minute = 0;
    double hours() const { return hour + minute / 60.0; }
};

// One sample instant of a day.
struct TimeStep {
    ClockTime time;
    StepKind kind = StepKind::Full;
    int rest = 0;             // minutes of a partial step
    bool noSunshine = false;  // the single step of a window of length 0
};

// The window of a day and its steps. `sunrise`/`sunset` are the day's times.
struct DayWindow {
    ClockTime start, end;
    int minutes = 0;  // W
};
DayWindow dayWindow(const ZeitEinstellungen& zeit, ClockTime sunrise, ClockTime sunset);

// The sample instants of the window: the middle of every whole interval, in minute-exact mode
// the middle of a last partial step longer than `Restzeit`; a snapshot window of length 0 is
// its single instant, any other window of length 0 one step at its start without sunshine.
// An interval below 1 counts as 1.
std::vector<TimeStep> daySteps(const ZeitEinstellungen& zeit, const DayWindow& window);

// Adds minutes and carries whole hours out of the minutes.
ClockTime advance(ClockTime t, int minutes);

// One step of a run with the sun up, as every surface sees it: the day block it stands for, its
// instant and where the sun stands then.
struct RunStep {
    DayBlock block;
    TimeStep time;
    SunPosition sun;
};

// The steps of a run, walked once for all its surfaces: the day blocks from the begin, each with
// its day arc and window, up to the first representative day without sunrise or sunset (whose
// state ends the walk).
struct RunSteps {
    std::vector<RunStep> steps;
    int days = 0;  // the days of the blocks walked
    DayArcState arc = DayArcState::Normal;
};
RunSteps runSteps(const ZeitEinstellungen& zeit, const OrtEinstellungen& ort, int zoneHours);
// The same walk without the steps: the state of the first day without sunrise or sunset, or
// Normal.
DayArcState periodArc(const ZeitEinstellungen& zeit, const OrtEinstellungen& ort, int zoneHours);

}  // namespace heliaris::balance
