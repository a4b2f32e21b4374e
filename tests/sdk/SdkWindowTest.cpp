// The SDK in the running application: the real core, task-data and process
// plug-ins on the window fixture station, a fake plug-in reached by name,
// and a sample extension opened with dlopen that knows only the SDK's
// public headers. Its changes show in the TaskData tree and the 3D view.
#include "SdkTestSupport.h"
#include "sample/SampleExtension.h"
#include "support/CameraFlight.h"
#include "support/MainWindowDriver.h"
#include "support/WindowFixtureStation.h"
#include "task/PathTestSupport.h"

#include "sdk/Roads.h"
#include "sdk/SdkMetaTypes.h"
#include "sdk/vtlsdk.h"

#include "plugins/process/command/CreateCurveOperationCommand.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "rob/Dir.h"
#include "rob/TargetConfigurationA.h"
#include "task/EdgeMfgShape.h"
#include "task/FeatureOperation.h"
#include "task/FeatureShape.h"
#include "task/Manager.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/ProcessParams.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using sdktest::messageOf;
using sdktest::undoIndex;

using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::FindShownNow;
using Ids = korvelle::test::WindowFixtureIds;
using RobPose = vtl::rob::PoseTemplate<double>;

// The fixture station's controller, with the work-object placement and the
// inverse-kinematics answers the SDK's reads ask for.
class SdkController : public tasktest::FakeController {
public:
    using FakeController::FakeController;

    // Composes the frames from the outside in: task frame, then user frame, then object frame.
    // Pose products depend on their order, and the tests multiply the fixture's frames in the same
    // order to get the expected value. The external joint is ignored, so the answer is the same
    // for every axis position.
    RobPose getWobjWorldPose(unsigned, const vtl::rob::WObjData& wobj, const vtl::rob::ExtJoint&) override
    {
        return taskFrame * wobj.uframe * wobj.oframe;
    }
    // The same product without the task frame, so the pose is relative to the task. As the joint
    // argument plays no part, the SDK's reads with and without an ExtJoint can be expected to
    // agree.
    RobPose getWobjTaskPose(unsigned, const vtl::rob::WObjData& wobj, const vtl::rob::ExtJoint&) override
    {
        return wobj.uframe * wobj.oframe;
    }
    // Solves nothing: whatever the test last stored in `solutions` comes back for any target, work
    // object and tool. A test has to fill it before the SDK call that asks for joints.
    vtl::rob::TargetConfigurationA getTargetConfigurations(unsigned, const vtl::rob::RobTarget&,
                                                           const vtl::rob::WObjData&, const vtl::rob::ToolData&,
                                                           bool) override
    {
        return solutions;
    }

    // `joints` and `confs` are parallel lists: entry i of one belongs to entry i of the other.
    // Left empty, it stands for a target the robot cannot reach.
    vtl::rob::TargetConfigurationA solutions;
};

// Set by the factory that SetUpTestSuite registers, and null until that factory has run. The joint
// test dereferences it unchecked, relying on SetUp to have stopped the test when the window or the
// station did not open.
SdkController* controller = nullptr;

// The sample extension's entry points.
struct Sample {
    // Has to be called before the station opens, or the extension misses the stationLoaded signal
    // that the counting test expects.
    void (*listen)() = nullptr;
    int (*stationLoadedCount)() = nullptr;
    int (*faceClickedCount)() = nullptr;
    const char* (*read)(unsigned) = nullptr;
    // Takes the ids to build with and writes the ids of the generic and the compound operation
    // through the two pointers.
    const char* (*build)(const SampleData*, unsigned*, unsigned*) = nullptr;
    const char* (*edit)(unsigned, unsigned, double) = nullptr;
    const char* (*replace)(unsigned) = nullptr;

