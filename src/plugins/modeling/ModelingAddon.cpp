#include "plugins/modeling/ModelingAddon.h"

#include "plugins/modeling/MechanismManager.h"
#include "plugins/modeling/command/MechanismCommands.h"
#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/command/StationObjectCommands.h"
#include "plugins/modeling/command/ToolCommands.h"
#include "plugins/modeling/model/BooleanOperationModel.h"
#include "plugins/modeling/model/CreateBorderAroundSurfaceModel.h"
#include "plugins/modeling/model/CreateBorderCurveFromFaceModel.h"
#include "plugins/modeling/model/CreateCrankModel.h"
#include "plugins/modeling/model/CreateDependencyModel.h"
#include "plugins/modeling/model/CreateIsoparametricCurvesModel.h"
#include "plugins/modeling/model/CreateJointModel.h"
#include "plugins/modeling/model/CreateLinkModel.h"
#include "plugins/modeling/model/CreateMechanismFrameModel.h"
#include "plugins/modeling/model/CreateMechanismModel.h"
#include "plugins/modeling/model/CreatePartModel.h"
#include "plugins/modeling/model/CreateMultiGuideCurveModel.h"
#include "plugins/modeling/model/CreateProjectionCurveModel.h"
#include "plugins/modeling/model/CreateRadialCurvesModel.h"
#include "plugins/modeling/model/CreateTrimmedSurfaceModel.h"
#include "plugins/modeling/model/CurveOnSurfaceModel.h"
#include "plugins/modeling/model/CreateSectionCurveModel.h"
#include "plugins/modeling/model/CreateSurfaceModel.h"
#include "plugins/modeling/model/CreateToolModel.h"
#include "plugins/modeling/model/EdgeOperationModels.h"
#include "plugins/modeling/model/ExtractFacesModel.h"
#include "plugins/modeling/model/GeometrySelectionModel.h"
#include "plugins/modeling/model/LinkageLayoutModel.h"
#include "plugins/modeling/model/ManageMechanismPoseModel.h"
#include "plugins/modeling/model/PointModels.h"
#include "plugins/modeling/model/StationObjectModels.h"

#include "broker/SignalBroker.h"
#include "controller/ControllerInterface.h"
#include "esys/UiLanguage.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"
#include "esys/PathText.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "layout/AttachmentManager.h"
#include "layout/LayoutApi.h"
#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "qmlgui/model/StationDataModel.h"
#include "rob/Pose.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "visual/Scene.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QQmlEngine>

#include <filesystem>
#include <stdexcept>

