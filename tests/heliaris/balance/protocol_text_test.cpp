// Texts of the protocol and of the run time.
#include "heliaris/balance/protocol_text.h"

#include <gtest/gtest.h>

using namespace heliaris;
using namespace heliaris::balance;

namespace {

// The tm is filled by hand, so tm_year counts from 1900 and tm_mon from 0: month 6 prints as 07.
// The stamp starts with a space, then yyyymmdd-hhmmss.
TEST(ProtocolText, StampRunTimeAndHours) {
    std::tm tm{};
    tm.tm_year = 2003 - 1900;
    tm.tm_mon = 6;
    tm.tm_mday = 5;
    tm.tm_hour = 9;
    tm.tm_min = 4;
    tm.tm_sec = 7;
    EXPECT_EQ(timeStamp(tm), " 20030705-090407");
    // 65 s is 00:01:05. 86400 + 11·3600 + 10·60 + 9 s is 1 day and 11:10:09: whole days get their
    // own "Tag(e)" prefix, and only the rest is hh:mm:ss.
    EXPECT_EQ(runTimeText(65), "00:01:05[hh:mm:ss]");
    EXPECT_EQ(runTimeText(86400 + 11 * 3600 + 10 * 60 + 9), "1 Tag(e) 11:10:09[hh:mm:ss]");
    // 7.999 h is 479.94 minutes and prints as 7:59, not 8:00, so the minutes are not rounded up.
    EXPECT_EQ(hoursText(7.999), "7:59");
    EXPECT_EQ(hoursText(0.5), "0:30");
}

TEST(ProtocolText, HeadCoordinatesAndTimes) {
    ZeitEinstellungen z;
    z.BeginnTag = 5;
    z.BeginnMonat = 7;
    z.BeginnStunde = 9;
    z.BeginnMinute = 5;
    z.EndeTag = 31;
    z.EndeMonat = 12;
    z.EndeStunde = 14;
    z.EndeMinute = 30;
    // Only the sign picks the side: positive is ö.L. or n.B., and negative or zero is w.L. or s.B.
    // The number is shown without its sign, with four decimals.
    const struct {
        double laenge, breite;
        const char* expected;
    } cases[] = {
        {0.0, 0.0, "X (Länge =   0.0000 w.L., Breite =   0.0000 s.B.)\n\n"},
        {13.4, 52.5, "X (Länge =  13.4000 ö.L., Breite = 52.5000 n.B.)\n\n"},
        {-3.7, -33.25, "X (Länge =   3.7000 w.L., Breite =  33.2500 s.B.)\n\n"},
    };
    for (const auto& c : cases) {
        // The checks show 0.15 as the Lufttrübung and 2 as 2/8 cloudiness. Day, month, hour and
        // minute print with two digits.
        const std::string head = protocolHead(z, {"X", c.laenge, c.breite}, {0.15, 0, 2, true});
        EXPECT_NE(head.find(c.expected), std::string::npos) << head;
        EXPECT_NE(head.find("    Berechnungsbeginn: 05.07. um 09:05\n"), std::string::npos);
        EXPECT_NE(head.find("    Berechnungsende:   31.12. um 14:30\n"), std::string::npos);
        EXPECT_NE(head.find("Lufttrübung = 0.15     Bewölkungsgrad = 2/8\n"), std::string::npos);
    }
}

TEST(ProtocolText, SurfaceWithoutAreaAndSnapshot) {
    SurfaceReport r;
    r.handle = "2A";
    r.number = 3;
    // A report with no area still prints an area and a Beurteilungswert of 0.00.
    const std::string block = protocolSurface(r);
    EXPECT_NE(block.find("Fläche  = 0.00 m²\n\n"), std::string::npos);
    EXPECT_NE(block.find("    Beurteilungswert = 0.00\n\n"), std::string::npos);
    r.snapshot = true;
    EXPECT_NE(protocolSurface(r).find("    Momentaufnahme.\n\n"), std::string::npos);
    r.snapshot = false;
    // Both sunshine values go through the same h:mm text: 7.999 gives 7:59 and 8.5 gives 8:30.
    r.maxSunshine = 7.999;
    r.runMaxSunshine = 8.5;
    r.days = 3;
    r.meanEnergy = 2.0;
    EXPECT_NE(protocolSurface(r).find(
                  "    Maximal 7:59 h von 8:30 h Sonne auf dieser Fläche an 3 Tag(en).\n\n"),
              std::string::npos);
    EXPECT_NE(protocolSurface(r).find("    Beurteilungswert = 0.25\n\n"), std::string::npos);
}

}  // namespace
