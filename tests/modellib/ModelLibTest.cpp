/*
 * Checks the generated model library from several sides: the archives, the mechanisms built from
 * them, the databases that list them and the generator that writes them. The fixture tests read an
 * archive's entries or build it into the station, then compare poses and joints with expected
 * numbers or with the kinematic model. What a build adds goes through built, so that the fixture
 * owns it at tear-down. The remaining tests need no station: they match database rows with files
 * on disk and compare the bytes of two generator runs.
 */
#include "physics/PhysicsTestSupport.h"
#include "motion/MotionTestSupport.h"

#include "layout/Assembly.h"
#include "layout/DeviceFrame.h"
#include "layout/MechanismElem.h"
#include "layout/Part.h"
#include "layout/ToolFrame.h"
#include "motion/GeometricIK.h"
#include "motion/LoadConfig.h"
#include "rob/RobotConfig.h"
#include "station/Library.h"

#include "common/DbService.h"
#include "common/ZipManager.h"
#include "support/Files.h"

#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;
using layouttest::makePose;
using vtl::rob::Pose;
using vtl::rob::RobJoint;
using vtl::rob::RobJointA;

const fs::path binDir = KORVELLE_BIN_DIR;
const fs::path library = binDir / "library";

// The text of the first <name>…</name> of a small generated document.
std::string textOf(const std::string& xml, const std::string& name)
{
    // The pattern takes an opening tag without attributes and text up to the next angle bracket,
    // so an element with child elements does not match. No match gives an empty string.
    std::smatch match;
    if (!std::regex_search(xml, match, std::regex("<" + name + ">([^<]*)</" + name + ">")))
        return {};
    return match[1];
}

// Maps the relative path of each regular file below the folder to its bytes. Comparing two such
// maps compares names and contents at once; an empty folder makes no difference.
std::map<std::string, std::string> files(const fs::path& folder)
{
    std::map<std::string, std::string> result;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            result[fs::relative(entry.path(), folder).generic_string()] = layouttest::readFile(entry.path());
    return result;
}

class ModelLibrary : public physicstest::KinematicTest
{
protected:
    // Keeps what Build added (assemblies and parts too) for the tear-down.
    template <typename T>
    T* built(T* mechanism, unsigned firstId)
    {
        // Elements count as new by id alone, so firstId has to be read from NextId before Build
        // runs. An id read afterwards would leave the new assemblies and parts without an owner
        // here.
        for (const auto& tag : {"assembly", "part"})
            for (const auto& e : station->children(tag))
                if (e->getId() >= firstId)
                    own(sdf::SdfManager::Get(e->getId()));
        return own(mechanism);
    }
};