    // Loads the extension and looks up its entry points. RTLD_NOW resolves the library's undefined
    // functions at once, so an SDK function it lacks makes the load fail here and not in the
    // middle of a test; RTLD_LOCAL keeps its symbols out of the lookup for libraries loaded later.
    // The handle is not closed, so the pointers and the extension's signal connections last as
    // long as the process.
    bool open()
    {
        void* library = dlopen(SAMPLE_EXTENSION_FILE, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        // dlsym yields a bare address, so the compiler cannot check these casts: each signature
        // has to be kept in step with the extension's own declaration by hand. The names are
        // looked up exactly as spelled, which needs unmangled exports.
        listen = reinterpret_cast<void (*)()>(dlsym(library, "sample_listen"));
        stationLoadedCount = reinterpret_cast<int (*)()>(dlsym(library, "sample_station_loaded_count"));
        faceClickedCount = reinterpret_cast<int (*)()>(dlsym(library, "sample_face_clicked_count"));
        read = reinterpret_cast<const char* (*)(unsigned)>(dlsym(library, "sample_read"));
        build = reinterpret_cast<const char* (*)(const SampleData*, unsigned*, unsigned*)>(
            dlsym(library, "sample_build"));
        edit = reinterpret_cast<const char* (*)(unsigned, unsigned, double)>(dlsym(library, "sample_edit"));
        replace = reinterpret_cast<const char* (*)(unsigned)>(dlsym(library, "sample_replace"));
        // One missing entry point makes the whole load count as failed, so SetUp stops each test
        // before a null pointer could be called.
        return listen && stationLoadedCount && faceClickedCount && read && build && edit && replace;
    }
};

vtl::task::Task* task() { return sdf::SdfManager::Get<vtl::task::Task>(Ids::task); }

// The ids that building a move needs, looked up by name in the open station. The braces fill
// SampleData by position (task, speed, zone, work object, tool), so reordering its fields would
// silently swap ids, as all of them are plain unsigned numbers.
SampleData taskData()
{
    vtl::task::Task* t = task();
    return {Ids::task, t->getSpeedId("v100"), tasktest::itemNamed<vtl::task::DataItem>(*t, "z10")->getId(),
            Ids::wobj1, t->getTool0()->getId()};
}

// The id must name an existing path operation: the lookup's result is dereferenced without a
// check.
vtl::task::Path* pathOf(unsigned operationId)
{
    return sdf::SdfManager::Get<vtl::task::PathOperation>(operationId)->getPath();
}

// A circle feature of diameter 20 around the block's hole, made as the
// feature pane makes it.
unsigned makeCircleFeature()
{
    using vtl::rob::DirTemplate;
    using vtl::rob::PosTemplate;
    const RobPose center(PosTemplate<double>(1000, 0, 60), {});
    auto circle = std::make_shared<vtl::task::Circle>(20.0);
    // The second argument is a point on the rim: diameter 20 gives radius 10, so x is 1000 + 10 =
    // 1010 at the centre's height of 60.
    circle->setCommonInfo(center, PosTemplate<double>(1010, 0, 60), DirTemplate<double>(0, 1, 0), true);
    auto edge = std::make_shared<vtl::task::EdgeMfgShape>();
    edge->setFeatureShape(circle);
    const SampleData data = taskData();
    vtl::process::PathGenParams pathGen;
    pathGen.speed = data.speed;
    pathGen.zone = data.zone;
    pathGen.tooldata = data.tool;
    pathGen.workobject = data.wobj;
    // A half turn that points the z axis downwards, so the tool approaches the block from above.
    const vtl::rob::OrientTemplate<double> down(0, 1, 0, 0);
    // Two targets on opposite sides of the rim, at x = 1000 + 10 and 1000 - 10.
    const RobPose first(PosTemplate<double>(1010, 0, 60), down), second(PosTemplate<double>(990, 0, 60), down);
    auto* command = new plugin::process::CreateCurveOperationCommand(
        0, Ids::task, {edge}, nullptr, {{vtl::process::TargetPose(0, first), vtl::process::TargetPose(0, second)}},
        pathGen, {}, {}, "", 0, 0, true);
    // The push runs the command, and just after that does it have an operation id to give. The
    // pointer is read again on the next line, so the command must still be alive after the push.
    vtl::CommandManager::inst()->pushInternal(command);
    // The command's operation is the parent; the circle feature is its first child, and that
    // child's id is what the SDK's feature calls take. `at(0)` throws if the command made no
    // child.
    return sdf::SdfManager::Get<vtl::task::Operation>(command->operationId())->getObjChildren().at(0);
}

// A generic operation with three MoveL, made through the SDK.
unsigned threeMoves(const char* name)
{
    // Creating the operation and filling it go on the undo stack, so callers take their
    // undoIndex() baseline after this call. The moves lie in a row at x = 950, 1000 and 1050, and
    // callers mostly work on the first.
    const SampleData data = taskData();
    const vtl::PathOperation operation = vtl::CreateGenericOperation(Ids::task, QString::fromUtf8(name), 0);
    const vtl::Orient down(0, 1, 0, 0);
    vtl::CreateInstructions(vtl::MotionType::MoveL,
                            {vtl::Pose(vtl::Pos(950, 0, 80), down), vtl::Pose(vtl::Pos(1000, 0, 80), down),
                             vtl::Pose(vtl::Pos(1050, 0, 80), down)},
                            operation.getId(), data.speed, data.zone, data.wobj, data.tool);
    return operation.getId();
}



bool inScene(unsigned id)
{
    // Visuals are made by work queued behind the model change. qWaitFor keeps the event loop
    // running, so that work can finish; a plain check right after the change could come too early.
    // False after five seconds.
    return QTest::qWaitFor([id] { return vtl::visual::Scene::Get()->HasVisual(id); }, 5000);
}

// Whether the tree shows `text` under the row `branch`, opening the row when
// a refresh closed it.
bool showsInBranch(const QString& branch, const QString& text)
{
    // A refresh may still be under way, so the row gets a second to appear by itself before the
    // branch is opened. When the branch cannot be opened, the second wait is skipped and the
    // answer is false.
    if (QTest::qWaitFor([&] { return FindShownNow(text) != nullptr; }, 1000))
        return true;
    return korvelle::test::ExpandTreeRow(branch) &&
           QTest::qWaitFor([&] { return FindShownNow(text) != nullptr; }, 3000);
}

// One window, station, controller and extension serve all the tests here, and so do the undo stack
// and the task's contents. Tests therefore compare undoIndex() with a value they took themselves,
// and make their own operations under their own names.
class SdkWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(
            QStringLiteral(CORE_PLUGIN_FILE),
            {QStringLiteral(TASKDATA_PLUGIN_FILE), QStringLiteral(PROCESS_PLUGIN_FILE), QStringLiteral(FAKE_PLUGIN_FILE)});
        if (!window)
            return;
        // Owned by the application, so it outlives every test. It is also the context object for a
        // signal connection in one of them.
        owner = new QObject(qApp);
        // Registered before the station opens, so that the station gets an SdkController with
        // settable answers and the tests keep a pointer to it.
        korvelle::test::RegisterWindowFixtureController(owner, [](unsigned id) {
            controller = new SdkController(id);
            return controller;
        });
        sampleOpened = sample.open();
        // Listening starts before the station is opened below; swapping the two would leave the
        // extension without the first stationLoaded.
        if (sampleOpened)
            sample.listen();
        opened = korvelle::test::OpenWindowFixtureStation();
    }

    void SetUp() override
    {
        // A missing display skips the test, while a station or extension that failed to open is an
        // error. Both leave SetUp early, and googletest then does not run the test body.
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        ASSERT_TRUE(sampleOpened) << dlerror();
        ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    }

    static inline QQuickWindow* window = nullptr;
    static inline QObject* owner = nullptr;
    static inline bool opened = false;
    static inline bool sampleOpened = false;
    static inline Sample sample;
};

} // namespace

