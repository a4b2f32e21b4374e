/*
 * Feeds the point cloud readers stored files, files built in place and things that are no regular
 * files. createReader() picks a reader from the path's extension; its read() fills points, and
 * PCDReader has a second form that fills normals too. Many output vectors start with marker
 * values, which shows what a read does to them: success replaces the contents, while a refusal
 * returns false, keeps the caller's points and leaves normals empty. The malformed inputs form one
 * table, run through the reader their names select and, for PCD, through both forms of read().
 */
#include "PcdBytes.h"
#include "TempFolder.h"

#include "pointcloud/PCDReader.h"
#include "pointcloud/PlyReader.h"
#include "pointcloud/TextReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <typeinfo>

namespace vtl::pcd::test {
namespace {

using Point = vtl::rob::PosTemplate<float>;
using Normal = vtl::rob::Vec3Template<float>;

// Stored clouds are only read from here; files that a test makes itself go into a TempFolder.
const std::filesystem::path dataDir = std::filesystem::path(KORVELLE_TEST_DATA_DIR) / "pointcloud";

// No file is opened here, the path alone decides. What counts is the last extension of the last
// component: "cloud.pcd.txt" is text, and "folder.pcd/cloud" has none. A name such as ".pcd" is a
// file name starting with a dot, not an extension. Whatever is neither PCD nor PLY, even an empty
// path, goes to TextReader.
TEST(CreateReader, ChoosesByCaseFoldedExtension)
{
    const struct {
        const char *path;
        const std::type_info &reader;
    } cases[] = {
        {"cloud.pcd", typeid(PCDReader)},         {"/data/cloud.PCD", typeid(PCDReader)},
        {"cloud.Pcd", typeid(PCDReader)},         {"cloud.txt.pcd", typeid(PCDReader)},
        {"scan.PLY", typeid(PlyReader)},          {"scan.ply", typeid(PlyReader)},
        {"cloud.txt", typeid(TextReader)},        {"cloud.xyz", typeid(TextReader)},
        {"cloud.csv", typeid(TextReader)},        {"cloud", typeid(TextReader)},
        {"cloud.pcd.txt", typeid(TextReader)},    {".pcd", typeid(TextReader)},
        {"folder.pcd/cloud", typeid(TextReader)}, {"", typeid(TextReader)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const std::unique_ptr<ReaderBase> reader = createReader(c.path);
        ASSERT_TRUE(reader);
        // Through a reference to the polymorphic base, typeid gives the class of the object;
        // applied to the smart pointer it would give the pointer's own type.
        const ReaderBase &r = *reader;
        EXPECT_EQ(typeid(r), c.reader);
    }
}

TEST(PCDReader, ReadsNormalsExactlyAsStored)
{
    std::vector<Point> points;
    // The marker must be gone afterwards: a fourth normal would mean that the read appended.
    std::vector<Normal> normals{{7, 7, 7}};
    ASSERT_TRUE(PCDReader().read(dataDir / "normals_ascii.pcd", points, normals));
    ASSERT_EQ(points.size(), 3u);
    ASSERT_EQ(normals.size(), 3u);
    EXPECT_EQ(points[1].x, -1.5f);
    EXPECT_EQ(points[1].y, 0.25f);
    EXPECT_EQ(points[1].z, 1000.0f);
    EXPECT_EQ(normals[0].z, 2.0f); // not normalised
    EXPECT_EQ(normals[1].x, 0.6f);
    EXPECT_EQ(normals[1].y, 0.8f);
    // A normal that is not a number stays in its place and does not remove its point.
    EXPECT_TRUE(std::isnan(normals[2].x));

    // The two-argument read gives the same points.
    std::vector<Point> only;
    // The name given to createReader() only selects the class; the file read is the one passed to
    // read().
    ASSERT_TRUE(createReader("x.pcd")->read(dataDir / "normals_ascii.pcd", only));
    ASSERT_EQ(only.size(), 3u);
    EXPECT_EQ(only[2].z, 6.0f);
}

TEST(PCDReader, FileWithoutNormalsGivesPointsInStorageOrderAndNoNormals)
{
    // Five old points against four in the file: a read that appended, or overwrote without
    // shrinking, would miss the expected size.
    std::vector<Point> points{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}};
    std::vector<Normal> normals{{1, 0, 0}};
    ASSERT_TRUE(PCDReader().read(dataDir / "organised_xyz_ascii.pcd", points, normals));
    // A file without normal fields is still a success, so callers must look at normals themselves
    // and not rely on the return value.
    EXPECT_TRUE(normals.empty());
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].x, 1.0f);
    // The invalid point keeps index 1. Were it dropped, the points after it would move up and no
    // longer match their place in the file.
    EXPECT_TRUE(std::isnan(points[1].x) && std::isnan(points[1].y) && std::isnan(points[1].z));
    EXPECT_EQ(points[2].y, 8.0f);
    EXPECT_EQ(points[3].z, 12.0f);
}

