/*
 * Checks the two services of UlvarFormatter: formatLine, which splits a source line into pieces
 * ending in a newline, and indentDelta, which says how a line shifts its own indentation and that
 * of the lines after it. Both are tested mostly by tables. A formatter remembers an open
 * enumeration between lines, so it matters whether a test reuses one.
 */
#include "editor/UlvarFormatter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vtl::editor::FollowingIndent;
using vtl::editor::MakeIndentDelta;
using vtl::editor::OwnIndent;
using vtl::editor::UlvarFormatter;

namespace {

// Also checks in passing that the return value is the index of the last piece, one less than their
// number. An empty line gives one empty piece and therefore 0.
std::vector<std::string> format(UlvarFormatter& f, const std::string& line)
{
    std::vector<std::string> out;
    const int k = f.formatLine(line, &out);
    EXPECT_EQ(k, int(out.size()) - 1);
    return out;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(Formatter, BreaksLinesAtStatementsAndKeywords)
{
    struct Case {
        std::string line;
        Lines expected;
    };
    const Case cases[] = {
        {"while n > 0 do n = n - 1; end\n", {"while n > 0 do\n", "n = n - 1;\n", "end\n"}},
        {"s := \"a; end\"; x = 1;", {"s := \"a; end\";\n", "x = 1;\n"}},
        {"s = \"q\\\"; end\";", {"s = \"q\\\"; end\";\n"}},
        {"! if x then y; end", {"! if x then y; end\n"}},
        {"local function f(a, b) x = 1;", {"local function f(a, b)\n", "x = 1;\n"}},
        {"local var x", {"local var x\n"}},
        {"bend dothis x_end iffy", {"bend dothis x_end iffy\n"}},
        {"x = bend", {"x = bend\n"}},
        {"a::b := c; case 2: y;", {"a::b := c;\n", "case 2:\n", "y;\n"}},
        {"case 1:end x", {"case 1:\n", "end\n", "x\n"}},
        {"x:=end", {"x:=\n", "end\n"}},
        {"if a then b; else c; end", {"if a then\n", "b;\n", "else\n", "c;\n", "end\n"}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        // A new formatter for each row keeps one row's state from changing how the next is split.
        UlvarFormatter f;
        EXPECT_EQ(format(f, c.line), c.expected) << c.line;
    }
}

TEST(Formatter, EnumerationCommasEndLinesUntilEnd)
{
    // One formatter for the whole test, because the header line changes how later commas are
    // treated. After "end" the commas in a call no longer break the line.
    UlvarFormatter f;
    EXPECT_EQ(format(f, "enum Colour"), (Lines{"enum Colour\n"}));
    EXPECT_EQ(format(f, "red, green, blue"), (Lines{"red,\n", "green,\n", "blue\n"}));
    EXPECT_EQ(format(f, "end"), (Lines{"end\n"}));
    EXPECT_EQ(format(f, "f(a, b);"), (Lines{"f(a, b);\n"}));
}

TEST(Formatter, IndentDeltaTable)
{
    struct Case {
        std::string line;
        int own;
        int following;
    };
    const Case cases[] = {
        {"while n > 0 do", 0, 1},  {"n = n - 1;", 0, 0},       {"end", -1, 0},
        {"default:", -1, 1},       {"case 2:", -1, 1},         {"elseif a then", -1, 1},
        {"else", -1, 1},           {"local function f()", 0, 1}, {"local", 0, 0},
        {"   \t\r\n", 0, 0},       {"x_end", 0, 0},            {"! if x then", 0, 0},
        {"if a then", 0, 1},       {"enum Colour", 0, 1},      {"undo", -1, 1},
        {"opaque record R", 0, 1}, {"  x = 1  ", 0, 0},        {"dothen", 0, 0},
    };
    UlvarFormatter f;
    for (const auto& c : cases) {
        const auto d = f.indentDelta(c.line);
        EXPECT_EQ(OwnIndent(d), c.own) << c.line;
        EXPECT_EQ(FollowingIndent(d), c.following) << c.line;
    }
    // The own shift fills the low 16 bits as a signed number and the following shift the bits
    // above. So -1 becomes 0xFFFF, and a following 1 adds 0x10000, giving 0x1FFFF.
    EXPECT_EQ(MakeIndentDelta(0, 1), 0x10000u);
    EXPECT_EQ(MakeIndentDelta(-1, 1), 0x1FFFFu);
    EXPECT_EQ(MakeIndentDelta(-1, 0), 0xFFFFu);
}