// The steps build on one another: the sample builds a path, reads it, edits it and replaces it,
// and the undo button at the end brings back the edited path. `steps` is taken afresh before each
// stage, so each stage's undo count stands alone.
TEST_F(SdkWindowTest, SampleExtensionReadsBuildsEditsAndReplacesInOneUndoStepEach)
{
    const SampleData data = taskData();
    // Made before `steps` is read, so the circle's own undo step is not counted among the build's
    // four.
    const unsigned circleId = makeCircleFeature();
    int steps = undoIndex();

    unsigned genericId = 0, compoundId = 0;
    ASSERT_STREQ(sample.build(&data, &genericId, &compoundId), "");
    EXPECT_EQ(undoIndex(), steps + 4) << "two operations and two fills";
    EXPECT_NE(FindShown(QStringLiteral("SdkOperation")), nullptr);
    EXPECT_NE(FindShown(QStringLiteral("SdkCompound")), nullptr);
    // This pointer is used up to the end of the test: editing, replacing and undoing change what
    // the path holds, while the operation keeps the same path object.
    vtl::task::Path* path = pathOf(genericId);
    ASSERT_NE(path, nullptr);
    const auto moves = path->getMoveInstructions();
    ASSERT_EQ(moves.size(), 5u);
    const sdf::ObjectType kinds[] = {sdf::ObjectType::MoveL, sdf::ObjectType::MoveL, sdf::ObjectType::MoveL,
                                     sdf::ObjectType::MoveJ, sdf::ObjectType::MoveJ};
    for (std::size_t i = 0; i < moves.size(); ++i)
        EXPECT_EQ(moves[i]->getType(), kinds[i]) << i;
    EXPECT_EQ(moves[3]->getComment(), "lift");
    EXPECT_EQ(moves[4]->getComment(), "park");
    EXPECT_EQ(moves[3]->getRobTarget().extJoint.eax_a, 250);

    // What the extension reads is what the model holds; the work object's
    // actual pose is the turned task frame's.
    const std::string read = sample.read(genericId);
    // The poses are compared as text, so the expected one is multiplied in the same order as
    // SdkController does it.
    const RobPose actual = korvelle::test::WindowFixtureTaskFrame() * korvelle::test::WindowFixtureUframe() *
                           korvelle::test::WindowFixtureOframe();
    EXPECT_NE(read.find("Workobject_1 " + actual.toString()), std::string::npos) << read;
    EXPECT_NE(read.find(moves[0]->getRobTarget().getPose().toString()), std::string::npos) << read;
    EXPECT_NE(read.find(" | 100 | "), std::string::npos) << "v100's tcp speed: " << read;
    EXPECT_NE(read.find("| park\n"), std::string::npos) << read;
    ASSERT_TRUE(korvelle::test::ExpandTreeRow(QStringLiteral("SdkOperation")));
    EXPECT_NE(FindShown(QString::fromStdString(moves[3]->getDisplayString())), nullptr);
    korvelle::test::Settle(8);
    korvelle::test::Screenshot(QStringLiteral("sdk_extension_built"));

    steps = undoIndex();
    // Kept as a copy, because the edit raises the targets and the check below needs the height
    // from before it.
    const RobPose firstTarget = moves[0]->getRobTarget().getPose();
    ASSERT_STREQ(sample.edit(genericId, circleId, 30), "");
    EXPECT_EQ(undoIndex(), steps + 6) << "two inserts, a change, a delete, the circle and the targets";
    const auto instructions = path->getInstructions();
    // Five moves plus two inserts minus one delete leave six: the SetDO in front and five moves
    // behind it.
    ASSERT_EQ(instructions.size(), 6u);
    EXPECT_TRUE(instructions[0]->isActionInst());
    EXPECT_EQ(instructions[0]->getDisplayString(), "SetDO do1, 0");
    for (std::size_t i = 1; i < instructions.size(); ++i)
        EXPECT_TRUE(instructions[i]->isMoveInst()) << i;
    // The edit passed a diameter of 30. The model stores the diameter and the SDK's view gives the
    // radius, hence 15 below.
    EXPECT_DOUBLE_EQ(sdf::SdfManager::Get<vtl::task::FeatureOperation>(circleId)->getDiameter(), 30);
    vtl::FeatureOperation circle = vtl::GetFeatureOperation(circleId);
    EXPECT_EQ(circle.getType(), vtl::FeatureOperation::Type::Circle);
    EXPECT_DOUBLE_EQ(circle.getRadius(), 15);
    EXPECT_THROW(circle.getLongEdge(), std::runtime_error);
    const int beforeRefusals = undoIndex();
    // Three kinds of refusal: a feature of another shape, an existing object of another kind (1000
    // is the fixture task's id), and an id that names nothing. Just the wording is checked, so any
    // std::exception will do, and the undo index shows that none of them left a step behind.
    EXPECT_EQ(messageOf<std::exception>([&] { vtl::ModifySlotOperationSize(circleId, 10, 10); }),
              circle.getName() + " is not a slot feature");
    EXPECT_EQ(messageOf<std::exception>([] { vtl::GetPathOperation(Ids::task); }), "Object with id 1000 is not a PathOperation");
    EXPECT_EQ(messageOf<std::exception>([] { vtl::GetFeatureOperation(999999); }), "Invalid operation id: 999999");
    EXPECT_EQ(undoIndex(), beforeRefusals);
    const std::vector<vtl::FeatureOperation> features = vtl::GetFeatureOperations(Ids::task);
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0].getId(), circleId);
    // Asking for the operations of something that is no task gives an empty list, whereas asking
    // for one operation by a wrong id throws.
    EXPECT_TRUE(vtl::GetPathOperations(genericId).empty()) << "an operation is no task";
    // The first move is read through the pointer fetched before the edit, so the sample's edit has
    // to delete some other move than this one.
    EXPECT_NEAR(moves[0]->getRobTarget().getPose().pos.z, firstTarget.pos.z + 10, 1e-9);
    EXPECT_NE(FindShown(QStringLiteral("SetDO do1, 0")), nullptr);
    // The camera turns onto the moves over the block.
    ASSERT_TRUE(korvelle::test::ClickText(QString::fromStdString(moves[1]->getDisplayString()), Qt::RightButton));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Focus")));
    // Focus moves the camera over several frames; a screenshot taken before it rests would differ
    // from run to run.
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    korvelle::test::Settle(8);
    korvelle::test::Screenshot(QStringLiteral("sdk_extension_edited"));

    steps = undoIndex();
    ASSERT_STREQ(sample.replace(genericId), "");
    EXPECT_EQ(undoIndex(), steps + 1);
    // Fetched again, because the pointers in `moves` belong to the path's former instructions.
    const auto replaced = path->getMoveInstructions();
    ASSERT_EQ(replaced.size(), 4u);
    // size() counts every instruction and getMoveInstructions() the moves alone. Four in both
    // means that no SetDO is left.
    EXPECT_EQ(path->size(), 4u) << "the action went with the old path";
    for (std::size_t i = 0; i < replaced.size(); ++i) {
        EXPECT_EQ(replaced[i]->getType(), sdf::ObjectType::MoveL);
        EXPECT_EQ(replaced[i]->getComment(), "pass " + std::to_string(i + 1));
    }
    // The operation's branch is rebuilt; opened again it lists the new moves.
    EXPECT_TRUE(showsInBranch(QStringLiteral("SdkOperation"), QString::fromStdString(replaced[3]->getDisplayString())));
    EXPECT_TRUE(inScene(path->getId()));
    for (vtl::task::MoveInst* move : replaced)
        EXPECT_TRUE(inScene(move->getId())) << move->getDisplayString();
    ASSERT_TRUE(korvelle::test::ClickText(QString::fromStdString(replaced[1]->getDisplayString())));
    korvelle::test::Settle(8);
    korvelle::test::Screenshot(QStringLiteral("sdk_extension_replaced"));

    // Undone with the window's own button, so the SDK's step is shown to be on the same stack that
    // the user works with.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    // Six is the count after the edit, one action and five moves, and not the five moves of the
    // first build.
    EXPECT_EQ(path->size(), 6u) << "one undo gives the former path back";
    EXPECT_TRUE(showsInBranch(QStringLiteral("SdkOperation"), QStringLiteral("SetDO do1, 0")));
}

