/*
 * Runs the text point reader on small files written to a temporary folder and compares the points
 * it returns and the events it raises through the signal broker. One table drives the format
 * rules: each row is written to disk, read into a vector that already holds a point, and checked
 * for result, points and failing line. Separate tests cover values that plain equality cannot
 * check and paths that cannot be read as a file.
 */
#include "TempFolder.h"

#include "broker/SignalBrokerPrivate.h"
#include "pointcloud/TextReader.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cmath>
#include <string>
#include <vector>

namespace vtl::pcd::test {
namespace {

using Point = vtl::rob::PosTemplate<float>;

// Collects the broker's reportEvent calls while it exists.
class EventRecorder
{
public:
    // The slot captures this and has no context object, so Qt does not end the connection by
    // itself. The recorder must stay where it was built, and its destructor must disconnect.
    EventRecorder()
    {
        connection_ = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                       &vtl::broker::SignalBrokerPrivate::reportEvent,
                                       [this](std::string id, std::string s1, std::string s2, std::string s3) {
                                           events.push_back({id, s1, s2, s3});
                                       });
    }
    ~EventRecorder() { QObject::disconnect(connection_); }

    std::vector<std::vector<std::string>> events;

private:
    QMetaObject::Connection connection_;
};

struct TextCase {
    const char *name;
    std::string content;
    bool ok;
    std::vector<Point> points; // also what stays read before a failing line
    int failingLine;           // 0: no event
};

std::vector<TextCase> textCases()
{
    // A first line counts as a header when its first token does not read as a float: "+1.5" and
    // "1e39" do not, while "3D" starts with a readable 3 and so fails as data. Commas separate
    // like blanks, so "1,5 2,5 3,5" holds six numbers, of which the first three give (1, 5, 2).
    // Failing lines are counted from 1 with blank and comment lines included.
    return {
        {"empty file", "", true, {}, 0},
        {"blank lines only", "\n \t\r\n,\n", true, {}, 0},
        {"header line only", "x y z\n", true, {}, 0},
        {"header then records", "x y z\n1 2 3\n4 5 6\n", true, {{1, 2, 3}, {4, 5, 6}}, 0},
        {"comma header, CR LF", "X,Y,Z\r\n1,2,3\r\n", true, {{1, 2, 3}}, 0},
        {"comma-space and tabs", "1, 2, 3\r\n4\t5\t6\r\n", true, {{1, 2, 3}, {4, 5, 6}}, 0},
        {"empty columns vanish", "1,,2,,3\n", true, {{1, 2, 3}}, 0},
        {"byte-order mark", "\xEF\xBB\xBF" "1 2 3\n", true, {{1, 2, 3}}, 0},
        {"byte-order mark then header", "\xEF\xBB\xBFx y z\n1 2 3\n", true, {{1, 2, 3}}, 0},
        {"six columns", "1 2 3 4 5 6\n7 8 9 1 1 1\n", true, {{1, 2, 3}, {7, 8, 9}}, 0},
        {"no final line feed", "1 2 3\n4 5 6", true, {{1, 2, 3}, {4, 5, 6}}, 0},
        {"numbers glued by signs", "1-2-3\n", true, {{1, -2, -3}}, 0},
        {"fraction and exponent forms", "1.5e2 .5 7.\n-0 2E-1 3e+1\n", true, {{150, 0.5f, 7}, {-0.0f, 0.2f, 30}}, 0},
        {"CR alone is one long line", "1 2 3\r4 5 6\r", true, {{1, 2, 3}}, 0},
        {"comments between and after", "# scan\n1 2 3\n# c\n  // c2\n4 5 6 # tail\n\n# end", true,
         {{1, 2, 3}, {4, 5, 6}}, 0},
        {"plus sign as first token is a header", "+1.5 2 3\n1 2 3\n", true, {{1, 2, 3}}, 0},
        {"1e39 as first token is a header", "1e39 2 3\n4 5 6\n", true, {{4, 5, 6}}, 0},
        {"token starting with a digit is data", "3D scan\n1 2 3\n", false, {}, 1},
        {"header after a comment is data", "# comment\nx y z\n1 2 3\n", false, {}, 2},
        {"two numbers on a line", "1 2 3\n4 5\n6 7 8\n", false, {{1, 2, 3}}, 2},
        {"plus sign on a data line", "1 2 3\n+1.5 2 3\n", false, {{1, 2, 3}}, 2},
        {"1e39 on a data line", "1 2 3\n\n1 1e39 3\n", false, {{1, 2, 3}}, 3},
        {"1e-50 on a data line", "1 2 3\n1 1e-50 3\n", false, {{1, 2, 3}}, 2},
        {"word on a data line", "1 2 3\n4 x 6\n", false, {{1, 2, 3}}, 2},
        {"file ends inside a record", "1 2 3\n4 5 ", false, {{1, 2, 3}}, 2},
        {"decimal comma is a separator", "1,5 2,5 3,5\n", true, {{1, 5, 2}}, 0},
    };
}

// Compares exactly, so 0.2 must be rounded to the nearest float. Zero equals minus zero here, and
// a NaN would never match, not even itself.
bool samePoints(const std::vector<Point> &a, const std::vector<Point> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z)
            return false;
    }
    return true;
}

