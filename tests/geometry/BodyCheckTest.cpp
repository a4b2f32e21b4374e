/*
 * Checks that bodies which cannot be loaded within set limits are refused one by one, while the
 * others still pass. The fixture writes shape bytes to files in a folder of its own and points the
 * cache variable there, so kept verdicts do not leak between tests. checkBodies takes the list
 * with limits, an optional progress callback and an optional stop flag, and answers with one
 * verdict per body in the same order. The tests cover mixed lists, verdicts reused from the cache,
 * and bodies that are entries of an archive.
 */
#include "geometry/BodyCheck.h"

#include "common/ZipManager.h"

#include "support/BodyFindings.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace geometrytest {
namespace {

namespace fs = std::filesystem;
using vtl::geometry::BodyCheckLimits;
using vtl::geometry::BodySource;
using vtl::geometry::BodyVerdict;
using vtl::geometry::checkBodies;

using korvelle::test::MesherFinding;
using korvelle::test::PeriodicRangeFinding;
using korvelle::test::PlacedFacesFinding;
using korvelle::test::RepeatedFacesFinding;
using korvelle::test::WrittenShape;

// Tests that change the cache variable affect the whole process, so SetUp remembers its value and
// TearDown puts it back.
class BodyCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep the folders of test processes running side by side apart.
        folder = fs::temp_directory_path() /
                 ("korvelle-bodycheck-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off earlier may have left a folder of the same name, with verdicts that
        // would spoil the cache test.
        fs::remove_all(folder);
        fs::create_directories(folder / "cache");
        // The value is copied into a string because the setenv below may invalidate the pointer.
        // The optional tells an unset variable from an empty one, so TearDown knows whether to set
        // or unset it.
        const char* before = std::getenv("KORVELLE_CACHE_DIR");
        cacheBefore = before ? std::optional<std::string>(before) : std::nullopt;
        ::setenv("KORVELLE_CACHE_DIR", (folder / "cache").c_str(), 1);
    }
    void TearDown() override
    {
        if (cacheBefore)
            ::setenv("KORVELLE_CACHE_DIR", cacheBefore->c_str(), 1);
        else
            ::unsetenv("KORVELLE_CACHE_DIR");
        fs::remove_all(folder);
    }

    // Writes the bytes to a file of that name and describes it as a plain file; the empty third
    // field is where the archive test puts the entry name.
    BodySource body(const std::string& name, const std::string& bytes)
    {
        const fs::path file = folder / (name + ".brep");
        // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
        // statement, so the file is complete before it is checked.
        std::ofstream(file, std::ios::binary) << bytes;
        return {name, file, {}, nullptr};
    }

    fs::path folder;
    std::optional<std::string> cacheBefore;
};

// 3 seconds of processor time and 2^30 bytes, which the reasons report as 1024 MB.
const BodyCheckLimits TestLimits{3, std::uint64_t(1) << 30};

// The findings of an audit with files crafted by hand: each passed the count
// check and read cleanly in the program, then froze or exhausted it. Each is
// refused with its reason, and the good bodies around it load.
TEST_F(BodyCheckTest, BodiesThatFreezeOrExhaustTheLoad_AreRefusedWhileTheOthersLoad)
{
    const struct
    {
        const char* name;
        std::string bytes;
        // Two reasons are listed where either limit may be reached first.
        std::vector<const char*> reasons; // any of them
    } findings[] = {
        {"periodic_range", PeriodicRangeFinding(), {"took more than 3 s of processor time"}},
        {"placed_faces", PlacedFacesFinding(),
         {"took more than 3 s of processor time", "needed more than 1024 MB of memory"}},
        {"mesher", MesherFinding(),
         {"took more than 3 s of processor time", "needed more than 1024 MB of memory"}},
        {"repeated_faces", RepeatedFacesFinding(),
         {"the shape file is damaged: shape 4, counted with every repetition of its faces, has more than 10000000 faces"}},
    };
    const std::string box = WrittenShape(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    const std::string cylinder = WrittenShape(BRepPrimAPI_MakeCylinder(1, 2).Shape());
    // The good bodies stand first and last, so a refused body that ended the whole check would
    // show in the last verdict.
    std::vector<BodySource> bodies{body("box", box)};
    for (const auto& finding : findings)
        bodies.push_back(body(finding.name, finding.bytes));
    bodies.push_back(body("cylinder", cylinder));

    std::size_t lastDone = 0;
    // Progress may repeat a count but must not go back, and it has to end at the full number of
    // bodies, here 6.
    const std::vector<BodyVerdict> verdicts =
        checkBodies(bodies, TestLimits, [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, bodies.size());
            EXPECT_GE(done, lastDone);
            lastDone = done;
        });
    // Stops here on a wrong size, since the lines below index the verdicts.
    ASSERT_EQ(verdicts.size(), bodies.size());
    EXPECT_EQ(lastDone, bodies.size());
    EXPECT_TRUE(verdicts.front().loadable) << verdicts.front().reason;
    EXPECT_TRUE(verdicts.back().loadable) << verdicts.back().reason;
    for (std::size_t i = 0; i < std::size(findings); ++i) {
        SCOPED_TRACE(findings[i].name);
        // Shifted by one because the box comes before the findings.
        const BodyVerdict& verdict = verdicts[i + 1];
        EXPECT_FALSE(verdict.loadable);
        bool named = false;
        for (const char* reason : findings[i].reasons)
            named = named || verdict.reason.find(reason) != std::string::npos;
        EXPECT_TRUE(named) << verdict.reason;
    }
}