TEST_F(SdkWindowTest, SampleExtensionGetsStationLoadedQueuedAndFaceClickedAtOnce)
{
    // Delivers a stationLoaded still queued from opening the station; otherwise it could arrive
    // later and spoil the baseline taken below.
    QCoreApplication::processEvents();
    EXPECT_GE(sample.stationLoadedCount(), 1) << "the station opened with the extension listening";
    const int loaded = sample.stationLoadedCount();
    // The extension gets this signal through the event loop. The count is unchanged right after
    // the emit and goes up by one once qWaitFor lets events run.
    emit vtl::broker::SignalBrokerPrivate::inst()->stationLoaded();
    EXPECT_EQ(sample.stationLoadedCount(), loaded) << "not during the emission";
    EXPECT_TRUE(QTest::qWaitFor([&] { return sample.stationLoadedCount() == loaded + 1; }, 2000));

    const int faces = sample.faceClickedCount();
    // No events are processed between this emit and the check, so the count can rise only if the
    // extension is called during the emission itself.
    emit vtl::broker::SignalBrokerPrivate::inst()->faceClicked(Ids::blockBody, 3, TopoDS_Face(), 1, 0);
    EXPECT_EQ(sample.faceClickedCount(), faces + 1);

    EXPECT_EQ(vtl::SignalProxy::Get(), vtl::SignalProxy::Get());
    EXPECT_STREQ(vtl::SignalProxy::Get()->metaObject()->className(), "vtl::SignalProxy");
    vtl::Pos snapped;
    // The lambda writes to the local `snapped`, and its context object `owner` lives on after the
    // test. Without the disconnect at the end, a later snap signal would write to a variable that
    // is gone.
    QObject::connect(vtl::SignalProxy::Get(), &vtl::SignalProxy::snapPositionChanged, owner,
                     [&](const vtl::Pos& position) { snapped = position; });
    emit vtl::broker::SignalBrokerPrivate::inst()->snapPositionChanged(vtl::rob::PosTemplate<double>(1, 2, 3));
    EXPECT_EQ(snapped.x, 1);
    EXPECT_EQ(snapped.y, 2);
    EXPECT_EQ(snapped.z, 3);
    QObject::disconnect(vtl::SignalProxy::Get(), &vtl::SignalProxy::snapPositionChanged, owner, nullptr);
}

