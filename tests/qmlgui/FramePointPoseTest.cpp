// Frame picks from the tree, reference-frame poses, the pose editor and the
// picked-point list, over a small task.
#include "task/OperationTestSupport.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/PointSelectionModel.h"
#include "qmlgui/model/PoseEditorModel.h"
#include "qmlgui/model/SelectReferenceFrameModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include "layout/Layout.h"
#include "task/FeatureOperation.h"
#include "task/FeatureShape.h"
#include "task/WObjDataItem.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace frame_point_pose_test {
namespace {

using vtl::gui::PointSelectionModel;
using vtl::gui::PoseEditorModel;
using vtl::gui::SelectFrameModel;
using vtl::gui::SelectReferenceFrameModel;
using Pose = vtl::rob::PoseTemplate<double>;
using Pos = vtl::rob::PosTemplate<double>;
using Orient = vtl::rob::OrientTemplate<double>;
using Rotation = vtl::rob::RotationTemplate<double>;

// Rotation takes radians, so the degrees are converted here. turnedZ(100, 0, 0, 90) carries the
// local point (0, 10, 0) to (-10, 0, 0) by the turn and then to (90, 0, 0) by the shift.
Pose turnedZ(double x, double y, double z, double degrees)
{
    return Pose(Pos(x, y, z), Orient(Rotation(degrees * M_PI / 180, vtl::rob::Vec3Template<double>(0, 0, 1))));
}

// A task with a work object "W" at (100, 0, 0) turned 90° about z, a move to
// "p1" in it, and two feature operations: one under a process whose path
// settings name W, one whose parent names no work object.
struct Station : tasktest::OperationFixture
{
    // Task objects come first and the tree is loaded last, so that its rows cover all of them; a
    // test that adds objects later would have to load the tree again.
    Station()
    {
        // The work object is built before the move and the path settings because both refer to it
        // by id.
        wobjFrame = turnedZ(100, 0, 0, 90);
        wobj = vtl::task::WObjDataItem::Build(task, next(), vtl::rob::WObjData(false, true, "", wobjFrame, {}), "W", 0)
                   ->getId();
        path = givePath(buildProcess(task->getId()));
        move = addMove(path, "MoveL", "p1", wobj);
        // This pose is relative to W, not to the world: with W at (100, 0, 0) and turned 90°, the
        // target ends up at (90, 0, 0).
        move->getTargetItem()->setPose(Pose(Pos(0, 10, 0)));

        vtl::process::PathGenParams named;
        named.workobject = wobj;
        auto shape = std::make_shared<vtl::task::Circle>(10);
        // The centre (5, 6, 7) is what the Local reference frame of this feature is expected to
        // give. The second point lies 10 along x from it, which matches the radius passed to the
        // circle.
        shape->setCommonInfo(Pose(Pos(5, 6, 7)), Pos(15, 6, 7), vtl::rob::DirTemplate<double>(0, 1, 0), true);
        auto* withWobj = vtl::task::ProcessOperation::Build(next(), task->getId(), "P", 0, 0, nullptr, named, {}, {});
        featureWithWobj = vtl::task::FeatureOperation::Build(0, task->getId(), withWobj->getId(), shape, "F1");
        // Any workobject entry is taken out of Q's path_gen element, so the case does not depend
        // on what Build writes for default settings. Both lookups may come back null, in which
        // case there is nothing to remove.
        auto* without = vtl::task::ProcessOperation::Build(next(), task->getId(), "Q", 0, 0, nullptr, {}, {}, {});
        if (auto pathGen = without->getElement()->get("path_gen"))
            if (auto w = pathGen->get("workobject"))
                pathGen->remove(w);
        featureWithout = vtl::task::FeatureOperation::Build(0, task->getId(), without->getId(), nullptr, "F2");

        // The scene callback does nothing, so a selection stays between the tree and the models
        // under test.
        hub.setSceneSelection([](const std::vector<unsigned>&) {});
        // The global pointer is swapped for this station's hub and the old value kept, so that the
        // destructor can put it back.
        previousHub = std::exchange(vtl::gui::gTreeSelectionModel, &hub);
        tree.loadStationData();
        selection = std::make_unique<QItemSelectionModel>(&tree);
        // The hub needs to know which selection model belongs to the tree before select() can
        // address rows by id.
        hub.addSelectionModelMap(&tree, selection.get());
        hub.setSourceModel(&tree);
    }
    // This body runs before the members are destroyed, so the global pointer has already left hub
    // by the time hub goes away.
    ~Station()
    {
        vtl::gui::gTreeSelectionModel = previousHub;
        // Loading the tree asks for the layout, which a station closed earlier
        // in the process still answers for: its objects are let go again.
        vtl::layout::ResetLayout();
    }