TEST(PCDReader, ReadsBinaryBodies)
{
    TempFolder folder;
    // The 14 floats are two records of seven. The second starts at the value 4, so its position is
    // (4, 5, 6) and its normal (1, 0, 0); the last float of each record is the curvature, for
    // which the reader has no output.
    const auto file = folder.write("b.pcd", binaryPcd("x y z normal_x normal_y normal_z curvature", 7,
                                                      {1, 2, 3, 0, 0, 1, 0, 4, 5, 6, 1, 0, 0, 0}, 2));
    std::vector<Point> points;
    std::vector<Normal> normals;
    ASSERT_TRUE(PCDReader().read(file, points, normals));
    ASSERT_EQ(points.size(), 2u);
    ASSERT_EQ(normals.size(), 2u);
    EXPECT_EQ(points[1].z, 6.0f);
    EXPECT_EQ(normals[1].x, 1.0f);
    EXPECT_EQ(normals[0].z, 1.0f);
}

TEST(PCDReader, ReadsCompressedBodies)
{
    std::vector<Point> points;
    std::vector<Normal> normals;
    ASSERT_TRUE(PCDReader().read(dataDir / "normals_compressed.pcd", points, normals));
    ASSERT_EQ(points.size(), 20u);
    ASSERT_EQ(normals.size(), 20u);
    // A compressed PCD body stores all values of one field before those of the next, so a point
    // from the middle shows that the fields were put back together correctly.
    EXPECT_EQ(points[7].x, 7.0f);
    EXPECT_EQ(points[7].y, 14.0f);
    EXPECT_EQ(normals[19].z, 1.0f);
}

TEST(PCDReader, RejectedBodyWithNormalsLeavesPointsAndNormals)
{
    TempFolder folder;
    // The header announces 3 points; the body holds one and a half.
    const auto file = folder.write("short.pcd", binaryPcd("x y z normal_x normal_y normal_z curvature", 7,
                                                          {1, 2, 3, 0, 0, 1, 0, 4, 5, 6}, 3));
    std::vector<Point> points{{9, 9, 9}};
    std::vector<Normal> normals{{1, 1, 1}};
    EXPECT_FALSE(PCDReader().read(file, points, normals));
    // The two outputs differ on failure: normals is emptied, while points keeps what the caller
    // had.
    EXPECT_TRUE(normals.empty());
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, 9.0f);
}

TEST(PlyReader, ReadsOnlyTheVerticesOfAMesh)
{
    std::vector<Point> points;
    // The faces left out are the log's business, not standard error's.
    ::testing::internal::CaptureStderr();
    const bool read = createReader("t.ply")->read(dataDir / "tetrahedron_ascii.ply", points);
    // Fetching the text also ends the capture, so it comes before the assertion on read. An early
    // return there would leave standard error redirected for later tests.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(read);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1].x, 1.0f);
    EXPECT_EQ(points[3].z, 1.0f);

    TempFolder folder;
    std::string binary = "ply\nformat binary_little_endian 1.0\nelement vertex 2\nproperty float x\n"
                         "property float y\nproperty float z\nend_header\n";
    // Copied as they lie in memory, so the little-endian format named in the header holds on a
    // little-endian machine.
    const float values[] = {1.5f, 2.5f, 3.5f, -1, -2, -3};
    binary.append(reinterpret_cast<const char *>(values), sizeof values);
    ASSERT_TRUE(PlyReader().read(folder.write("b.ply", binary), points));
    // points held the four vertices of the mesh before this read, so the size shows again that the
    // contents are replaced.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].y, 2.5f);
    EXPECT_EQ(points[1].z, -3.0f);
}