TEST_F(SdkWindowTest, CallsByNameCarryArgumentsAndNamedReturnsAndRefuseWhatCannotBeCalled)
{
    using vtl::sdk::CallPlugin;
    using vtl::sdk::CallPluginFor;
    // The poses differ just in x, which is what the fake plug-in's `poses` property lists: 5 and
    // 7.
    const std::vector<vtl::rob::Pose> poses{vtl::rob::Pose(vtl::rob::PosTemplate<double>(5, 0, 0), {}),
                                            vtl::rob::Pose(vtl::rob::PosTemplate<double>(7, 0, 0), {})};
    const QStringList comments{QStringLiteral("a"), QStringLiteral("b")};
    // The method is found at run time by its name and argument types, so a mismatch shows up as an
    // exception and not as a compile error.
    CallPlugin("SdkFake", "take", Q_ARG(int, 34), Q_ARG(std::vector<vtl::rob::Pose>, poses),
               Q_ARG(QStringList, comments), Q_ARG(uint, 77u));
    QObject* fake = vtl::sdk::GetPlugin("SdkFake");
    EXPECT_EQ(fake->property("kind").toInt(), 34);
    EXPECT_EQ(fake->property("poses").toList(), (QVariantList{5.0, 7.0}));
    EXPECT_EQ(fake->property("comments").toStringList(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(fake->property("id").toUInt(), 77u);

    uint next = 0;
    // The return type's name is passed as text, apart from the variable that receives the value:
    // "unsigned" for a uint here, and NamePath without its namespace further down.
    CallPluginFor(QReturnArgument<uint>("unsigned", next), "SdkFake", "nextId", Q_ARG(uint, 41u));
    EXPECT_EQ(next, 42u);
    std::vector<std::string> names;
    CallPluginFor(QReturnArgument<std::vector<std::string>>("std::vector<std::string>", names), "SdkFake", "names");
    EXPECT_EQ(names, (std::vector<std::string>{"v100", "z10"}));
    std::optional<std::vector<vtl::NamePath>> models;
    CallPluginFor(QReturnArgument<std::optional<std::vector<vtl::NamePath>>>("std::optional<std::vector<NamePath>>",
                                                                           models),
                  "SdkFake", "models", Q_ARG(bool, true));
    ASSERT_TRUE(models.has_value());
    EXPECT_EQ(models->at(0).first, "Arm");

    EXPECT_EQ(messageOf<std::runtime_error>([] { CallPlugin("SdkFake", "missing", Q_ARG(uint, 1u)); }),
              "plug-in SdkFake has no method missing taking these arguments");
    // The method exists but takes a uint. The string "1" is not converted, and the call is refused
    // just as for an unknown method.
    EXPECT_EQ(messageOf<std::runtime_error>([] { CallPlugin("SdkFake", "nextId", Q_ARG(QString, QStringLiteral("1"))); }),
              "plug-in SdkFake has no method nextId taking these arguments");
    EXPECT_EQ(messageOf<std::runtime_error>([] { CallPlugin("Nowhere", "take"); }), "plug-in Nowhere is not loaded");
    // The message shows that InvokeAction puts "vtl." in front of the name.
    // ActionManager::invokeAction, used in a later test, is given the full name instead.
    EXPECT_EQ(messageOf<std::runtime_error>([] { vtl::sdk::InvokeAction(QStringLiteral("noSuchAction"), {}); }),
              "action vtl.noSuchAction is not registered");
}

TEST_F(SdkWindowTest, ActionInstructionInPathGoesFirstAfterTheIndexedOneOrLast)
{
    const unsigned operationId = threeMoves("ActionsAt");
    vtl::task::Path* path = pathOf(operationId);
    const std::vector<unsigned> before = path->getObjChildren();
    ASSERT_EQ(before.size(), 3u);
    struct Case {
        unsigned index;
        int position; // of the new instruction; -1: nothing is added
    };
    // With three moves in the path, index 0 puts the action first, index 1 puts it behind the
    // instruction at 1 and so at position 2, and index 3, the path's length, appends it at
    // position 3. Index 4 lies beyond the end and adds nothing.
    for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{3, 3}, Case{4, -1}}) {
        SCOPED_TRACE(c.index);
        const int steps = undoIndex();
        vtl::CreateActionInstructionInPath(operationId, c.index, "Stop", "Stop;");
        const std::vector<unsigned> after = path->getObjChildren();
        if (c.position < 0) {
            // An index out of range is ignored without an exception, and it leaves no empty undo
            // step.
            EXPECT_EQ(after, before);
            EXPECT_EQ(undoIndex(), steps);
            continue;
        }
        ASSERT_EQ(after.size(), 4u);
        EXPECT_EQ(path->getInstruction(static_cast<unsigned>(c.position))->getDisplayString(), "Stop");
        EXPECT_EQ(undoIndex(), steps + 1);
        // Takes the action out again, so each case starts from the same three moves.
        vtl::CommandManager::inst()->undo();
        EXPECT_EQ(path->getObjChildren(), before);
    }
}