TEST(TextReader, ReadsTheFormatAndReportsTheFailingLine)
{
    TempFolder folder;
    for (const TextCase &c : textCases()) {
        SCOPED_TRACE(c.name);
        const auto file = folder.write("cloud.txt", c.content);
        EventRecorder recorder;
        // The leftover point must be gone after every read of an existing file, also a failing
        // one.
        std::vector<Point> points{{9, 9, 9}};
        EXPECT_EQ(TextReader().read(file, points), c.ok);
        EXPECT_TRUE(samePoints(points, c.points));
        if (c.failingLine == 0) {
            EXPECT_TRUE(recorder.events.empty());
        } else {
            // The size is asserted first because the next line indexes the vector.
            ASSERT_EQ(recorder.events.size(), 1u);
            EXPECT_EQ(recorder.events[0], (std::vector<std::string>{"70001", std::to_string(c.failingLine), "", ""}));
        }
    }
}

TEST(TextReader, KeepsNotANumberInfinityAndSubnormalValues)
{
    TempFolder folder;
    // A leading "nan" is a number, not a header, hence three points. 1e-40 is below the smallest
    // normal float but still representable, unlike the 1e-50 that the table expects to fail.
    const auto file = folder.write("cloud.xyz", "nan 1 2\n-INF Infinity nan(ind_1)\n1e-40 0 0\n");
    std::vector<Point> points;
    ASSERT_TRUE(TextReader().read(file, points));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(std::isnan(points[0].x));
    EXPECT_EQ(points[0].y, 1.0f);
    EXPECT_TRUE(std::isinf(points[1].x) && points[1].x < 0);
    EXPECT_TRUE(std::isinf(points[1].y) && points[1].y > 0);
    EXPECT_TRUE(std::isnan(points[1].z));
    EXPECT_GT(points[2].x, 0.0f);
}

TEST(TextReader, MissingFileOrFolderFailsSilentlyAndKeepsThePoints)
{
    TempFolder folder;
    EventRecorder recorder;
    std::vector<Point> points{{1, 2, 3}};
    EXPECT_FALSE(TextReader().read(folder.path() / "missing.txt", points));
    // A folder exists but holds no text to read, so it has to end like the missing file: false, no
    // event, points untouched.
    EXPECT_FALSE(TextReader().read(folder.path(), points));
    EXPECT_EQ(points.size(), 1u);
    EXPECT_TRUE(recorder.events.empty());
}

} // namespace
} // namespace vtl::pcd::test
