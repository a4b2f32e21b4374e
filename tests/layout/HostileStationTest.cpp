// Station documents come from elsewhere: values that cannot be drawn or
// moved, ids that name no object or another one, and attachments that close
// a loop leave only their own object out, with the reason; the rest of the
// station loads.
#include "LayoutFixture.h"

#include "layout/Attachment.h"
#include "layout/AttachmentManager.h"
#include "layout/Frame.h"
#include "layout/Joint.h"
#include "layout/Part.h"
#include "station/DocumentCheck.h"
#include "station/Library.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace layouttest {
namespace {

using vtl::layout::Layout;

// robotXml with one piece of text replaced.
std::string robotWith(const std::string& from, const std::string& to, const std::string& extra = {})
{
    // The robot from robotXml(50) has the id 49 itself; its links and joints are numbered above
    // that.
    std::string xml = robotXml(50, extra);
    const auto at = xml.find(from);
    // If the text to replace were missing, the row would test a sound robot without anyone
    // noticing. EXPECT does not stop the function, so the position is checked again before
    // replace(), which throws for npos.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        xml.replace(at, from.size(), to);
    return xml;
}

// toolData is the whole value text: a flag, the tool frame as position and quaternion, then the
// load beginning with its mass. The tool has id 80, its link 81 and the tool data 82.
std::string toolXml(const std::string& toolData)
{
    return "<tool id=\"80\"><name>Gun</name>" + linkXml(81) + "<tooldata id=\"82\"><name>tip</name><value>" + toolData +
           "</value></tooldata></tool>";
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// Lets many damaged documents run through one station: each adds its XML next to the witnesses,
// reopens the station, and clears up afterwards.
class HostileStationTest : public LayoutStationTest
{
protected:
    // Every row meets a frame and a part that must load whatever the row holds.
    static constexpr const char* witnesses =
        "<frame id=\"10\"><name>Witness</name></frame><part id=\"11\"><name>Keeper</name></part>";

    void clearObjects()
    {
        // The layout objects go first, then the elements they were made from.
        vtl::layout::ResetLayout();
        // get() finds one element at a time, so each tag is repeated until none is left. A kind of
        // object that a new row adds must be listed here, or it would be loaded again with the
        // next row.
        for (const char* tag : {"frame", "part", "pointcloud", "assembly", "manipulator", "tool", "device",
                                "view_point", "attachment"})
            while (station->get(tag))
                station->get(tag)->removeFromParent();
        // Taking the notes also empties the list, so the next test or row counts from zero.
        vtl::station::TakeNotLoaded();
    }
};

// Each row is a station with one fault in it. The witnesses must load, one note must name the
// fault, and a refused object must stay out of the registry but remain in the document.
TEST_F(HostileStationTest, UndrawableValuesIdsAndLoops_LeaveOnlyTheirObjectOut)
{
    struct Row {
        const char* name;
        std::string xml;
        unsigned refused;     // the object left out (0: none registered under it anyway)
        std::string message;  // a piece of what the window is told
    };
    // 1,048,576 bytes, sixteen times the 65,536 a field may hold. The notes are expected to quote
    // just the first 40 characters.
    const std::string megabyteName(1024 * 1024, 'q');
    // A fault inside a robot, tool or part leaves out the whole object, so rows with a bad link or
    // joint expect 49 and not the id of the link or joint. In the loop row the first attachment,
    // 91, is sound, and 92 is refused because it closes the loop.
    const std::vector<Row> rows = {
        {"part position 1e308", "<part id=\"20\"><name>Block</name><pose>1e308 0 0 1 0 0 0</pose></part>", 20,
         "station.sdf: part 'Block' (id 20): pose position x is 1e+308, beyond ±1e9 mm; the part was not loaded"},
        {"part zero quaternion", "<part id=\"20\"><name>Block</name><pose>0 0 0 0 0 0 0</pose></part>", 20,
         "pose orientation (0, 0, 0, 0) has no length to normalise"},
        {"point cloud position", "<pointcloud id=\"30\"><name>Scan</name><pose>0 -1e308 0 1 0 0 0</pose></pointcloud>",
         30, "point cloud 'Scan' (id 30): pose position y is -1e+308"},
        {"frame position", "<frame id=\"12\"><name>Far</name><pose>0 0 2e9 1 0 0 0</pose></frame>", 12,
         "frame 'Far' (id 12): pose position z is 2e+09, beyond ±1e9 mm; the frame was not loaded"},
        {"view point", "<view_point id=\"40\"><name>Top</name><pose>0 0 0 1e308 1e308 0 0</pose></view_point>", 40,
         "view point 'Top' (id 40): pose orientation"},
        {"robot link zero quaternion", robotWith("<pose>0 0 100 1 0 0 0</pose>", "<pose>0 0 100 0 0 0 0</pose>"), 49,
         "robot 'Robot' (id 49): link 'Link_51' (id 51) pose orientation (0, 0, 0, 0)"},
        {"robot joint value", robotWith("<name>Joint_61</name>", "<name>Joint_61</name><value>1e308</value>"), 49,
         "joint 'Joint_61' (id 61) value is 1e+308, beyond ±1e16; the robot was not loaded"},
        {"robot joint axis", robotWith("<name>Joint_62</name>", "<name>Joint_62</name><axis><xyz>0 0 1e300</xyz></axis>"),
         49, "joint 'Joint_62' (id 62) axis xyz z is 1e+300"},
        {"tool TCP not a number", toolXml("true 0 0 nan 1 0 0 0 1 0 0 0 1 0 0 0 0 0 0"), 80,
         "tool 'Gun' (id 80): tooldata 'tip' (id 82) value tool frame position z is not a number"},
        {"tool mass below 0", toolXml("true 0 0 0 1 0 0 0 -5 0 0 0 1 0 0 0 0 0 0"), 80,
         "value load mass is -5, below 0 kg; the tool was not loaded"},
        {"part id 0", "<part id=\"0\"><name>Nought</name></part>", 0,
         "station.sdf: part 'Nought': its id is 0, which names no object; the part was not loaded"},
        {"point cloud id 0", "<pointcloud id=\"0\"><name>Scan</name></pointcloud>", 0,
         "point cloud 'Scan': its id is 0, which names no object"},
        {"robot joint id 0", robotWith("<joint id=\"61\">", "<joint id=\"0\">"), 49,
         "robot 'Robot' (id 49): its joint 'Joint_61' has the id 0, which names no object"},
        {"id held twice", "<part id=\"10\"><name>Twin</name></part>", 0,
         "part 'Twin' (id 10): its id 10 is held by another object of the station; the part was not loaded"},
        {"attached to itself",
         "<attachment id=\"90\"><source_id>11</source_id><target_id>11</target_id></attachment>", 0,
         "attachment (id 90): part 'Keeper' (id 11) cannot be attached to itself; the attachment was not loaded"},
        {"loop through a cloud",
         "<pointcloud id=\"31\"><name>Scan</name></pointcloud>"
         "<attachment id=\"91\"><source_id>11</source_id><target_id>31</target_id></attachment>"
         "<attachment id=\"92\"><source_id>31</source_id><target_id>11</target_id></attachment>",
         0, "attachment (id 92): point cloud 'Scan' (id 31) cannot be attached to part 'Keeper' (id 11): that hangs "
            "on it already, so the attachment would close a loop"},
        {"robot on its own wrist",
         robotXml(50) + "<attachment id=\"93\"><source_id>49</source_id><target_id>70</target_id></attachment>", 0,
         "attachment (id 93): robot 'Robot' (id 49) cannot be attached to wrist 'Wrist' (id 70)"},
        {"part name beyond 64 KiB", "<part id=\"20\"><name>" + megabyteName + "</name></part>", 20,
         "station.sdf: part '" + megabyteName.substr(0, 40) + "…' (id 20): name holds 1048576 bytes of text, beyond "
         "the 65536 a field may hold; the part was not loaded"},
        {"body name beyond 64 KiB",
         "<part id=\"20\"><name>Block</name><body id=\"21\"><name>" + megabyteName + "</name></body></part>", 20,
         "part 'Block' (id 20): body '" + megabyteName.substr(0, 40) + "…' (id 21) name holds 1048576 bytes"},
        {"attached twice",
         "<part id=\"12\"><name>Table</name></part><part id=\"13\"><name>Shelf</name></part>"
         "<attachment id=\"95\"><source_id>11</source_id><target_id>12</target_id></attachment>"
         "<attachment id=\"96\"><source_id>11</source_id><target_id>13</target_id></attachment>",
         0, "attachment (id 96): part 'Keeper' (id 11) is attached to part 'Table' (id 12) already; the attachment "
            "was not loaded"},
        {"attachment to nothing",
         "<attachment id=\"94\"><source_id>404</source_id><target_id>11</target_id></attachment>", 0,
         "attachment (id 94): its source 404 names no loaded object"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The witnesses come first in the document. In the row with an id held twice it is
        // therefore the frame that keeps id 10 and the later part that is refused.
        addXml(std::string(witnesses) + row.xml);
        reopen();
        // A damaged object must not reach the caller as an exception; it is reported through the
        // notes taken below.
        ASSERT_NO_THROW(Layout::inst());
        EXPECT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::Frame>(10));
        EXPECT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::Part>(11));
        if (row.refused != 0)
            EXPECT_FALSE(sdf::SdfManager::ExistsAs(row.refused));
        const std::vector<std::string> notes = vtl::station::TakeNotLoaded();
        // Exactly one note: the sound objects cause none, and a fault is not reported twice.
        ASSERT_EQ(notes.size(), 1u) << joined(notes);
        EXPECT_NE(notes.front().find(row.message), std::string::npos) << notes.front();
        // The refused object stays in the document, so that saving loses nothing.
        if (row.refused != 0)
            EXPECT_TRUE(std::any_of(station->elements().begin(), station->elements().end(),
                                    [&](const auto& child) { return child->getId() == row.refused; }));
        clearObjects();
    }
}

// A name at the bound is a name; beyond it, an object that is no layout
// object refuses the station, in words that quote the name only briefly.
// The first attachment of a source holds; a later one for the same source
// is left out, so the source hangs under one target only.
TEST_F(HostileStationTest, SecondAttachmentOfOneSource_LeavesTheFirstInPlace)
{
    // Both attachments name part 11 as their source. Number 95 comes first in the document, so its
    // target, part 12, is the one that holds.
    addXml(std::string(witnesses) +
           "<part id=\"12\"><name>Table</name></part><part id=\"13\"><name>Shelf</name></part>"
           "<attachment id=\"95\"><source_id>11</source_id><target_id>12</target_id></attachment>"
           "<attachment id=\"96\"><source_id>11</source_id><target_id>13</target_id></attachment>");
    reopen();
    ASSERT_NO_THROW(Layout::inst());
    auto* manager = vtl::layout::AttachmentManager::inst();
    EXPECT_EQ(manager->getAttachmentTarget(11), 12u);
    // Nothing may be left of the refused attachment on the side of its target either.
    EXPECT_TRUE(manager->getAttachmentsByTarget(13).empty());
    // The source hangs under its target in the view, so its visual parent is part 12.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(11)->getVisParentId(), 12u);
    EXPECT_EQ(idsOf(Layout::inst()->attachments()), std::vector<unsigned>{95u});
    EXPECT_EQ(vtl::station::TakeNotLoaded().size(), 1u);
    clearObjects();
}

TEST_F(HostileStationTest, TextAtTheBoundLoads_BeyondItTheStationIsRefusedInShortWords)
{
    // Exactly 65,536 bytes, the largest name that still loads, and it must come back uncut and
    // without a note.
    const std::string atBound(64 * 1024, 'k');
    addXml(std::string(witnesses) + "<part id=\"20\"><name>" + atBound + "</name></part>");
    reopen();
    ASSERT_NO_THROW(Layout::inst());
    auto* part = sdf::SdfManager::Get<vtl::layout::Part>(20);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getName(), atBound);
    EXPECT_EQ(vtl::station::TakeNotLoaded(), std::vector<std::string>());
    clearObjects();

