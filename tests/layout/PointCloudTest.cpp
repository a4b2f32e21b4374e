/*
 * Checks how point clouds move between point lists, files and the station: import with
 * PointCloud::Build, opening with PointCloud::Create and replacement with setPoints. An import
 * writes a PCD file with normals into the station's data folder, and the cloud's uri names it for
 * later openings. The tests compare the object's points, the file on disk and the registered or
 * listed objects, since a failed step must not leave one of them changed without the others. Many
 * expected counts start from the 25 points of gridPoints.
 */
#include "LayoutFixture.h"

#include "layout/LayoutApi.h"
#include "layout/PointCloud.h"

#include "pointcloud/PCDReader.h"
#include "station/Uri.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace layouttest {
namespace {

using vtl::layout::Layout;
using vtl::layout::PointCloud;
using Point = vtl::rob::PosTemplate<float>;

class PointCloudTest : public LayoutStationTest
{
protected:
    std::filesystem::path writePly(const std::string& name, const std::vector<std::array<float, 3>>& points)
    {
        const auto file = dir / name;
        std::ofstream out(file, std::ios::binary);
        out << "ply\nformat ascii 1.0\nelement vertex " << points.size()
            << "\nproperty float x\nproperty float y\nproperty float z\nend_header\n";
        for (const auto& p : points)
            out << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
        return file;
    }

    // A "pointcloud" element naming uri, created as when a station opens.
    PointCloud* create(unsigned id, const std::string& uri)
    {
        // The file type and uri must be set before Create, which reads the file they name. No
        // point list is passed, so what the cloud holds comes from that file.
        auto element = station->appendObject("pointcloud", id, "Cloud");
        element->Set("geometry/file_type", std::string("pcd"));
        element->Set("geometry/uri", uri);
        return own(PointCloud::Create(element));
    }