TEST_F(ModelLibrary, EveryArchiveBuildsWithItsKindAndName)
{
    const struct {
        const char* file;
        const char* type;
        const char* name;
    } archives[] = {
        {"robots/Arm6-700.vtlib", "Manipulator", "Arm6-700"},
        {"robots/Arm6-1400.vtlib", "Manipulator", "Arm6-1400"},
        {"robots/ArmP-2000.vtlib", "Manipulator", "ArmP-2000"},
        {"tools/Gripper-2F.vtlib", "Tool", "Gripper-2F"},
        {"tools/Torch-W22.vtlib", "Tool", "Torch-W22"},
        {"devices/tracks/Track-3m.vtlib", "Device", "Track-3m"},
        {"devices/positioners/Turntable-500.vtlib", "Device", "Turntable-500"},
        {"devices/positioners/TiltRotate-250.vtlib", "Device", "TiltRotate-250"},
    };
    // Collects the table's paths for the comparison with the folder at the end, so a new archive
    // needs a row above.
    std::set<std::string> listed;
    for (const auto& c : archives) {
        SCOPED_TRACE(c.file);
        listed.insert(c.file);
        const fs::path file = library / c.file;
        const std::string config = vtl::common::ZipManager::Read(file, "model.config").str();
        EXPECT_EQ(textOf(config, "type"), c.type);
        EXPECT_EQ(textOf(config, "name"), c.name);
        const std::string preview = vtl::common::ZipManager::Read(file, "preview.png").str();
        // Eight signature bytes, four of chunk length and four of chunk type come before width and
        // height, which fill bytes 16 to 23. Each size is 0x0258, that is 600 pixels.
        ASSERT_GT(preview.size(), 24u);
        EXPECT_EQ(preview.substr(1, 3), "PNG");
        // Width and height, big-endian, in the header chunk.
        EXPECT_EQ(preview.substr(16, 8), std::string("\0\0\x02\x58\0\0\x02\x58", 8));

        const unsigned first = sdf::SdfManager::NextId();
        vtl::layout::Mechanism* mechanism = nullptr;
        const std::string type = c.type;
        if (type == "Manipulator") {
            auto* robot = built(vtl::layout::Manipulator::Build("R", file, makePose(0, 0, 0)), first);
            ASSERT_NE(robot->getWrist(), nullptr);
            EXPECT_TRUE(robot->getElement()->asString("vendor").empty());
            mechanism = robot;
        } else if (type == "Tool") {
            auto* tool = built(vtl::layout::Tool::Build("T", file, makePose(0, 0, 0)), first);
            EXPECT_EQ(tool->getToolFrames().size(), std::string(c.name) == "Gripper-2F" ? 2u : 1u);
            mechanism = tool;
        } else {
            auto* device = built(vtl::layout::Device::Build("D", file, makePose(0, 0, 0)), first);
            EXPECT_TRUE(device->hasDeviceFrame());
            mechanism = device;
        }
        model(mechanism);
        // Every body's mesh and colour file is in the archive.
        for (const auto& part : station->children("part")) {
            // Parts from archives built earlier in the loop are still in the station, and their
            // files are not in this archive.
            if (part->getId() < first)
                continue;
            for (const auto& body : part->children("body")) {
                for (const char* uri : {"geometry/uri", "visual/color_uri"}) {
                    // The entry name is what follows the last colon. Without a colon rfind returns
                    // npos, and adding one wraps to 0, so the whole text is taken.
                    const std::string text = body->asString(uri);
                    EXPECT_TRUE(vtl::common::ZipManager::Exists(file, text.substr(text.rfind(':') + 1))) << text;
                }
            }
        }
        if (mechanism->numOfJoints() > 0) {
            EXPECT_EQ(mechanism->getMechanismPoseNameList(),
                      (std::vector<std::string>{"home_pose", "Ready", "Park"}));
            // The stored poses are inside the limits.
            for (unsigned pose = 0; pose < 3; ++pose)
                for (const auto& [index, value] : mechanism->getMechanismPose(pose)) {
                    const auto [lower, upper] = mechanism->getJointLimits(index);
                    EXPECT_LE(lower, value);
                    EXPECT_GE(upper, value);
                }
        }
    }
    // Nothing else ships in the library.
    std::set<std::string> found;
    for (const auto& [name, bytes] : files(library))
        if (name.ends_with(".vtlib"))
            found.insert(name);
    EXPECT_EQ(found, listed);
}

