// A station document is outside input: a value of a task, a controller or a
// smart component that cannot be drawn or moved refuses the station, naming
// the element and the value; a URI that names a device, a FIFO or a folder is
// refused before anything reads it.
#include "TestSupport.h"

#include "station/DocumentCheck.h"
#include "station/Manager.h"
#include "station/Uri.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using stationtest::TempDir;
using stationtest::writeRawZip;

namespace {

class DocumentCheckTest : public ::testing::Test
{
protected:
    void TearDown() override { vtl::station::Close(); }

    // A station whose vendor data holds one value of the given type and text.
    fs::path stationWith(const std::string& type, const std::string& text)
    {
        const fs::path archive = dir / "Cell.x";
        writeRawZip(archive, {{"station.sdf", "<?xml version='1.0'?>\n<sdf version=\"1.0\"><station id=\"1\"><name>Cell"
                                              "</name><vendor_data><vendor>Shop</vendor><entry><name>n</name><value "
                                              "type=\"" +
                                                  type + "\">" + text +
                                                  "</value></entry></vendor_data></station></sdf>\n"}});
        return archive;
    }

    TempDir dir;
};

TEST_F(DocumentCheckTest, ValuesThatCannotBeDrawnOrMoved_RefuseTheStationNamingThem)
{
    struct Row {
        const char* type;
        const char* text;
        const char* reason;
    };
    // One row per numeric field kind of the value types.
    const std::vector<Row> rows = {
        {"double", "1e300", "entry 'n' value is 1e+300, beyond ±1e16"},
        {"vector3", "0 1e308 0", "entry 'n' value y is 1e+308, beyond ±1e9 mm"},
        {"pos", "0 0 -1e10", "entry 'n' value z is -1e+10, beyond ±1e9 mm"},
        {"orient", "0 0 0 0", "entry 'n' value (0, 0, 0, 0) has no length to normalise"},
        {"pose", "1e308 0 0 1 0 0 0", "entry 'n' value position x is 1e+308, beyond ±1e9 mm"},
        {"robtarget", "nan 0 0 1 0 0 0 0 0 0 0 9e9 9e9 9e9 9e9 9e9 9e9", "entry 'n' value position x is not a number"},
        {"robtarget", "0 0 0 1 0 0 0 0 0 0 0 5e10 9e9 9e9 9e9 9e9 9e9", "entry 'n' value external axis a is 5e+10, beyond ±1e9 mm"},
        {"jointtarget", "0 0 inf 0 0 0 9e9 9e9 9e9 9e9 9e9 9e9", "entry 'n' value joint 3 is inf, not a finite number"},
        {"speeddata", "nan 500 5000 1000", "entry 'n' value tcp speed is not a number"},
        {"zonedata", "0 1e308 1 1 0.1 1 0.1", "entry 'n' value tcp zone is 1e+308, beyond ±1e9 mm"},
        {"wobjdata", "false true 0 0 0 0 0 0 0 0 0 0 1 0 0 0", "entry 'n' value user frame orientation (0, 0, 0, 0)"},
        {"tooldata", "true 0 0 0 1 0 0 0 -5 0 0 0 1 0 0 0 0 0 0", "entry 'n' value load mass is -5, below 0 kg"},
        {"tooldata", "true 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0 -1 0 0", "entry 'n' value load inertia x is -1, below 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.text);
        try {
            vtl::station::Load(stationWith(row.type, row.text));
            ADD_FAILURE() << "the station was opened";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(std::string("station.sdf: vendor data: ") + row.reason), std::string::npos)
                << message;
            EXPECT_NE(message.find("the station was not opened"), std::string::npos) << message;
        }
        EXPECT_FALSE(vtl::station::IsOpen());
    }
}

TEST_F(DocumentCheckTest, SoundValuesAndSentinels_OpenTheStation)
{
    // 1e9 marks a joint value not set and 9e9 an external axis not in use; a
    // quaternion that is not of unit length is still a rotation.
    for (const auto& [type, text] : std::vector<std::pair<std::string, std::string>>{
             {"jointtarget", "1e9 1e9 1e9 1e9 1e9 1e9 9e9 9e9 9e9 9e9 9e9 9e9"},
             {"robtarget", "1000 -250.5 3e8 0 0 2 0 0 -1 1 0 9e9 9e9 9e9 9e9 9e9 9e9"},
             {"double", "-1e16"},
             {"tooldata", "true 0 0 150 1 0 0 0 2.5 0 0 50 1 0 0 0 0.1 0.1 0.1"}}) {
        SCOPED_TRACE(type);
        EXPECT_NO_THROW(vtl::station::Load(stationWith(type, text)));
        vtl::station::Close();
    }
}

TEST_F(DocumentCheckTest, UrisNamingAnythingButARegularFile_AreRefusedBeforeReading)
{
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = dir / "folder";
    fs::create_directories(folder);
    struct Row {
        fs::path path;
        const char* what;
    };
    for (const Row& row : {Row{"/dev/zero", "a character device"}, Row{fifo, "a FIFO"}, Row{folder, "a folder"}}) {
        SCOPED_TRACE(row.what);
        const std::string uri = "file://" + row.path.string();
        try {
            vtl::station::requireReadableFile(vtl::UriToFilePath(uri), uri);
            ADD_FAILURE() << uri << " passed";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("which is ") + row.what + ", not a regular file"),
                      std::string::npos)
                << error.what();
        }
    }
    stationtest::writeFile(dir / "cloud.pcd", "x");
    EXPECT_EQ(vtl::station::requireReadableFile(dir / "cloud.pcd", "file://cloud.pcd"), dir / "cloud.pcd");
    // A file that is not there is the reader's to report.
    EXPECT_NO_THROW(vtl::station::requireReadableFile(dir / "missing.pcd", "file://missing.pcd"));
}

} // namespace