    // Reads the file directly with PCDReader. Opening it as a PointCloud would not do, because
    // that computes missing normals and can store them, hiding what the file held before.
    static std::size_t storedNormals(const std::filesystem::path& file)
    {
        std::vector<Point> points;
        std::vector<vtl::rob::Vec3Template<float>> normals;
        EXPECT_TRUE(vtl::pcd::PCDReader().read(file, points, normals));
        return normals.size();
    }
};

TEST_F(PointCloudTest, ImportFromPly_WritesNormalsOnce)
{
    const auto ply = writePly("scan.ply", gridPoints());
    // Read before Build, because the new file is named after this number and not after the
    // object's id 500.
    const unsigned number = sdf::SdfManager::NextId();
    PointCloud* cloud = PointCloud::Build(500, ply);
    EXPECT_EQ(cloud->getName(), "scan");
    EXPECT_EQ(cloud->getObjParentId(), 0u);
    EXPECT_EQ(cloud->getFileType(), "pcd");
    EXPECT_EQ(cloud->getUri(), "station://data/PointCloud_" + std::to_string(number) + ".pcd");
    EXPECT_NE(number, 500u);
    EXPECT_EQ(cloud->points().size(), 25u);
    ASSERT_EQ(cloud->normals().size(), 25u);
    // Point 12 is the middle one of the 25. A plane's normal may point either way, so only the
    // size of its z part is checked.
    EXPECT_NEAR(std::abs(cloud->normals()[12].z), 1.0f, 1e-5f);
    const auto file = folder / "data" / ("PointCloud_" + std::to_string(number) + ".pcd");
    EXPECT_EQ(storedNormals(file), 25u);

    // Opening the saved station only reads the file. The object goes as a
    // closing station's objects go; its element stays.
    sdf::SdfManager::Remove(500);
    delete cloud;
    reopen();
    const auto before = inodeOf(file);
    ASSERT_EQ(Layout::inst()->pointclouds().size(), 1u);
    EXPECT_EQ(Layout::inst()->pointclouds().front()->normals().size(), 25u);
    EXPECT_EQ(inodeOf(file), before);
}

TEST_F(PointCloudTest, OpeningAFileWithoutNormals_StoresThemOnce)
{
    writeAsciiPcd(folder / "data" / "plain.pcd", gridPoints());
    writeAsciiPcd(folder / "data" / "pair.pcd", {{0, 0, 0}, {1, 0, 0}});
    // A file replaced by a new one gets another inode, so comparing inodes shows a rewrite without
    // looking at the contents.
    const auto first = inodeOf(folder / "data" / "plain.pcd");

    PointCloud* cloud = create(600, "station://data/plain.pcd");
    EXPECT_EQ(cloud->normals().size(), 25u);
    EXPECT_NE(inodeOf(folder / "data" / "plain.pcd"), first);
    EXPECT_EQ(storedNormals(folder / "data" / "plain.pcd"), 25u);

    const auto rewritten = inodeOf(folder / "data" / "plain.pcd");
    // The order matters: this second cloud finds the normals that cloud 600 stored, and so has no
    // reason to write the file again.
    EXPECT_EQ(create(601, "station://data/plain.pcd")->normals().size(), 25u);
    EXPECT_EQ(inodeOf(folder / "data" / "plain.pcd"), rewritten);

    // Too few points for normals: the file stays as it is.
    const auto pair = inodeOf(folder / "data" / "pair.pcd");
    PointCloud* small = create(602, "station://data/pair.pcd");
    EXPECT_EQ(small->points().size(), 2u);
    // Two points lie on a line and fix no plane, so there is nothing to compute a normal from.
    EXPECT_TRUE(small->normals().empty());
    EXPECT_EQ(inodeOf(folder / "data" / "pair.pcd"), pair);
}

TEST_F(PointCloudTest, FilesOutsideTheStation_AreReadButNeverRewritten)
{
    const auto outside = dir / "outside.pcd";
    writeAsciiPcd(outside, gridPoints());
    const std::string before = readFile(outside);
    PointCloud* cloud = create(610, "file://" + outside.string());
    EXPECT_EQ(cloud->points().size(), 25u);
    // The normals are computed in memory as for a station file; only storing them is left out,
    // which the byte comparison below confirms.
    EXPECT_EQ(cloud->normals().size(), 25u);
    EXPECT_EQ(readFile(outside), before);

    // Unreadable or escaping uris leave the cloud empty.
    for (const std::string uri : {"station://../outside.pcd", "station://data/missing.pcd", "nope://x", ""}) {
        SCOPED_TRACE(uri);
        // Static, so the count goes on from one pass of the loop to the next and the four uris get
        // ids 620 to 623. A plain local would start at 620 again each time.
        static unsigned id = 620;
        PointCloud* empty = create(id++, uri);
        EXPECT_TRUE(empty->points().empty());
        EXPECT_TRUE(empty->normals().empty());
    }
}

TEST_F(PointCloudTest, NonFinitePoints_AreDroppedAndReportedOnceWithTheirCount)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Point> points;
    for (const auto& p : gridPoints())
        points.emplace_back(p[0], p[1], p[2]);
    // Four unusable points join the 25 good ones, with the bad value in x, y or z and of either
    // sign for infinity. One bad coordinate is enough to drop a point.
    points.emplace_back(nan, 0, 0);
    points.emplace_back(0, 0, nan);
    points.emplace_back(inf, 0, 0);
    points.emplace_back(0, -inf, 0);