// The physics world and the kinematic formula must give the same wrist pose for a row, and the
// inverse solver must find the row's joint values again from that pose. The first comparison
// checks the archive's geometry, the second the solver.
TEST_F(ModelLibrary, ArmsAgreeWithTheirKinematicModels)
{
    struct Row {
        double j1, j2, j3, j4, j5, j6;
    };
    // Model values (joint 3 against the upper arm); joint 3 near ±90 where
    // the arm allows it, and the wrist at 0 with joint 4 at 0.
    const struct {
        const char* file;
        std::vector<Row> rows;
    } arms[] = {
        {"robots/Arm6-700.vtlib",
         {{0, 0, 0, 0, 30, 0}, {25, 40, 89, 60, -45, 120}, {-150, -80, -89, -170, 100, -35},
          {90, 120, -170, 10, 0.5, 300}, {10, 20, 30, 0, 0, 40}, {165, 130, 90, 175, -115, -350}}},
        {"robots/Arm6-1400.vtlib",
         {{0, 0, 0, 0, 30, 0}, {-30, 60, 89.5, -90, 60, 10}, {120, -85, -90, 45, -30, -200},
          {5, 140, -175, 170, 120, 355}, {-45, 10, 20, 0, 0, -15}}},
        {"robots/ArmP-2000.vtlib",
         {{0, 0, 0, 0, 30, 0}, {40, 50, 25, 30, 45, 60}, {-170, -55, -20, -150, -100, 200},
          {100, 80, -74.5, 60, 20, -10}, {0, -20, 60, 0, 0, 90}}},
    };
    for (const auto& arm : arms) {
        SCOPED_TRACE(arm.file);
        const unsigned first = sdf::SdfManager::NextId();
        auto* robot = built(vtl::layout::Manipulator::Build("R", library / arm.file, makePose(0, 0, 0)), first);
        model(robot);
        vtl::rob::RobotConfig config;
        vtl::motion::LoadConfig(config, robot->getElement());
        const bool parallel = config.kinematicConfig == vtl::rob::RRRRRR_P;
        for (const Row& r : arm.rows) {
            const RobJoint q(r.j1, r.j2, r.j3, r.j4, r.j5, r.j6);
            SCOPED_TRACE(q.toString());
            // Guards the table itself against rows outside the joint ranges. Joint 2 (slot 1) is
            // checked together with the value of joint 3, the other slots with that of joint 2.
            for (int slot = 0; slot < 6; ++slot)
                ASSERT_TRUE(config.isJointAllowed(slot, std::array{r.j1, r.j2, r.j3, r.j4, r.j5, r.j6}[slot],
                                                  slot == 1 ? r.j3 : r.j2));
            RobJointA axes;
            // In a parallel arm the mechanism's joint 3 is not measured against the upper arm, so
            // joint 2 is added on the way into physics. The row starting 40, 50, 25 of ArmP-2000
            // gives axis 3 the value 75, while flange and the solver still work with 25.
            axes.j1 = r.j1, axes.j2 = r.j2, axes.j3 = parallel ? r.j3 + r.j2 : r.j3;
            axes.j4 = r.j4, axes.j5 = r.j5, axes.j6 = r.j6;
            vtl::physics::SetRobJoint(robot->getId(), axes);
            ASSERT_NEAR(vtl::physics::GetRobJoint(robot->getId()).j3, axes.j3, 1e-9) << "refused by a limit";
            // The robot was built at the world origin, so world pose and base-frame pose are the
            // same and can be compared directly.
            const Pose world = vtl::physics::GetWristWorldPose(robot->getId());
            const Pose model = motiontest::flange(config, q);
            EXPECT_LT(motiontest::positionError(world, model), 1e-6);
            EXPECT_LT(motiontest::orientationError(world, model), 1e-9);

            vtl::motion::GeometricIK solver(config, true);
            solver.computeTargetConfigurations(model);
            const auto& solutions = solver.targetConfigurations.joints;
            // Several joint sets reach one pose, so a single match is enough. With joint 5 at 0
            // the axes of joints 4 and 6 line up and the pose fixes just their sum; those rows
            // have joint 4 at 0, and the solver must settle on that too.
            EXPECT_TRUE(std::any_of(solutions.begin(), solutions.end(), [&](const RobJoint& s) {
                return motiontest::jointDistance(s, q) < 1e-6;
            })) << solutions.size() << " solutions";
        }
    }
}

