// The PCD and PLY input and output on PCL; the one translation unit that
// includes PCL's io headers. Part of the module the library opens on first use.
#include "pointcloud/PclBackend.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <pcl/console/print.h>
#include <pcl/io/pcd_io.h>
#include <pcl/io/ply_io.h>
#include <pcl/point_cloud.h>
#include <pcl/point_types.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vtl::pcd::backend {

namespace {

[[noreturn]] void throwConverted(const char *action, const std::filesystem::path &path, const std::exception &e)
{
    throw std::runtime_error(std::string(action) + " \"" + path.string() + "\" failed: " + e.what());
}

template <typename Point>
void copyPositions(const pcl::PointCloud<Point> &cloud, Points &points)
{
    points.resize(cloud.size());
    for (std::size_t i = 0; i < cloud.size(); ++i)
        points[i] = vtl::rob::PosTemplate<float>(cloud[i].x, cloud[i].y, cloud[i].z);
}

std::uintmax_t fileSize(const std::filesystem::path &path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

std::vector<std::string> splitWords(const std::string &line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool parseCount(const std::string &word, std::uintmax_t &value)
{
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size() && value <= 0xFFFFFFFFu;
}

// PCL reads header lines on past DATA for as long as they look like header
// lines (comments, empty lines, or a first word that starts with a keyword)
// and takes them as part of the header, while the body still starts behind
// DATA. A body whose first lines would be read so is refused.
bool bodyLooksLikeHeader(std::istream &file)
{
    static const char *const keywords[] = {"VERSION", "FIELDS", "COLUMNS", "SIZE",   "TYPE", "COUNT",
                                           "WIDTH",   "HEIGHT", "VIEWPOINT", "POINTS", "DATA"};
    std::string line;
    for (int lines = 0; lines < 1000 && std::getline(file, line); ++lines) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string_view first(line.data(), std::min(line.size(), line.find_first_of(" \t\r")));
        return std::any_of(std::begin(keywords), std::end(keywords),
                           [first](const char *keyword) { return first.starts_with(keyword); });
    }
    return false;
}

// PCL trusts the PCD header: it sizes buffers from the point count before it
// looks at the body (a few bytes could claim terabytes) and it crashes on
// headers whose field lists disagree or are missing, or whose lines come in
// another order than the format's. So the header is checked here first: the
// known lines only, each at most once and in the format's order, none
// indented, lists of one length, and a body that can fit into the file. The
// finer checks of the body are left to PCL.
bool pcdHeaderIsSound(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::size_t fieldCount = 0;
    bool hasPosition = false;
    std::vector<std::uintmax_t> sizes;
    std::vector<std::uintmax_t> counts;
    std::vector<std::string> types;
    std::uintmax_t width = 0;
    std::uintmax_t height = 1;
    std::uintmax_t declaredPoints = 0;
    bool hasPoints = false;
    static const char *const order[] = {"VERSION", "FIELDS", "SIZE",      "TYPE",   "COUNT",
                                        "WIDTH",   "HEIGHT", "VIEWPOINT", "POINTS", "DATA"};
    std::ptrdiff_t lastRank = -1;
    std::string line;
    for (int lines = 0; lines < 1000 && std::getline(file, line); ++lines) {
        // PCL loses its place in the header at a line of blanks (and then
        // dereferences null), so only truly empty lines are skipped.
        if (line.empty())
            continue;
        if (line[0] == ' ' || line[0] == '\t' || line[0] == '\r')
            return false;
        const std::vector<std::string> words = splitWords(line);
        if (words[0][0] == '#')
            continue;
        const std::string &keyword = words[0];
        const std::string &ranked = keyword == "COLUMNS" ? order[1] : keyword;
        const auto found = std::find(std::begin(order), std::end(order), ranked);
        if (found == std::end(order) || found - std::begin(order) <= lastRank)
            return false;
        lastRank = found - std::begin(order);
        const std::size_t valueCount = words.size() - 1;
        if (keyword == "VERSION")
            continue;
        if (keyword == "VIEWPOINT") {
            if (valueCount != 7)
                return false;
            continue;
        }
        if (keyword == "FIELDS" || keyword == "COLUMNS") {
            if (fieldCount != 0 || valueCount == 0 || valueCount > 10000)
                return false;
            // Names are identifiers, each once: PCL reads freed memory on
            // names with NUL bytes in them.
            std::set<std::string> names;
            for (std::size_t i = 1; i < words.size(); ++i) {
                const bool identifier = std::all_of(words[i].begin(), words[i].end(), [](char c) {
                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
                });
                if (!identifier || !names.insert(words[i]).second)
                    return false;
            }
            // PCL copies x, y and z whether the file has them or not, and reads
            // past its buffer when one is missing.
            hasPosition = names.count("x") && names.count("y") && names.count("z");
            fieldCount = valueCount;
        } else if (keyword == "SIZE" || keyword == "COUNT") {
            auto &list = keyword == "SIZE" ? sizes : counts;
            if (fieldCount == 0 || valueCount != fieldCount || !list.empty())
                return false;
            for (std::size_t i = 1; i < words.size(); ++i) {
                std::uintmax_t value = 0;
                if (!parseCount(words[i], value) || value == 0)
                    return false;
                if (keyword == "SIZE" && value != 1 && value != 2 && value != 4 && value != 8)
                    return false;
                list.push_back(value);
            }
        } else if (keyword == "TYPE") {
            if (fieldCount == 0 || valueCount != fieldCount || !types.empty())
                return false;
            for (std::size_t i = 1; i < words.size(); ++i) {
                if (words[i] != "F" && words[i] != "I" && words[i] != "U")
                    return false;
                types.push_back(words[i]);
            }
        } else if (keyword == "WIDTH" || keyword == "HEIGHT" || keyword == "POINTS") {
            std::uintmax_t &target = keyword == "WIDTH" ? width : (keyword == "HEIGHT" ? height : declaredPoints);
            if (valueCount != 1 || !parseCount(words[1], target))
                return false;
            hasPoints = hasPoints || keyword == "POINTS";
        } else if (keyword == "DATA") {
            if (valueCount != 1 || fieldCount == 0 || !hasPosition || sizes.size() != fieldCount ||
                types.size() != fieldCount)
                return false;
            for (std::size_t i = 0; i < fieldCount; ++i) {
                if (types[i] == "F" && sizes[i] != 4 && sizes[i] != 8)
                    return false;
            }
            const std::uintmax_t points = hasPoints ? declaredPoints : width * height;
            // Without points PCL crashes instead of failing; such a cloud is of
            // no use anyway.
            if (points == 0 || width * height != points)
                return false;
            const std::streamoff bodyStart = file.tellg();
            const std::uintmax_t size = fileSize(path);
            if (bodyStart < 0 || std::uintmax_t(bodyStart) > size || bodyLooksLikeHeader(file))
                return false;
            file.clear();
            file.seekg(bodyStart);
            const std::uintmax_t body = size - std::uintmax_t(bodyStart);
            std::uintmax_t values = 0;
            std::uintmax_t step = 0;
            for (std::size_t i = 0; i < fieldCount; ++i) {
                const std::uintmax_t count = counts.empty() ? 1 : counts[i];
                values += count;
                step += count * sizes[i];
            }
            // Below 2^32 points and 2^46 bytes per point no product wraps.
            if (step > (std::uintmax_t(1) << 30))
                return false;
            const std::string &type = words[1];
            if (type == "ascii") // every value takes at least one byte
                return points * values <= body;
            if (type == "binary")
                return points * step <= body;
            if (type == "binary_compressed" && body >= 8) {
                // Two sizes, then LZF data, which expands at most 264 bytes
                // out of every 3. PCL copies points * step bytes out of a
                // buffer of the stated uncompressed size, so the two must agree.
                std::uint32_t sizes[2] = {0, 0};
                file.read(reinterpret_cast<char *>(sizes), sizeof sizes);
                const std::uint32_t compressed = sizes[0];
                const std::uint32_t uncompressed = sizes[1];
                return file && compressed <= body - 8 && uncompressed == points * step &&
                       points * step <= std::uintmax_t(compressed) * 88 + 264;
            }
            return false;
        } else {
            return false;
        }
    }
    return false;
}

bool isPlyType(const std::string &type)
{
    static const char *const types[] = {"char",  "uchar", "short", "ushort", "int",   "uint",   "float",   "double",
                                        "int8",  "uint8", "int16", "uint16", "int32", "uint32", "float32", "float64"};
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// The same check for PLY headers: PCL aborts on some malformed ones (a list
// property in the vertex element) and sizes buffers from the element counts.
// Known lines only, known property types, no lists among the vertex
// properties, and no element count beyond the file's size, since every
// element takes at least one byte. A file without vertices, or whose vertices
// lack x, y or z, holds no cloud (and PCL indexes into the empty one).
// The elements beside the vertices, which are not read, are listed in
// unread ("12 face, 3 edge").
bool plyHeaderIsSound(const std::filesystem::path &path, std::string &unread)
{
    unread.clear();
    const std::uintmax_t size = fileSize(path);
    std::ifstream file(path, std::ios::binary);
    std::string line;
    std::string element;
    bool sawMagic = false;
    bool sawFormat = false;
    std::uintmax_t vertexCount = 0;
    bool vertexX = false, vertexY = false, vertexZ = false;
    std::uintmax_t columns = 0, rows = 0;
    bool organised = false;
    for (int lines = 0; lines < 10000 && std::getline(file, line); ++lines) {
        const std::vector<std::string> words = splitWords(line);
        if (!sawMagic) {
            if (words.size() != 1 || words[0] != "ply")
                return false;
            sawMagic = true;
            continue;
        }
        // PCL takes the first word from column 0 of some lines (and asserts
        // on what it finds there), so no line may be indented.
        if (words.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == '\r')
            return false;
        const std::string &keyword = words[0];
        if (keyword == "comment")
            continue;
        if (keyword == "obj_info") {
            // PCL shapes the cloud from these; the shape must hold the vertices.
            if (words.size() >= 2 && (words[1] == "num_cols" || words[1] == "num_rows")) {
                std::uintmax_t &target = words[1] == "num_cols" ? columns : rows;
                if (words.size() != 3 || !parseCount(words[2], target) || target == 0)
                    return false;
                organised = true;
            }
            continue;
        }
        if (keyword == "format") {
            if (sawFormat || words.size() != 3 ||
                (words[1] != "ascii" && words[1] != "binary_little_endian" && words[1] != "binary_big_endian"))
                return false;
            sawFormat = true;
        } else if (keyword == "element") {
            std::uintmax_t count = 0;
            if (words.size() != 3 || !parseCount(words[2], count) || count > size)
                return false;
            element = words[1];
            if (element == "vertex") {
                if (vertexCount != 0 || count == 0)
                    return false;
                vertexCount = count;
            } else if (count != 0) {
                unread += (unread.empty() ? "" : ", ") + words[2] + " " + element;
            }
        } else if (keyword == "property") {
            if (element.empty())
                return false;
            if (words.size() == 5 && words[1] == "list") {
                if (element == "vertex" || !isPlyType(words[2]) || !isPlyType(words[3]))
                    return false;
            } else if (words.size() != 3 || !isPlyType(words[1])) {
                return false;
            } else if (element == "vertex") {
                vertexX = vertexX || words[2] == "x";
                vertexY = vertexY || words[2] == "y";
                vertexZ = vertexZ || words[2] == "z";
            }
        } else if (keyword == "end_header") {
            return sawFormat && words.size() == 1 && vertexCount != 0 && vertexX && vertexY && vertexZ &&
                   (!organised || (columns != 0 && rows != 0 && columns * rows == vertexCount));
        } else {
            return false;
        }
    }
    return false;
}

bool readPositions(const std::filesystem::path &path, Points &points)
{
    pcl::PointCloud<pcl::PointXYZ> cloud;
    try {
        if (!pcdHeaderIsSound(path) || pcl::io::loadPCDFile(path.string(), cloud) < 0)
            return false;
    } catch (const std::exception &e) {
        throwConverted("Reading the point cloud", path, e);
    }
    copyPositions(cloud, points);
    return true;
}

// Saves the cloud under a temporary name beside path and renames it over path
// once complete, so that a failed write never leaves a partial file behind.
template <typename Point>
bool saveAtomically(const std::filesystem::path &path, const pcl::PointCloud<Point> &cloud)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        throw std::runtime_error("Writing the point cloud \"" + path.string() +
                                 "\" failed: " + std::strerror(errno));
    }
    ::fchmod(descriptor, 0644);
    ::close(descriptor);

    auto discard = [&temporary] { ::unlink(temporary.c_str()); };
    int result = -1;
    try {
        result = pcl::io::savePCDFileBinary(temporary, cloud);
    } catch (const std::exception &e) {
        discard();
        throwConverted("Writing the point cloud", path, e);
    }
    if (result != 0) {
        discard();
        return false;
    }

    const int written = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = written >= 0 && ::fsync(written) == 0;
    const int syncError = errno;
    if (written >= 0)
        ::close(written);
    if (!synced || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = synced ? errno : syncError;
        discard();
        throw std::runtime_error("Writing the point cloud \"" + path.string() + "\" failed: " + std::strerror(error));
    }
    return true;
}

bool readPcd(const std::filesystem::path &path, Points &points)
{
    return readPositions(path, points);
}

bool readPcdWithNormals(const std::filesystem::path &path, Points &points, Normals &normals)
{
    normals.clear();
    pcl::PCLPointCloud2 header;
    pcl::PCDReader reader;
    try {
        if (!pcdHeaderIsSound(path))
            return false;
        if (reader.readHeader(path.string(), header, 0) != 0)
            return readPositions(path, points);
    } catch (const std::exception &e) {
        throwConverted("Reading the point cloud", path, e);
    }
    const bool hasNormals = std::any_of(header.fields.begin(), header.fields.end(),
                                        [](const pcl::PCLPointField &field) { return field.name == "normal_x"; });
    if (!hasNormals)
        return readPositions(path, points);

    pcl::PointCloud<pcl::PointNormal> cloud;
    try {
        if (!pcdHeaderIsSound(path) || pcl::io::loadPCDFile(path.string(), cloud) < 0)
            return false;
    } catch (const std::exception &e) {
        throwConverted("Reading the point cloud", path, e);
    }
    copyPositions(cloud, points);
    normals.resize(cloud.size());
    for (std::size_t i = 0; i < cloud.size(); ++i)
        normals[i] = vtl::rob::Vec3Template<float>(cloud[i].normal_x, cloud[i].normal_y, cloud[i].normal_z);
    return true;
}

bool readPly(const std::filesystem::path &path, Points &points)
{
    pcl::PointCloud<pcl::PointXYZ> cloud;
    std::string unread;
    try {
        if (!plyHeaderIsSound(path, unread) || pcl::io::loadPLYFile(path.string(), cloud) < 0)
            return false;
    } catch (const std::exception &e) {
        throwConverted("Reading the point cloud", path, e);
    }
    // What PCL would have printed about them, said once in the log.
    if (!unread.empty())
        AppLogger::inst().info(common::format("point cloud {}: only its vertices are read; left out: {}", path, unread));
    copyPositions(cloud, points);
    return true;
}

bool writePcd(const std::filesystem::path &path, const Points &points, bool binary)
{
    if (points.empty() || !binary)
        return false;
    pcl::PointCloud<pcl::PointXYZ> cloud;
    cloud.reserve(points.size());
    for (const auto &p : points)
        cloud.push_back(pcl::PointXYZ(p.x, p.y, p.z));
    cloud.width = static_cast<std::uint32_t>(points.size());
    cloud.height = 1;
    cloud.is_dense = true;
    return saveAtomically(path, cloud);
}

bool writePcdWithNormals(const std::filesystem::path &path, const Points &points, const Normals &normals, bool binary)
{
    if (normals.size() != points.size())
        return writePcd(path, points, binary);
    if (points.empty() || !binary)
        return false;
    pcl::PointCloud<pcl::PointNormal> cloud;
    cloud.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        pcl::PointNormal point;
        point.x = points[i].x;
        point.y = points[i].y;
        point.z = points[i].z;
        point.normal_x = normals[i].x;
        point.normal_y = normals[i].y;
        point.normal_z = normals[i].z;
        point.curvature = 0.0f;
        cloud.push_back(point);
    }
    cloud.width = static_cast<std::uint32_t>(points.size());
    cloud.height = 1;
    cloud.is_dense = true;
    return saveAtomically(path, cloud);
}

} // namespace

// In NormalEstimator.cpp.
bool estimateNormals(const Points &points, Normals &normals, int k);

} // namespace vtl::pcd::backend

extern "C" __attribute__((visibility("default"))) const vtl::pcd::backend::Table *vtlpcdl_backend_table()
{
    using namespace vtl::pcd::backend;
    // PCL writes its notes and warnings to standard error and offers no way
    // to take them: it is silenced, the readers say what matters in the log
    // and their callers say why a file was refused.
    static const bool quiet = (pcl::console::setVerbosityLevel(pcl::console::L_ALWAYS), true);
    static_cast<void>(quiet);
    static const Table table{readPcd, readPcdWithNormals, readPly, writePcd, writePcdWithNormals, estimateNormals};
    return &table;
}
