/*
 * Checks the layout as a whole: the lists it builds from a station document, the hidden ids, the
 * stored camera pose, and its release and rebuilding. Tests that need content call fillStation
 * first and then either reopen the station, which passes the document through a saved file, or go
 * straight to Layout::inst(). That call builds the layout on first use and hands out the same one
 * until a reset or a closed station releases it. Changes are compared on both sides, in the
 * layout's own state and in the station element.
 */
#include "LayoutFixture.h"

#include "layout/Assembly.h"
#include "layout/Attachment.h"
#include "layout/Device.h"
#include "layout/Frame.h"
#include "layout/LayoutApi.h"
#include "layout/Manipulator.h"
#include "layout/Part.h"
#include "layout/PointCloud.h"
#include "layout/Tool.h"
#include "layout/ViewPoint.h"
#include "layout/Wrist.h"

#include <algorithm>
#include <stdexcept>

namespace layouttest {
namespace {

using vtl::layout::Layout;

// Copies the ids and orders the copy, so that comparisons with visibilities() do not depend on the
// iteration order of that container.
std::vector<unsigned> sorted(auto range)
{
    std::vector<unsigned> ids(range.begin(), range.end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

class LayoutTest : public LayoutStationTest
{
protected:
    // Every kind the layout lists, each written after kinds that are built
    // later, two frames out of id order, the tool attached to the wrist, and
    // one object hidden twice.
    void fillStation()
    {
        // The attachment comes first although its source, tool 80, and its target, wrist 70,
        // follow later. The tests rely on robotXml(50) giving a manipulator with id 49 whose wrist
        // is 70. Frame 12 stands before frame 10, so a list sorted by id would differ from
        // document order.
        addXml("<attachment id=\"95\"><source_id>80</source_id><target_id>70</target_id>"
               "<pose>0 0 10 1 0 0 0</pose></attachment>"
               "<view_point id=\"90\"><name>Top</name><pose>0 0 5 1 0 0 0</pose></view_point>"
               "<device id=\"85\"><name>Track</name>" + linkXml(86) + "</device>"
               "<tool id=\"80\"><name>Gun</name>" + linkXml(81) + "</tool>" +
               robotXml(50) +
               "<assembly id=\"40\"><name>Group</name><child>20</child></assembly>"
               "<pointcloud id=\"30\"><name>Scan</name><geometry><file_type>pcd</file_type>"
               "<uri>station://data/scan.pcd</uri></geometry></pointcloud>"
               "<part id=\"20\"><name>Box</name><parent>40</parent><body id=\"21\"><name>Lid</name></body></part>"
               "<frame id=\"12\"><name>Second</name></frame>"
               "<frame id=\"10\"><name>First</name><pose>1 0 0 1 0 0 0</pose></frame>");
        // This is the file the point cloud's uri names. It has to exist before the layout is
        // built, since the cloud's 25 points are read from it.
        writeAsciiPcd(folder / "data" / "scan.pcd", gridPoints());
        const auto visibility = station->touch("visibility");
        // Gives the entries 10, 21, 10 in the document, while the layout's set of hidden ids holds
        // 10 and 21 only.
        for (const unsigned id : {10u, 21u, 10u})
            visibility->append("objectid")->Set(id);
        station->Set("last_viewpoint_pose", makePose(1, 2, 3));
    }
};

TEST_F(LayoutTest, OpeningAStation_ListsEveryKindInDocumentOrder)
{
    fillStation();
    reopen();
    Layout* layout = Layout::inst();

    EXPECT_EQ(layout->id(), 1u);
    EXPECT_EQ(layout->name(), "Cell");
    // The station is registered as an object too, under the same id that the layout reports.
    EXPECT_EQ(sdf::SdfManager::Get(1)->getType(), sdf::ObjectType::Station);
    EXPECT_EQ(idsOf(layout->frames()), (std::vector<unsigned>{12, 10}));
    EXPECT_EQ(idsOf(layout->parts()), (std::vector<unsigned>{20}));
    EXPECT_EQ(idsOf(layout->pointclouds()), (std::vector<unsigned>{30}));
    EXPECT_EQ(idsOf(layout->assemblies()), (std::vector<unsigned>{40}));
    EXPECT_EQ(idsOf(layout->manipulators()), (std::vector<unsigned>{49}));
    EXPECT_EQ(idsOf(layout->tools()), (std::vector<unsigned>{80}));
    EXPECT_EQ(idsOf(layout->devices()), (std::vector<unsigned>{85}));
    EXPECT_EQ(idsOf(layout->viewpoints()), (std::vector<unsigned>{90}));
    ASSERT_EQ(layout->attachments().size(), 1u);
    EXPECT_EQ(layout->attachments().front()->getSourceId(), 80u);

    // The objects are whole: bodies, the wrist, points with normals, and the
    // attachment that hangs the tool under the wrist.
    EXPECT_EQ(layout->parts().front()->getBodies().size(), 1u);
    EXPECT_EQ(layout->manipulators().front()->getWrist()->getId(), 70u);
    EXPECT_EQ(layout->pointclouds().front()->points().size(), 25u);
    EXPECT_EQ(layout->pointclouds().front()->normals().size(), 25u);
    EXPECT_EQ(layout->tools().front()->getVisParentId(), 70u);
    EXPECT_TRUE(vtl::layout::AttachmentManager::inst()->isAttached(80));

    // The doubled entry for 10 counts once here.
    EXPECT_EQ(sorted(layout->visibilities()), (std::vector<unsigned>{10, 21}));
    EXPECT_TRUE(layout->lastViewPointPose().isApprox(makePose(1, 2, 3)));
    // A further call returns the existing layout and does not build a second one.
    EXPECT_EQ(Layout::inst(), layout);
}

TEST_F(LayoutTest, EmptyStation_GainsVisibilityAndCameraPose)
{
    for (const char* tag : {"visibility", "last_viewpoint_pose"}) {
        // Repeats until no element with this tag is left, so the build starts without either of
        // them.
        while (station->get(tag))
            station->get(tag)->removeFromParent();
    }
    Layout* layout = Layout::inst();
    EXPECT_TRUE(layout->frames().empty());
    EXPECT_TRUE(layout->manipulators().empty());
    EXPECT_TRUE(layout->attachments().empty());
    EXPECT_TRUE(layout->visibilities().empty());
    EXPECT_TRUE(layout->lastViewPointPose().isIdentity());
    // The build itself adds the missing elements: an empty visibility list and an identity pose.
    // It is an ASSERT because the test makes no sense past a missing element.
    ASSERT_TRUE(station->exists("visibility"));
    EXPECT_TRUE(station->asPose("last_viewpoint_pose").isIdentity());
}

TEST_F(LayoutTest, ShowAndHide_EditOnlyTheirOwnEntries)
{
    fillStation();
    Layout* layout = Layout::inst();
    // Created after the layout is built, so it records only the calls below.
    BrokerRecorder recorder;

    // Showing removes the first of the two entries for 10; the other stays
    // in the document.
    layout->updateVisibility(10, true);
    // Hiding 12 twice adds one entry but is reported twice. Showing 99, which is neither hidden
    // nor an object of the station, edits nothing and is reported all the same.
    vtl::layout::UpdateVisibility(12, false);
    vtl::layout::UpdateVisibility(12, false);
    vtl::layout::UpdateVisibility(99, true);
    // In the layout 10 counts as shown, even though one of its entries remains in the document.
    EXPECT_EQ(sorted(layout->visibilities()), (std::vector<unsigned>{12, 21}));
    std::vector<unsigned> entries;
    for (const auto& entry : station->get("visibility")->children("objectid"))
        entries.push_back(entry->asUInt());
    // Starting from 10, 21, 10, showing 10 takes the first entry and leaves 21, 10; hiding 12 then
    // appends its id at the end.
    EXPECT_EQ(entries, (std::vector<unsigned>{21, 10, 12}));
    EXPECT_EQ(recorder.visibility,
              (std::vector<std::pair<unsigned, bool>>{{10, true}, {12, false}, {12, false}, {99, true}}));

    // Reopened, the remaining entry hides 10 again.
    reopen();
    EXPECT_EQ(sorted(Layout::inst()->visibilities()), (std::vector<unsigned>{10, 12, 21}));
}

TEST_F(LayoutTest, RemoveUnusedVisibility_DropsOnlyVanishedObjects)
{
    fillStation();
    // No object has the id 777, so it stands for an entry that was already stale when the station
    // was opened; 12 below becomes stale while the layout is in use.
    station->touch("visibility")->append("objectid")->Set(777u);
    station->touch("visibility")->append("objectid")->Set(777u);
    Layout* layout = Layout::inst();
    // Hidden first and removed afterwards, so that the entry outlives its object.
    layout->updateVisibility(12, false);
    vtl::layout::Remove(12);
    // A removed object keeps its entry until the clean-up.
    EXPECT_EQ(sorted(layout->visibilities()), (std::vector<unsigned>{10, 12, 21, 777}));

    BrokerRecorder recorder;
    vtl::layout::RemoveUnusedVisibility();
    EXPECT_EQ(sorted(layout->visibilities()), (std::vector<unsigned>{10, 21}));
    // Before the clean-up the document lists 10, 21, 10, 777, 777, 12. One 777 and the 12 go, and
    // the rest keep their order.
    std::vector<unsigned> entries;
    for (const auto& entry : station->get("visibility")->children("objectid"))
        entries.push_back(entry->asUInt());
    // Only the entry the map holds goes: the second 777, like the second 10,
    // is not in the map and stays in the document.
    EXPECT_EQ(entries, (std::vector<unsigned>{10, 21, 10, 777}));
    // The clean-up edits the entries without announcing a visibility change for the dropped ids.
    EXPECT_TRUE(recorder.visibility.empty());
}

TEST_F(LayoutTest, RemovedObjects_LeaveTheLists)
{
    fillStation();
    Layout* layout = Layout::inst();
    // The tool is attached to wrist 70, which belongs to manipulator 49, so it is detached before
    // the robot is removed.
    vtl::layout::AttachmentManager::inst()->detachSource(80, vtl::rob::Pose());
    vtl::layout::Remove(12);
    vtl::layout::RemoveManipulatorWithGeometry(49);
    EXPECT_TRUE(layout->attachments().empty());
    EXPECT_EQ(idsOf(layout->frames()), (std::vector<unsigned>{10}));
    EXPECT_TRUE(layout->manipulators().empty());
    // Part 20 belongs to assembly 40 and not to the robot, so it outlasts the robot's geometry.
    EXPECT_EQ(idsOf(layout->parts()), (std::vector<unsigned>{20}));
}

TEST_F(LayoutTest, CameraPose_IsStoredInTheStation)
{
    Layout* layout = Layout::inst();
    layout->updateLastViewPoint(makePose(4, 5, 6, 0, 1, 0, 0));
    EXPECT_TRUE(layout->lastViewPointPose().isApprox(makePose(4, 5, 6, 0, 1, 0, 0)));
    // The element carries the new pose right after the call; no saving is needed to see it there.
    EXPECT_TRUE(station->asPose("last_viewpoint_pose").isApprox(makePose(4, 5, 6, 0, 1, 0, 0)));
}

TEST_F(LayoutTest, ClosingAndOpeningAgain_BuildsTheLayoutAfresh)
{
    fillStation();
    reopen();
    // This pointer is valid only while the station stays open. It is not used after the next
    // reopen, where the layout has to be fetched again.
    const Layout* first = Layout::inst();
    EXPECT_EQ(first->frames().size(), 2u);

    // The same ids come back: the closed station's objects were released.
    reopen();
    Layout* layout = Layout::inst();
    EXPECT_EQ(idsOf(layout->frames()), (std::vector<unsigned>{12, 10}));
    // reopen() also replaced the fixture's station element, so an object left over from the
    // earlier opening would show a different parent here.
    EXPECT_EQ(layout->frames().front()->getElement()->parent(), station);
    // The attachment manager is reached apart from the layout and keeps its own record. A count of
    // one shows that the attachment of the earlier opening did not stay in it.
    EXPECT_EQ(vtl::layout::AttachmentManager::inst()->getSourceAttachments().size(), 1u);
    EXPECT_EQ(layout->attachments().front()->getElement()->parent(), station);

    // After an explicit reset nothing of the station stays registered.
    vtl::layout::ResetLayout();
    for (const unsigned id : {1u, 10u, 12u, 20u, 21u, 30u, 40u, 49u, 50u, 70u, 80u, 85u, 90u})
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(id)) << id;
    EXPECT_TRUE(vtl::layout::AttachmentManager::inst()->getSourceAttachments().empty());
    // The reset releases the built objects but leaves the station open, so the next inst() call
    // builds the same lists from the same document.
    EXPECT_EQ(idsOf(Layout::inst()->frames()), (std::vector<unsigned>{12, 10}));
}

TEST_F(LayoutTest, FailedBuild_LeavesNothingRegistered)
{
    struct Case {
        const char* name;
        std::string xml;
    };
    // Wrist 70 names link 404, which the robot does not have. The frame and the part are sound and
    // stand before the robot, so the checks also cover objects that are not at fault themselves.
    const std::vector<Case> cases = {
        // Ids and values the document gets wrong leave only their object out;
        // what fails while an object is built still ends the build.
        {"robot whose wrist hangs on no link",
         "<frame id=\"10\"/><part id=\"11\"/>" +
             robotXml(50, "<wrist id=\"70\"><name>Wrist</name><parent>404</parent></wrist>", false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addXml(c.xml);
        // The second round shows that a failed build leaves no half-made layout behind: inst()
        // tries again and fails again, where a kept instance would be returned without an error.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_ANY_THROW(Layout::inst());
            // Id 1 is in the list because the station's own registration has to be undone as well.
            for (const unsigned id : {1u, 10u, 11u, 49u, 50u})
                EXPECT_FALSE(sdf::SdfManager::ExistsAs(id)) << id;
            EXPECT_TRUE(vtl::layout::AttachmentManager::inst()->getSourceAttachments().empty());
        }
        // Clears the document of this case's objects, so that a following case, or the build at
        // the end, starts without them.
        for (const char* tag : {"frame", "part", "manipulator", "attachment"}) {
            while (station->get(tag))
                station->get(tag)->removeFromParent();
        }
    }
    // With the faulty robot gone the same open station builds normally, so the earlier failures
    // have no lasting effect.
    EXPECT_TRUE(Layout::inst()->frames().empty());
}

} // namespace
} // namespace layouttest