// What the track import needs of the 3 m model, for both entries: named
// parts listed by their assemblies, metre segments that tile the bed when
// copied by whole metres, the end piece right after the last segment, the
// travel limit and the mounting frame on the carriage.
TEST_F(ModelLibrary, TrackCarriesWhatLengthPedestalAndAngleNeed)
{
    const fs::path file = library / "devices/tracks/Track-3m.vtlib";
    // The archive holds a device entry and a mirrored one. Assembly names carry the suffix and
    // part names do not, which is why the assembly lookups below append it and the part lookups
    // leave it out.
    for (const std::string suffix : {"", "_MIR"}) {
        SCOPED_TRACE("device" + suffix);
        const auto templateStation = vtl::ReadTemplateFromLib(file, "device" + suffix);
        const auto device = templateStation->get("device");
        ASSERT_TRUE(device);
        EXPECT_DOUBLE_EQ(device->Get<double>("joint/axis/limit/upper"), 2200);

        std::map<unsigned, std::shared_ptr<sdf::Element>> parts;
        std::map<std::string, std::vector<double>> offsets;
        for (const auto& part : templateStation->children("part")) {
            parts[part->getId()] = part;
            offsets[part->asString("name")].push_back(part->asPose("pose").pos.x);
        }
        // Three segments of 1000 mm start at 0, 1000 and 2000, so the end piece belongs at 3000.
        // Looking up a name that no part has creates an empty list, which fails the comparison.
        EXPECT_EQ(offsets["CableTray_1m"], (std::vector<double>{0, 1000, 2000}));
        EXPECT_EQ(offsets["Track_1m"], (std::vector<double>{0, 1000, 2000}));
        EXPECT_EQ(offsets["RightEnd"], (std::vector<double>{3000}));
        EXPECT_EQ(offsets["Pedestal_250"].size(), 1u);
        EXPECT_EQ(offsets["Pedestal_500"].size(), 1u);

        std::map<std::string, std::set<std::string>> members;
        for (const auto& assembly : templateStation->children("assembly")) {
            for (const auto& child : assembly->children("child")) {
                // Membership is stored on both sides, as the assembly's child id and the part's
                // parent id. The assertion comes first because the lookup after it would insert a
                // null part for an unknown id.
                ASSERT_TRUE(parts.count(child->asUInt()));
                const auto& part = parts[child->asUInt()];
                EXPECT_EQ(part->asUInt("parent"), assembly->getId());
                members[assembly->asString("name")].insert(part->asString("name"));
            }
        }
        EXPECT_EQ(members["Base" + suffix],
                  (std::set<std::string>{"CableTray_1m", "Track_1m", "RightEnd", "LeftEnd"}));
        EXPECT_EQ(members["Link" + suffix], (std::set<std::string>{"CarriagePlate", "Pedestal_250", "Pedestal_500"}));

        // The mounting frame, on the carriage top: raised by the pedestal and
        // turned about its own z by the import.
        const auto frame = device->get("device_frame");
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->Get<bool>("mounting"));
        const Pose mounting = frame->asPose("pose");
        EXPECT_TRUE(mounting.isApprox(makePose(400, 0, 180)));
        for (const auto& [id, part] : parts)
            if (part->asString("name").starts_with("Pedestal_"))
                EXPECT_DOUBLE_EQ(part->asPose("pose").pos.z, mounting.pos.z);
    }
    // The mirrored bed carries its cable tray on the other side.
    EXPECT_NE(vtl::common::ZipManager::Read(file, "device.sdf").str(),
              vtl::common::ZipManager::Read(file, "device_MIR.sdf").str());

    // Built as a device, the carriage travels the whole limit.
    const unsigned first = sdf::SdfManager::NextId();
    auto* track = built(vtl::layout::Device::Build("Track", file, makePose(0, 0, 0)), first);
    model(track);
    // Joint 1 at its upper limit of 2200 carries the frame from x 400 to x 2600, with y, z and
    // orientation unchanged.
    vtl::physics::SetJointValues(track->getId(), {{1, 2200}});
    const Pose frame = vtl::physics::GetWorldPose(track->getDeviceFrames().at(0)->getId());
    EXPECT_TRUE(frame.isApprox(makePose(2600, 0, 180)));
}

// Has the form of an sqlite3_exec callback, run once per result row, with the caller's list as
// context. A null column is stored as an empty string, and returning 0 lets the query go on.
int rows(void* context, int columns, char** values, char**)
{
    auto* list = static_cast<std::vector<std::vector<std::string>>*>(context);
    list->emplace_back();
    for (int i = 0; i < columns; ++i)
        list->back().push_back(values[i] ? values[i] : "");
    return 0;
}