TEST_F(SdkWindowTest, SetTargetsPoseChecksEveryIdFirstAndMotionTypesOutsideMoveLAndMoveJThrowFirst)
{
    const unsigned operationId = threeMoves("Targets");
    vtl::task::MoveInst* first = pathOf(operationId)->getMoveInstructions().at(0);
    // The id of the target's data item, not of the move: SetTargetsPose works on targets.
    const unsigned targetId = first->getTargetItemId();
    const RobPose stored = first->getRobTarget().getPose();
    const int steps = undoIndex();
    const vtl::Pose raised(vtl::Pos(stored.pos.x, stored.pos.y, stored.pos.z + 50), vtl::Orient(0, 1, 0, 0));
    try {
        // The valid id comes first on purpose. If ids were checked one at a time while writing,
        // the first target would already have moved by the time the task's id is refused, and the
        // comparison with `stored` would show it.
        vtl::SetTargetsPose({targetId, Ids::task}, {raised, raised});
        ADD_FAILURE() << "a task is no target";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Invalid target id: 1000");
    }
    // One target with no pose: the two lists must have the same length.
    EXPECT_THROW(vtl::SetTargetsPose({targetId}, {}), std::invalid_argument);
    EXPECT_TRUE(first->getRobTarget().getPose().isApprox(stored)) << "no target changed";
    for (const vtl::MotionType type : {vtl::MotionType::MoveC, vtl::MotionType::MoveAbsJ}) {
        // The pose list is empty and the data ids are 0, yet the motion type alone is enough for
        // the refusal.
        EXPECT_THROW(vtl::CreateInstructions(type, {}, operationId, 0, 0, 0, 0), std::logic_error);
        EXPECT_THROW(vtl::CreateAnnotatedInstructions(type, {}, operationId, 0, 0, 0, 0), std::logic_error);
    }
    EXPECT_EQ(undoIndex(), steps);

    // A view's copy sees the move.
    vtl::RobTarget view = vtl::GetPathOperation(operationId).getMoveInstructions().at(0).getRobTarget();
    // Copied before the change, and both views then give the new height: a view reads the model at
    // each call and keeps no pose of its own.
    vtl::RobTarget copy = view;
    vtl::SetTargetsPose({targetId}, {raised});
    EXPECT_EQ(undoIndex(), steps + 1);
    EXPECT_EQ(copy.getId(), view.getId());
    for (vtl::RobTarget* seen : {&view, &copy})
        EXPECT_NEAR(seen->getPose().pos.z, stored.pos.z + 50, 1e-9);
    EXPECT_FALSE(copy.hasExtJoint());

    // Off the GUI thread nothing is read or changed.
    std::string refusal;
    // The exception has to be caught inside the thread, since one that leaves a thread's function
    // ends the program. The join comes before `refusal` is read, so the two threads do not touch
    // it at the same time.
    std::thread([&] {
        try {
            vtl::GetPathOperation(operationId);
        } catch (const std::logic_error& error) {
            refusal = error.what();
        }
    }).join();
    EXPECT_EQ(refusal, "the SDK is called on the GUI thread only");
}

TEST_F(SdkWindowTest, ViewsOfRemovedObjectsThrowAndFollowUndoAndRedo)
{
    const unsigned operationId = threeMoves("Removed");
    vtl::PathOperation operation = vtl::GetPathOperation(operationId);
    vtl::MoveInstruction move = operation.getMoveInstructions().at(0);
    vtl::RobTarget target = move.getRobTarget();
    const unsigned targetId = target.getId();

    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.deleteOperation"), {operationId});
    ASSERT_FALSE(sdf::SdfManager::Exists(operationId));
    // Views made before the deletion remain usable objects, but each read looks for the model
    // object again and throws with the view's type in the message. A new lookup by the same id
    // fails differently, with std::invalid_argument.
    EXPECT_EQ(messageOf<std::logic_error>([&] { operation.getName(); }), "PathOperation refers to a removed object");
    EXPECT_EQ(messageOf<std::logic_error>([&] { move.getComment(); }), "MoveInstruction refers to a removed object");
    EXPECT_EQ(messageOf<std::logic_error>([&] { target.getPose(); }), "RobTarget refers to a removed object");
    EXPECT_THROW(vtl::GetPathOperation(operationId), std::invalid_argument);

    // Undo restores the objects under their former ids, so the old views work again without being
    // fetched anew.
    vtl::CommandManager::inst()->undo();
    ASSERT_TRUE(sdf::SdfManager::Exists(operationId));
    EXPECT_EQ(operation.getName(), "Removed") << "the same id names the restored operation";
    EXPECT_EQ(target.getId(), targetId);
    EXPECT_EQ(operation.getMoveInstructions().size(), 3u);
}

