#include "schedule.h"

#include <algorithm>

#include "heliaris/solar/calendar.h"

namespace heliaris::balance {

std::vector<DayBlock> dayBlocks(int beginDay, int endDay, int interval) {
    const int d = std::max(interval, 1);
    std::vector<DayBlock> blocks;
    int remaining = endDay - beginDay + 1;
    int cursor = beginDay - (d + 1) / 2;
    while (remaining > 0) {
        int block = d;
        if (remaining < d) {
            block = remaining;
            remaining = 0;
        } else {
            remaining -= d;
            if (remaining < d * 0.25) {
                block = d + remaining;
                remaining = 0;
            }
        }
        cursor += block;
        DayBlock b;
        b.days = block;
        dateFromDayOfYear(cursor, b.day, b.month);
        blocks.push_back(b);
    }
    return blocks;
}

std::vector<DayBlock> dayBlocks(const ZeitEinstellungen& zeit) {
    return dayBlocks(dayOfYear(zeit.BeginnTag, zeit.BeginnMonat),
                     dayOfYear(zeit.EndeTag, zeit.EndeMonat), zeit.TageIntervall);
}

ClockTime advance(ClockTime t, int minutes) {
    t.minute += minutes;
    while (t.minute >= 60) {
        t.minute -= 60;
        ++t.hour;
    }
    return t;
}

DayWindow dayWindow(const ZeitEinstellungen& zeit, ClockTime sunrise, ClockTime sunset) {
    const ClockTime begin{zeit.BeginnStunde, zeit.BeginnMinute};
    const ClockTime end{zeit.EndeStunde, zeit.EndeMinute};
    DayWindow w;
    if (zeit.Berechnungszeitraum == 0) {
        w.start = begin;
        w.end = end;
    } else if (zeit.Tageszeitraum == 0) {
        w.start = sunrise;
        w.end = sunset;
    } else {
        w.start = begin.hours() >= sunrise.hours() ? begin : sunrise;
        w.end = end.hours() <= sunset.hours() ? end : sunset;
    }
    w.minutes = (w.end.hour - w.start.hour) * 60 + w.end.minute - w.start.minute;
    return w;
}

std::vector<TimeStep> daySteps(const ZeitEinstellungen& zeit, const DayWindow& window) {
    const int interval = std::max<int>(zeit.Intervall, 1);
    const bool snapshot = zeit.Berechnungszeitraum == 0;
    std::vector<TimeStep> steps;
    if (window.minutes < 0)
        return steps;
    if (window.minutes == 0) {
        TimeStep s;
        s.time = window.start;
        s.kind = snapshot ? StepKind::Snapshot : StepKind::Full;
        s.noSunshine = true;
        steps.push_back(s);
        return steps;
    }
    ClockTime sample = window.start;
    sample.minute -= interval / 2;
    int rest = window.minutes;
    for (;;) {
        rest -= interval;
        if (rest >= 0) {
            sample = advance(sample, interval);
            steps.push_back({sample, StepKind::Full, 0, false});
            continue;
        }
        if (zeit.BerechnungGenau) {
            rest += interval;
            if (rest > zeit.Restzeit) {
                sample = advance(sample, (rest + interval) / 2);
                steps.push_back({sample, StepKind::Partial, rest, false});
            }
        }
        break;
    }
    return steps;
}

namespace {

// Walks the day blocks of the period with the day arcs of their representative days, calling
// visit(block, sunrise, sunset) for each, up to the first day without sunrise or sunset, whose
// state it gives back.
template <class Visit>
DayArcState walkDays(const ZeitEinstellungen& zeit, const OrtEinstellungen& ort, std::int16_t zone,
                     Visit&& visit) {
    cSun sun;
    for (const DayBlock& block : dayBlocks(zeit)) {
        std::int16_t rh = 0, rm = 0, sh = 0, sm = 0;
        DayArcState state = DayArcState::Normal;
        sun.sunriseSunset(rh, rm, sh, sm, state, block.day, block.month, ort.Laenge, ort.Breite,
                          zone);
        if (state != DayArcState::Normal)
            return state;
        visit(block, ClockTime{rh, rm}, ClockTime{sh, sm});
    }
    return DayArcState::Normal;
}

}  // namespace

DayArcState periodArc(const ZeitEinstellungen& zeit, const OrtEinstellungen& ort, int zoneHours) {
    return walkDays(zeit, ort, static_cast<std::int16_t>(zoneHours),
                    [](const DayBlock&, ClockTime, ClockTime) {});
}

RunSteps runSteps(const ZeitEinstellungen& zeit, const OrtEinstellungen& ort, int zoneHours) {
    RunSteps run;
    const auto zone = static_cast<std::int16_t>(zoneHours);
    run.arc = walkDays(zeit, ort, zone, [&](const DayBlock& block, ClockTime rise, ClockTime set) {
        run.days += block.days;
        for (const TimeStep& ts : daySteps(zeit, dayWindow(zeit, rise, set))) {
            const SunPosition position = sunPosition(
                block.day, block.month, static_cast<std::int16_t>(ts.time.hour),
                static_cast<std::int16_t>(ts.time.minute), zone, ort.Laenge, ort.Breite);
            if (position.up())
                run.steps.push_back({block, ts, position});
        }
    });
    return run;
}

}  // namespace heliaris::balance
