#include "qmlgui/Init.h"

#include "qmlgui/Environment.h"
#include "qmlgui/FrameUtil.h"
#include "qmlgui/LibraryImageProvider.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/CollisionReporter.h"
#include "qmlgui/SceneProxy.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/ViewTypes.h"
#include "qmlgui/model/DeleteObjectActionModel.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/EdgeArrowModel.h"
#include "qmlgui/model/EdgeListModel.h"
#include "qmlgui/model/InfoBoxModel.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/NumberInputModel.h"
#include "qmlgui/model/ObjectListModel.h"
#include "qmlgui/model/ObjectNameModel.h"
#include "qmlgui/model/TTableModel.h"
#include "qmlgui/model/DriveSettingsModel.h"
#include "qmlgui/model/FaceSelectionModel.h"
#include "qmlgui/model/IsoDirectionOrderModel.h"
#include "qmlgui/model/MachiningRangeModel.h"
#include "qmlgui/model/ModifyMotionTypeModel.h"
#include "qmlgui/model/ModifyMultiMotionTypeModel.h"
#include "qmlgui/model/MotionTypesModel.h"
#include "qmlgui/model/InfoBoxModel.h"
#include "qmlgui/model/NumberInputModel.h"
#include "qmlgui/model/ObjectListModel.h"
#include "qmlgui/model/ObjectNameModel.h"
#include "qmlgui/model/TTableModel.h"
#include "qmlgui/model/NameManager.h"
#include "qmlgui/model/OperationMenuModel.h"
#include "qmlgui/model/SpeeddataModel.h"
#include "qmlgui/model/TooldataListModel.h"
#include "qmlgui/model/TrimBoundaryModel.h"
#include "qmlgui/model/ZonedataModel.h"
#include "qmlgui/model/OperationType.h"
#include "qmlgui/model/PointSelectionModel.h"
#include "qmlgui/model/PoseEditorModel.h"
#include "qmlgui/model/ProgressStatus.h"
#include "qmlgui/model/SelectReferenceFrameModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/StationDataSortModel.h"
#include "qmlgui/model/TaskListModel.h"
#include "qmlgui/model/ToolGroupDescModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "qmlgui/model/TreeModel.h"

#include "editor/ScintillaItem.h"
#include "geometry/GeometryImport.h"
#include "geometry/UntrustedRead.h"
#include "layout/ShapeReadGuard.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqml.h>

#include <stdexcept>
#include <vector>