// Outside input: whatever the bytes claim, the readers answer false and keep
// the caller's points, without exhausting memory or crashing.
TEST(Readers, MalformedFilesFailCleanly)
{
    // Announces 2000000000 points of 12 bytes, about 24 GB, over bodies of a few bytes. Memory
    // reserved on the header's word alone would be exhausted. The text stops before the DATA line
    // so that each case can add its own encoding.
    const std::string pcdHeader = "VERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\n"
                                  "WIDTH 2000000000\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS 2000000000\n";
    // The length is given because the bytes contain zeros, at which a string built from the
    // pointer alone would end. The literal is split before "abcd" because those letters are hex
    // digits and would otherwise become part of the last escape.
    const std::string compressedBody("\x04\x00\x00\x00\x00\x00\x00\x80" "abcd", 12);
    const std::string smallCompressed = "VERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\nWIDTH 2\n"
                                        "HEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS 2\nDATA binary_compressed\n" +
                                        std::string("\x04\x00\x00\x00\x18\x00\x00\x00" "abcd", 12);
    const std::string plyHeader = "ply\nformat ascii 1.0\nelement vertex 2000000000\nproperty float x\n"
                                  "property float y\nproperty float z\nend_header\n";
    // Each name becomes a file name, and its extension picks the reader, so it must end in .pcd or
    // .ply. Most cases set the header against the body or against itself: ascii_short_body
    // announces 3 points and has 2 lines, short_binary needs 3 * 12 = 36 bytes and has 6, and
    // organised_shape_mismatch claims 2 * 2 points for one vertex. Others are complete but of a
    // form the readers refuse, such as a blank header line, a repeated field or a list property on
    // the vertex.
    const struct {
        const char *name;
        std::string content;
    } cases[] = {
        {"garbage.pcd", "garbage\n"},
        {"empty.pcd", ""},
        {"huge_ascii.pcd", pcdHeader + "DATA ascii\n1 2 3\n"},
        {"huge_binary.pcd", pcdHeader + "DATA binary\n123456789012"},
        {"huge_compressed.pcd", pcdHeader + "DATA binary_compressed\n" + compressedBody},
        {"bad_compressed.pcd", smallCompressed},
        {"ascii_short_body.pcd", "VERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\nWIDTH 3\n"
                                 "HEIGHT 1\nPOINTS 3\nDATA ascii\n1 2 3\n4 5 6\n"},
        {"binary_without_header.pcd", "DATA binary\n"},
        {"sizes_without_fields.pcd", "VERSION 0.7\nFIELDM x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\nWIDTH 1\n"
                                     "HEIGHT 1\nPOINTS 1\nDATA ascii\n1 2 3\n"},
        {"types_missing.pcd", "VERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\nCOUNT 1 1 1\nWIDTH 1\nHEIGHT 1\n"
                              "POINTS 1\nDATA binary\n123456789012"},
        {"no_points.pcd", "VERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\nWIDTH 0\n"
                          "HEIGHT 1\nPOINTS 0\nDATA binary\n"},
        // found by fuzzing: 16 bytes unpack, yet two points of x, y (4 bytes)
        // and z (8 bytes) need 32, which PCL copied from the 16-byte buffer
        {"compressed_size_mismatch.pcd",
         "VERSION 0.7\nFIELDS x y z\nSIZE 4 4 8\nTYPE F F F\nCOUNT 1 1 1\nWIDTH 2\nHEIGHT 1\nPOINTS 2\n"
         "DATA binary_compressed\n" + std::string("\x11\x00\x00\x00\x10\x00\x00\x00\x0f", 9) +
             std::string(16, '\x01')},
        // found by fuzzing: a line of blanks in the header made PCL dereference null
        {"blank_header_line.pcd", "VERSION 0.7\n \t\r\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\nWIDTH 1\n"
                                  "HEIGHT 1\nPOINTS 1\nDATA ascii\n1 2 3\n"},
        {"crlf_blank_header_line.pcd", "VERSION 0.7\r\n\r\nFIELDS x y z\r\nSIZE 4 4 4\r\nTYPE F F F\r\nCOUNT 1 1 1\r\n"
                                       "WIDTH 1\r\nHEIGHT 1\r\nPOINTS 1\r\nDATA ascii\r\n1 2 3\r\n"},
        // found by fuzzing: PCL read freed memory on a field name with NUL bytes
        {"nul_in_field_name.pcd", "VERSION 0.7\nFIELDS x y z normal_" + std::string(3, '\0') +
                                      "x\nSIZE 4 4 4 4\nTYPE F F F F\nCOUNT 1 1 1 1\nWIDTH 1\nHEIGHT 1\nPOINTS 1\n"
                                      "DATA ascii\n1 2 3 4\n"},
        {"repeated_field.pcd", "VERSION 0.7\nFIELDS x y z x\nSIZE 4 4 4 4\nTYPE F F F F\nCOUNT 1 1 1 1\nWIDTH 1\n"
                               "HEIGHT 1\nPOINTS 1\nDATA ascii\n1 2 3 4\n"},
        // found by fuzzing: PCL went on reading header lines in the body, and
        // the fields it found there overran the point buffer
        {"header_lines_in_body.pcd", "VERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\nWIDTH 1\n"
                                     "HEIGHT 1\nPOINTS 1\nDATA binary\nFIELDS a b c d e f g h\n" + std::string(24, '\0')},
        // found by fuzzing: PCL copied x, y and z past the buffer of a cloud
        // whose fields lack y and z
        {"fields_without_position.pcd",
         "VERSION 0.7\nFIELDS x o j normal_x normal_y normal_z curvature\nSIZE 4 4 4 4 4 4 4\n"
         "TYPE F F F F F F F\nCOUNT 1 1 1 1 1 1 1\nWIDTH 1\nHEIGHT 1\nPOINTS 1\nDATA ascii\n1 2 3 4 5 6 7\n"},
        {"garbage.ply", "garbage\n"},
        // found by fuzzing: PCL asserts on an indented obj_info line
        {"indented_obj_info.ply", "ply\n\tobj_info x\nformat ascii 1.0\nelement vertex 1\nproperty float x\n"
                                  "property float y\nproperty float z\nend_header\n1 2 3\n"},
        {"organised_shape_mismatch.ply", "ply\nformat ascii 1.0\nobj_info num_cols 2\nobj_info num_rows 2\n"
                                         "element vertex 1\nproperty float x\nproperty float y\nproperty float z\n"
                                         "end_header\n1 2 3\n"},
        // found by fuzzing: PCL indexed into the empty cloud of these
        {"no_vertex_element.ply", "ply\nformat ascii 1.0\nelement face 1\nproperty list uchar int vertex_indices\n"
                                  "end_header\n3 0 1 2\n"},
        {"no_vertices.ply", "ply\nformat ascii 1.0\nelement vertex 0\nproperty float x\nproperty float y\n"
                            "property float z\nend_header\n"},
        {"vertex_without_z.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
                                 "end_header\n1 2\n"},
        {"empty.ply", ""},
        {"huge.ply", plyHeader + "1 2 3\n"},
        {"vertex_list.ply", "ply\nformat binary_little_endian 1.0\nelement vertex 1\nproperty float x\n"
                            "property float y\nproperty float z\nproperty list uchar int vertex_indices\n"
                            "end_header\n123456789012\x03" + std::string(12, '\0')},
        {"short_binary.ply", "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\n"
                             "property float y\nproperty float z\nend_header\n123456"},
    };
    TempFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder.write(c.name, c.content);
        // The single marker point reveals a read that clears, fills or extends the vector before
        // it fails.
        std::vector<Point> points{{9, 9, 9}};
        std::vector<Normal> normals;
        // Starts as true so that a read that throws before returning cannot pass for one that
        // answered false.
        bool ok = true;
        EXPECT_NO_THROW(ok = createReader(file)->read(file, points));
        EXPECT_FALSE(ok);
        EXPECT_EQ(points.size(), 1u);
        // The form with normals is a separate call and has to refuse the same bytes, with the
        // marker point still in place.
        if (file.extension() == ".pcd") {
            EXPECT_NO_THROW(ok = PCDReader().read(file, points, normals));
            EXPECT_FALSE(ok);
            EXPECT_EQ(points.size(), 1u);
            EXPECT_TRUE(normals.empty());
        }
    }
}

