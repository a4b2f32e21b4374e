// The number fields' text rules.
#include "qmlgui/model/NumberInputModel.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// A leading zero is dropped only while another digit follows, one per pass: "007" gives "07", and
// "0.5" keeps its zero. The integer limit counts the minus sign, so "-123" with two places leaves
// "-1". A comma turns into a point in "-007,5", where the text is rebuilt, but "-0,5" stays as
// typed.
TEST(NumberInputModel, FormatsWhileTyping)
{
    // text, integer digits, decimals, result
    const std::tuple<QString, int, int, QString> cases[] = {
        {"05", 6, 6, "5"},          {"00", 6, 6, "0"},       {"007", 6, 6, "07"},     {"0.5", 6, 6, "0.5"},
        {"-007,5", 6, 6, "-7.5"},   {"-0,5", 6, 6, "-0,5"},  {"-.5", 6, 6, "-5"},     {"-.", 6, 6, "-"},
        {"345.6", 2, 6, "34.6"},    {"-123", 2, 6, "-1"},    {"1.2345", 6, 2, "1.2345"},
        {"1.2345.6", 6, 2, "1.23"}, {".", 6, 6, "0."},       {".5", 6, 6, "0.5"},     {"", 6, 6, ""},
    };
    NumberInputModel model;
    for (const auto& [text, integers, decimals, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(model.formatNumericInput(text, integers, decimals), expected);
    }
}

// Empty or blank text counts as 0 and is then held to the range, so a minimum of 5 gives "5".
// Decimals are an upper limit without padding: "1.23456" at three places rounds to "1.235", while
// "1.5" at two stays "1.5". Text that is no number comes back as it was.
TEST(NumberInputModel, GeneratesTheFinalText)
{
    // text, decimals, max, min, result
    const std::tuple<QString, int, double, double, QString> cases[] = {
        {"", 2, 100, -100, "0"},       {"  ", 2, 100, -100, "0"},  {"", 2, 100, 5, "5"},
        {"1.23456", 3, 100, -100, "1.235"}, {"12.", 2, 100, -100, "12"}, {"150", 2, 100, -100, "100"},
        {"-10", 2, 100, -5, "-5"},     {"1.5", 2, 100, -100, "1.5"}, {"abc", 2, 100, -100, "abc"},
        {"0.1", 2, 1e20, -100, "0.1"}, {"7", 2, 2.5, -100, "2.5"},
    };
    NumberInputModel model;
    for (const auto& [text, decimals, maxValue, minValue, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(model.generateData(text, decimals, maxValue, minValue), expected);
    }
}

TEST(NumberInputModel, NormalisesAndComparesValues)
{
    NumberInputModel model;
    const std::tuple<QString, int, QString> cases[] = {
        {"", 2, "0.00"},     {"1,5", 2, "1.50"}, {"-0.001", 2, "0.00"}, {"no number", 2, "0.00"},
        {"1.25", -1, "1"},   {" 3 ", 0, "3"},    {"-2.5", 1, "-2.5"},
    };
    // Here the decimals are padded, and a result that rounds to zero loses its minus sign.
    for (const auto& [text, decimals, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(model.normalizeValue(text, decimals), expected);
    }
    EXPECT_FALSE(model.isValueChanged("1.50", "1.5", 2));
    // Both sides round to 1.00 at two decimals, so the difference does not count.
    EXPECT_FALSE(model.isValueChanged("1.004", "1.001", 2));
    EXPECT_TRUE(model.isValueChanged("1.5", "1.6", 2));
    EXPECT_FALSE(model.isValueChanged("-0.00", "0", 2));
}

} // namespace
