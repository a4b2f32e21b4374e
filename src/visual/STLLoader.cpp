/*
 * Reads STL triangle meshes, binary or text, from local files or resource URIs into a Mesh.
 * ReadStl() resolves the URI and loads all bytes, parseStl() tries the binary layout first and
 * falls back to text, and both parsers hand their triangles to addFacet(). Facets with non-finite
 * corners are counted rather than treated as errors, and the count ends in one warning per source.
 * Other faults in a text file throw, and ReadStl() then discards the partly filled mesh.
 */
#include "visual/STLLoader.h"

#include "visual/Mesh.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "common/ZipManager.h"
#include "station/Uri.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace vtl::visual {

namespace {

// Puts the little-endian value together byte by byte, so neither the host's byte order nor the
// pointer's alignment matters: 01 02 00 00 gives 513. The unsigned cast stops bytes above 127 from
// being sign-extended.
std::uint32_t readU32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

float readFloat(const char* p)
{
    const std::uint32_t bits = readU32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Adds one facet, each corner with its own normal, unless a corner is not
// finite: such a vertex aborts the renderer's bounds, so the facet is dropped
// and counted instead.
bool addFacet(Mesh& mesh, const float corners[3][3], const float normals[3][3], std::size_t& dropped)
{
    // All nine coordinates are checked before the first vertex is added, so the mesh never holds
    // part of a facet.
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(corners[c][k])) {
                ++dropped;
                return false;
            }
    // A non-finite normal does not cost the facet; the bad component becomes 0.
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    for (int c = 0; c < 3; ++c) {
        mesh.addVertex(corners[c][0], corners[c][1], corners[c][2]);
        mesh.addNormal(finite(normals[c][0]), finite(normals[c][1]), finite(normals[c][2]));
        // Vertices are not shared between facets: on a mesh of 6 vertices the next facet adds
        // indices 6, 7 and 8.
        mesh.addIndex(static_cast<std::uint32_t>(mesh.getVertexCount() - 1));
    }
    return true;
}

// Words separated by white space, numbers read without the C locale.
class Words
{
public:
    explicit Words(std::string_view text) : text(text) {}

    bool next(std::string_view& word)
    {
        while (pos < text.size() && isSpace(text[pos]))
            ++pos;
        if (pos >= text.size())
            return false;
        const std::size_t start = pos;
        while (pos < text.size() && !isSpace(text[pos]))
            ++pos;
        // The word is a view into the caller's text, so it is valid only as long as that buffer.
        word = text.substr(start, pos - start);
        return true;
    }