// A device never ends and a FIFO holds its reader until someone writes: a
// station's cloud may name either, so no reader opens anything but a file.
TEST(Readers, DevicesFifosAndFoldersAreFalseWithoutReading)
{
    TempFolder folder;
    std::vector<Point> points;
    std::vector<Normal> normals;
    // The links give the device a name with each extension. The link is no device itself, so a
    // reader has to look at what it points to.
    for (const char *name : {"zero.pcd", "zero.ply", "zero.txt"})
        std::filesystem::create_symlink("/dev/zero", folder.path() / name);
    // Owner read and write are granted, so a refusal does not come from missing permissions. A
    // reader that opened the pipe would block, and the test would hang instead of failing.
    for (const char *name : {"pipe.pcd", "pipe.ply", "pipe.txt"})
        ASSERT_EQ(::mkfifo((folder.path() / name).c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path() / "folder.pcd");
    for (const char *name : {"zero", "pipe"}) {
        SCOPED_TRACE(name);
        // The readers are created directly, so each is tested on its own type of name whatever
        // createReader() would choose.
        const std::filesystem::path stem = folder.path() / name;
        EXPECT_FALSE(PCDReader().read(stem.string() + ".pcd", points));
        EXPECT_FALSE(PCDReader().read(stem.string() + ".pcd", points, normals));
        EXPECT_FALSE(PlyReader().read(stem.string() + ".ply", points));
        EXPECT_FALSE(TextReader().read(stem.string() + ".txt", points));
    }
    EXPECT_FALSE(PCDReader().read(folder.path() / "folder.pcd", points, normals));
    // Checked once after all the reads, as the vectors are shared and none of the calls may add to
    // them.
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(normals.empty());
}

// A path that does not exist is an ordinary false, as with malformed content; an exception would
// fail the test.
TEST(Readers, MissingFileIsFalse)
{
    TempFolder folder;
    std::vector<Point> points;
    std::vector<Normal> normals;
    EXPECT_FALSE(PCDReader().read(folder.path() / "none.pcd", points));
    EXPECT_FALSE(PCDReader().read(folder.path() / "none.pcd", points, normals));
    EXPECT_FALSE(PlyReader().read(folder.path() / "none.ply", points));
}

} // namespace
} // namespace vtl::pcd::test