    // The recorder has to exist before Build, or the event sent during the import would be missed.
    BrokerRecorder recorder;
    PointCloud* cloud = own(PointCloud::Build(700, "Mixed", makePose(1, 0, 0), points));
    EXPECT_EQ(cloud->points().size(), 25u);
    for (const auto& point : cloud->points())
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"70002"}));
    // The first supplement is the number of dropped points: 29 given, 25 kept, 4 reported in one
    // event.
    EXPECT_EQ(recorder.supplements, (std::vector<std::array<std::string, 3>>{{"4", "", ""}}));
    EXPECT_TRUE(cloud->getPose().isApprox(makePose(1, 0, 0)));

    // A list without a usable point reads the file of the new uri, which does
    // not exist yet: an empty cloud, and no file written.
    for (const auto& unusable : {std::vector<Point>{}, std::vector<Point>{{nan, 1, 1}, {1, inf, 1}}}) {
        SCOPED_TRACE(unusable.size());
        // The list sizes 0 and 2 give the ids 701 and 703.
        const unsigned id = 701 + static_cast<unsigned>(unusable.size());
        PointCloud* empty = own(PointCloud::Build(id, "Empty", makePose(0, 0, 0), unusable));
        EXPECT_EQ(sdf::SdfManager::Get(id), empty);
        EXPECT_TRUE(empty->points().empty());
        EXPECT_TRUE(empty->normals().empty());
        EXPECT_FALSE(std::filesystem::exists(vtl::UriToFilePath(empty->getUri())));
    }
    // One event came from the mixed list and one from the list of two bad points. The empty list
    // had nothing to drop and reported nothing.
    EXPECT_EQ(recorder.events.size(), 2u) << "the NaN list reports its dropped points";

    // A stored file is cleaned of its non-finite points on every load,
    // silently (too few points for normals, so the file keeps them).
    writeAsciiPcd(folder / "data" / "holes.pcd", {{0, 0, 0}, {0, nan, 0}, {-inf, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(create(704, "station://data/holes.pcd")->points().size(), 2u);
    EXPECT_EQ(create(705, "station://data/holes.pcd")->points().size(), 2u);
    EXPECT_EQ(recorder.events.size(), 2u);
}

TEST_F(PointCloudTest, FailedImports_AddNothing)
{
    const auto empty = writePly("empty.ply", {});
    const auto text = dir / "notes.txt";
    std::ofstream(text) << "not a point\n";
    for (const auto& file : {empty, text, dir / "missing.pcd"}) {
        SCOPED_TRACE(file.string());
        try {
            PointCloud::Build(710, file);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "read point cloud file error");
        }
    }
    // Appending an empty part leaves a path that ends in a separator and has no file name, which
    // is refused with a different exception than an unreadable file.
    EXPECT_THROW(PointCloud::Build(710, dir / ""), std::invalid_argument);
    EXPECT_TRUE(objectIds("pointcloud").empty());

    // A taken id fails before any file is written.
    const auto ply = writePly("scan.ply", gridPoints());
    own(PointCloud::Build(711, ply));
    // Counts the files in the data folder; the empty braces stand for the end iterator. The same
    // count after the failed Build shows that the id is checked before writing.
    const auto files = std::distance(std::filesystem::directory_iterator(folder / "data"), {});
    EXPECT_THROW(PointCloud::Build(711, ply), std::logic_error);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "data"), {}), files);
    EXPECT_EQ(objectIds("pointcloud").size(), 1u);
}

// A file whose every point has a coordinate that is not finite is refused,
// naming where its first point stands: the line of a text file or body, the
// index in a binary body. Nothing is added.
TEST_F(PointCloudTest, FilesWithoutAFinitePoint_AreRefusedNamingTheFirstBadPoint)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Appends the floats as raw bytes in the host's byte order, which is what the binary cases
    // need on a little-endian machine. Six values make two points.
    const auto binary = [](std::string header, const std::vector<float>& values) {
        header.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
        return header;
    };
    const std::string pcdHeader = "VERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\nWIDTH 2\n"
                                  "HEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS 2\n";
    const std::string plyHeader = "ply\nformat {} 1.0\ncomment made here\nelement vertex 2\nproperty float x\n"
                                  "property float y\nproperty float z\nend_header\n";
    const auto ply = [&plyHeader](const std::string& format) {
        std::string header = plyHeader;
        return header.replace(header.find("{}"), 2, format);
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* place;
    } cases[] = {
        {"scan.xyz", "x y z\n# from the scanner\n\nnan 0 0\n1 inf 1\n", "line 4 holds a point that is not finite"},
        {"scan.txt", "-inf,0,0\r\n0,0,nan\r\n", "line 1 holds a point that is not finite"},
        {"scan.pcd", pcdHeader + "DATA ascii\n\nnan nan nan\nnan 1 1\n", "line 12 holds a point that is not finite"},
        {"packed.pcd", binary(pcdHeader + "DATA binary\n", {inf, 0, 0, 0, -inf, 0}),
         "the point at index 0 is not finite"},
        {"scan.ply", ply("ascii") + "nan 0 0\n0 inf 0\n", "line 9 holds a point that is not finite"},
        {"packed.ply", binary(ply("binary_little_endian"), {0, 0, -inf, inf, 1, 1}),
         "the point at index 0 is not finite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / c.name;
        // Binary mode keeps the bytes as given, including the "\r\n" endings of scan.txt. The
        // temporary stream is closed at the end of the statement, before Build opens the file.
        std::ofstream(file, std::ios::binary) << c.bytes;
        try {
            own(PointCloud::Build(720, file));
            ADD_FAILURE() << "imported";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), file.string() + ": no finite point: " + c.place);
        }
        EXPECT_TRUE(objectIds("pointcloud").empty());
    }
    // One finite point is enough.
    const auto one = dir / "one.xyz";
    std::ofstream(one) << "nan 0 0\n1 2 3\n";
    EXPECT_EQ(own(PointCloud::Build(721, one))->points().size(), 1u);
}