    bool number(float& value)
    {
        std::string_view word;
        if (!next(word))
            return false;
        const char* begin = word.data();
        // std::from_chars does not accept a leading plus, so "+1.5" is read from the 1.
        if (!word.empty() && word.front() == '+')
            ++begin;
        const auto [end, error] = std::from_chars(begin, word.data() + word.size(), value);
        // The whole word must be used up: "1.5x" is refused. "nan" and "inf" do parse, and
        // addFacet() deals with them.
        return error == std::errc() && end == word.data() + word.size();
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
    std::string_view text;
    std::size_t pos = 0;
};

} // namespace

bool parseBinaryStl(const char* bytes, std::size_t size, Mesh& mesh, std::size_t& dropped)
{
    if (size < 84)
        return false;
    const std::uint64_t count = readU32(bytes + 80);
    // The format has an 80-byte header, a 4-byte count and 50 bytes per facet, so two facets need
    // exactly 184 bytes. The sum is done in 64 bits, where no 32-bit count can overflow it.
    // Returning false before the mesh is touched lets parseStl() try the text form.
    if (std::uint64_t(size) != 84 + 50 * count)
        return false;
    const char* record = bytes + 84;
    for (std::uint64_t i = 0; i < count; ++i, record += 50) {
        float corners[3][3], normals[3][3];
        for (int corner = 0; corner < 3; ++corner)
            for (int k = 0; k < 3; ++k) {
                normals[corner][k] = readFloat(record + k * 4);
                // A record holds the normal in bytes 0 to 11, then three corners of 12 bytes; y of
                // the third corner is at 12 + 24 + 4 = 40. The last 2 bytes are not read.
                corners[corner][k] = readFloat(record + 12 + corner * 12 + k * 4);
            }
        addFacet(mesh, corners, normals, dropped);
    }
    return true;
}

bool parseBinaryStl(const char* bytes, std::size_t size, Mesh& mesh)
{
    std::size_t dropped = 0;
    return parseBinaryStl(bytes, size, mesh, dropped);
}

void parseAsciiStl(const char* bytes, std::size_t size, Mesh& mesh, std::size_t& dropped)
{
    // No null pointer reaches memchr; an empty text simply has no facet.
    const void* zero = size == 0 ? nullptr : std::memchr(bytes, 0, size);
    // The text ends at the first zero byte, if there is one.
    const std::size_t length = zero ? static_cast<const char*>(zero) - bytes : size;
    Words words(std::string_view(bytes, length));
    std::string_view word;
    std::size_t facets = 0;
    while (words.next(word)) {
        if (word != "facet")
            continue;
        ++facets;
        float normal[3] = {0, 0, 0};
        int normals = 0;
        int corners = 0;
        // Each corner with the facet normal read before it.
        float p[3][3] = {}, n[3][3] = {};
        // Words such as "outer" and "loop" are passed over without checking their order. Text that
        // ends inside a facet also ends this loop, and the counts below decide whether the facet
        // is accepted.
        while (words.next(word) && word != "endfacet") {
            if (word == "normal") {
                if (!words.number(normal[0]) || !words.number(normal[1]) || !words.number(normal[2]))
                    throw std::runtime_error("Error in reading normal");
                ++normals;
            } else if (word == "vertex") {
                float v[3];
                if (!words.number(v[0]) || !words.number(v[1]) || !words.number(v[2]))
                    throw std::runtime_error("Error in reading vertex");
                // Further corners are counted but not stored: a fourth cannot overrun the arrays
                // and still makes the facet fail below.
                if (corners < 3) {
                    std::copy(v, v + 3, p[corners]);
                    std::copy(normal, normal + 3, n[corners]);
                }
                ++corners;
            }
        }
        if (corners != 3 || normals != 1)
            throw std::runtime_error("Bad STL File");
        addFacet(mesh, p, n, dropped);
    }
    // Dropped facets count as well, so a file whose facets were all dropped passes, while text
    // without any facet is refused.
    if (facets == 0)
        throw std::runtime_error("Bad STL File");
}

void parseAsciiStl(const char* bytes, std::size_t size, Mesh& mesh)
{
    std::size_t dropped = 0;
    parseAsciiStl(bytes, size, mesh, dropped);
}

void parseStl(const char* bytes, std::size_t size, Mesh& mesh, const std::string& source)
{
    std::size_t dropped = 0;
    if (!parseBinaryStl(bytes, size, mesh, dropped))
        parseAsciiStl(bytes, size, mesh, dropped);
    if (dropped > 0)
        AppLogger::inst().warn(common::format("{}: {} triangle(s) with a non-finite vertex dropped", source, dropped));
}

std::unique_ptr<Mesh> ReadStl(const std::string& uri)
{
    auto mesh = std::make_unique<Mesh>();
    const bool local = uri.find("://") == std::string::npos || uri.starts_with("station") || uri.starts_with("file");
    if (local) {
        const auto path = UriToFilePath(uri);
        // The path first, then why it could not be opened.
        const auto refuse = [&](const std::string& reason) {
            return std::runtime_error(common::format("{}: {}", path.string(), reason));
        };
        // A folder opens as a stream whose end lies at 2^63.
        std::error_code error;
        // The overload with an error code does not throw, so a missing or unreachable path gets a
        // message from the checks below.
        const auto status = std::filesystem::status(path, error);
        if (std::filesystem::is_directory(status))
            throw refuse("it is a folder, not a file");
        if (error || !std::filesystem::exists(status))
            throw refuse("no such file");
        if (!std::filesystem::is_regular_file(status))
            throw refuse("not a regular file");
        const auto length = std::filesystem::file_size(path, error);
        if (error)
            throw refuse(error.message());
        if (length == 0)
            throw std::runtime_error("Bad STL File: the file is empty");
        std::ifstream in(path, std::ios::binary);
        if (!in.good())
            throw refuse(std::generic_category().message(errno));
        const auto size = static_cast<std::size_t>(length);
        std::vector<char> buffer(size);
        // Reading fewer bytes than the size taken earlier fails the stream, for instance when the
        // file shrank in between.
        if (!in.read(buffer.data(), static_cast<std::streamsize>(size)))
            throw refuse("the file could not be read to its end");
        parseStl(buffer.data(), size, *mesh, path.string());
        return mesh;
    }
    // Unknown schemes are refused before any read is tried, so the message names the scheme and
    // not a failed read.
    if (!uri.starts_with("resource://") && !uri.starts_with("vtlib://"))
        throw std::runtime_error("unknown uri scheme: " + uri);
    const auto buffer = ReadFileFromURI(uri);
    if (!buffer)
        throw std::runtime_error("cannot read " + uri);
    parseStl(buffer->data(), buffer->size(), *mesh, uri);
    return mesh;
}

} // namespace vtl::visual
