// The manipulation pane's model and its state managers: steps in a reference
// frame, typed poses, the drag handle's geometry and one undo per drag.
#include "MoveTestSupport.h"

#include "plugins/home/HomeAddon.h"
#include "plugins/home/command/FrameCommands.h"
#include "plugins/home/command/PoseCommands.h"
#include "plugins/home/model/ManipulateObjectModel.h"

#include "esys/CommandManager.h"
#include "physics/World.h"

#include <QSignalSpy>

#include <cmath>
#include <memory>

namespace manipulate_model_test {
namespace {

using namespace movetest;
using namespace plugin::home;
using vtl::physics::GetWorldPose;
using Vec3f = TransformAssistant::Vec3f;
constexpr double pi = 3.141592653589793;

// A view from high above looking down -Z: view position (x, y) is the
// vertical line through world (x, y).
bool topView(float x, float y, const Vec3f& normal, float d, Vec3f& point)
{
    if (std::abs(normal.z) < 1e-6f)
        return false;
    point = Vec3f(x, y, (d - normal.x * x - normal.y * y) / normal.z);
    return true;
}

vtl::CommandManager* commands()
{
    return vtl::CommandManager::inst();
}

} // namespace

TEST(ManipulationManagers, SettersEmitOnChangeOnlyAndTheTypeNameSharesTheTypeSignal)
{
    UIManager ui;
    QSignalSpy type(&ui, &UIManager::objectTypeChanged);
    QSignalSpy mode(&ui, &UIManager::uiModeChanged);
    ui.setObjectTypeName(QStringLiteral("Part"));
    ui.setObjectTypeName(QStringLiteral("Part"));
    ui.setUiMode(UIManager::UIMode::Default);
    EXPECT_EQ(type.count(), 1);
    EXPECT_EQ(mode.count(), 0);
    ObjectStateManager state;
    QSignalSpy stateSpy(&state, &ObjectStateManager::objectStateChanged);
    state.setObjectState(ObjectStateManager::ObjectState::Normal);
    state.setObjectState(ObjectStateManager::ObjectState::Manipulator);
    EXPECT_EQ(stateSpy.count(), 1);
    EXPECT_TRUE(state.isManipulatorState());

    using E = UIManager::UIElement;
    using M = UIManager::UIMode;
    const struct {
        M mode;
        bool moveData, selectTarget, poseEditor;
    } table[] = {{M::Default, false, false, true}, {M::Manipulator, true, false, true}, {M::MoveC, false, true, true}};
    for (const auto& row : table) {
        EXPECT_EQ(UIManager::IsElementVisible(E::MoveData, row.mode), row.moveData);
        EXPECT_EQ(UIManager::IsElementVisible(E::SelectTarget, row.mode), row.selectTarget);
        EXPECT_EQ(UIManager::IsElementVisible(E::PoseEditor, row.mode), row.poseEditor);
    }
    EXPECT_FALSE(UIManager::IsElementVisible(E::PoseEditor, M(7)));
}

TEST(ManipulationManagers, AxisPosesAndDegrees)
{
    const Pose quarter = TransformAssistant::rotationPose(TransformAssistant::AxisKind::RZ, pi / 2);
    EXPECT_DOUBLE_EQ(quarter.orient.q1, std::cos(pi / 4));
    EXPECT_DOUBLE_EQ(quarter.orient.q4, std::sin(pi / 4));
    EXPECT_EQ(quarter.orient.q2, 0);
    EXPECT_EQ(quarter.orient.q3, 0);
    EXPECT_EQ(TransformAssistant::degreeToRadian(180), 3.141592653589793);
    EXPECT_EQ(TransformAssistant::translationAxis(TransformAssistant::AxisKind::Y).pos.y, 1);
    // The handle's own Z axis for mode 6, turned with the handle.
    const Vec3f z = TransformAssistant::rotationAxis(6, vtl::rob::PoseTemplate<float>(turned(0, 0, 0, 0)));
    EXPECT_FLOAT_EQ(z.z, 1);
    const Vec3f none = TransformAssistant::rotationAxis(2, vtl::rob::PoseTemplate<float>());
    EXPECT_EQ(none.length(), 0);
}

TEST(ManipulationManagers, ARotationDragMeasuresTheSignedAngleFromThePress)
{
    TransformAssistant assistant;
    assistant.setPlaneHit(topView);
    const vtl::rob::PoseTemplate<float> handle(vtl::rob::PosTemplate<float>(100, 50, 0),
                                               vtl::rob::OrientTemplate<float>());
    assistant.beginDrag(200, 50, 6, handle);
    // Seen from +Z, turning from +X to +Y is counter-clockwise.
    EXPECT_NEAR(*assistant.rotationAngle(100, 150), pi / 2, 1e-6);
    EXPECT_NEAR(*assistant.rotationAngle(100, -50), -pi / 2, 1e-6);
    EXPECT_NEAR(*assistant.rotationAngle(170, 120), pi / 4, 1e-6) << "the whole angle since the press";

    // A translation drag keeps the start direction.
    const Vec3f start = assistant.startDirection();
    assistant.beginDrag(100, 150, 1, handle);
    EXPECT_EQ(assistant.pressPosition(), std::make_pair(100.0f, 150.0f));
    EXPECT_EQ(assistant.startDirection().x, start.x);
    EXPECT_EQ(assistant.startDirection().y, start.y);

    // Pressed on the centre: moves count only once a direction has a length.
    assistant.beginDrag(100, 50, 6, handle);
    EXPECT_FALSE(assistant.rotationAngle(100, 50).has_value());
    EXPECT_FALSE(assistant.rotationAngle(200, 50).has_value()) << "the first direction becomes the start";
    EXPECT_NEAR(*assistant.rotationAngle(100, 150), pi / 2, 1e-6);
}

namespace {

class ManipulateModelTest : public RobotStationTest {
protected:
    std::unique_ptr<ManipulateObjectModel> open(unsigned id)
    {
        auto model = std::make_unique<ManipulateObjectModel>();
        model->onOpenPane({id});
        model->transformAssistant()->setPlaneHit(topView);
        model->setDragView({[this](float, float) { return pickedMode; },
                            [](float fromX, float, float toX, float, const vtl::rob::PoseTemplate<float>& handle,
                               const Vec3f& axis) { return handle.rotation() * axis * (toX - fromX); }});
        return model;
    }
    int pickedMode = 0;
};

} // namespace

TEST_F(ManipulateModelTest, StepsTurnAboutTheReferenceFrameOrTheObjectAndRepeatedValuesMoveOnce)
{
    // A frame anchored to an assembly: its parent reference frame is the anchor.
    const unsigned anchor = makeAssembly("Anchor", turned(1000, 0, 0, 90));
    auto* create = new CreateFrameCommand(QStringLiteral("F"), turned(500, 0, 0, 0), anchor);
    const unsigned frame = create->frameId();
    commands()->pushInternal(create);
    ASSERT_TRUE(samePose(GetWorldPose(frame), turned(1000, 500, 0, 90)));

    auto model = open(frame);
    EXPECT_EQ(model->objectId(), frame);
    model->referenceFrameModel()->setProperty("referenceFrame", 1);
    EXPECT_TRUE(model->switchHandleEnabled());

    // Along the reference X (world +Y); the same value twice moves once.
    const int base = commands()->index();
    model->translateByValue(100);
    model->translateByValue(100);
    EXPECT_EQ(commands()->index(), base + 2) << "the second still pushes";
    EXPECT_TRUE(samePose(GetWorldPose(frame), turned(1000, 600, 0, 90)));
    model->resetTransformValue();
    model->translateByValue(-100);
    EXPECT_TRUE(samePose(GetWorldPose(frame), turned(1000, 500, 0, 90)));

    // About the reference frame's origin, then about the object's own.
    model->setAxis(ManipulateObjectModel::AxisKind::RZ);
    model->switchHandle();
    ASSERT_TRUE(model->handleAtReferenceFrame());
    model->rotateForward();
    EXPECT_TRUE(samePose(GetWorldPose(frame), turned(500, 0, 0, 180), 1e-4));
    model->switchHandle();
    model->rotateBackward();
    EXPECT_TRUE(samePose(GetWorldPose(frame), turned(500, 0, 0, 90), 1e-4));

    // The local frame: no switch, handle at the object.
    model->switchHandle();
    model->referenceFrameModel()->setProperty("referenceFrame", 2);
    EXPECT_FALSE(model->switchHandleEnabled());
    EXPECT_FALSE(model->handleAtReferenceFrame());
    model->switchHandle();
    EXPECT_FALSE(model->handleAtReferenceFrame());

    // A typed pose is relative to the reference frame.
    model->referenceFrameModel()->setProperty("referenceFrame", 1);
    model->setObjectPose(QVector3D(0, 200, 0), QQuaternion());
    EXPECT_TRUE(samePose(GetWorldPose(frame), turned(800, 0, 0, 90), 1e-4));
}

TEST_F(ManipulateModelTest, AWholeDragIsOneUndoAndALostReleaseClosesItsMacro)
{
    const unsigned id = makeAssembly("Box", turned(100, 50, 0, 0));
    auto model = open(id);
    const int base = commands()->index();

    pickedMode = 6; // the ring about the handle's Z axis
    model->onHandlePressed(200, 50);
    model->onHandleMoving(170, 80);
    model->onHandleMoving(190, 90);
    model->onHandleMoving(100, 150);
    model->onHandleReleased();
    EXPECT_EQ(commands()->index(), base + 1);
    EXPECT_TRUE(samePose(GetWorldPose(id), turned(100, 50, 0, 90), 1e-3));

    pickedMode = 1; // along the handle's X axis
    model->onHandlePressed(0, 0);
    model->onHandleMoving(30, 0);
    model->onHandleMoving(40, 0);
    model->onHandleReleased();
    EXPECT_EQ(commands()->index(), base + 2);
    EXPECT_TRUE(samePose(GetWorldPose(id), turned(140, 50, 0, 90), 1e-3)) << "the handle is world-aligned";
    commands()->undo();
    commands()->undo();
    EXPECT_TRUE(samePose(GetWorldPose(id), turned(100, 50, 0, 0), 1e-4));

    // A press whose release never comes: the model's end closes the macro.
    model->onHandlePressed(0, 0);
    model->onHandleMoving(25, 0);
    EXPECT_FALSE(commands()->canUndo()) << "inside the drag's macro";
    model.reset();
    EXPECT_TRUE(commands()->canUndo());
    commands()->undo();
    EXPECT_TRUE(samePose(GetWorldPose(id), turned(100, 50, 0, 0), 1e-4));
}

TEST_F(ManipulateModelTest, ARobotWaitsForTheFollowAnswerAndPassesIt)
{
    auto model = open(robotId);
    EXPECT_EQ(model->uiMode(), int(UIManager::UIMode::Manipulator));
    EXPECT_FALSE(model->handleManager()->isShown());
    model->setMoveUlvarObjectEnabled(false);
    EXPECT_TRUE(model->handleManager()->isShown());
    model->translateForward();
    ASSERT_EQ(taskFrames->calls.size(), 1u);
    EXPECT_FALSE(taskFrames->calls.back().moveData);
    model->setMoveUlvarObjectEnabled(true);
    model->translateForward();
    EXPECT_TRUE(taskFrames->calls.back().moveData);
    EXPECT_TRUE(samePose(GetWorldPose(robotId), turned(500, 0, 0, 30), 1e-4));
}

// A mistyped step or value ("-", "12,5" read by Number(), 1e999) is NaN or
// infinite: it is refused and reported, and no pose of NaNs is ever stored.
TEST_F(ManipulateModelTest, AStepOrValueThatIsNoNumberIsRefusedAndNoPoseOfNaNsIsStored)
{
    const unsigned id = makeAssembly("Box", turned(100, 50, 0, 0));
    auto model = open(id);
    const Pose before = GetWorldPose(id);
    const int base = commands()->index();
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        model->setTranslationStep(bad);
        model->setRotationStep(bad);
        EXPECT_DOUBLE_EQ(model->property("translationStep").toDouble(), 100);
        EXPECT_DOUBLE_EQ(model->property("rotationStep").toDouble(), 90);
        model->translateForward();
        model->translateByValue(bad);
        model->setAxis(ManipulateObjectModel::AxisKind::RZ);
        model->rotateForward();
        model->rotateByValue(bad);
        model->setAxis(ManipulateObjectModel::AxisKind::X);
        model->resetTransformValue();
        model->setObjectPose(QVector3D(float(bad), 0, 0), QQuaternion());
    }
    // The good steps moved, the bad entries did not: each part stays finite.
    const Pose after = GetWorldPose(id);
    for (const double part : {after.pos.x, after.pos.y, after.pos.z, after.orient.q1, after.orient.q4})
        EXPECT_TRUE(std::isfinite(part)) << after.toString();
    EXPECT_EQ(commands()->index(), base + 6) << "three forward steps of each kind, nothing else";
    EXPECT_GT(std::abs(after.pos.x - before.pos.x) + std::abs(after.pos.y - before.pos.y), 1);

    EXPECT_THROW(changeObjectPose(id, after, Pose(vtl::rob::PosTemplate<double>(std::nan(""), 0, 0), {}), false),
                 std::invalid_argument);
    EXPECT_THROW(changeObjectPoses({id}, {after}, {Pose(vtl::rob::PosTemplate<double>(0, HUGE_VAL, 0), {})}, false),
                 std::invalid_argument);
    EXPECT_EQ(commands()->index(), base + 6);
}
} // namespace manipulate_model_test
