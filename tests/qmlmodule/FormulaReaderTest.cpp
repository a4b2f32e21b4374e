/*
 * Holds the formula reader and the key validator to one small grammar: decimal numbers with an
 * optional minus and percent sign, joined by + - * /. ReadFormula is given texts with known
 * values, then texts it must refuse with an error. FormulaValidator is compared with the same
 * grammar as a regular expression, so a change to the grammar has to reach the reader, the
 * validator and the expression here.
 */
#include "qmlgui/qmlmodule/FormulaReader.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <cmath>
#include <limits>

namespace {

using vtl::gui::ReadFormula;

TEST(FormulaReader, ReadsTheFieldsArithmetic)
{
    const double inf = std::numeric_limits<double>::infinity();
    // A percent sign divides by 100 in the chain of operators, not its own number first: "10/50%"
    // is 10 / 50 / 100 = 0.002, not 20, and "10+50%" adds 0.5, not half of 10.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},     {"-2.5", -2.5},      {".5", 0.5},        {"5.", 5},       {"50%", 0.5},
        {"10+50%", 10.5}, {"1/3", 1.0 / 3},  {"2*-3", -6},       {"5--3", 8},     {"10/50%", 0.002},
        {"1+2*3", 7},   {"8/2/2", 2},        {"2-3-4", -5},      {"-1+-1", -2},   {"1/0", inf},
        {"-1/0", -inf}, {"50%*2", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = ReadFormula(QString::fromLatin1(c.text));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_DOUBLE_EQ(result.value, c.value);
    }
    // 0/0 is a successful read with a NaN value; NaN compares unequal to itself, so it can't sit
    // in the table above.
    const auto undefined = ReadFormula(u"0/0");
    ASSERT_TRUE(undefined.ok);
    EXPECT_TRUE(std::isnan(undefined.value));
}

TEST(FormulaReader, RefusesAnythingButNumbersAndItsOperators)
{
    for (const char* text : {"", "5+", "5+.", "+5+1", "2**3", "1e3", "(1)", "Math.PI", "1;2", "1,5", "5%%",
                             "alert(1)", "--3", "٣"}) {
        SCOPED_TRACE(text);
        const auto result = ReadFormula(QString::fromUtf8(text));
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.isEmpty());
    }
}

} // namespace

namespace {

// The key filter takes exactly what the field's grammar allows, and a prefix
// of it as unfinished: compared with the grammar written as a regular
// expression on every text of up to five keys.
TEST(FormulaValidator, TakesTheGrammarAndItsPrefixes)
{
    const QRegularExpressionValidator grammar(
        QRegularExpression(QStringLiteral(R"(^(-?(\d+\.?\d*%?|\.\d+%?))([\+\-\*\/]-?(\d+\.?\d*%?|\.\d+%?))*$)")));
    const vtl::gui::FormulaValidator validator;
    // Two digits stand for all ten and "e" for a key outside the grammar; nine keys give 59049
    // texts at length five.
    const QString keys = QStringLiteral("07.-+*/%e");
    QList<QString> texts{QString()};
    for (int length = 1; length <= 5; ++length) {
        QList<QString> longer;
        for (const QString& text : std::as_const(texts))
            for (QChar key : keys)
                longer.append(text + key);
        for (QString text : std::as_const(longer)) {
            int expectedPos = 0;
            int pos = 0;
            QString copy = text;
            const auto expected = grammar.validate(copy, expectedPos);
            ASSERT_EQ(validator.validate(text, pos), expected) << text.toStdString();
            // The position counts as well, because a validator may move the cursor when it refuses
            // a text.
            ASSERT_EQ(pos, expectedPos) << text.toStdString();
        }
        texts = longer;
    }
    QString empty;
    int pos = 0;
    EXPECT_EQ(validator.validate(empty, pos), QValidator::Intermediate);
    for (const char* text : {"٣", "1 ", "Math.max(1)"}) {
        QString typed = QString::fromUtf8(text);
        EXPECT_EQ(validator.validate(typed, pos), QValidator::Invalid) << text;
    }
}

} // namespace
