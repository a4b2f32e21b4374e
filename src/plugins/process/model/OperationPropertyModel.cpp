/*
 * Looks one operation's name and kind up in sdf::SdfManager by id at each read, so no object
 * pointer is held between reads. The id arrives through the single-shot connection to
 * SignalAssistant::paneOpened made in the constructor, and opIdChanged then makes QML read both
 * texts again. Kinds become text through a table indexed by the numeric value of sdf::ObjectType.
 * The destructor hands the same id to the tree's selection model.
 */
#include "plugins/process/model/OperationPropertyModel.h"

#include "common/AppLogger.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/ObjectType.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"

#include <array>
#include <exception>

namespace plugin::process {

namespace {

// By value of sdf::ObjectType.
constexpr std::array<const char*, 60> TypeNames{
    "None", "Station", "Assembly", "PointCloud", "Part", "Body", "Link", "Joint", "Mechanism", "Manipulator",
    "Tool", "Device", "SmartComponent", "UserComponent", "StationLogic", "Counter", "Attacher", "Detacher",
    "LogicGate", "LinearMover", "Queue", "RangedLinearMover", "PoseMover", "SetParent", "Sensor", "LineSensor",
    "PlaneSensor", "PulseGenerator", "Source", "Spray", "Instruction", "MoveInst", "MoveL", "MoveC", "MoveJ",
    "MoveAbsJ", "ActionInst", "DataItem", "WObjDataItem", "ToolDataItem", "ZoneDataItem", "SpeedDataItem",
    "RobTargetDataItem", "JointTargetDataItem", "Frame", "ToolFrame", "DeviceFrame", "Wrist", "Controller",
    "Path", "Task", "Operation", "PathOperation", "GenericOperation", "ProcessSubOperation", "FeatureOperation",
    "ProcessOperation", "CompoundOperation", "ViewPoint", "UlvarTask"};

// Names are found by position alone, so UlvarTask has to sit at the last index, 59. A kind
// inserted ahead of it that shifts its value stops the build until the table follows.
static_assert(unsigned(sdf::ObjectType::UlvarTask) == TypeNames.size() - 1);
static_assert(unsigned(sdf::ObjectType::CompoundOperation) == 57);

// Id 0 means no operation and is turned away before the registry is asked.
sdf::SdfObject* findPropertyObject(uint id)
{
    return id != 0 && sdf::SdfManager::Exists(id) ? sdf::SdfManager::Get(id) : nullptr;
}

} // namespace

OperationPropertyModel::OperationPropertyModel(QObject* parent) : QObject(parent)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &OperationPropertyModel::onOpenPane,
                Qt::SingleShotConnection);
}

OperationPropertyModel::~OperationPropertyModel()
{
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    // Without a tree or a station model there is nothing to select in, and the selection stays as
    // it is.
    if (!selection || !vtl::gui::gStationDataModel)
        return;
    // Destructors are noexcept by default, so an exception leaving this one would end the program;
    // it becomes a log entry instead.
    try {
        selection->selectById(id, vtl::gui::gStationDataModel, QItemSelectionModel::ClearAndSelect);
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().warn(std::string("The operation is not selected again: ") + error.what());
    }
}

void OperationPropertyModel::setOperationId(uint value)
{
    id = value;
    emit opIdChanged();
}

QString OperationPropertyModel::operationName() const
{
    const sdf::SdfObject* object = findPropertyObject(id);
    return object ? QString::fromStdString(object->getName()) : QString();
}

QString OperationPropertyModel::operationType() const
{
    const sdf::SdfObject* object = findPropertyObject(id);
    return object ? TypeName(unsigned(object->getType())) : QString();
}

QString OperationPropertyModel::TypeName(unsigned type)
{
    // Index 59 gives "UlvarTask", 60 already gives an empty string.
    return type < TypeNames.size() ? QString::fromLatin1(TypeNames[type]) : QString();
}

void OperationPropertyModel::onOpenPane(QVariantList args)
{
    // The page is opened with the operation's id alone.
    if (args.size() != 1) {
        vtl::AppLogger::inst().warn("The operation property page was opened without its operation");
        return;
    }
    // toUInt yields 0 for a value that is no number, and both texts then read empty.
    setOperationId(args.front().toUInt());
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Operation Property"));
}

} // namespace plugin::process

#include "moc_OperationPropertyModel.cpp"