    // One byte more than the bound: 65,537.
    addXml("<smart_component id=\"30\"><name>" + std::string(64 * 1024 + 1, 'q') + "</name></smart_component>");
    // The long name is in memory so far. Saving and closing puts it into the file, so that Load
    // meets it there.
    vtl::station::Save();
    vtl::station::Close();
    try {
        vtl::station::Load(dir / "Cell.x");
        // Here the whole station is refused by an exception, unlike a faulty layout object, which
        // is left out with a note.
        ADD_FAILURE() << "the station was opened";
    } catch (const std::runtime_error& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("smart component '" + std::string(40, 'q') + "…' (id 30): name holds 65537 bytes of text, "
                            "beyond the 65536 a field may hold; the station was not opened"),
                  std::string::npos)
            << text.substr(0, 400);
        // The name alone has 65,537 bytes, so this bound fails as soon as the message quotes it in
        // full.
        EXPECT_LT(text.size(), 1000u);
    }
}

// Opens the station twice, because the refused part has to survive being written out and read
// back, and must then be refused again for the same reason.
TEST_F(HostileStationTest, RefusedObject_SurvivesSaveAndIsRefusedAgain)
{
    addXml(std::string(witnesses) + "<part id=\"20\"><name>Block</name><pose>1e308 0 0 1 0 0 0</pose></part>");
    reopen();
    Layout::inst();
    ASSERT_EQ(vtl::station::TakeNotLoaded().size(), 1u);
    // The objects of the first opening are dropped before the second one, so that their ids are
    // free again.
    vtl::layout::ResetLayout();
    reopen();
    const auto kept = std::find_if(station->elements().begin(), station->elements().end(),
                                   [](const auto& child) { return child->getId() == 20; });
    // The ASSERT ends the test before a missing element would be dereferenced.
    ASSERT_NE(kept, station->elements().end());
    // The value that could not be used is kept exactly, not clipped to the permitted range.
    EXPECT_EQ((*kept)->asPose("pose").pos.x, 1e308);
    Layout::inst();
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(20));
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(11));
    EXPECT_EQ(vtl::station::TakeNotLoaded().size(), 1u);
}

