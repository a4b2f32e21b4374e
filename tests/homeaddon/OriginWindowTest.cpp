// The tree's geometry tools in the real main window: a part dragged onto an
// assembly moves into it, an assembly's local origin moves while its
// children stay, and a frame turns normal to a picked face.
#include "TreeDrag.h"
#include "support/CameraFlight.h"
#include "support/MainWindowDriver.h"

#include "esys/CommandManager.h"
#include "layout/Assembly.h"
#include "physics/World.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVector3D>

#include <filesystem>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace origin_window_test {

namespace {

namespace fs = std::filesystem;
using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using Pose = vtl::rob::PoseTemplate<double>;

// The result is the id of the first object of that type with a matching name, so with duplicates
// the container's order decides. Zero stands for no match, and the caller has to test for it
// before using the id.
unsigned named(sdf::ObjectType type, const std::string& name)
{
    for (const auto& [id, object] : sdf::SdfManager::inst()->getObjects(type))
        if (object->getName() == name)
            return id;
    return 0;
}

// Positions are compared by distance and orientations by the dot product of their quaternions,
// which presumes both are of unit length.
void expectNear(const Pose& a, const Pose& b, const char* what)
{
    EXPECT_NEAR(a.pos.distance(b.pos), 0, 1e-6) << what;
    // A quaternion and its negative describe the same rotation, hence the absolute value: (1, 0,
    // 0, 0) against (-1, 0, 0, 0) gives -1, which counts as 1 and passes. The dot product is the
    // cosine of half the angle between the two, so a tolerance of 1e-9 lets through about 9e-5
    // radians.
    EXPECT_NEAR(std::abs(a.orient.q1 * b.orient.q1 + a.orient.q2 * b.orient.q2 + a.orient.q3 * b.orient.q3 +
                         a.orient.q4 * b.orient.q4), 1, 1e-9) << what;
}

class OriginWindowTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the tests share one window with the plugins
    // already loaded.
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(CONTROLLER_PLUGIN_FILE),
                                                 QStringLiteral(MODELING_PLUGIN_FILE)});
    }
    void SetUp() override
    {
        // A null window means there is nothing to click on. Skipping here in SetUp also keeps the
        // test body from running, so the body can use the window without a check.
        if (!window)
            GTEST_SKIP() << "no X display";
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000));
    }
    // Static because SetUpTestSuite has no fixture object to store it in; this also lets the
    // lambda in SetUp read it without a capture.
    static inline QQuickWindow* window = nullptr;
};

} // namespace