namespace vtl::gui {

SceneProxy* gSceneProxy = nullptr;
SelectionProxy* gSelectionProxy = nullptr;
CollisionReporter* gCollisionReporter = nullptr;

namespace {

bool started = false;

constexpr const char* Uri = "vantrel";
constexpr const char* ModelUri = "vantrel.model";

template <typename T>
void creatable(const char* uri, const char* name)
{
    qmlRegisterType<T>(uri, 1, 0, name);
}

// Classes that only carry enumerations for QML.
template <typename T>
void enumsOnly(const char* name)
{
    qmlRegisterUncreatableType<T>(Uri, 1, 0, name,
                                  QStringLiteral("%1 is for enums only, cannot be instantiated").arg(name));
}

// The library's QML types under "vantrel".
void registerTypes()
{
    creatable<FrameUtil>(Uri, "FrameUtil");
    creatable<GeometrySelectModel>(Uri, "GeometrySelect");
    creatable<GeometrySnapModel>(Uri, "GeometrySnap");
    creatable<GeometryMeasureModel>(Uri, "GeometryMeasure");
    creatable<EdgeListModel>(Uri, "EdgeListModel");
    creatable<EdgeArrowModel>(Uri, "EdgeArrowModel");
    creatable<FaceSelectionModel>(Uri, "FaceSelectionModel");
    creatable<MachiningRangeModel>(Uri, "MachiningRangeModel");
    creatable<PoseEditorModel>(Uri, "PoseEditorModel");
    creatable<SelectReferenceFrameModel>(Uri, "SelectReferenceFrameModel");
    creatable<TooldataListModel>(Uri, "TooldataListModel");
    creatable<TaskListModel>(Uri, "TaskListModel");
    creatable<TTableModel>(Uri, "TTableModel");
    creatable<TreeModel>(Uri, "TreeModel");
    creatable<NameManager>(Uri, "NameManager");
    creatable<Environment>(Uri, "Environment");
    creatable<ObjectNameModel>(Uri, "ObjectNameModel");
    creatable<DriveSettingsModel>(Uri, "DriveSettingsModel");
    creatable<StationDataModel>(Uri, "StationDataModel");
    creatable<IsoDirectionOrderModel>(Uri, "IsoDirectionOrderModel");
    creatable<TrimBoundaryModel>(Uri, "TrimBoundaryModel");
    // Its only constructor takes arguments: QML can name it, not create it.
    qmlRegisterType<ToolGroupDescModel>(Uri, 1, 0, "ToolGroupDescModel");
    creatable<PointSelectionModel>(Uri, "PointSelectionModel");
    creatable<ZonedataModel>(Uri, "ZonedataModel");
    creatable<SpeeddataModel>(Uri, "SpeeddataModel");
    creatable<MotionTypesModel>(Uri, "MotionTypesModel");
    creatable<ModifyMotionTypeModel>(Uri, "ModifyMotionTypeModel");
    creatable<ModifyMultiMotionTypeModel>(Uri, "ModifyMultiMotionTypeModel");
    enumsOnly<OperationType>("OperationType");
    enumsOnly<ProgressStatus>("ProgressStatus");
    RegisterViewTypes(); // OgreItem, and the mouse handler the view's mouse area calls
    creatable<editor::ScintillaItem>(Uri, "ScintillaItem");
    creatable<ObjectListModel>(Uri, "ObjectListModel");
}

// The types of "vantrel.model", registered after the root context is set up.
void registerModelTypes()
{
    creatable<TreeModel>(ModelUri, "TreeModel");
    creatable<NameManager>(ModelUri, "NameManager");
    creatable<InfoBoxModel>(ModelUri, "InfoBoxModel");
}

// The GUI singletons have no parent and are never deleted: they live until
// the process ends, so plug-ins still reach them while the engine goes at
// exit. One without a library-wide pointer stays named here.
template <typename T>
T* lasting(T* object, T** global = nullptr)
{
    static std::vector<QObject*> held;
    if (global)
        *global = object;
    else
        held.push_back(object);
    return object;
}

// The GUI singletons, in table order; each publishes itself through
// gQmlEngine.
void createSingletons(QQmlContext* context)
{
    // The mouse handler publishes itself when it is made; one a host made
    // before the engine was known is published here.
    context->setContextProperty(QStringLiteral("mouseHandler"), MouseHandler::Get());
    lasting(new SignalAssistant);
    lasting(new TreeSelectionModel, &gTreeSelectionModel);
    // A click on nothing in the 3D view clears what the trees have selected.
    MouseHandler::Get()->setTreeSelectionClearer([] {
        if (gTreeSelectionModel)
            gTreeSelectionModel->clearSelection();
    });
    // Only the tools model's own snap and measure models are published: one
    // QML makes for its enumerations must not take the names over.
    lasting(new GeometryToolsModel, &gGeometryToolsModel);
    context->setContextProperty(QStringLiteral("geometryToolsModel"), gGeometryToolsModel);
    context->setContextProperty(QStringLiteral("geometrySnap"), gGeometryToolsModel->snapModel());
    context->setContextProperty(QStringLiteral("geometryMeasure"), gGeometryToolsModel->measureModel());
    lasting(new LayoutModel, &gLayoutModel);
    lasting(new StationDataModel, &gStationDataModel);
    context->setContextProperty(QStringLiteral("stationDataModel"), gStationDataModel);
    // Only these instances publish: one that QML creates would replace the
    // property and leave it dangling once QML destroys it.
    auto* infoBox = lasting(new InfoBoxModel);
    SetInfoBoxModel(infoBox);
    context->setContextProperty(QStringLiteral("infoBoxModel"), infoBox);
    OperationMenuModel::Init();
    StationDataSortModel::Init();
    lasting(new NameManager, &gNameManager);
    context->setContextProperty(QStringLiteral("nameManager"), gNameManager);
    context->setContextProperty(QStringLiteral("deleteObjectActionModel"), lasting(new DeleteObjectActionModel));
    context->setContextProperty(QStringLiteral("numberInputModel"), lasting(new NumberInputModel));
}

QQmlEngine* applicationEngine()
{
    QCoreApplication* application = QCoreApplication::instance();
    QObject* held = application ? application->property("qmlengine").value<QObject*>() : nullptr;
    auto* engine = qobject_cast<QQmlEngine*>(held);
    if (!engine)
        throw std::logic_error("vtl::gui::Init: the application property \"qmlengine\" holds no QML engine");
    return engine;
}

} // namespace

bool IsInitialized() { return started; }

void Init()
{
    QQmlEngine* engine = applicationEngine();
    if (started)
        throw std::logic_error("vtl::gui::Init: the GUI library is already initialised");
    // Set before anything can throw: a failed start is not retried into
    // registering types twice.
    started = true;
    gQmlEngine = engine;
    QObject::connect(engine, &QObject::destroyed, [] { gQmlEngine = nullptr; });

    geometry::InstallStepDefaults();
    // Before any station opens: a damaged body file must not freeze or end
    // the program when its body is first drawn.
    layout::setShapeReadGuard(&geometry::readUntrustedShape);

    registerTypes();

    engine->setObjectName(QStringLiteral("appEngine"));
    engine->rootContext()->setContextProperty(QStringLiteral("environment"), Environment::Get());
    // The engine owns the provider from here on.
    engine->addImageProvider(QStringLiteral("library"), new LibraryImageProvider);
    registerModelTypes();

    lasting(new SceneProxy, &gSceneProxy);
    lasting(new SelectionProxy, &gSelectionProxy);
    lasting(new CollisionReporter, &gCollisionReporter);

    createSingletons(engine->rootContext());
}

} // namespace vtl::gui
