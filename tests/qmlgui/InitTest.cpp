/*
 * Starts the GUI library once in the process and checks what that start leaves behind: settings on
 * disk, objects published to QML and types QML can create or only name. Tests that need the
 * library call startedEngine(), which starts it on first use and afterwards returns the same
 * engine, so they can run in any order. They share that engine and its published singletons, and a
 * test that changes shared state has to put it back. QML snippets go through create(), which
 * returns the object or the error text. After the last test EngineRelease deletes the engine while
 * the application still exists.
 */
#include "qmlgui/Environment.h"
#include "qmlgui/Init.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/InfoBoxModel.h"
#include "qmlgui/model/NameManager.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/StationDataSortModel.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/OperationMenuModel.h"
#include "qmlgui/model/ToolGroupDescModel.h"
#include "qmlgui/SceneProxy.h"
#include "qmlgui/SignalAssistant.h"

#include "task/Manager.h"

#include "geometry/UntrustedRead.h"
#include "layout/ShapeReadGuard.h"

#include "common/Paths.h"
#include "common/ZipManager.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The library starts once per process: the first test that needs it starts
// it with an engine that lives until every test has run.
QQmlEngine*& processEngine()
{
    // Returned by reference so that startedEngine() can fill the slot and EngineRelease can empty
    // it.
    static QQmlEngine* engine = nullptr;
    return engine;
}

QQmlEngine* startedEngine()
{
    QQmlEngine*& engine = processEngine();
    // Init() throws when called a second time, so the engine pointer also serves as the mark that
    // the start was done.
    if (!engine) {
        engine = new QQmlEngine;
        // Init() takes the engine from this application property and throws without it, so the
        // property must be set first.
        qApp->setProperty("qmlengine", QVariant::fromValue<QObject*>(engine));
        // As the application shell does: the environment exists first.
        if (!vtl::gui::Environment::Get())
            vtl::gui::Environment::Init();
        vtl::gui::Init();
    }
    return engine;
}