TEST_F(ModelLibrary, PositionersHoldTheirWorkpieceOnThePlateTopAsTheyTurn)
{
    // The plate's top at zero, its axis point, and the joint values of a turned pose.
    const struct {
        const char* file;
        double top;
        std::vector<std::pair<unsigned, double>> turned;
    } positioners[] = {
        {"devices/positioners/Turntable-500.vtlib", 700, {{1, 90}}},
        {"devices/positioners/TiltRotate-250.vtlib", 940, {{1, 0}, {2, 90}}},
    };
    for (const auto& c : positioners) {
        SCOPED_TRACE(c.file);
        const unsigned first = sdf::SdfManager::NextId();
        auto* device = built(vtl::layout::Device::Build("P", library / c.file, makePose(1000, 0, 0)), first);
        model(device);
        const unsigned frame = device->getDeviceFrames().at(0)->getId();
        // The device stands at x 1000, so for Turntable-500 the expected point is x 1000, y 0, z
        // 700. The bound of 1e-6 is on the squared distance and allows 0.001 mm.
        const auto onTop = makePose(1000, 0, c.top).pos;
        EXPECT_LT(vtl::physics::GetWorldPose(frame).pos.squaredDistance(onTop), 1e-6)
            << vtl::physics::GetWorldPose(frame).pos.z;
        // Turning the plate turns the workpiece about its own centre.
        vtl::physics::SetJointValues(device->getId(), {c.turned.begin(), c.turned.end()});
        // A frame 1 mm off the plate's axis would move by about 1.41 mm in the quarter turn, a
        // squared distance of 2, and fail here.
        EXPECT_LT(vtl::physics::GetWorldPose(frame).pos.squaredDistance(onTop), 1e-6);
    }
}

TEST(ModelLibraryDatabases, EveryRowNamesAShippedFile)
{
    ::setenv("KORVELLE_RESOURCES", (binDir / "resource.zip").c_str(), 1);
    vtl::common::DbService robots;
    robots.openFromResource("mechanisms/robots.db");
    std::vector<std::vector<std::string>> list;
    ASSERT_TRUE(robots.readLibrary(rows, &list));
    ASSERT_EQ(list.size(), 3u);
    std::set<std::string> families;
    for (const auto& row : list) {
        // The rows are read by position up to index 7, so the width is asserted first. Column 0
        // holds the model name, 1 the family and 7 the file name without its folder.
        ASSERT_EQ(row.size(), 8u);
        EXPECT_TRUE(fs::is_regular_file(library / "robots" / row[7])) << row[7];
        EXPECT_EQ(row[0] + ".vtlib", row[7]);
        EXPECT_EQ(row[2], "");
        families.insert(row[1]);
    }
    EXPECT_EQ(families, (std::set<std::string>{"Arm6", "ArmP"}));

    vtl::common::DbService devices;
    devices.openFromResource("mechanisms/devices.db");
    int positioners = 0;
    for (const auto& entry : fs::directory_iterator(library / "devices/positioners")) {
        const auto row = devices.getModel(
            "SELECT name, family, capacity, height, diameter, length FROM positioners_spec WHERE uri = ?",
            entry.path().filename().string());
        ASSERT_TRUE(row) << entry.path();
        EXPECT_EQ((*row)[0] + ".vtlib", entry.path().filename().string());
        EXPECT_GT(std::stod((*row)[2]), 0);
        ++positioners;
    }
    // An empty folder would pass the loop without a check; the count rules that out.
    EXPECT_EQ(positioners, 2);
}

// Two runs of the generator write the same bytes.
TEST(ModelLibraryGenerator, SecondRunWritesIdenticalBytes)
{
    // A folder of its own: another test run on the machine may be here too.
    const korvelle::test::TempDir runs("modellib-runs");
    const fs::path& root = runs.path();
    const std::string program = (binDir / "korvelle-modellib").string();
    for (const char* run : {"a", "b"}) {
        // A non-zero exit ends the test, since the comparison would then work on incomplete
        // folders.
        ASSERT_EQ(std::system((program + " " + (root / run / "library").string()).c_str()), 0);
        ASSERT_EQ(std::system((program + " --databases " + (root / run / "mechanisms").string()).c_str()), 0);
    }
    const auto a = files(root / "a");
    const auto b = files(root / "b");
    // Counts library and mechanisms files together, so a new generated file changes the number.
    // The maps are compared inside EXPECT_TRUE because EXPECT_EQ would print binary contents on a
    // mismatch.
    EXPECT_EQ(a.size(), 13u);
    EXPECT_TRUE(a == b);
    // The shipped library is this output.
    for (const auto& [name, bytes] : files(library))
        EXPECT_TRUE(a.count("library/" + name) && a.at("library/" + name) == bytes) << name;
}

} // namespace