// The verdict of a body is kept by its bytes: the same body opens the next
// time without a child. A body that ran out of time is checked again (the
// machine may have been busy), so with the check stopped it is not loaded.
TEST_F(BodyCheckTest, VerdictsAreKeptByContent_ButNotRunningOutOfTime)
{
    const std::string box = WrittenShape(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    // The last body is the first half of the box's bytes: it fails by its content, not by a limit.
    const std::vector<BodySource> bodies{body("box", box), body("periodic_range", PeriodicRangeFinding()),
                                         body("damaged_box", box.substr(0, box.size() / 2))};
    const std::vector<BodyVerdict> first = checkBodies(bodies, TestLimits);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_TRUE(first[0].loadable);
    EXPECT_FALSE(first[1].loadable);
    EXPECT_FALSE(first[2].loadable);

    // The same bytes under another name and file.
    const std::vector<BodySource> again{body("box_copy", box), bodies[1], bodies[2]};
    // Set before the call, so no check is run and a verdict can come only from what the first call
    // kept.
    const std::atomic<bool> stopped{true};
    const std::vector<BodyVerdict> second = checkBodies(again, TestLimits, {}, &stopped);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_TRUE(second[0].loadable) << second[0].reason;
    EXPECT_FALSE(second[1].loadable);
    EXPECT_NE(second[1].reason.find("not checked"), std::string::npos) << second[1].reason;
    // A refusal for damaged content is kept too, with its reason word for word.
    EXPECT_EQ(second[2].reason, first[2].reason);

    // Other limits are another check.
    const std::vector<BodyVerdict> otherLimits = checkBodies(again, {5, TestLimits.bytes}, {}, &stopped);
    // The box was accepted under 3 s, but that verdict does not answer for 5 s, and with the check
    // stopped it stays not loadable.
    EXPECT_FALSE(otherLimits[0].loadable);
    EXPECT_TRUE(fs::is_directory(folder / "cache" / "body-verdicts"));
}

// A library's bodies are entries of its archive, checked there.
TEST_F(BodyCheckTest, BodiesInALibraryArchive_AreCheckedAsTheirEntries)
{
    const BodySource box = body("box", WrittenShape(BRepPrimAPI_MakeBox(1, 2, 3).Shape()));
    const BodySource spinning = body("periodic_range", PeriodicRangeFinding());
    const fs::path archive = folder / "Parts.vtlib";
    {
        // The entries take the file names, box.brep and periodic_range.brep, and the archive is
        // closed before it is read.
        auto handle = vtl::common::ZipManager::CreateZip(archive);
        vtl::common::ZipManager::CopyFileToZip(box.file, handle);
        vtl::common::ZipManager::CopyFileToZip(spinning.file, handle);
        vtl::common::ZipManager::CloseZip(handle);
    }
    // The body names differ from the entry names, so a lookup by the wrong one would fail.
    const std::vector<BodyVerdict> verdicts =
        checkBodies({{"box", archive, "box.brep", nullptr}, {"spinning", archive, "periodic_range.brep", nullptr},
                     {"missing", archive, "none.brep", nullptr}},
                    TestLimits);
    ASSERT_EQ(verdicts.size(), 3u);
    EXPECT_TRUE(verdicts[0].loadable) << verdicts[0].reason;
    EXPECT_EQ(verdicts[1].reason, "loading it took more than 3 s of processor time");
    // rfind with position 0 matches at the start only; what follows the prefix is left open.
    EXPECT_EQ(verdicts[2].reason.rfind("its shape file cannot be read: ", 0), 0u) << verdicts[2].reason;
}

} // namespace
} // namespace geometrytest