// The engine goes once the tests have run, while the application still
// stands, as the program's does (what it holds would show as leaked).
class EngineRelease : public ::testing::Environment
{
public:
    void TearDown() override
    {
        // The slot is emptied in the same step, so nobody can pick up the engine that is about to
        // go. It is null when no test that ran needed the library.
        QQmlEngine* engine = std::exchange(processEngine(), nullptr);
        if (!engine)
            return;
        // Cleared before the delete, so the application doesn't keep a pointer to a dead engine.
        qApp->setProperty("qmlengine", QVariant());
        delete engine;
        // Objects released with deleteLater() go only when their event is delivered. No event loop
        // runs after the tests, so those events are sent here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
// Registered during static initialisation, before the tests run. GoogleTest owns the object and
// calls TearDown() after the last test.
[[maybe_unused]] ::testing::Environment* const engineRelease = ::testing::AddGlobalTestEnvironment(new EngineRelease);

// Returns null when the snippet doesn't compile or its object can't be created. The error text is
// overwritten on each call, so read it before the next one.
std::unique_ptr<QObject> create(QQmlEngine* engine, const QByteArray& qml, QString* errors)
{
    // The component is needed only for the creation; the object outlives it and belongs to the
    // caller.
    QQmlComponent component(engine);
    component.setData(qml, QUrl());
    std::unique_ptr<QObject> object(component.create());
    *errors = component.errorString();
    return object;
}

TEST(GuiInit, WithoutAnEngineNothingStarts)
{
    // Kept and put back at the end, because other tests may have started the library already or
    // may start it later.
    const QVariant held = qApp->property("qmlengine");
    const bool before = vtl::gui::IsInitialized();
    qApp->setProperty("qmlengine", QVariant());
    EXPECT_THROW(vtl::gui::Init(), std::logic_error);
    // Compared with the earlier state and not with false: this test may run after the library has
    // started, and the failed call must leave that as it was.
    EXPECT_EQ(vtl::gui::IsInitialized(), before);
    qApp->setProperty("qmlengine", held);
}

TEST(GuiInit, InstallsTheStepDefaultsAndPublishesTheLibrary)
{
    QQmlEngine* engine = startedEngine();
    EXPECT_TRUE(vtl::gui::IsInitialized());
    EXPECT_EQ(vtl::gui::gQmlEngine, engine);

    const fs::path folder = vtl::common::GetHomeDir() / ".config" / "Stavrin";
    // An assertion, since the next lines read the file and would otherwise report a misleading
    // difference.
    ASSERT_TRUE(fs::is_regular_file(folder / "STEP"));
    std::stringstream text;
    text << std::ifstream(folder / "STEP").rdbuf();
    EXPECT_NE(text.str().find("read.step"), std::string::npos) << "the archive's defaults were copied";
    ASSERT_NE(std::getenv("CSF_STEPDefaults"), nullptr);
    // OpenCASCADE reads this variable as the directory in which to look for a resource file named
    // STEP.
    EXPECT_EQ(fs::path(std::getenv("CSF_STEPDefaults")), folder) << "the folder, not the file";

    EXPECT_EQ(engine->objectName(), "appEngine");
    EXPECT_NE(engine->imageProvider(QStringLiteral("library")), nullptr);
    QQmlContext* context = engine->rootContext();
    EXPECT_EQ(context->contextProperty("mouseHandler").value<QObject*>(), vtl::gui::MouseHandler::Get());
    EXPECT_NE(vtl::gui::SignalAssistant::Get(), nullptr);
    EXPECT_EQ(context->contextProperty("signalAssistant").value<QObject*>(), vtl::gui::SignalAssistant::Get());
    EXPECT_NE(vtl::gui::gSceneProxy, nullptr);
    EXPECT_NE(vtl::gui::gSelectionProxy, nullptr);
}

// A station's bodies are read once it opens, long after the start: the
// guarded reader must be in place by then.
TEST(GuiInit, BodiesReadTheirShapeFilesThroughTheGuard)
{
    // Called for its effect alone: the guard is in place only after the start.
    startedEngine();
    EXPECT_EQ(vtl::layout::shapeReadGuard(), &vtl::geometry::readUntrustedShape);
}

TEST(GuiInit, QmlCreatesTheLibraryTypesButNotTheEnumHolders)
{
    QQmlEngine* engine = startedEngine();
    QString errors;
    // Reading the enum values needs no instance of their holders, while the three items at the end
    // must really be created.
    auto item = create(engine, R"(
        import QtQuick
        import vantrel
        Item {
            property int fail: ProgressStatus.Fail
            property int end: ProgressStatus.End
            property int contour: OperationType.ContourOffset
            FrameUtil {}
            OgreItem {}
            ScintillaItem {}
        })",
                       &errors);
    ASSERT_TRUE(item) << errors.toStdString();
    // The numbers are fixed here because QML code sees them; renumbering an enumeration shows up
    // at once.
    EXPECT_EQ(item->property("fail").toInt(), -1);
    EXPECT_EQ(item->property("end").toInt(), 2);
    EXPECT_EQ(item->property("contour").toInt(), 9);

    for (const char* name : {"ProgressStatus", "OperationType"}) {
        SCOPED_TRACE(name);
        const QByteArray qml = QByteArray("import QtQml\nimport vantrel\n") + name + " {}";
        // The holders are registered as types that can't be created, each with its own reason, and
        // that reason must reach the error text.
        EXPECT_FALSE(create(engine, qml, &errors));
        EXPECT_TRUE(errors.contains(QStringLiteral("%1 is for enums only, cannot be instantiated").arg(name)))
            << errors.toStdString();
    }
}

// The singletons are the process's, not the engine's: none has a parent, so
// none goes with the engine.
TEST(GuiInit, TheSingletonsHaveNoParent)
{
    QQmlEngine* engine = startedEngine();
    QQmlContext* context = engine->rootContext();
    // Most entries come from their accessors. The deletion and number input models are fetched
    // through the names they are published under.
    const std::pair<const char*, QObject*> singletons[] = {
        {"signal assistant", vtl::gui::SignalAssistant::Get()},
        {"scene proxy", vtl::gui::gSceneProxy},
        {"selection proxy", vtl::gui::gSelectionProxy},
        {"tree selection", vtl::gui::TreeSelectionModel::Get()},
        {"geometry tools", vtl::gui::GeometryToolsModel::Get()},
        {"layout", vtl::gui::LayoutModel::Get()},
        {"station data", vtl::gui::StationDataModel::Get()},
        {"sorted station data", vtl::gui::StationDataSortModel::Get()},
        {"operation menu", vtl::gui::OperationMenuModel::Get()},
        {"info box", vtl::gui::InfoBoxModel::Get()},
        {"names", vtl::gui::NameManager::Get()},
        {"delete objects", context->contextProperty("deleteObjectActionModel").value<QObject*>()},
        {"number input", context->contextProperty("numberInputModel").value<QObject*>()},
    };
    for (const auto& [name, object] : singletons) {
        SCOPED_TRACE(name);
        // Stops the test at a missing object, since the next line asks it for its parent.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->parent(), nullptr);
    }
}

// The handler is a type QML can name, not a singleton it reaches by the
// type's name; the program's one handler is "mouseHandler", and the type
// makes no second one.
TEST(GuiInit, TheMouseHandlerIsANamedTypeAndTheOneHandlerIsPublished)
{
    QQmlEngine* engine = startedEngine();
    QString errors;
    // The first property accepts the published object only if it is of the named type. The second
    // reaches for a member through the type's name, which would be defined if the type were
    // registered as a singleton.
    auto item = create(engine, R"(
        import QtQml
        import vantrel
        QtObject {
            property MouseHandler handler: mouseHandler
            property string viaTheType: typeof MouseHandler.onMouseExited
        })",
                       &errors);
    ASSERT_TRUE(item) << errors.toStdString();
    EXPECT_EQ(item->property("handler").value<QObject*>(), vtl::gui::MouseHandler::Get());
    EXPECT_EQ(item->property("viaTheType").toString(), "undefined");
    // Naming the type is allowed, making one isn't. The check after it shows that the attempt
    // didn't disturb the published handler.
    EXPECT_FALSE(create(engine, "import QtQml\nimport vantrel\nMouseHandler {}", &errors));
    EXPECT_EQ(engine->rootContext()->contextProperty("mouseHandler").value<QObject*>(), vtl::gui::MouseHandler::Get());
}