// The stages build on each other: the dropped block becomes one of the children checked after the
// origin move, and later supplies the face for the frame. Preconditions are therefore ASSERTs,
// which end the test, while most results are EXPECTs, which let it go on.
TEST_F(OriginWindowTest, APartIsDroppedIntoAnAssemblyWhoseOriginThenMovesAndAFrameTurnsNormalToAFace)
{
    // QTemporaryDir deletes its folder when destroyed. Being static, it lasts until the program
    // exits, so the station's folder outlives the test body.
    static QTemporaryDir work;
    const fs::path fixtures = fs::path(KORVELLE_TEST_DATA_DIR) / "geometry";
    ASSERT_TRUE(korvelle::test::NewStation(QStringLiteral("OriginCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
    ASSERT_TRUE(ClickText(QStringLiteral("Home")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importGeometry")));
    QQuickItem* pane = FindByObjectName(QStringLiteral("importGeometryPane"));
    ASSERT_NE(pane, nullptr);
    QList<QUrl> urls;
    for (const char* name : {"cell_assembly.step", "block.step"})
        urls << QUrl::fromLocalFile(QString::fromStdString((fixtures / name).string()));
    QMetaObject::invokeMethod(pane, "addFiles", Q_ARG(QVariant, QVariant::fromValue(urls)));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importGeometryButton")));
    // The same button is pressed again below, so the second press has to wait until the pane
    // reports that it has finished.
    ASSERT_TRUE(QTest::qWaitFor([pane] { return pane->property("finished").toBool(); }, 60000));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importGeometryButton")));
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
    const auto assemblies = sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Assembly);
    ASSERT_FALSE(assemblies.empty());
    unsigned assemblyId = 0;
    // A parent id of 0 marks a top-level assembly; nested ones are passed over. If there were
    // several at the top, the last one visited would be kept.
    for (const auto& [id, object] : assemblies)
        if (object->getObjParentId() == 0)
            assemblyId = id;
    ASSERT_NE(assemblyId, 0u);
    auto* assembly = sdf::SdfManager::Get<vtl::layout::Assembly>(assemblyId);
    const QString assemblyName = QString::fromStdString(assembly->getName());
    const unsigned block = named(sdf::ObjectType::Part, "block_1");
    ASSERT_NE(block, 0u);

    // The block dragged onto the assembly's row: one undo step, into the assembly.
    auto* commands = vtl::CommandManager::inst();
    // The undo count is read just before each action, so the check afterwards measures that action
    // alone: a count of 5 must become exactly 6.
    int steps = commands->count();
    EXPECT_EQ(hometest::DragRow(QStringLiteral("block_1"), assemblyName, QStringLiteral("origin_drag_allowed")),
              QStringLiteral("Move to ") + assemblyName);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sdf::SdfManager::Get(block)->getObjParentId() == assemblyId; }, 3000));
    EXPECT_EQ(commands->count(), steps + 1);
    // The link is checked from both ends: the block's parent id above, and the assembly's own list
    // of children here.
    EXPECT_TRUE(assembly->hasObjChild(block));

    // The assembly's local origin, typed in its pane: the children stay put.
    std::vector<std::pair<unsigned, Pose>> children;
    // Collected after the drop, so the block is included. World poses are needed because local
    // ones have to change: if an unrotated assembly's origin moves 250 along X, a child's local X
    // must fall by 250 for it to stay in place.
    for (const unsigned child : assembly->getObjChildren())
        children.emplace_back(child, vtl::physics::GetWorldPose(child));
    ASSERT_TRUE(ClickText(assemblyName, Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_setLocalOrigin")));
    QQuickItem* editor = FindByObjectName(QStringLiteral("localOriginPoseEditor"));
    ASSERT_NE(editor, nullptr);

    // The frame pick and the alignment pick: turning one on turns the other off.
    QQuickItem* frameSelector = FindByObjectName(QStringLiteral("localOriginReferenceFrame"));
    ASSERT_NE(frameSelector, nullptr);
    QQuickItem* frameBox = frameSelector->findChild<QQuickItem*>(QStringLiteral("referenceFrameBox"));
    ASSERT_TRUE(ClickItem(frameBox));
    ASSERT_TRUE(ClickText(QStringLiteral("Select Frame")));
    Settle();
    // Both pickers contain an item named selectButton, so the search starts from the owner and
    // goes through the named input field. A missing field or button gives null, which the asserts
    // below catch.
    auto pickButton = [](QQuickItem* owner, const char* input) {
        QQuickItem* field = owner->findChild<QQuickItem*>(QString::fromLatin1(input));
        return field ? field->findChild<QQuickItem*>(QStringLiteral("selectButton")) : nullptr;
    };
    QQuickItem* framePick = pickButton(frameSelector, "frameInput");
    QQuickItem* alignmentPick = pickButton(editor, "alignmentObjInput");
    ASSERT_NE(framePick, nullptr);
    ASSERT_NE(alignmentPick, nullptr);
    // Choosing a frame of its own turns the frame pick on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return framePick->property("checked").toBool(); }, 2000));
    ASSERT_TRUE(ClickItem(alignmentPick));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alignmentPick->property("checked").toBool(); }, 2000));
    EXPECT_FALSE(framePick->property("checked").toBool());
    Screenshot(QStringLiteral("origin_one_pick_on"), hometest::PaneWindow(QStringLiteral("setLocalOriginPane")));
    ASSERT_TRUE(ClickItem(framePick));
    ASSERT_TRUE(QTest::qWaitFor([&] { return framePick->property("checked").toBool(); }, 2000));
    EXPECT_FALSE(alignmentPick->property("checked").toBool());
    // A click on the pick that is already on turns it off, leaving neither active before the pose
    // is entered.
    ASSERT_TRUE(ClickItem(framePick));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !framePick->property("checked").toBool(); }, 2000));
    ASSERT_TRUE(ClickItem(frameBox));
    ASSERT_TRUE(ClickText(QStringLiteral("World")));
    // Index 0 is the World entry. The position set next is then read in world coordinates, which
    // is what the GetWorldPose check after Apply relies on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameBox->property("currentIndex").toInt() == 0; }, 2000));
    QMetaObject::invokeMethod(editor, "setPos", Q_ARG(QVariant, QVariant::fromValue(QVector3D(250, -150, 40))));
    Settle(6);
    Screenshot(QStringLiteral("origin_local_origin_pane"), hometest::PaneWindow(QStringLiteral("setLocalOriginPane")));
    steps = commands->count();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("localOriginApplyButton")));
    EXPECT_EQ(commands->count(), steps + 1);
    EXPECT_NEAR(vtl::physics::GetWorldPose(assemblyId).pos.distance({250, -150, 40}), 0, 1e-3);
    for (const auto& [child, pose] : children)
        expectNear(vtl::physics::GetWorldPose(child), pose, "a child stays in the world");
    QTest::qWait(300);
    Settle(10);
    Screenshot(QStringLiteral("origin_moved"));

    // A frame at the block's face, turned so that its X follows the face normal.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createFrame")));
    QTest::qWait(300);
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("Create Frame"), QStringLiteral("toolActionMenuItem"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("createFramePane")) != nullptr; }, 5000));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createFrameButton")));
    // Each call queries the manager afresh and returns its own copy, so the wait below sees a new
    // frame as soon as it exists. Waiting for a size of exactly 1 relies on the station having no
    // frame beforehand, and makes front() the new one.
    auto frames = [] { return sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Frame); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames().size() == 1; }, 3000));
    const unsigned frame = frames().front().first;
    const QString frameName = QString::fromStdString(frames().front().second->getName());
    QTest::qWait(300);
    ASSERT_TRUE(ClickText(frameName, Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_normalToFace")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("setNormalToFacePane")) != nullptr; }, 5000));
    EXPECT_FALSE(FindByObjectName(QStringLiteral("normalApplyButton"))->isEnabled()) << "no face yet";
    // The face pick is turned on, then a left click on the block's first face, as the 3D view reports it.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("selectFace"))));
    // The face signal takes the id of the body, not of the part, so the block's first child is
    // looked up. front() needs the block to have at least one child.
    const unsigned body = sdf::SdfManager::Get<sdf::SdfContainer>(block)->getObjChildren().front();
    // Raising the signal directly makes the pick independent of the camera and of where the block
    // appears on screen.
    emit vtl::gui::MouseHandler::Get()->faceClicked(body, 1, 1, 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("normalApplyButton"))->isEnabled(); },
                                3000));
    Settle(6);
    Screenshot(QStringLiteral("origin_normal_pane"), hometest::PaneWindow(QStringLiteral("setNormalToFacePane")));
    // Read right before Apply, so the comparison covers only what the button does: the frame may
    // rotate, but its position must hold to within 1e-9.
    const Pose before = vtl::physics::GetWorldPose(frame);
    steps = commands->count();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("normalApplyButton")));
    EXPECT_EQ(commands->count(), steps + 1);
    const Pose after = vtl::physics::GetWorldPose(frame);
    EXPECT_NEAR(after.pos.distance(before.pos), 0, 1e-9) << "turned about its origin";
    QTest::qWait(300);
    Settle(10);
    Screenshot(QStringLiteral("origin_normal_turned"));
}

} // namespace origin_window_test