TEST_F(SdkWindowTest, RobJointTakesTheExactConfigurationThenACriticalEqualOneElseNone)
{
    const unsigned operationId = threeMoves("Joints");
    vtl::MoveInstruction move = vtl::GetPathOperation(operationId).getMoveInstructions().at(0);
    // The solutions differ in j1 alone, so the first joint value tells which of them was chosen.
    const auto joints = [](double j1) {
        vtl::rob::RobJointA result;
        result.j1 = j1;
        result.j2 = 10;
        result.j3 = 20;
        result.j4 = 30;
        result.j5 = 40;
        result.j6 = 50;
        return result;
    };
    struct Case {
        const char* what;
        std::vector<vtl::rob::RobJointA> joints;
        std::vector<vtl::rob::ConfData> confs;
        std::optional<double> j1;
    };
    // The stored configuration is (0, 0, 0, 0).
    const Case cases[] = {
        {"exact after another", {joints(100), joints(5)}, {{1, 0, 0, 0}, {0, 0, 0, 0}}, 5},
        {"critical-equal on axis 1", {joints(100), joints(0.0005)}, {{1, 0, 0, 0}, {-1, 0, 0, 0}}, 0.0005},
        {"exact wins over an earlier critical-equal", {joints(0.0005), joints(7)}, {{-1, 0, 0, 0}, {0, 0, 0, 0}}, 7},
        {"no match", {joints(100)}, {{1, 0, 0, 0}}, std::nullopt},
        {"no solution", {}, {}, std::nullopt},
    };
    // With the stored configuration all zeros, the second case skips (1, 0, 0, 0) at 100 degrees
    // and accepts (-1, 0, 0, 0), because 0.0005 degrees lies right at the border between quadrants
    // -1 and 0. In the third case that near match comes first in the list, but the exact one
    // behind it still wins with 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller->solutions.joints = c.joints;
        controller->solutions.confs = c.confs;
        const std::optional<vtl::RobJoint> result = move.getRobJoint();
        ASSERT_EQ(result.has_value(), c.j1.has_value());
        if (result)
            EXPECT_EQ(result->values[0], *c.j1);
    }
    // The controller is shared by the whole suite, so the canned answers are cleared. The MoveAbsJ
    // check in the next test means something only while the controller has no solution to offer.
    controller->solutions = {};
}

TEST_F(SdkWindowTest, ReplaceOnMoveAbsJMoveCAndMoveJYieldsMoveJInOneUndoStep)
{
    // A path of a MoveAbsJ, a MoveC and a MoveJ, built in the model.
    const vtl::PathOperation operation = vtl::CreateGenericOperation(Ids::task, QStringLiteral("Mixed"), 0);
    const SampleData data = taskData();
    // The MoveJ is made first and ends up last: the MoveAbsJ is then inserted at 0 and the MoveC
    // at 1, which gives MoveAbsJ, MoveC, MoveJ.
    vtl::CreateInstructions(vtl::MotionType::MoveJ, {vtl::Pose(vtl::Pos(1000, 0, 90), vtl::Orient(0, 1, 0, 0))},
                            operation.getId(), data.speed, data.zone, data.wobj, data.tool);
    vtl::task::Path* path = pathOf(operation.getId());
    vtl::task::Task* t = task();
    const auto next = [] { return sdf::SdfManager::GenerateNextId(); };
    vtl::rob::JointTargetA stored;
    stored.robJointA.j1 = 12;
    const unsigned jointTarget = vtl::task::JointTargetDataItem::Build(t, next(), stored, "JointTarget_9", {})->getId();
    const unsigned via = vtl::task::RobTargetDataItem::Build(t, next(), vtl::rob::RobTarget(), "Via_9")->getId();
    const unsigned to = vtl::task::RobTargetDataItem::Build(t, next(), vtl::rob::RobTarget(), "To_9")->getId();
    // Adds the speed, zone, tool and work object that all the instructions share to the points
    // that are particular to each kind.
    const auto common = [&](tasktest::ArgList args) {
        for (const auto& arg : tasktest::ArgList{{"speed", data.speed}, {"zone", data.zone}, {"tool", data.tool},
                                                {"wobj", data.wobj}})
            args.push_back(arg);
        return args;
    };
    path->createInstruction(0, tasktest::detached(tasktest::appendInstruction(path->getElement(), next(), "MoveAbsJ",
                                                                              common({{"topoint", jointTarget}}))));
    path->createInstruction(1, tasktest::detached(tasktest::appendInstruction(
                                   path->getElement(), next(), "MoveC", common({{"cirpoint", via}, {"topoint", to}}))));
    ASSERT_EQ(path->size(), 3u);

    std::vector<vtl::MoveInstruction> moves = vtl::GetPathOperation(operation.getId()).getMoveInstructions();
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].getMotionType(), vtl::MotionType::MoveAbsJ);
    // The 12 is the j1 stored in JointTarget_9. The controller has no solutions at this point, so
    // the value cannot come from there.
    EXPECT_EQ(moves[0].getRobJoint()->values[0], 12) << "a MoveAbsJ's own joints, without asking the controller";
    EXPECT_THROW(moves[0].getRobTarget(), std::runtime_error);
    EXPECT_EQ(moves[1].getCircle().getName(), "Via_9");
    EXPECT_THROW(moves[2].getCircle(), std::runtime_error);
    EXPECT_THROW(moves[2].getJointTarget(), std::runtime_error);

    // The ids, taken so that the undo can be checked to bring back the same instructions in the
    // same order, not just equally many.
    const std::vector<unsigned> former = path->getObjChildren();
    const int steps = undoIndex();
    std::vector<vtl::AnnotatedPose> poses(3);
    for (std::size_t i = 0; i < poses.size(); ++i) {
        poses[i].pose = vtl::Pose(vtl::Pos(960 + 40.0 * double(i), 30, 90), vtl::Orient(0, 1, 0, 0));
        // Set so that the check below means something: the new targets are expected to have no
        // external joints although the poses carry values.
        poses[i].extJoint.values[0] = double(i);
    }
    vtl::GetPathOperation(operation.getId()).replace(poses);
    EXPECT_EQ(undoIndex(), steps + 1);
    const auto replaced = path->getMoveInstructions();
    ASSERT_EQ(replaced.size(), 3u);
    EXPECT_EQ(path->size(), 3u);
    for (vtl::task::MoveInst* move : replaced) {
        EXPECT_EQ(move->getType(), sdf::ObjectType::MoveJ);
        // The new moves carry on with the speed of the former ones; replace() is given poses and
        // no speed.
        EXPECT_EQ(move->getSpeedItemId(), data.speed);
        EXPECT_EQ(move->getComment(), "");
        EXPECT_FALSE(move->getRobTarget().hasExtJoint()) << "the poses' axes are not used";
    }
    // A view of a replaced move throws like one of a deleted object, and reads again after the
    // undo because the move returns under its old id.
    EXPECT_THROW(moves[0].getMotionType(), std::logic_error) << "the former moves are gone";
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(path->getObjChildren(), former);
    EXPECT_EQ(moves[0].getMotionType(), vtl::MotionType::MoveAbsJ);
}