// A type whose only constructor takes arguments: QML names it but cannot
// create it, and the refusal is QML's own.
TEST(GuiInit, QmlNamesTheToolGroupDescriptionButCannotCreateIt)
{
    QQmlEngine* engine = startedEngine();
    QString errors;
    // Declaring a property of the type and leaving it null proves that QML knows the name without
    // needing an object.
    auto named =
        create(engine, "import QtQml\nimport vantrel\nQtObject { property ToolGroupDescModel group: null }", &errors);
    EXPECT_TRUE(named) << errors.toStdString();
    EXPECT_FALSE(create(engine, "import QtQml\nimport vantrel\nToolGroupDescModel {}", &errors));
    EXPECT_FALSE(errors.isEmpty());
    // Tells QML's own refusal from one with a custom reason, such as the enum holders give.
    EXPECT_FALSE(errors.contains(QStringLiteral("comes from toolGroupDesc"))) << errors.toStdString();
}

// Only the tools model's own snap and measure models are published; models
// QML makes for their enumerations leave the names alone.
TEST(GuiInit, PublishesTheGeometryToolsOnce)
{
    QQmlEngine* engine = startedEngine();
    QQmlContext* context = engine->rootContext();
    auto* tools = vtl::gui::GeometryToolsModel::Get();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(context->contextProperty("geometryToolsModel").value<QObject*>(), tools);
    QString errors;
    // The snippet makes its own snap and measure models, which must not take over the published
    // names. Its completion handler writes the mode through the published tools model, which the
    // native side reads back below.
    auto item = create(engine, R"(
        import QtQuick
        import vantrel
        Item {
            property int face: GeometrySelect.Face
            property int lasso: GeometrySelect.LassoSelection
            property int grid: GeometrySnap.Grid
            property int minimum: GeometryMeasure.MinDistance
            property int user: SelectReferenceFrameModel.User
            GeometrySnap {}
            GeometryMeasure {}
            GeometrySelect {}
            PoseEditorModel {}
            PointSelectionModel {}
            SelectReferenceFrameModel {}
            Component.onCompleted: geometryToolsModel.selectMode = GeometrySelect.Face
        })",
                       &errors);
    ASSERT_TRUE(item) << errors.toStdString();
    // Face and LassoSelection both have the value 2 because they belong to different enumerations
    // of the same type.
    EXPECT_EQ(item->property("face").toInt(), 2);
    EXPECT_EQ(item->property("lasso").toInt(), 2);
    EXPECT_EQ(item->property("grid").toInt(), 8);
    EXPECT_EQ(item->property("minimum").toInt(), 4);
    EXPECT_EQ(item->property("user").toInt(), 3);
    EXPECT_EQ(tools->getSelectMode(), vtl::gui::GeometrySelectModel::Face);
    EXPECT_EQ(context->contextProperty("geometrySnap").value<QObject*>(), tools->snapModel());
    EXPECT_EQ(context->contextProperty("geometryMeasure").value<QObject*>(), tools->measureModel());
    // Destroys the models the snippet made. If one of them had taken over a name, the name would
    // now point to nothing.
    item.reset();
    EXPECT_EQ(context->contextProperty("geometrySnap").value<QObject*>(), tools->snapModel()) << "not left dangling";
    // The tools model serves the whole process, so the mode changed by the snippet is put back for
    // other tests.
    tools->setSelectMode(vtl::gui::GeometrySelectModel::Part);
}