TEST_F(HostileStationTest, CameraPoseThatCannotBeDrawn_LeavesTheDefaultView)
{
    // This pose belongs to the station and not to an object, so there is nothing to leave out. The
    // view falls back to the identity, and a note gives the reason.
    station->Set("last_viewpoint_pose", makePose(1e308, 0, 0));
    reopen();
    ASSERT_NO_THROW(Layout::inst());
    EXPECT_TRUE(Layout::inst()->lastViewPointPose().isIdentity());
    const std::vector<std::string> notes = vtl::station::TakeNotLoaded();
    ASSERT_EQ(notes.size(), 1u) << joined(notes);
    EXPECT_NE(notes.front().find("the saved camera pose (last_viewpoint_pose): position x is 1e+308"),
              std::string::npos)
        << notes.front();
}

// The rules applied on loading must also hold for calls made while the program runs. A refused
// call throws std::invalid_argument and changes nothing.
TEST_F(HostileStationTest, LoopsAndUndrawablePoses_AreRefusedWhenMade)
{
    addXml(std::string(witnesses) + "<pointcloud id=\"31\"><name>Scan</name></pointcloud>" + robotXml(50));
    reopen();
    Layout::inst();
    auto* manager = vtl::layout::AttachmentManager::inst();

    EXPECT_THROW(manager->attach(11, 11, vtl::rob::Pose()), std::invalid_argument);
    // Part 11 now hangs on cloud 31. Hanging 31 on 11 next would make the chain 31, 11, 31, so
    // that call must fail.
    manager->attach(11, 31, vtl::rob::Pose());
    try {
        manager->attach(31, 11, vtl::rob::Pose());
        ADD_FAILURE() << "a loop was made";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("would close a loop"), std::string::npos) << error.what();
    }
    // The wrist is part of robot 49, so hanging the robot on it would close a loop through the
    // robot's own links.
    EXPECT_THROW(manager->attach(49, 70, vtl::rob::Pose()), std::invalid_argument);
    // A refused attach() must leave no entry behind in the manager.
    EXPECT_FALSE(manager->isAttached(31));
    EXPECT_FALSE(manager->isAttached(49));
    // Only the one sound attachment reached the document.
    const auto attachments = station->children("attachment");
    // Of the four calls one succeeded, so the document holds one attachment element, and the
    // manager's own list must agree with it.
    EXPECT_EQ(std::distance(attachments.begin(), attachments.end()), 1);
    EXPECT_EQ(manager->getSourceAttachments().size(), 1u);

    // A pose that cannot be drawn moves nothing, whatever asked for it.
    auto* part = sdf::SdfManager::Get<vtl::layout::Part>(11);
    const vtl::rob::Pose before = part->getPose();
    // NaN compares false with every number, so a plain test for too large a value would let it
    // through; it needs a check of its own.
    EXPECT_THROW(part->setPose(makePose(std::numeric_limits<double>::quiet_NaN(), 0, 0)), std::invalid_argument);
    vtl::rob::Pose noRotation;
    // With q1 at 0 the quaternion has no length left and cannot be normalised to a rotation.
    noRotation.orient.q1 = 0;
    EXPECT_THROW(part->setPose(noRotation), std::invalid_argument);
    // Both refused calls must leave the pose as it was, with no part of the new one taken over.
    EXPECT_TRUE(part->getPose().isApprox(before));
    auto* joint = sdf::SdfManager::Get<vtl::layout::Joint>(61);
    ASSERT_NE(joint, nullptr);
    EXPECT_THROW(joint->setValue(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

// A library is read as a whole, so one value that cannot be used refuses the entire file by an
// exception instead of leaving an object out.
TEST_F(HostileStationTest, LibraryWithValuesThatCannotBeDrawn_IsNotRead)
{
    const auto nanTcp = makeLibrary(dir, "Nan.vtlib", "tool", toolXml("true 0 0 nan 1 0 0 0 1 0 0 0 1 0 0 0 0 0 0"));
    const auto negativeMass = makeLibrary(dir, "Mass.vtlib", "tool", toolXml("true 0 0 0 1 0 0 0 -5 0 0 0 1 0 0 0 0 0 0"));
    // Each library is paired with the piece of text that names its fault.
    for (const auto& [library, reason] : {std::pair{nanTcp, "tool frame position z is not a number"},
                                         std::pair{negativeMass, "load mass is -5, below 0 kg"}}) {
        try {
            vtl::ReadTemplateFromLib(library, "tool");
            ADD_FAILURE() << library << " was read";
        } catch (const std::runtime_error& error) {
            // The message has to give both the reason and the consequence, so the two are looked
            // for separately.
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("the library was not read"), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace layouttest
