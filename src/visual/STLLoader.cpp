#include "visual/STLLoader.h"

#include "visual/Mesh.h"

#include "common/ZipManager.h"
#include "station/Uri.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace vtl::visual {

namespace {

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

void addCorner(Mesh& mesh, float x, float y, float z, const float normal[3])
{
    mesh.addVertex(x, y, z);
    mesh.addNormal(normal[0], normal[1], normal[2]);
    mesh.addIndex(static_cast<std::uint32_t>(mesh.getVertexCount() - 1));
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
        word = text.substr(start, pos - start);
        return true;
    }

    bool number(float& value)
    {
        std::string_view word;
        if (!next(word))
            return false;
        const char* begin = word.data();
        if (!word.empty() && word.front() == '+')
            ++begin;
        const auto [end, error] = std::from_chars(begin, word.data() + word.size(), value);
        return error == std::errc() && end == word.data() + word.size();
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
    std::string_view text;
    std::size_t pos = 0;
};

} // namespace

bool parseBinaryStl(const char* bytes, std::size_t size, Mesh& mesh)
{
    if (size < 84)
        return false;
    const std::uint64_t count = readU32(bytes + 80);
    if (std::uint64_t(size) != 84 + 50 * count)
        return false;
    const char* record = bytes + 84;
    for (std::uint64_t i = 0; i < count; ++i, record += 50) {
        const float normal[3] = {readFloat(record), readFloat(record + 4), readFloat(record + 8)};
        for (int corner = 0; corner < 3; ++corner) {
            const char* p = record + 12 + corner * 12;
            addCorner(mesh, readFloat(p), readFloat(p + 4), readFloat(p + 8), normal);
        }
    }
    return true;
}

void parseAsciiStl(const char* bytes, std::size_t size, Mesh& mesh)
{
    const void* zero = std::memchr(bytes, 0, size);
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
        while (words.next(word) && word != "endfacet") {
            if (word == "normal") {
                if (!words.number(normal[0]) || !words.number(normal[1]) || !words.number(normal[2]))
                    throw std::runtime_error("Error in reading normal");
                ++normals;
            } else if (word == "vertex") {
                float p[3];
                if (!words.number(p[0]) || !words.number(p[1]) || !words.number(p[2]))
                    throw std::runtime_error("Error in reading vertex");
                ++corners;
                addCorner(mesh, p[0], p[1], p[2], normal);
            }
        }
        if (corners != 3 || normals != 1)
            throw std::runtime_error("Bad STL File");
    }
    if (facets == 0)
        throw std::runtime_error("Bad STL File");
}

void parseStl(const char* bytes, std::size_t size, Mesh& mesh)
{
    if (!parseBinaryStl(bytes, size, mesh))
        parseAsciiStl(bytes, size, mesh);
}

std::unique_ptr<Mesh> ReadStl(const std::string& uri)
{
    auto mesh = std::make_unique<Mesh>();
    const bool local = uri.find("://") == std::string::npos || uri.starts_with("station") || uri.starts_with("file");
    if (local) {
        const auto path = UriToFilePath(uri);
        std::ifstream in(path, std::ios::binary);
        if (!in.good())
            throw std::runtime_error(path.string());
        in.seekg(0, std::ios::end);
        const auto size = static_cast<std::size_t>(in.tellg());
        in.seekg(0);
        std::vector<char> buffer(size);
        if (size > 0 && !in.read(buffer.data(), static_cast<std::streamsize>(size)))
            throw std::runtime_error(path.string());
        parseStl(buffer.data(), size, *mesh);
        return mesh;
    }
    if (!uri.starts_with("resource://") && !uri.starts_with("vtlib://"))
        throw std::runtime_error("unknown uri scheme: " + uri);
    const auto buffer = ReadFileFromURI(uri);
    if (!buffer)
        throw std::runtime_error("cannot read " + uri);
    parseStl(buffer->data(), buffer->size(), *mesh);
    return mesh;
}

} // namespace vtl::visual
