/*
 * Chooses a point-cloud reader from a path's extension and finds the text line on which a given
 * point stands. lineOfPoint gets its reader from createReader and branches on that object's
 * dynamic type, so the extension rules live in one place. Text files are handed to TextReader,
 * while PCD and PLY files are opened here and scanned from the top. Lines count from 1, which
 * leaves 0 free to mean that no line was found.
 */
#include "pointcloud/ReaderBase.h"

#include "pointcloud/PCDReader.h"
#include "pointcloud/PlyReader.h"
#include "pointcloud/TextReader.h"

#include <charconv>
#include <fstream>
#include <string>
#include <vector>

namespace vtl::pcd {

ReaderBase::~ReaderBase() = default;

bool IsRegularFile(const std::filesystem::path &path)
{
    // The overload with an error code does not throw on a file system error; a missing or
    // unreachable path simply gives false.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

namespace {

std::vector<std::string> wordsOf(const std::string &line)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string::npos)
            return words;
        const std::size_t stop = line.find_first_of(" \t\r", at);
        // With no separator left, stop is npos and the count is far too large; substr cuts it at
        // the end of the line, so "x 12" still yields "12".
        words.push_back(line.substr(at, stop - at));
        if (stop == std::string::npos)
            return words;
        at = stop;
    }
}

// An ascii PCD body holds one point a line behind the DATA line; the reader
// passes over empty lines.
std::size_t lineOfPcdPoint(std::istream &file, std::size_t index)
{
    std::string line;
    std::size_t number = 0;
    while (std::getline(file, line)) {
        ++number;
        const std::vector<std::string> words = wordsOf(line);
        if (words.empty() || words[0] != "DATA")
            continue;
        // A body that is not ascii has no line per point, so the search ends here.
        if (words.size() != 2 || words[1] != "ascii")
            return 0;
        std::size_t point = 0;
        while (std::getline(file, line)) {
            ++number;
            if (line.empty())
                continue;
            if (point++ == index)
                return number;
        }
        return 0;
    }
    return 0;
}

// An ascii PLY body holds one element a line, the elements in the order the
// header declares them: the vertices follow those declared before them.
std::size_t lineOfPlyPoint(std::istream &file, std::size_t index)
{
    std::string line;
    std::size_t number = 0;
    std::size_t before = 0;
    bool ascii = false;
    bool vertices = false;
    while (std::getline(file, line)) {
        ++number;
        const std::vector<std::string> words = wordsOf(line);
        if (words.empty())
            continue;
        if (words[0] == "format") {
            ascii = words.size() >= 2 && words[1] == "ascii";
        } else if (words[0] == "element" && words.size() == 3 && !vertices) {
            if (words[1] == "vertex") {
                vertices = true;
                // Skips the addition below, since the vertices' own count must not shift their
                // first line.
                continue;
            }
            std::size_t count = 0;
            const auto parsed = std::from_chars(words[2].data(), words[2].data() + words[2].size(), count);
            // A count that does not start with a digit or overflows leaves the start of the
            // vertices unknown.
            if (parsed.ec != std::errc())
                return 0;
            before += count;
        } else if (words[0] == "end_header") {
            if (!ascii || !vertices)
                return 0;
            return number + before + index + 1;
        }
    }
    return 0;
}

} // namespace

std::size_t lineOfPoint(const std::filesystem::path &path, std::size_t index)
{
    const std::unique_ptr<ReaderBase> reader = createReader(path);
    if (dynamic_cast<TextReader *>(reader.get()))
        return TextReader::lineOfRecord(path, index);
    if (!IsRegularFile(path))
        return 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return 0;
    if (dynamic_cast<PCDReader *>(reader.get()))
        return lineOfPcdPoint(file, index);
    // createReader returns one of three types, and two are handled above, so this is a PLY file.
    return lineOfPlyPoint(file, index);
}

std::unique_ptr<ReaderBase> createReader(const std::filesystem::path &path)
{
    // The extension runs from the last dot of the file name; a name without a
    // dot or with only a leading one has none.
    const std::string name = path.filename().string();
    // Only the last dot counts: "scan.v2.PCD" gives ".PCD", lowered below to ".pcd".
    const std::size_t dot = name.rfind('.');
    std::string extension = (dot == std::string::npos || dot == 0) ? std::string() : name.substr(dot);
    for (char &c : extension) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (extension == ".pcd")
        return std::make_unique<PCDReader>();
    if (extension == ".ply")
        return std::make_unique<PlyReader>();
    return std::make_unique<TextReader>();
}

} // namespace vtl::pcd