TEST(GuiInit, QmlImagesReachLibraryPreviews)
{
    QQmlEngine* engine = startedEngine();
    QTemporaryDir dir;
    const fs::path content = fs::path(dir.path().toStdString()) / "bare";
    fs::create_directories(content);
    // The archive's only content is a text file, so the provider finds no preview picture in it.
    std::ofstream(content / "model.txt") << "no preview";
    vtl::common::ZipManager::Pack(content, content.string() + ".vtlib");

    QString errors;
    // The archive's full path follows the provider's name, so the provider learns from the address
    // alone which file to open.
    const QByteArray url = "image://library/" + QByteArray::fromStdString(content.string()) + ".vtlib";
    auto image = create(engine, "import QtQuick\nImage { source: \"" + url + "\" }", &errors);
    ASSERT_TRUE(image) << errors.toStdString();
    // The image may load in the background, so the test waits until the status leaves Loading, for
    // five seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return image->property("status").toInt() != 2; }, 5000)); // not Loading
    EXPECT_EQ(image->property("status").toInt(), 1) << "Ready";
    // An archive without a preview still gives a ready image of 600 × 600 and not an error.
    EXPECT_EQ(image->property("implicitWidth").toInt(), 600);
    EXPECT_EQ(image->property("implicitHeight").toInt(), 600);
}

TEST(GuiInit, StartsOnlyOnce)
{
    // Makes sure the library runs, so the exception below comes from the second start and not from
    // a missing engine.
    startedEngine();
    EXPECT_THROW(vtl::gui::Init(), std::logic_error);
    EXPECT_TRUE(vtl::gui::IsInitialized());
}

TEST(GuiInit, PublishesTheLayoutTreeAndTheTreeModelInBothModules)
{
    QQmlEngine* engine = startedEngine();
    ASSERT_NE(vtl::gui::LayoutModel::Get(), nullptr);
    EXPECT_EQ(engine->rootContext()->contextProperty("layoutModel").value<QObject*>(), vtl::gui::LayoutModel::Get());
    QString errors;
    // The tree model is registered in both modules, so the second import has an alias to tell the
    // two apart. The enum and the role are read through the aliased one.
    auto item = create(engine, R"(
        import QtQml
        import vantrel.model as Model
        import vantrel
        QtObject {
            property var plain: TreeModel {}
            property var modelOne: Model.TreeModel {}
            property int frame: Model.TreeModel.ItemType.Frame
            property int source: Model.TreeModel.SourceIdRole
        })",
                       &errors);
    ASSERT_TRUE(item) << errors.toStdString();
    EXPECT_EQ(item->property("frame").toInt(), 11);
    EXPECT_EQ(item->property("source").toInt(), 264);
    EXPECT_NE(item->property("plain").value<QObject*>(), nullptr);
    EXPECT_NE(item->property("modelOne").value<QObject*>(), nullptr);
}

} // namespace