TEST_F(PointCloudTest, FailedWrite_TakesTheElementOutAndThrows)
{
    // The data folder is a file, so no PCD file can be made in it.
    std::filesystem::remove_all(folder / "data");
    std::ofstream(folder / "data") << "in the way";
    const auto ply = writePly("scan.ply", gridPoints());
    EXPECT_THROW(PointCloud::Build(720, ply), std::runtime_error);
    // Both sides are checked: no object under the id, and no pointcloud element left in the
    // station.
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(720));
    EXPECT_TRUE(objectIds("pointcloud").empty());
}

TEST_F(PointCloudTest, RebuildingWithTheSameId_WritesANewFile)
{
    const auto ply = writePly("scan.ply", gridPoints());
    // The uri is copied into a string, because the cloud it comes from is removed on the next
    // line.
    const std::string first = PointCloud::Build(730, ply)->getUri();
    vtl::layout::Remove(730);
    PointCloud* again = own(PointCloud::Build(730, ply));
    // The same object id does not lead to the same file name. Removing the cloud leaves its first
    // file on disk, so reusing that name would overwrite it.
    EXPECT_NE(again->getUri(), first);
    EXPECT_TRUE(std::filesystem::exists(vtl::UriToFilePath(first)));
    EXPECT_TRUE(std::filesystem::exists(vtl::UriToFilePath(again->getUri())));
}

// New points replace the cloud's in its own file, which a later open reads;
// a list without a usable point, or a file that cannot be written, changes
// nothing.
TEST_F(PointCloudTest, SetPoints_RewritesTheOwnFileOrChangesNothing)
{
    const auto ply = writePly("scan.ply", gridPoints());
    PointCloud* cloud = own(PointCloud::Build(740, ply));
    const std::string uri = cloud->getUri();
    // Twenty of the 25 points and one NaN point: 21 are passed and 20 must remain.
    std::vector<Point> fewer(cloud->points().begin(), cloud->points().begin() + 20);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    fewer.emplace_back(nan, 0, 0);
    cloud->setPoints(fewer);
    EXPECT_EQ(cloud->points().size(), 20u);
    EXPECT_EQ(cloud->normals().size(), 20u);
    EXPECT_EQ(cloud->getUri(), uri);
    EXPECT_EQ(storedNormals(vtl::UriToFilePath(uri)), 20u);
    EXPECT_EQ(create(741, uri)->points().size(), 20u);

    EXPECT_THROW(cloud->setPoints({{nan, 1, 1}}), std::runtime_error);
    EXPECT_EQ(cloud->points().size(), 20u);
    // The file cannot be replaced: a folder stands where the new one goes.
    const auto file = vtl::UriToFilePath(uri);
    std::filesystem::create_directory(file.string() + ".new");
    // The entry inside keeps the folder from being empty, so neither a plain remove nor a rename
    // over it can clear the way for the new file.
    std::filesystem::create_directory(file.string() + ".new/x");
    // Ten points differ from the 20 already held, so a change to the object or to the file alone
    // would show in the two checks below.
    EXPECT_THROW(cloud->setPoints(std::vector<Point>(fewer.begin(), fewer.begin() + 10)), std::runtime_error);
    EXPECT_EQ(cloud->points().size(), 20u);
    EXPECT_EQ(storedNormals(file), 20u);
}

} // namespace
} // namespace layouttest