namespace plugin::modeling {

namespace {

// A pose in a variant, or as QML hands one over: [x, y, z, w, qx, qy, qz].
vtl::rob::PoseTemplate<double> poseArgument(const QVariant& value)
{
    using Pose = vtl::rob::PoseTemplate<double>;
    if (value.metaType() == QMetaType::fromType<Pose>())
        return value.value<Pose>();
    const QVariantList list = value.toList();
    if (list.size() != 7)
        throw std::invalid_argument("vtl.importManipulator: the third argument is no pose");
    return Pose(vtl::rob::PosTemplate<double>(list[0].toDouble(), list[1].toDouble(), list[2].toDouble()),
                vtl::rob::OrientTemplate<double>(list[3].toDouble(), list[4].toDouble(), list[5].toDouble(),
                                                 list[6].toDouble()));
}

}  // namespace

ModelingAddon::ModelingAddon() : vtl::IPlugin(nullptr)
{
    installPluginTranslator(QStringLiteral("modelingaddon"));
    RegisterQmlTypes();
    if (vtl::PluginSpec* core = vtl::PluginManager::Spec(QStringLiteral("Core")))
        m_core = core->plugin();
    CreateBorderAroundSurfaceModel::Get();
}

ModelingAddon::~ModelingAddon() = default;

void ModelingAddon::RegisterQmlTypes()
{
    const char* uri = "plugin.modeling";
    qRegisterMetaType<Link>();
    qRegisterMetaType<Joint>();
    qRegisterMetaType<FrameData>();
    qRegisterMetaType<Dependency>();
    // The mechanism tree and the tool frames are reached through properties
    // of the models that own them; QML makes neither itself.
    qmlRegisterType<CreateBorderCurveFromFaceModel>(uri, 1, 0, "CreateBorderCurveFromFaceModel");
    qmlRegisterType<CreateChamferModel>(uri, 1, 0, "CreateChamferModel");
    qmlRegisterType<CreateFilletModel>(uri, 1, 0, "CreateFilletModel");
    qmlRegisterType<CreateIsoparametricCurvesModel>(uri, 1, 0, "CreateIsoparametricCurvesModel");
    qmlRegisterType<GeometrySelectionModel>(uri, 1, 0, "GeometrySelectionModel");
    qmlRegisterType<CreateLinkModel>(uri, 1, 0, "CreateLinkModel");
    qmlRegisterType<CreateJointModel>(uri, 1, 0, "CreateJointModel");
    qmlRegisterType<CreateCrankModel>(uri, 1, 0, "CreateCrankModel");
    qmlRegisterType<LinkageLayoutModel>(uri, 1, 0, "LinkageLayoutModel");
    qmlRegisterType<CreateMechanismFrameModel>(uri, 1, 0, "CreateMechanismFrameModel");
    qmlRegisterType<CreateMechanismTooldataModel>(uri, 1, 0, "CreateMechanismTooldataModel");
    qmlRegisterType<CreateDependencyModel>(uri, 1, 0, "CreateDependencyModel");
    qmlRegisterType<CreateMechanismModel>(uri, 1, 0, "CreateMechanismModel");
    qmlRegisterType<CreateMultiGuideCurveModel>(uri, 1, 0, "CreateMultiGuideCurveModel");
    qmlRegisterType<CreatePartModel>(uri, 1, 0, "CreatePartModel");
    qmlRegisterType<CreateEmptyPartModel>(uri, 1, 0, "CreateEmptyPartModel");
    qmlRegisterType<CreatePlanarWireOffsetModel>(uri, 1, 0, "CreatePlanarWireOffsetModel");
    qmlRegisterType<CreatePointModel>(uri, 1, 0, "CreatePointModel");
    qmlRegisterType<CreateProjectionCurveModel>(uri, 1, 0, "CreateProjectionCurveModel");
    qmlRegisterType<CreateRadialCurvesModel>(uri, 1, 0, "CreateRadialCurvesModel");
    qmlRegisterType<CreateSectionCurveModel>(uri, 1, 0, "CreateSectionCurveModel");
    qmlRegisterType<CreateTrimmedSurfaceModel>(uri, 1, 0, "CreateTrimmedSurfaceModel");
    qmlRegisterType<CreateSurfaceModel>(uri, 1, 0, "CreateSurfaceModel");
    qmlRegisterType<CreateToolModel>(uri, 1, 0, "CreateToolModel");
    qmlRegisterType<CreateDiskModel>(uri, 1, 0, "CreateDiskModel");
    qmlRegisterType<CreateAssemblyModel>(uri, 1, 0, "CreateAssemblyModel");
    qmlRegisterType<CurveOnSurfaceModel>(uri, 1, 0, "CurveOnSurfaceModel");
    qmlRegisterType<ManageMechanismPoseModel>(uri, 1, 0, "ManageMechanismPoseModel");
    qmlRegisterType<MeasureModel>(uri, 1, 0, "MeasureModel");
    qmlRegisterType<BooleanOperationModel>(uri, 1, 0, "BooleanOperationModel");
    qmlRegisterType<ExtractFacesModel>(uri, 1, 0, "ExtractFacesModel");
}

bool ModelingAddon::initialize()
{
    if (m_core) {
        vtl::UiLanguage::inst()->follow(this, [this] {
            QMetaObject::invokeMethod(m_core, "addToolGroup", Q_ARG(QString, QStringLiteral("Modeling")),
                                      Q_ARG(QString, tr("Modeling")),
                                      Q_ARG(QString, QStringLiteral("qrc:/modeling/ModelingMenuBar.qml")));
        });
    }
    return true;
}

namespace {

// A failed step is shown to the user and changes nothing; it never reaches
// the event loop.
template <typename Make>
void pushCommand(const char* what, Make make)
{
    try {
        vtl::CommandManager::inst()->pushInternal(make());
    } catch (const std::exception& error) {
        ShowMessage(QCoreApplication::translate("ModelingAddon", "%1 failed: %2")
                        .arg(QCoreApplication::translate("ModelingAddon", what), QString::fromUtf8(error.what())));
    }
}

}  // namespace

void ModelingAddon::extensionsInitialized()
{
    auto* actions = vtl::ActionManager::inst();
    actions->registerObjectDeleteCommand(int(sdf::ObjectType::Tool), [](unsigned id) {
        pushCommand("Deleting the tool", [id] { return new DeleteToolCommand(id); });
    });
    actions->registerObjectDeleteCommand(int(sdf::ObjectType::Device), [](unsigned id) {
        pushCommand("Deleting the device", [id] { return new DeleteDeviceCommand(id); });
    });
    actions->registerObjectDeleteCommand(int(sdf::ObjectType::Body), [](unsigned id) {
        pushCommand("Deleting the body", [id] { return new DeleteBodyCommand(id); });
    });
    actions->registerSlot(QStringLiteral("vtl.importManipulator"), this, [this] { importManipulator(); });
    actions->registerSlot(QStringLiteral("vtl.createDisk"), this, [this] {
        pushCommand("Creating the disk", [this] { return new CreateDiskCommand(this); });
    });
    actions->registerSlot(QStringLiteral("vtl.createEmptyPart"), this, [this] {
        pushCommand("Creating the part", [this] { return new CreateEmptyPartCommand(this); });
    });
    actions->registerSlot(QStringLiteral("vtl.moveBodiesToNewPart"), this, [this] {
        pushCommand("Moving the bodies", [this] { return new MoveBodiesToNewPartCommand(this); });
    });
    actions->registerSlot(QStringLiteral("vtl.createAssembly"), this, [this] {
        pushCommand("Creating the assembly", [this] { return new CreateAssemblyCommand(this); });
    });
    actions->registerSlot(QStringLiteral("vtl.deleteManipulator"), this, [this] { deleteManipulator(); });
    actions->registerSlot(QStringLiteral("vtl.dismantleMechanism"), this, [this] { dismantleMechanism(); });
}

void ModelingAddon::importManipulator()
{
    const std::string name = vtl::MethodAction::GetArgs(this, 0).toString().toStdString();
    const std::filesystem::path library = vtl::ToPath(vtl::MethodAction::GetArgs(this, 1).toString());
    const auto pose = poseArgument(vtl::MethodAction::GetArgs(this, 2));
    // One undo step; the station is saved only when the user saves it.
    auto* command = new ImportManipulatorCommand(name, library, pose);
    const unsigned id = command->manipulatorId();
    vtl::CommandManager::inst()->pushInternal(command);
    vtl::MethodAction::InjectReturn(this, QVariant::fromValue<uint>(id));
}

void ModelingAddon::deleteManipulator()
{
    const unsigned id = vtl::MethodAction::GetArgs(this, 0).toUInt();
    vtl::CommandManager::inst()->pushInternal(new DeleteManipulatorCommand(id));
}

void ModelingAddon::dismantleMechanism()
{
    const unsigned id = vtl::MethodAction::GetArgs(this, 0).toUInt();
    sdf::SdfObject* object = sdf::SdfManager::Get(id);
    if (object->isType(sdf::ObjectType::Manipulator)) {
        MechanismManager::DismantleMechanism(object->getElement());
        vtl::broker::SignalBroker::saveStation();
        return;
    }
    vtl::CommandManager::inst()->pushInternal(new DismantleMechanismCommand(id));
}

}  // namespace plugin::modeling