    // One selection change, whatever the number of rows.
    void select(const std::vector<unsigned>& ids)
    {
        // ClearAndSelect replaces the previous selection, so each call leaves just the given ids
        // selected.
        hub.setSelected(&tree, ids, QItemSelectionModel::ClearAndSelect);
    }

    // Kept so that tests can compute the expected world poses from the same frame the work object
    // was built with.
    Pose wobjFrame;
    unsigned wobj = 0;
    // Plain pointers to objects that the task code built; the station does not delete them.
    vtl::task::Path* path = nullptr;
    vtl::task::MoveInst* move = nullptr;
    vtl::task::FeatureOperation* featureWithWobj = nullptr;
    vtl::task::FeatureOperation* featureWithout = nullptr;
    vtl::gui::StationDataModel tree;
    vtl::gui::TreeSelectionModel hub;
    vtl::gui::TreeSelectionModel* previousHub = nullptr;
    // Declared last and therefore destroyed first, while the tree it was built on still exists.
    std::unique_ptr<QItemSelectionModel> selection;
};

// Compares with the tolerance of isApprox, and prints both poses along with the case when they
// differ.
void expectPose(const Pose& actual, const Pose& expected, const std::string& what)
{
    EXPECT_TRUE(actual.isApprox(expected)) << what << ": " << actual.toString() << " is not " << expected.toString();
}

TEST(SelectFrameModel, TakesFramesAndMoveTargetsFromTheTreeWhileActive)
{
    // The station stands first in each test that uses it, so its hub is the global one when the
    // models are constructed, and it outlives them.
    Station s;
    SelectReferenceFrameModel reference;
    SelectFrameModel& frame = *reference.getSelectFrameModel();
    EXPECT_EQ(frame.getFrameName(), QStringLiteral("Click here to select frame (Current: World)"));
    EXPECT_FALSE(frame.hasFrame());
    expectPose(frame.getFrameWorldPose(), Pose(), "no frame: the world");

    QSignalSpy active(&frame, &SelectFrameModel::activeChanged);
    QSignalSpy changed(&frame, &SelectFrameModel::frameChanged);
    QSignalSpy referenceChanged(&reference, &SelectReferenceFrameModel::referenceFrameChanged);
    // A selection made while the model is inactive is not taken.
    s.select({s.wobj});
    EXPECT_FALSE(frame.hasFrame()) << "inactive";
    frame.setActive(true);
    frame.setActive(true);
    // The second setActive(true) changes nothing and so emits nothing.
    EXPECT_EQ(active.count(), 1);

    s.select({s.move->getId()});
    EXPECT_EQ(frame.getFrameId(), s.move->getTargetItemId()) << "a move means its target";
    EXPECT_EQ(frame.getFrameName(), QStringLiteral("p1"));
    s.select({s.wobj});
    EXPECT_EQ(frame.getFrameName(), QStringLiteral("W"));
    // Two changes so far, p1 and then W; the selection made before activation is not among them.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(referenceChanged.count(), 2) << "also while the reference frame is World";

    // A frame is taken only from a selection of exactly one item, so W stays although the move is
    // selected too.
    s.select({s.wobj, s.move->getId()});
    EXPECT_EQ(frame.getFrameId(), s.wobj) << "two items change nothing";
    s.select({s.path->getId()});
    EXPECT_EQ(frame.getFrameId(), s.wobj) << "nor does an object that is no frame";
    EXPECT_EQ(changed.count(), 2);
}

TEST(SelectReferenceFrameModel, PosesOfEachReferenceFrame)
{
    Station s;
    SelectReferenceFrameModel reference;
    // The User case below needs a picked frame, and a pick only counts once the model is active.
    reference.getSelectFrameModel()->setActive(true);
    s.select({s.wobj});
    const unsigned target = s.move->getTargetItemId();
    // A target's world pose is its work object's frame times its own pose: here the origin is (90,
    // 0, 0), with W's quarter turn kept.
    const Pose targetWorld = s.wobjFrame * Pose(Pos(0, 10, 0));
    using R = SelectReferenceFrameModel;
    // One reference frame, the id of the object it is asked for, and the world pose expected back.
    struct Case
    {
        R::ReferenceFrame frame;
        unsigned object;
        Pose expected;
        const char* what;
    };
    const Case cases[] = {
        {R::World, target, Pose(), "world"},
        {R::Parent, target, s.wobjFrame, "a target's parent: its move's work object"},
        {R::Parent, s.featureWithWobj->getId(), s.wobjFrame, "a feature's parent: its path settings' work object"},
        {R::Parent, s.featureWithout->getId(), Pose(), "path settings without a work object"},
        {R::Local, target, targetWorld, "the target itself"},
        {R::Local, s.featureWithWobj->getId(), Pose(Pos(5, 6, 7)), "a feature: its shape's centre"},
        {R::User, target, s.wobjFrame, "the picked frame"},
        {R::User, 0, Pose(), "id 0"},
        {R::Local, 0, Pose(), "id 0"},
    };
    for (const Case& c : cases) {
        // The property name is a string the compiler cannot check, so the getter on the next line
        // confirms that the value arrived.
        reference.setProperty("referenceFrame", int(c.frame));
        EXPECT_EQ(reference.getReferenceFrame(), c.frame);
        expectPose(reference.getReferenceFramePose(c.object), c.expected, c.what);
    }
    // A pane converting the pose of an object that is gone learns it, rather
    // than taking the world for its parent.
    reference.setProperty("referenceFrame", int(R::Parent));
    EXPECT_THROW(reference.getReferenceFramePose(999999), std::out_of_range);
}

TEST(PoseEditorModel, RelativePointsAndAlignment)
{
    Station s;
    PoseEditorModel editor;
    // Until a reference is set, points come back unchanged.
    EXPECT_EQ(editor.getRelativePos(1, 2, 3), QVector3D(1, 2, 3));
    QSignalSpy reference(&editor, &PoseEditorModel::referenceChanged);
    QSignalSpy pose(&editor, &PoseEditorModel::poseChanged);
    editor.setReferencePose(turnedZ(100, 0, 0, 90));
    EXPECT_EQ(reference.count(), 1);
    // A new reference announces itself only; the edited pose is not reported as changed.
    EXPECT_EQ(pose.count(), 0);
    // Worked through: (100, 50, 0) less the origin (100, 0, 0) is (0, 50, 0), and turning that
    // back by 90° about z gives (50, 0, 0). The tolerance is wide because QVector3D stores floats.
    const QVector3D p = editor.getRelativePos(100, 50, 0);
    EXPECT_NEAR(p.x(), 50, 1e-4);
    EXPECT_NEAR(p.y(), 0, 1e-4);
    EXPECT_NEAR(p.z(), 0, 1e-4);

    // Both slots write into one list, since two separate spies could count the signals but not
    // tell which came first.
    std::vector<const char*> order;
    QObject::connect(&editor, &PoseEditorModel::poseChanged, [&] { order.push_back("pose"); });
    QObject::connect(&editor, &PoseEditorModel::alignmentLabelTextChanged, [&] { order.push_back("label"); });
    editor.setAlignmentObject(s.wobj);
    EXPECT_EQ(order, (std::vector<const char*>{"pose", "label"}));
    // The lines below read the first recorded signal, so the test must stop here if there is none.
    ASSERT_EQ(pose.count(), 1);
    // qFuzzyCompare is relative and of no use near zero, so 1 is added to both sides. The position
    // is zero because W has the same frame as the reference.
    EXPECT_TRUE(qFuzzyCompare(pose.at(0).at(0).value<QVector3D>() + QVector3D(1, 1, 1), QVector3D(1, 1, 1)));
    // A quaternion and its negative describe the same rotation, hence the absolute value; a scalar
    // part of 1 means no turn.
    const auto q = pose.at(0).at(1).value<QQuaternion>();
    EXPECT_NEAR(std::abs(q.scalar()), 1, 1e-5) << "the reference itself: no turn";
    EXPECT_EQ(editor.property("alignmentLabelText").toString(), QStringLiteral("Align to W"));

    editor.setAlignmentObject(s.move->getId());
    EXPECT_EQ(editor.property("alignmentLabelText").toString(), QStringLiteral("Align to p1")) << "the target's name";
    // The spy is never cleared, so index 1 is the second alignment. The target sits at (90, 0, 0)
    // in the world, which is (0, 10, 0) seen from the reference.
    const QVector3D target = pose.at(1).at(0).value<QVector3D>();
    EXPECT_NEAR(target.y(), 10, 1e-4) << "the target's pose in the reference";

    order.clear();
    editor.setAlignmentObject(0);
    editor.setAlignmentObject(999999);
    editor.setAlignmentObject(s.path->getId());
    editor.showTaskFramePose(0);
    editor.showTaskFramePose(999999);
    EXPECT_TRUE(order.empty()) << "unknown ids and other kinds change nothing";
}

TEST(PointSelectionModel, PicksFacePointsWhileChecked)
{
    PointSelectionModel points;
    // Emitting the handler's signal takes the place of a real click. The arguments are the body
    // id, the face index and the point's x, y and z.
    auto* mouse = vtl::gui::MouseHandler::Get();
    QSignalSpy changed(&points, &PointSelectionModel::pointsChanged);
    emit mouse->facePointClicked(7, 2, 1, 1, 1);
    EXPECT_EQ(points.rowCount(), 0) << "not checked";

    QSignalSpy checked(&points, &PointSelectionModel::pointSelectionCheckedChanged);
    points.setProperty("pointSelectionChecked", true);
    points.setProperty("pointSelectionChecked", true);
    EXPECT_EQ(checked.count(), 1);
    emit mouse->facePointClicked(7, 3, 1.5f, 0, -2);
    emit mouse->facePointClicked(8, 1, 0.1234567f, 0, 0);
    ASSERT_EQ(points.rowCount(), 2) << "one row per click";
    EXPECT_EQ(points.index(0).data().toString(), QStringLiteral("(1.5, 0, -2)"));
    // Coordinates are shown with up to six significant digits: 0.1234567 becomes 0.123457, while
    // 1.5 gets no trailing zeros.
    EXPECT_EQ(points.index(1).data(Qt::EditRole).toString(), QStringLiteral("(0.123457, 0, 0)")) << "any role";
    EXPECT_FALSE(points.data(QModelIndex(), Qt::DisplayRole).isValid());

    // From here a click counts only if both body and face match. Points picked earlier on other
    // faces stay in the list, so the count goes on from 2.
    points.setProperty("singleFaceOnly", true);
    points.setProperty("bodyId", 7u);
    points.setProperty("faceIndex", 2u);
    emit mouse->facePointClicked(7, 3, 0, 0, 0);
    EXPECT_EQ(points.rowCount(), 2) << "another face of the body";
    emit mouse->facePointClicked(7, 2, 4, 5, 6);
    EXPECT_EQ(points.rowCount(), 3);
    EXPECT_EQ(points.pointAt(2), (QVariantList{4.0, 5.0, 6.0}));

    // Taken before the calls that must fail: a bad row returns false or an empty list and emits
    // nothing. With three points, 3 is the first row past the end.
    const int before = int(changed.count());
    EXPECT_TRUE(points.pointAt(-1).isEmpty());
    EXPECT_TRUE(points.pointAt(3).isEmpty());
    EXPECT_FALSE(points.updatePoint(3, 0, 0, 0));
    EXPECT_FALSE(points.removePoint(-1));
    EXPECT_EQ(changed.count(), before);
    EXPECT_TRUE(points.updatePoint(0, 9, 9, 9));
    EXPECT_TRUE(points.removePoint(1));
    EXPECT_EQ(points.rowCount(), 2);
    // One signal for the update and one for the removal.
    EXPECT_EQ(changed.count(), before + 2);

    points.setProperty("pointSelectionChecked", false);
    emit mouse->facePointClicked(7, 2, 1, 1, 1);
    EXPECT_EQ(points.rowCount(), 2) << "switched off, points kept";
    points.clearPoints();
    points.clearPoints();
    EXPECT_EQ(points.rowCount(), 0);
    // The two from above plus one for each clearPoints call.
    EXPECT_EQ(changed.count(), before + 4) << "clearing an empty list still announces it";
}

} // namespace
} // namespace frame_point_pose_test
