/*
 * Feeds the STL reader hand-built bytes, strings and short-lived files, and checks the mesh or the
 * error text that comes out. Binary input comes from binaryStl, whose bytes a test may then spoil
 * in place; most text input is spelled out as literals. errorOf and readError turn a thrown
 * std::runtime_error into its text, for input in memory and on disk, so that errors compare like
 * values. Warnings are looked up in the application's log file by the source name handed to
 * parseStl.
 */
#include "FixtureStation.h"

#include "visual/Mesh.h"
#include "visual/STLLoader.h"

#include "common/AppLogger.h"
#include "common/AtomicFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vtl::visual;

namespace {

std::vector<char> binaryStl(std::uint32_t facets, std::size_t extra = 0, const char* header = "")
{
    // 80 header bytes and a 4-byte count come first, then 50 bytes per facet: 12 floats (48 bytes)
    // and 2 bytes left at zero. One facet with one extra byte gives 84 + 50 + 1 = 135.
    std::vector<char> bytes(84 + 50 * facets + extra, 0);
    // The header goes in without its terminator and has to fit in 80 bytes, because the count is
    // written right behind it.
    std::memcpy(bytes.data(), header, std::strlen(header));
    std::memcpy(bytes.data() + 80, &facets, 4);
    for (std::uint32_t f = 0; f < facets; ++f) {
        float values[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
        // The first corner's x carries the facet's number, so a test can tell which facets
        // survived. Facet 1 gets two equal corners this way, and the expected counts still include
        // it.
        values[3] = float(f);
        std::memcpy(bytes.data() + 84 + 50 * f, values, sizeof values);
    }
    return bytes;
}

// An empty result means the text parsed. Only std::runtime_error is caught, so an exception of
// another type escapes and fails the test.
std::string errorOf(const std::string& text)
{
    Mesh mesh;
    try {
        parseStl(text.data(), text.size(), mesh);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

} // namespace

TEST(StlReader, BinaryIsToldBySizeOnly)
{
    // The third case starts with "solid", as text files do, yet is binary because its size matches
    // its count. The last is a single byte too long and is refused.
    for (const auto& [facets, extra, header, binary] :
         std::vector<std::tuple<std::uint32_t, std::size_t, const char*, bool>>{
             {1, 0, "", true}, {0, 0, "", true}, {2, 0, "solid header", true}, {1, 1, "", false}}) {
        SCOPED_TRACE(std::to_string(facets) + " facets, " + std::to_string(extra) + " extra bytes");
        const auto bytes = binaryStl(facets, extra, header);
        Mesh mesh;
        EXPECT_EQ(parseBinaryStl(bytes.data(), bytes.size(), mesh), binary);
        if (binary) {
            EXPECT_EQ(mesh.getVertexCount(), 3u * facets);
            EXPECT_EQ(mesh.getTriangleCount(), facets);
        }
    }
    const auto bytes = binaryStl(1, 1);
    Mesh mesh;
    EXPECT_THROW(parseStl(bytes.data(), bytes.size(), mesh), std::runtime_error) << "135 bytes read as text";
}

TEST(StlReader, AsciiFacetsAndTheirErrors)
{
    // The facet stops before its endfacet, so that a test can add the keyword, leave it out or put
    // something in between.
    const std::string facet = "facet normal 0 0 1\n outer loop\n vertex 0 0 0\n vertex 1 0 0\n vertex 0 1 0\n endloop\n";
    Mesh mesh;
    const std::string good = "solid s\n" + facet + "endfacet\n" + facet + "endfacet\nendsolid s\n";
    parseStl(good.data(), good.size(), mesh);
    EXPECT_EQ(mesh.getVertexCount(), 6u);
    // Both facets have the same corners, and still get six vertices of their own: equal corners
    // are not merged.
    EXPECT_EQ(mesh.getIndices(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(mesh.getNormal(4), (std::array<float, 3>{0, 0, 1}));

    // Each corner takes the normal read before it.
    const std::string late = "solid s\nfacet outer loop vertex 0 0 0 vertex 1 0 0 normal 0 0 1 vertex 0 1 0 endloop "
                             "endfacet\nendsolid s\n";
    Mesh lateMesh;
    parseStl(late.data(), late.size(), lateMesh);
    ASSERT_EQ(lateMesh.getVertexCount(), 3u);
    EXPECT_EQ(lateMesh.getNormal(0), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(lateMesh.getNormal(1), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(lateMesh.getNormal(2), (std::array<float, 3>{0, 0, 1}));

    EXPECT_EQ(errorOf("solid s\n" + facet), "") << "a last facet without endfacet still counts";
    // The facet already has three corners, so a fourth before endfacet is an error.
    EXPECT_EQ(errorOf("solid s\n" + facet + "vertex 1 1 1\nendfacet\n"), "Bad STL File");
    EXPECT_EQ(errorOf("solid s\nfacet normal 0 0 1 normal 0 0 1 vertex 0 0 0 vertex 1 0 0 vertex 0 1 0 endfacet"),
              "Bad STL File");
    EXPECT_EQ(errorOf("SOLID S\nFACET NORMAL 0 0 1\nVERTEX 0 0 0\nENDFACET\n"), "Bad STL File");
    EXPECT_EQ(errorOf("solid s\nfacet normal 0 x 1\n"), "Error in reading normal");
    EXPECT_EQ(errorOf("solid s\nfacet normal 0 0 1 vertex 0 0\n"), "Error in reading vertex");
}

TEST(StlReader, NumbersReadTheSameInEveryLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale call may overwrite what the pointer refers to.
    const std::string saved = old ? old : "C";
    // In this locale the decimal mark is a comma, so a number reader that follows the locale would
    // stop at the point and take 1.5 as 1.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the comma locale de_DE.UTF-8 is missing (scripts/install-deps.sh generates it)";
    const std::string text =
        "solid s\nfacet normal 0 0 1\nouter loop\nvertex 1.5 0 0\nvertex 0 2.25 0\nvertex 0 0 -0.5\nendloop\nendfacet\n";
    Mesh mesh;
    parseStl(text.data(), text.size(), mesh);
    // The locale belongs to the whole process, so it is put back before the results are checked.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_FLOAT_EQ(mesh.getVertex(0).x, 1.5f);
    EXPECT_FLOAT_EQ(mesh.getVertex(1).y, 2.25f);
    EXPECT_FLOAT_EQ(mesh.getVertex(2).z, -0.5f);
}

TEST(StlReader, FilesByPathOrUriAndUnreadableSources)
{
    const auto dir = vtl::common::GetPrivateTempDir();
    const auto file = dir / "stl-reader-box.stl";
    visualtest::WriteStlBox(file, 1, 2, 3);
    // A box has six sides of two triangles each, hence 12.
    EXPECT_EQ(ReadStl(file.string())->getTriangleCount(), 12u);
    EXPECT_EQ(ReadStl("file://" + file.string())->getTriangleCount(), 12u);
    std::filesystem::remove(file);
    EXPECT_THROW(ReadStl(file.string()), std::runtime_error);
    EXPECT_THROW(ReadStl("ftp://host/box.stl"), std::runtime_error) << "unknown scheme";
    EXPECT_THROW(ReadStl("resource://meshes/none.stl"), std::exception) << "no such entry";
}

namespace {

std::string logText()
{
    // The whole log is read, earlier lines included, so a search needs a text that no other test
    // logs.
    std::ifstream in(vtl::AppLogger::inst().file());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readError(const std::string& uri)
{
    try {
        ReadStl(uri);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    // A sentence instead of an empty string, so that a failed comparison shows that nothing was
    // thrown.
    return "read without an error";
}

} // namespace

TEST(StlReader, FacetsWithNonFiniteCornersAreDroppedWithAWarning)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float bad : {inf, -inf, nan}) {
        SCOPED_TRACE(bad);
        // The facets' first corners have x = 0, 1 and 2. The first write below lands at 84 + 50 +
        // 12 + 24 + 8 = 178, in the second facet, and the other at 184, the x of the third facet's
        // normal.
        auto bytes = binaryStl(3);
        // Second facet, third corner, z.
        std::memcpy(bytes.data() + 84 + 50 + 12 + 2 * 12 + 8, &bad, 4);
        // A bad normal alone keeps its facet, with no normal.
        std::memcpy(bytes.data() + 84 + 100, &bad, 4);
        Mesh mesh;
        const std::string source = "binary-hostile.stl";
        parseStl(bytes.data(), bytes.size(), mesh, source);
        EXPECT_EQ(mesh.getTriangleCount(), 2u);
        EXPECT_EQ(mesh.getVertexCount(), 6u);
        EXPECT_FLOAT_EQ(mesh.getVertex(0).x, 0.0f);
        EXPECT_FLOAT_EQ(mesh.getVertex(3).x, 2.0f) << "the facet after the dropped one follows it";
        // The third facet's normal, stored as (bad, 0, 1), is not worked out from the corners: (2,
        // 0, 0), (1, 0, 0), (0, 1, 0) would give (0, 0, -1) by the right-hand rule.
        EXPECT_EQ(mesh.getNormal(3), (std::array<float, 3>{0, 0, 1}));
        for (std::size_t v = 0; v < mesh.getVertexCount(); ++v)
            EXPECT_TRUE(std::isfinite(mesh.getNormal(v)[0]));
    }
    EXPECT_NE(logText().find("binary-hostile.stl: 1 triangle(s) with a non-finite vertex dropped"), std::string::npos);

    const std::string facet = "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n";
    // The middle facet has two bad corners but counts as one dropped triangle. The words inf and
    // nan must read as numbers here, or parsing would end in a vertex error.
    const std::string text = "solid s\n" + facet +
                             "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex inf 0 0\nvertex 0 nan 0\n"
                             "endloop\nendfacet\n" +
                             facet + "endsolid s\n";
    Mesh mesh;
    parseStl(text.data(), text.size(), mesh, "ascii-hostile.stl");
    EXPECT_EQ(mesh.getTriangleCount(), 2u);
    EXPECT_EQ(mesh.getIndices(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_NE(logText().find("ascii-hostile.stl: 1 triangle(s) with a non-finite vertex dropped"), std::string::npos);
}

TEST(StlReader, ErrorsKeepTheirTextsWithTheReasonAfterThem)
{
    Mesh mesh;
    EXPECT_EQ(errorOf(""), "Bad STL File") << "an empty text has no facet";
    EXPECT_THROW(parseStl(nullptr, 0, mesh), std::runtime_error);

    const auto dir = vtl::common::GetPrivateTempDir() / "stl-reader-hostile";
    std::filesystem::create_directories(dir / "folder.stl");
    const auto empty = dir / "empty.stl";
    std::ofstream(empty).close();
    const auto missing = dir / "missing.stl";
    // A file that cannot be opened is named by its path, then why.
    for (const auto& [path, expected] : std::vector<std::pair<std::filesystem::path, std::string>>{
             {dir / "folder.stl", (dir / "folder.stl").string() + ": it is a folder, not a file"},
             {empty, "Bad STL File: the file is empty"},
             {missing, missing.string() + ": no such file"}}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(readError(path.string()), expected);
        EXPECT_EQ(readError("file://" + path.string()), expected);
    }
    const auto bad = dir / "bad.stl";
    {
        // The inner scope closes the stream, which writes the text out before the file is read.
        std::ofstream out(bad);
        out << "solid s\nfacet normal 0 x 1\n";
    }
    EXPECT_EQ(readError(bad.string()), "Error in reading normal") << "the parser's error reaches the caller unchanged";
    std::filesystem::remove_all(dir);
}