// The selection hub, the station data tree and its proxy are published once;
// a station data model that QML makes leaves the published one in place.
TEST(GuiInit, PublishesTheSelectionHubAndTheStationDataTreeOnce)
{
    QQmlEngine* engine = startedEngine();
    QQmlContext* context = engine->rootContext();
    ASSERT_NE(vtl::gui::TreeSelectionModel::Get(), nullptr);
    ASSERT_NE(vtl::gui::StationDataModel::Get(), nullptr);
    ASSERT_NE(vtl::gui::StationDataSortModel::Get(), nullptr);
    // Looked up by name and compared by address: an equal but separate object would fail.
    EXPECT_EQ(context->contextProperty("treeSelectionModel").value<QObject*>(), vtl::gui::TreeSelectionModel::Get());
    EXPECT_EQ(context->contextProperty("stationDataSortModel").value<QObject*>(),
              vtl::gui::StationDataSortModel::Get());
    // The published proxy must sort the published model, not one of its own.
    EXPECT_EQ(vtl::gui::StationDataSortModel::Get()->sourceModel(), vtl::gui::StationDataModel::Get());
    QString errors;
    // The snippet makes a second station data model. The last check of the test shows that the
    // published name still leads to the first.
    auto item = create(engine, R"(
        import QtQml
        import vantrel
        QtObject {
            property var own: StationDataModel {}
            property var tasks: TaskListModel {}
            property int unknown: tasks.getTaskIndex(123456789)
        })",
                       &errors);
    ASSERT_TRUE(item) << errors.toStdString();
    // An id that belongs to no task gives -1, so QML can test for it without an error.
    EXPECT_EQ(item->property("unknown").toInt(), -1);
    EXPECT_NE(item->property("own").value<QObject*>(), nullptr);
    EXPECT_EQ(context->contextProperty("stationDataModel").value<QObject*>(), vtl::gui::StationDataModel::Get());
}

TEST(GuiInit, QmlCreatesTheMachiningModelsAndPickers)
{
    // Must come before the snippet is created, because the models fill their lists while they are
    // being built.
    vtl::task::Init(); // the motion type lists read the instruction kinds
    QQmlEngine* engine = startedEngine();
    QString errors;
    // The ids stand for nothing that exists, so the models have to cope with a failed lookup. The
    // repeater writes down each entry of the motion list as its delegate is completed.
    auto item = create(engine, R"(
        import QtQuick
        import vantrel
        Item {
            property var range: MachiningRangeModel { startCut: 5; endCutPer: 0.8 }
            property var drive: DriveSettingsModel { stepoverType: DriveSettingsModel.StepoverType.Number }
            property var iso: IsoDirectionOrderModel { direction: IsoDirectionOrderModel.IsoType.NegativeU }
            property var trim: TrimBoundaryModel { pointSelectionChecked: true }
            property var speeds: SpeeddataModel { taskId: 123456 }
            property var zones: ZonedataModel { taskId: 123456 }
            property var tools: TooldataListModel { taskId: 123456 }
            property var modify: ModifyMotionTypeModel { instructionId: 123456 }
            property var multi: ModifyMultiMotionTypeModel { instructions: [123456] }
            property var motions: MotionTypesModel { allowedMotionTypes: [34, 32] }
            property string shown: ""
            Repeater {
                model: motions
                Item { Component.onCompleted: shown += display + ":" + type + " " }
            }
        })",
                       &errors);
    ASSERT_TRUE(item) << errors.toStdString();
    EXPECT_EQ(item->property("range").value<QObject*>()->property("endCutPer").toDouble(), 0.8);
    EXPECT_EQ(item->property("drive").value<QObject*>()->property("stepoverType").toInt(), 1);
    EXPECT_EQ(item->property("iso").value<QObject*>()->property("direction").toInt(), 3);
    // The entries follow the order of the list given, 34 before 32, and each adds a trailing
    // space, hence the one at the end.
    EXPECT_EQ(item->property("shown").toString(), "MoveJ:34 MoveL:32 ");
    // Ids that name nothing leave the pickers empty instead of throwing.
    for (const char* picker : {"speeds", "zones", "tools", "multi"}) {
        // The cast gives null if the property is empty or holds something other than an item
        // model, which the assertion catches before the rows are counted.
        auto* model = qobject_cast<QAbstractItemModel*>(item->property(picker).value<QObject*>());
        ASSERT_NE(model, nullptr) << picker;
        EXPECT_EQ(model->rowCount(), 0) << picker;
    }
}

