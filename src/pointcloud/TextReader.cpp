#include "pointcloud/TextReader.h"

#include "broker/SignalBroker.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <string>

namespace vtl::pcd {

namespace {

bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == ',';
}

bool isBlank(char c)
{
    return isSeparator(c) || c == '\n';
}

bool isCommentStart(const char *cursor, const char *end)
{
    return *cursor == '#' || (*cursor == '/' && end - cursor >= 2 && cursor[1] == '/');
}

// Behind the next LF, or the end.
const char *skipLine(const char *cursor, const char *end)
{
    const char *lineFeed = std::find(cursor, end, '\n');
    return lineFeed == end ? end : lineFeed + 1;
}

const char *skipSeparators(const char *cursor, const char *end)
{
    while (cursor != end && isSeparator(*cursor))
        ++cursor;
    return cursor;
}

const char *skipBlanks(const char *cursor, const char *end)
{
    while (cursor != end && isBlank(*cursor))
        ++cursor;
    return cursor;
}

// One number at the cursor, converted to the nearest float. std::from_chars
// follows the file format exactly: no plus sign, no locale, "inf", "infinity",
// "nan" and "nan(...)" in any case, and out-of-range values (beyond the float
// range or non-zero values that would become zero) as errors.
bool readNumber(const char *&cursor, const char *end, float &value)
{
    if (cursor == end || *cursor == '\n')
        return false;
    const std::from_chars_result result = std::from_chars(cursor, end, value, std::chars_format::general);
    if (result.ec != std::errc())
        return false;
    cursor = result.ptr;
    return true;
}

// The whole file; false when it cannot be opened or sized.
bool readBytes(const std::filesystem::path &path, std::string &bytes)
{
    if (!IsRegularFile(path))
        return false;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff size = file.tellg();
    if (size < 0)
        return false;
    file.seekg(0);
    bytes.assign(static_cast<std::size_t>(size), '\0');
    file.read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return true;
}

// The records of the file in order; `wanted` names one whose line is written
// to `wantedLine` (left alone when there is no such record).
bool readRecords(const std::string &bytes, std::vector<vtl::rob::PosTemplate<float>> &points,
                 std::size_t wanted, std::size_t &wantedLine, bool report)
{
    const char *const begin = bytes.data();
    const char *const end = begin + bytes.size();
    const char *cursor = begin;
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        cursor += 3;

    points.clear();
    points.reserve(bytes.size() / 10);

    // Only the first token of the file may open a header line: one that does
    // not start with a readable number.
    cursor = skipBlanks(cursor, end);
    if (cursor != end) {
        float value = 0;
        const char *probe = cursor;
        if (!readNumber(probe, end, value))
            cursor = skipLine(cursor, end);
    }

    auto fail = [begin, report](const char *at) {
        const auto lineNumber = std::count(begin, at, '\n') + 1;
        if (report)
            vtl::broker::SignalBroker::reportEvent("70001", std::to_string(lineNumber), "", "");
        return false;
    };

    while (true) {
        cursor = skipBlanks(cursor, end);
        while (cursor != end && isCommentStart(cursor, end))
            cursor = skipBlanks(skipLine(cursor, end), end);
        if (cursor == end)
            break;

        if (points.size() == wanted) {
            wantedLine = static_cast<std::size_t>(std::count(begin, cursor, '\n')) + 1;
            if (!report)
                return true;
        }
        float coordinates[3];
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                cursor = skipSeparators(cursor, end);
            if (!readNumber(cursor, end, coordinates[i]))
                return fail(cursor);
        }
        points.emplace_back(coordinates[0], coordinates[1], coordinates[2]);
        cursor = skipLine(cursor, end);
    }
    return true;
}

} // namespace

bool TextReader::read(const std::filesystem::path &path, std::vector<vtl::rob::PosTemplate<float>> &points)
{
    std::string bytes;
    if (!readBytes(path, bytes))
        return false;
    std::size_t unused = 0;
    return readRecords(bytes, points, std::numeric_limits<std::size_t>::max(), unused, true);
}

std::size_t TextReader::lineOfRecord(const std::filesystem::path &path, std::size_t index)
{
    std::string bytes;
    if (!readBytes(path, bytes))
        return 0;
    std::vector<vtl::rob::PosTemplate<float>> points;
    std::size_t line = 0;
    // A record that cannot be read was reported by the read that met it.
    readRecords(bytes, points, index, line, false);
    return line;
}

} // namespace vtl::pcd
