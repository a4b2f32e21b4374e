/*
 * Writes small clouds with PCDWriter into a temporary folder and checks them twice: byte by byte
 * against a header built here, and by reading them back with PCDReader. makeCloud() supplies the
 * values, expectedHeader() the text that must come first, and floatsAfter() the records behind it.
 * Input the writer does not take gives false and no file, while a target that cannot be created or
 * replaced throws std::runtime_error. Several tests count the folder's entries, which also reveals
 * a temporary file left behind.
 */
#include "TempFolder.h"

#include "pointcloud/PCDReader.h"
#include "pointcloud/PCDWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace vtl::pcd::test {
namespace {

using Point = vtl::rob::PosTemplate<float>;
using Normal = vtl::rob::Vec3Template<float>;

// Only the length of perField matters: "123" yields "SIZE 4 4 4" and three entries in TYPE and
// COUNT. It must therefore have as many characters as fields has names. The cloud is one row, so
// WIDTH and POINTS are both n.
std::string expectedHeader(const std::string &fields, const std::string &perField, std::size_t n)
{
    auto repeat = [&](const char *v) {
        std::string s;
        for (std::size_t i = 0; i < perField.size(); ++i)
            s += std::string(" ") + v;
        return s;
    };
    const std::string count = std::to_string(n);
    return "# .PCD v0.7 - Point Cloud Data file format\nVERSION 0.7\nFIELDS " + fields + "\nSIZE" + repeat("4") +
           "\nTYPE" + repeat("F") + "\nCOUNT" + repeat("1") + "\nWIDTH " + count + "\nHEIGHT 1\n" +
           "VIEWPOINT 0 0 0 1 0 0 0\nPOINTS " + count + "\nDATA binary\n";
}

// offset must not exceed the size, or the unsigned subtraction wraps round; callers compare header
// and size first. The bytes are copied because a float at an arbitrary offset in the string may be
// misaligned.
std::vector<float> floatsAfter(const std::string &bytes, std::size_t offset)
{
    std::vector<float> values((bytes.size() - offset) / 4);
    std::memcpy(values.data(), bytes.data() + offset, values.size() * 4);
    return values;
}

// Appends n points that differ from one another, with normals of unit length. Point 2 is (2, -1,
// 1.5).
void makeCloud(std::size_t n, std::vector<Point> &points, std::vector<Normal> &normals)
{
    for (std::size_t i = 0; i < n; ++i) {
        const float f = static_cast<float>(i);
        points.emplace_back(f, -f * 0.5f, f * 0.25f + 1);
        normals.emplace_back(std::cos(f), std::sin(f), 0.0f);
    }
}

TEST(PCDWriter, WritesBinaryRecordsWithNormalsAndReadsThemBack)
{
    TempFolder folder;
    std::vector<Point> points;
    std::vector<Normal> normals;
    makeCloud(1000, points, normals);
    const auto file = folder.path() / "PointCloud_1.pcd";
    ASSERT_TRUE(PCDWriter().write(file, points, normals, true));

    const std::string bytes = TempFolder::readAll(file);
    const std::string header = expectedHeader("x y z normal_x normal_y normal_z curvature", "1234567", 1000);
    ASSERT_EQ(bytes.substr(0, header.size()), header);
    // Seven floats of 4 bytes make 28 bytes per point, with no padding between records.
    ASSERT_EQ(bytes.size(), header.size() + 1000 * 28);
    const std::vector<float> values = floatsAfter(bytes, header.size());
    for (std::size_t i : {std::size_t(0), std::size_t(1), std::size_t(999)}) {
        SCOPED_TRACE(i);
        // Record 999 starts at float 6993 and ends at 6999, the last of 7000.
        const float *record = &values[i * 7];
        EXPECT_EQ(record[0], points[i].x);
        EXPECT_EQ(record[1], points[i].y);
        EXPECT_EQ(record[2], points[i].z);
        EXPECT_EQ(record[3], normals[i].x);
        EXPECT_EQ(record[4], normals[i].y);
        EXPECT_EQ(record[5], normals[i].z);
        EXPECT_EQ(record[6], 0.0f);
    }

    std::vector<Point> readPoints;
    std::vector<Normal> readNormals;
    // Binary floats keep every bit, so the comparisons below can be exact, even for the sines and
    // cosines.
    ASSERT_TRUE(PCDReader().read(file, readPoints, readNormals));
    ASSERT_EQ(readPoints.size(), 1000u);
    ASSERT_EQ(readNormals.size(), 1000u);
    for (std::size_t i = 0; i < 1000; ++i) {
        ASSERT_EQ(readPoints[i].x, points[i].x);
        ASSERT_EQ(readPoints[i].y, points[i].y);
        ASSERT_EQ(readPoints[i].z, points[i].z);
        ASSERT_EQ(readNormals[i].x, normals[i].x);
        ASSERT_EQ(readNormals[i].y, normals[i].y);
        ASSERT_EQ(readNormals[i].z, normals[i].z);
    }
}

TEST(PCDWriter, WritesPositionsOnlyWithoutAMatchingNormalPerPoint)
{
    TempFolder folder;
    std::vector<Point> points;
    std::vector<Normal> normals;
    makeCloud(1000, points, normals);
    // With 999 normals for 1000 points no normal is written at all, not even for the points that
    // have one.
    normals.pop_back();
    std::vector<Normal> none;
    for (const std::vector<Normal> *given : {&normals, &none}) {
        SCOPED_TRACE(given->size());
        // The two rounds write n999.pcd and n0.pcd, so neither replaces the other's file.
        const auto file = folder.path() / ("n" + std::to_string(given->size()) + ".pcd");
        ASSERT_TRUE(PCDWriter().write(file, points, *given, true));
        const std::string bytes = TempFolder::readAll(file);
        const std::string header = expectedHeader("x y z", "123", 1000);
        ASSERT_EQ(bytes.substr(0, header.size()), header);
        ASSERT_EQ(bytes.size(), header.size() + 1000 * 12);
        const std::vector<float> values = floatsAfter(bytes, header.size());
        EXPECT_EQ(values[3 * 999 + 2], points[999].z);
    }
}

TEST(PCDWriter, WritesNotANumberAsItIs)
{
    TempFolder folder;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto file = folder.path() / "nan.pcd";
    ASSERT_TRUE(PCDWriter().write(file, {{1, 2, 3}, {nan, 5, 6}}, true));
    std::vector<Point> points;
    ASSERT_TRUE(PCDReader().read(file, points));
    ASSERT_EQ(points.size(), 2u);
    // NaN is unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(points[1].x));
    EXPECT_EQ(points[1].z, 6.0f);
}

TEST(PCDWriter, EmptyInputOrAsciiRequestWritesNothing)
{
    TempFolder folder;
    const auto file = folder.path() / "none.pcd";
    const std::vector<Point> empty;
    EXPECT_FALSE(PCDWriter().write(file, empty, true));
    EXPECT_FALSE(PCDWriter().write(file, empty, std::vector<Normal>{}, true));
    EXPECT_FALSE(PCDWriter().write(file, {{1, 2, 3}}, false));
    EXPECT_FALSE(PCDWriter().write(file, {{1, 2, 3}}, {{0, 0, 1}}, false));
    // Covers all four calls above, and temporary files as well as the target.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(PCDWriter, ReplacesAnExistingFileAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    const auto file = folder.write("cloud.pcd", "old content");
    // Binding the temporary to a reference keeps it alive until the test ends, and the call goes
    // through the base class.
    WriterBase &&writer = PCDWriter();
    ASSERT_TRUE(writer.write(file, {{1, 2, 3}}, true));
    std::vector<Point> points;
    ASSERT_TRUE(PCDReader().read(file, points));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(PCDWriter, FolderThatCannotTakeTheFileThrowsAndKeepsTheOldFile)
{
    TempFolder folder;
    // The writer does not create a parent folder that is missing; it throws.
    EXPECT_THROW(PCDWriter().write(folder.path() / "missing" / "cloud.pcd", {{1, 2, 3}}, true), std::runtime_error);

    // A folder standing where the file should go: the rename fails, the
    // folder stays and no temporary file is left.
    std::filesystem::create_directory(folder.path() / "taken.pcd");
    // The file inside shows afterwards that the folder was neither emptied nor replaced.
    folder.write("taken.pcd/keep", "x");
    EXPECT_THROW(PCDWriter().write(folder.path() / "taken.pcd", {{1, 2, 3}}, {{0, 0, 1}}, true), std::runtime_error);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "taken.pcd" / "keep"));
    // The one entry is taken.pcd, so the first write left nothing here either, not even the folder
    // "missing".
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

} // namespace
} // namespace vtl::pcd::test