// The name, deletion, number-input, info-box and environment services are
// published once; instances that QML makes leave the published ones in place.
TEST(GuiInit, PublishesTheServicesOfThePanesOnce)
{
    QQmlEngine* engine = startedEngine();
    QQmlContext* context = engine->rootContext();
    ASSERT_NE(vtl::gui::NameManager::Get(), nullptr);
    ASSERT_NE(vtl::gui::InfoBoxModel::Get(), nullptr);
    EXPECT_EQ(context->contextProperty("nameManager").value<QObject*>(), vtl::gui::NameManager::Get());
    EXPECT_EQ(context->contextProperty("infoBoxModel").value<QObject*>(), vtl::gui::InfoBoxModel::Get());
    EXPECT_EQ(context->contextProperty("environment").value<QObject*>(), vtl::gui::Environment::Get());
    // Only their presence is checked, as no accessor is used here to compare them with.
    for (const char* name : {"deleteObjectActionModel", "numberInputModel"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(context->contextProperty(name).value<QObject*>(), nullptr);
    }
    QString errors;
    // The snippet makes its own instances, some through the second module, and also calls the
    // published services by name.
    auto item = create(engine, R"(
        import QtQml
        import vantrel
        import vantrel.model as Model
        QtObject {
            property var names: NameManager {}
            property var modelNames: Model.NameManager {}
            property var box: Model.InfoBoxModel {}
            property var table: TTableModel {}
            property var objects: ObjectListModel {}
            property var objectName: ObjectNameModel {}
            property int keyword: NameManager.Keyword
            property int duplicate: Environment.DuplicateStation
            property string next: nameManager.nextTaskDataName("wobj", 0)
            property string typed: numberInputModel.formatNumericInput("-007,5", 6, 6)
            property int valid: nameManager.isNameValid("WHILE")
        })",
                       &errors);
    ASSERT_TRUE(item) << errors.toStdString();
    EXPECT_EQ(item->property("keyword").toInt(), 2);
    EXPECT_EQ(item->property("duplicate").toInt(), 3);
    // The proposed name is the given base with an underscore and a number, starting at 1 here.
    EXPECT_EQ(item->property("next").toString(), "wobj_1");
    // The input "-007,5" keeps its sign, loses the leading zeros and has its comma turned into a
    // point.
    EXPECT_EQ(item->property("typed").toString(), "-7.5");
    // WHILE is rejected with the same value as NameManager.Keyword, checked above: the result is a
    // kind of answer and not a plain yes or no.
    EXPECT_EQ(item->property("valid").toInt(), 2);
    for (const char* name : {"names", "modelNames", "box", "table", "objects", "objectName"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(item->property(name).value<QObject*>(), nullptr);
    }
    // The published names are checked once more after the snippet's instances are gone, since
    // their destruction must not clear the names either.
    item.reset();
    EXPECT_EQ(context->contextProperty("nameManager").value<QObject*>(), vtl::gui::NameManager::Get());
    EXPECT_EQ(context->contextProperty("infoBoxModel").value<QObject*>(), vtl::gui::InfoBoxModel::Get());
}