TEST_F(SdkWindowTest, ViewsReadTheTaskDataAndSetCommentsInOneUndoStepEach)
{
    const unsigned operationId = threeMoves("Comments");
    vtl::PathOperation operation = vtl::GetPathOperation(operationId);
    vtl::MoveInstruction move = operation.getMoveInstructions().at(0);
    EXPECT_FALSE(operation.isEmpty());
    EXPECT_EQ(move.getMotionType(), vtl::MotionType::MoveL);

    // Workobject_1: a fixed user frame, no unit, on the turned task frame.
    vtl::Wobjdata wobj = move.getWobjdata();
    EXPECT_EQ(wobj.getName(), "Workobject_1");
    EXPECT_FALSE(wobj.isRobhold());
    EXPECT_TRUE(wobj.isUfprog());
    // rfind with start position 0 can match only at the very beginning, so this checks the prefix:
    // not held by the robot, fixed user frame, no mechanical unit.
    EXPECT_EQ(wobj.toString().rfind("{false, true, \"\", ", 0), 0u) << wobj.toString();
    const RobPose taskPose = korvelle::test::WindowFixtureUframe() * korvelle::test::WindowFixtureOframe();
    EXPECT_EQ(wobj.getActualTaskPose().toString(), taskPose.toString());
    EXPECT_EQ(wobj.getActualTaskPose(vtl::ExtJoint()).toString(), wobj.getActualTaskPose().toString());
    const vtl::Pose world = wobj.getActualWorldPose();
    const RobPose expected = korvelle::test::WindowFixtureTaskFrame() * taskPose;
    // Compared with a tolerance and not as text, because the SDK's pose is first rebuilt as the
    // model's pose type from its separate numbers.
    EXPECT_TRUE(RobPose(vtl::rob::PosTemplate<double>(world.pos.x, world.pos.y, world.pos.z),
                        vtl::rob::OrientTemplate<double>(world.orient.q1, world.orient.q2, world.orient.q3,
                                                         world.orient.q4))
                    .isApprox(expected));
    EXPECT_EQ(wobj.getOframe().toString(), korvelle::test::WindowFixtureOframe().toString());

    vtl::Speeddata speed = move.getSpeeddata();
    EXPECT_EQ(speed.getName(), "v100");
    EXPECT_EQ(speed.getVTcp(), 100);
    vtl::Zonedata zone = move.getZonedata();
    EXPECT_EQ(zone.getName(), "z10");
    EXPECT_FALSE(zone.getFinep());
    EXPECT_EQ(zone.getPzoneTcp(), 10);
    vtl::Tooldata tool = move.getTooldata();
    EXPECT_EQ(tool.getName(), "tool0");
    EXPECT_TRUE(tool.isRobhold());

    int steps = undoIndex();
    // Each setComment is an undo step of its own, so the index is one and then two above the same
    // baseline.
    move.setComment("first cut");
    EXPECT_EQ(undoIndex(), steps + 1);
    EXPECT_EQ(move.getComment(), "first cut");
    operation.setComment("roughing");
    EXPECT_EQ(undoIndex(), steps + 2);
    EXPECT_EQ(operation.getComment(), "roughing");
    const vtl::CompoundOperation compound = vtl::CreateCompoundOperation(Ids::task, QStringLiteral("Group"), 0);
    vtl::CompoundOperation copy = compound;
    EXPECT_FALSE(copy.hasChildOperation());
    EXPECT_TRUE(copy.getChildOperationIds().empty());
    // Taken again, because creating the compound operation has moved the undo index since the last
    // baseline.
    steps = undoIndex();
    // Written and read through a copy of the view: copies name the same operation, so the change
    // lands in the model, and the undo below is seen through the copy as well.
    copy.setComment("grouped");
    EXPECT_EQ(undoIndex(), steps + 1);
    EXPECT_EQ(copy.getComment(), "grouped");
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(copy.getComment(), "");
}
