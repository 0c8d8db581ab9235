/*
 * Unit tests for the DXF group-code tables, the Tag factories, real-number formatting and tag
 * value parsing. The group-code tests pin the value type, validity and point axis of sample codes.
 * The Tag tests check that each factory rejects values that don't fit the code's type or range.
 * The parsing tests feed text through parseTagValue and check the tag, its line number, the
 * problem text or the repaired tag it offers.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "platform/cad/dxf/group_codes.h"
#include "platform/cad/dxf/tag.h"
#include "platform/cad/dxf/tag_value.h"

namespace {

using cad::dxf::Tag;
using cad::dxf::ValueType;

// Each row pairs a code with the value type it must map to; several ranges are sampled at both
// ends, such as 10 and 59 or 1010 and 1059, so a shifted boundary fails.
TEST(GroupCodes, ValueTypesOfTheRanges) {
    struct Case {
        int code;
        ValueType type;
    };
    const Case cases[] = {
        {0, ValueType::String},    {5, ValueType::String},    {9, ValueType::String},
        {10, ValueType::Double},   {38, ValueType::Double},   {59, ValueType::Double},
        {60, ValueType::Int16},    {79, ValueType::Int16},    {90, ValueType::Int32},
        {100, ValueType::String},  {102, ValueType::String},  {105, ValueType::Handle},
        {110, ValueType::Double},  {149, ValueType::Double},  {160, ValueType::Int64},
        {170, ValueType::Int16},   {210, ValueType::Double},  {239, ValueType::Double},
        {280, ValueType::Int16},   {290, ValueType::Bool},    {300, ValueType::String},
        {310, ValueType::Binary},  {320, ValueType::Handle},  {330, ValueType::Handle},
        {369, ValueType::Handle},  {370, ValueType::Int16},   {390, ValueType::Handle},
        {410, ValueType::String},  {420, ValueType::Int32},   {450, ValueType::Int32},
        {460, ValueType::Double},  {470, ValueType::String},  {480, ValueType::Handle},
        {999, ValueType::String},  {1000, ValueType::String}, {1004, ValueType::Binary},
        {1005, ValueType::Handle}, {1010, ValueType::Double}, {1059, ValueType::Double},
        {1070, ValueType::Int16},  {1071, ValueType::Int32},
    };
    for (const Case& c : cases) {
        // Streaming c.code into the failure message shows which row failed.
        EXPECT_EQ(cad::dxf::valueTypeOf(c.code), c.type) << c.code;
        EXPECT_TRUE(cad::dxf::isDefinedGroupCode(c.code)) << c.code;
    }
    // Gaps between the ranges are kept as text; outside 0..1071 nothing is valid.
    EXPECT_FALSE(cad::dxf::isDefinedGroupCode(85));
    // Code 85 is undefined yet still maps to String, so callers must check isDefinedGroupCode
    // separately to detect a gap.
    EXPECT_EQ(cad::dxf::valueTypeOf(85), ValueType::String);
    // -1 and 1072 sit just outside the valid 0..1071 span.
    EXPECT_FALSE(cad::dxf::isValidGroupCode(-1));
    EXPECT_FALSE(cad::dxf::isValidGroupCode(1072));
}

TEST(GroupCodes, PointAxes) {
    // Expected axes for the sample codes: X is 0, Y is 1 and Z is 2, while non-point codes such as
    // 40 and 1040 give -1.
    EXPECT_EQ(cad::dxf::pointAxis(10), 0);
    EXPECT_EQ(cad::dxf::pointAxis(21), 1);
    EXPECT_EQ(cad::dxf::pointAxis(33), 2);
    EXPECT_EQ(cad::dxf::pointAxis(220), 1);
    EXPECT_EQ(cad::dxf::pointAxis(1030), 2);
    EXPECT_EQ(cad::dxf::pointAxis(40), -1);
    EXPECT_EQ(cad::dxf::pointAxis(1040), -1);
    // 1013 is an X coordinate code, but 20 is a Y code, so it is not.
    EXPECT_TRUE(cad::dxf::isPointXCode(1013));
    EXPECT_FALSE(cad::dxf::isPointXCode(20));
}

// Each throwing call has a value that doesn't fit its code: a real on string code 8, text on
// double code 10, 70000 beyond 16 bits, 2 on bool code 290, an odd-length hex string "ABC" for
// binary, a handle on code 8, and code 1200 outside the table.
TEST(Tag, FactoriesCheckTheValueTypeOfTheCode) {
    EXPECT_THROW(Tag::real(8, 1.0), std::invalid_argument);
    EXPECT_THROW(Tag::text(10, "x"), std::invalid_argument);
    EXPECT_THROW(Tag::integer(70, 70000), std::invalid_argument);
    EXPECT_THROW(Tag::integer(290, 2), std::invalid_argument);
    EXPECT_THROW(Tag::binary(310, "ABC"), std::invalid_argument);
    EXPECT_THROW(Tag::handle(8, 1), std::invalid_argument);
    EXPECT_THROW(Tag::text(1200, "x"), std::invalid_argument);

    // 65535 is accepted on 16-bit code 70 and INT32 min on code 90, so both signed and unsigned
    // readings of the width pass.
    EXPECT_EQ(Tag::integer(70, 65535).integer(), 65535);
    EXPECT_EQ(Tag::integer(90, -2147483648LL).integer(), -2147483648LL);
    // Handles are written as uppercase hex without prefix: 0x1F becomes "1F".
    EXPECT_EQ(Tag::handle(330, 0x1F).valueText(), "1F");
    EXPECT_EQ(Tag::handle(5, 0xABC).str(), "ABC");  // code 5 is text that holds a handle
    EXPECT_EQ(Tag::handle(5, 0xABC).handle(), 0xABCu);
    // A non-hex name on code 5 gives handle 0 instead of throwing.
    EXPECT_EQ(Tag::text(5, "_ARCHTICK").handle(), 0u);  // R12 dimension styles keep names in 5
    EXPECT_TRUE(Tag::integer(290, 1).flag());
}

// formatReal must print the readable values exactly and must give text that parses back to the
// identical bit pattern.
TEST(Tag, RealsAreWrittenShortAndReadBackExactly) {
    struct Case {
        double value;
        const char* text;
    };
    const Case readable[] = {{0.0, "0.0"}, {1.0, "1.0"},     {-12.5, "-12.5"},
                             {0.1, "0.1"}, {100.0, "100.0"}, {3.5, "3.5"}};
    for (const Case& c : readable) {
        EXPECT_EQ(cad::dxf::formatReal(c.value), c.text);
    }
    // The fixed seed makes the 2000 values reproducible. Random 64-bit patterns reinterpreted as
    // doubles reach subnormals and extreme exponents. NaN and infinity are skipped because parsing
    // rejects them.
    std::mt19937_64 random(42);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::vector<double> values = {std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min(),
                                  1e-300,
                                  1e20,
                                  123456789.123456789,
                                  -0.0,
                                  1.0 / 3.0};
    while (values.size() < 2000) {
        const double v = std::bit_cast<double>(bits(random));
        if (std::isfinite(v)) {
            values.push_back(v);
        }
    }
    for (const double v : values) {
        const std::string text = cad::dxf::formatReal(v);
        const auto parsed = cad::dxf::parseTagValue(10, text, 1);
        ASSERT_TRUE(parsed.tag) << text;
        // Comparing bit patterns instead of using == keeps -0.0 distinct from 0.0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(parsed.tag->real()), std::bit_cast<std::uint64_t>(v))
            << text;
        // 26 characters is the length cap formatReal must meet for every value.
        EXPECT_LE(text.size(), 26u) << text;
    }
}

TEST(TagValue, ParsesValuesForTheirCode) {
    struct Case {
        int code;
        const char* text;
        bool valid;
        // Only a substring of the problem text is checked, so the wording around it may change.
        const char* problemPart;  // part of the problem text when invalid
    };
    // Surrounding blanks are accepted for numbers and handles, and code 90 accepts 4294967295 but
    // not 4294967296.
    const Case cases[] = {
        {10, "1.5", true, ""},
        {10, "  -2.25e3  ", true, ""},
        {10, "+.5", true, ""},
        {10, "1,5", false, "keine Gleitkommazahl"},
        {10, "", false, "keine Gleitkommazahl"},
        {10, "nan", false, "keine endliche Zahl"},
        {40, "1e999", false, "außerhalb des Zahlenbereichs"},
        {70, "     6", true, ""},
        {70, "65535", true, ""},
        {70, "65536", false, "16-Bit-Ganzzahl"},
        {70, "-32769", false, "16-Bit-Ganzzahl"},
        {70, "abc", false, "keine 16-Bit-Ganzzahl"},
        {90, "4294967295", true, ""},
        {90, "4294967296", false, "32-Bit-Ganzzahl"},
        {160, "-9223372036854775808", true, ""},
        {160, "9223372036854775808", false, "64-Bit-Ganzzahl"},
        {290, "1", true, ""},
        {290, "2", false, "kein Wahrheitswert"},
        {330, "1F", true, ""},
        {330, "  abcdef ", true, ""},
        {330, "12345678901234567", false, "kein Handle"},
        {330, "XYZ", false, "kein Handle"},
        {330, "", false, "kein Handle"},
        {310, "00FFa0", true, ""},
        {310, "0FF", false, "ungerade Anzahl"},
        {1004, "0G", false, "keine Hexadezimalziffern"},
        {1, "  Text mit Blanks  ", true, ""},
    };
    for (const Case& c : cases) {
        // The line number 7 must be stored on every tag that parses.
        const auto parsed = cad::dxf::parseTagValue(c.code, c.text, 7);
        EXPECT_EQ(parsed.tag.has_value(), c.valid) << c.code << " " << c.text;
        if (c.valid) {
            ASSERT_TRUE(parsed.tag);
            EXPECT_EQ(parsed.tag->line(), 7u);
        } else {
            EXPECT_NE(parsed.problem.find(c.problemPart), std::string::npos)
                << c.code << " " << c.text << ": " << parsed.problem;
        }
    }
    // Handle text is trimmed and lowercase hex is accepted: "  abcdef " reads as 0xABCDEF.
    EXPECT_EQ(cad::dxf::parseTagValue(330, "  abcdef ", 1).tag->handle(), 0xABCDEFu);
    // Text values keep their surrounding blanks.
    EXPECT_EQ(cad::dxf::parseTagValue(1, "  Text  ", 1).tag->str(), "  Text  ");
    EXPECT_EQ(cad::dxf::parseTagValue(160, "-9223372036854775808", 1).tag->integer(),
              std::numeric_limits<std::int64_t>::min());
}

// When parsing fails but the meaning is clear, tag stays empty and repaired holds the value. "3.0"
// on code 70 becomes 3, and "5" on bool code 290 becomes true.
TEST(TagValue, OffersRepairsWhereTheMeaningIsClear) {
    const auto wholeAsReal = cad::dxf::parseTagValue(70, "3.0", 1);
    EXPECT_FALSE(wholeAsReal.tag);
    ASSERT_TRUE(wholeAsReal.repaired);
    EXPECT_EQ(wholeAsReal.repaired->integer(), 3);

    const auto flag = cad::dxf::parseTagValue(290, "5", 1);
    ASSERT_TRUE(flag.repaired);
    EXPECT_TRUE(flag.repaired->flag());

    // "3.5" would lose its fraction and "x" is no number, so neither gets a repair.
    EXPECT_FALSE(cad::dxf::parseTagValue(70, "3.5", 1).repaired);
    EXPECT_FALSE(cad::dxf::parseTagValue(10, "x", 1).repaired);
}

}  // namespace
