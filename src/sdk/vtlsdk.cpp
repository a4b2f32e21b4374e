/*
 * Carries calls from extension libraries into the application: ids are looked up in the object
 * store, SDK values are turned into the rob types, and changes are handed to plug-in methods or to
 * named actions. Checks made here come before the hand-over, so a call refused by them has changed
 * nothing. Results go back as views built from an id, not as pointers to the model. Events take
 * the opposite way: SignalProxy listens to the broker and emits its signals again for extensions.
 */
#include "sdk/vtlsdk.h"

#include "sdk/Conversions.h"
#include "sdk/Roads.h"
#include "sdk/SdkMetaTypes.h"

#include "broker/SignalBrokerPrivate.h"
#include "rob/Pos.h"
#include "task/ActionInst.h"
#include "task/DataItem.h"
#include "task/FeatureOperation.h"
#include "task/Instruction.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"

#include <QStringList>
#include <QVariantList>

#include <functional>

namespace vtl {

SignalProxy::SignalProxy()
{
    using Broker = broker::SignalBrokerPrivate;
    Broker* broker = Broker::inst();
    // Queued, so the slot runs from the event loop. The connections below keep the default type,
    // which is a direct call when the broker emits on the proxy's own thread.
    connect(broker, &Broker::stationLoaded, this, &SignalProxy::stationLoaded, Qt::QueuedConnection);
    connect(broker, &Broker::customOperationMenuClicked, this, &SignalProxy::customOperationMenuClicked);
    connect(broker, &Broker::faceClicked, this, &SignalProxy::faceClicked);
    connect(broker, &Broker::edgeClicked, this, &SignalProxy::edgeClicked);
    connect(broker, &Broker::nothingClicked, this, &SignalProxy::nothingClicked);
    // A lambda and not a plain signal-to-signal connection, because the position has to be
    // converted to the SDK type. Passing `this` as context ends the connection with the proxy.
    connect(broker, &Broker::snapPositionChanged, this,
            [this](const rob::Pos& position) { emit snapPositionChanged(sdk::FromRob(position)); });
    // Keep this one direct: the pointer is good during the emission only, so a queued delivery
    // would read it too late.
    connect(broker, &Broker::pointCloudSelected, this, &SignalProxy::pointCloudSelected);
}

SignalProxy::~SignalProxy() = default;

SignalProxy* SignalProxy::Get()
{
    // The proxy belongs to the thread that makes it: the GUI thread's.
    sdk::RequireGuiThread();
    // Made at the first call, after the thread check, so events emitted before that call do not
    // reach extensions.
    static SignalProxy proxy;
    return &proxy;
}

namespace {

// The object behind `id` as T, or null; std::out_of_range for an id that
// names nothing.
template <typename T>
T* objectAs(unsigned id)
{
    return dynamic_cast<T*>(sdf::SdfManager::Get(id));
}

// QString::fromStdString reads the bytes as UTF-8, so names, values and comments have to come in
// that encoding.
QString sdkText(const std::string& value) { return QString::fromStdString(value); }

// MoveL and MoveJ only, as the kinds the process plug-in takes.
int moveKind(MotionType type)
{
    if (type != MotionType::MoveL && type != MotionType::MoveJ)
        throw std::logic_error("Invalid motion type");
    return static_cast<int>(sdk::ToRob(type));
}

// Resolves an id in two steps so that the caller can tell the failures apart: an unknown id gives
// std::invalid_argument, a known object of another class std::logic_error. Without the Exists test
// the first case would surface as the std::out_of_range of objectAs.
template <typename Model>
Model* typedOperation(unsigned id, const char* className)
{
    sdk::RequireGuiThread();
    if (!sdf::SdfManager::Exists(id))
        throw std::invalid_argument("Invalid operation id: " + std::to_string(id));
    auto* operation = objectAs<Model>(id);
    if (!operation)
        throw std::logic_error("Object with id " + std::to_string(id) + " is not a " + className);
    return operation;
}

// Common last step of the feature shape changes. Q_ARG sends the type's name as written along with
// the value, so the spelling of the type matters here.
void modifyShape(unsigned id, const task::FeatureShapeParams& params)
{
    sdk::CallPlugin("Process", "modifyFeatureShapeParams", Q_ARG(uint, id),
                    Q_ARG(vtl::task::FeatureShapeParams, params));
}

// Sends the sizes `fill` sets (possibly none) to the feature operation `id`,
// which must be of the shape `type` (`what` names it).
void modifySize(unsigned id, FeatureOperation::Type type, const char* what,
                const std::function<void(task::FeatureShapeParams&)>& fill)
{
    // This lookup also does the thread, id and class checks, so `fill` runs only for a feature
    // operation of the right shape.
    FeatureOperation operation = GetFeatureOperation(id);
    if (operation.getType() != type)
        throw std::runtime_error(operation.getName() + " is not a " + what + " feature");
    task::FeatureShapeParams params;
    fill(params);
    modifyShape(id, params);
}

// Model selects the operations, View is what the caller gets for each one. An object that is not a
// task gives an empty list, but an unknown id still throws std::out_of_range from objectAs.
template <typename View, typename Model>
std::vector<View> operationsOf(unsigned taskId)
{
    sdk::RequireGuiThread();
    std::vector<View> result;
    auto* task = objectAs<task::Task>(taskId);
    if (!task)
        return result;
    for (task::Operation* operation : task->getOperations())
        if (dynamic_cast<Model*>(operation))
            result.push_back(sdk::Access::Make<View>(operation->getId()));
    return result;
}

} // namespace

// Runs the named action and trusts its answer only once the id is found to be a path operation. An
// answer that is no number becomes 0 in toUInt and has to pass the same test.
PathOperation CreateGenericOperation(unsigned int taskId, QString name, unsigned int parentId)
{
    const unsigned id =
        sdk::InvokeAction(QStringLiteral("vtl.createGenericOperation"), {taskId, name, parentId}).toUInt();
    if (!sdf::SdfManager::ExistsAs<task::PathOperation>(id))
        throw std::runtime_error("vtl.createGenericOperation made no operation in task " + std::to_string(taskId));
    return sdk::Access::Make<PathOperation>(id);
}

CompoundOperation CreateCompoundOperation(unsigned int taskId, QString name, unsigned int parentId)
{
    // Stays 0 if the plug-in writes no result, and the ExistsAs test below then decides.
    uint id = 0;
    sdk::CallPluginFor(Q_RETURN_ARG(uint, id), "Process", "createCompoundOperation", Q_ARG(uint, taskId),
                       Q_ARG(QString, name), Q_ARG(uint, parentId));
    if (!sdf::SdfManager::ExistsAs<task::CompoundOperation>(id))
        throw std::runtime_error("Process createCompoundOperation made no operation in task " +
                                 std::to_string(taskId));
    return sdk::Access::Make<CompoundOperation>(id);
}

// The motion type is checked before any pose is converted or sent. The ids are passed on as given,
// so judging them is left to the plug-in.
void CreateInstructions(MotionType type, const std::vector<Pose>& poses, unsigned int opId, unsigned int speeddataId,
                        unsigned int zonedataId, unsigned int wobjId, unsigned int tooldataId)
{
    sdk::RequireGuiThread();
    const int kind = moveKind(type);
    std::vector<rob::Pose> converted;
    converted.reserve(poses.size());
    for (const Pose& pose : poses)
        converted.push_back(sdk::ToRob(pose));
    sdk::CallPlugin("Process", "createInstructions", Q_ARG(int, kind), Q_ARG(std::vector<vtl::rob::Pose>, converted),
                    Q_ARG(uint, opId), Q_ARG(uint, speeddataId), Q_ARG(uint, zonedataId), Q_ARG(uint, wobjId),
                    Q_ARG(uint, tooldataId));
}

// Splits the annotated poses into three parallel lists for the plug-in. Entry i of each list
// belongs to pose i, so all three must grow together in the loop.
void CreateAnnotatedInstructions(MotionType type, const std::vector<AnnotatedPose>& poses, unsigned int opId,
                                 unsigned int speeddataId, unsigned int zonedataId, unsigned int wobjId,
                                 unsigned int tooldataId)
{
    sdk::RequireGuiThread();
    const int kind = moveKind(type);
    std::vector<rob::Pose> converted;
    std::vector<rob::ExtJoint> axes;
    QStringList comments;
    converted.reserve(poses.size());
    axes.reserve(poses.size());
    comments.reserve(static_cast<qsizetype>(poses.size()));
    for (const AnnotatedPose& pose : poses) {
        converted.push_back(sdk::ToRob(pose.pose));
        axes.push_back(sdk::ToRob(pose.extJoint));
        comments.push_back(sdkText(pose.comment));
    }
    sdk::CallPlugin("Process", "createInstructionsWithComment", Q_ARG(int, kind),
                    Q_ARG(std::vector<vtl::rob::Pose>, converted), Q_ARG(std::vector<vtl::rob::ExtJoint>, axes),
                    Q_ARG(QStringList, comments), Q_ARG(uint, opId), Q_ARG(uint, speeddataId),
                    Q_ARG(uint, zonedataId), Q_ARG(uint, wobjId), Q_ARG(uint, tooldataId));
}

void CreateActionInstructionInPath(unsigned int opId, unsigned int index, const std::string& name,
                                   const std::string& value)
{
    sdk::RequireGuiThread();
    // An unknown id throws here, while an object that is no path operation, or one without a path,
    // makes the call return without effect.
    auto* operation = objectAs<task::PathOperation>(opId);
    task::Path* path = operation ? operation->getPath() : nullptr;
    if (!path)
        return;
    const std::vector<unsigned>& instructions = path->getObjChildren();
    const auto count = instructions.size();
    if (index > count)
        return;
    // The action takes an anchor id, a flag for "after", a name and a value. With instructions A,
    // B, C: index 0 gives (A, false), index 1 gives (B, true), index 3 gives (operation, true). An
    // empty path with index 0 gives (operation, false). The operation itself is the anchor where
    // instructions[index] would lie past the end or there is no first instruction.
    QVariantList arguments;
    if (index == 0 && count > 0)
        arguments = {instructions.front(), false};
    else if (index != 0 && index != count)
        arguments = {instructions[index], true};
    else
        arguments = {opId, index != 0};
    arguments << sdkText(name) << sdkText(value);
    sdk::InvokeAction(QStringLiteral("vtl.createActionInstruction"), arguments);
}

void CreateActionInstruction(unsigned int instructionId, bool after, const std::string& name,
                             const std::string& value)
{
    sdk::RequireGuiThread();
    // An object of another class is ignored silently; an unknown id throws std::out_of_range.
    // Modifying and deleting below treat their ids the same way, but accept action instructions
    // only.
    if (objectAs<task::Instruction>(instructionId))
        sdk::InvokeAction(QStringLiteral("vtl.createActionInstruction"),
                          {instructionId, after, sdkText(name), sdkText(value)});
}

void ModifyActionInstruction(unsigned int id, const std::string& name, const std::string& value)
{
    sdk::RequireGuiThread();
    if (objectAs<task::ActionInst>(id))
        sdk::InvokeAction(QStringLiteral("vtl.modifyActionInstruction"), {id, sdkText(name), sdkText(value)});
}

void DeleteActionInstruction(unsigned int id)
{
    sdk::RequireGuiThread();
    if (objectAs<task::ActionInst>(id))
        sdk::InvokeAction(QStringLiteral("vtl.deleteActionInstruction"), {id});
}

PathOperation GetPathOperation(unsigned int id)
{
    return sdk::Access::Make<PathOperation>(typedOperation<task::PathOperation>(id, "PathOperation")->getId());
}

FeatureOperation GetFeatureOperation(unsigned int id)
{
    return sdk::Access::Make<FeatureOperation>(
        typedOperation<task::FeatureOperation>(id, "FeatureOperation")->getId());
}

std::vector<PathOperation> GetPathOperations(unsigned int taskId)
{
    return operationsOf<PathOperation, task::PathOperation>(taskId);
}

std::vector<FeatureOperation> GetFeatureOperations(unsigned int taskId)
{
    return operationsOf<FeatureOperation, task::FeatureOperation>(taskId);
}

void ModifyFeatureOperationCenter(unsigned int id, const Pose& center)
{
    sdk::RequireGuiThread();
    // Just the centre is filled in; the remaining fields keep their defaults, which is how a
    // single property is changed.
    task::FeatureShapeParams params;
    params.center = sdk::ToRob(center);
    modifyShape(id, params);
}

void ModifyFeatureOperationIsCCW(unsigned int id, bool isCCW)
{
    task::FeatureShapeParams params;
    params.isCCW = isCCW;
    modifyShape(id, params);
}

void ModifyCircleOperationDiameter(unsigned int id, double diameter)
{
    // Zero, a negative value or NaN fails the comparison and leaves the field unset; the request
    // is still sent. Capturing by reference is fine because modifySize runs the lambda before it
    // returns.
    modifySize(id, FeatureOperation::Type::Circle, "circle", [&](task::FeatureShapeParams& params) {
        if (diameter > 0)
            params.diameter = diameter;
    });
}

void ModifyRegularPolygonOperationSideLength(unsigned int id, double sideLength)
{
    modifySize(id, FeatureOperation::Type::RegularPolygon, "regular polygon", [&](task::FeatureShapeParams& params) {
        if (sideLength > 0)
            params.sideLength = sideLength;
    });
}

void ModifyRectangleOperationSize(unsigned int id, double longEdge, double shortEdge, double cornerRadius)
{
    // Each size is decided on its own, and a radius of 0 counts as a value. For (100, 0, 0) the
    // long edge becomes 100, the short edge is left out and the corner radius is sent as 0.
    modifySize(id, FeatureOperation::Type::Rectangle, "rectangle", [&](task::FeatureShapeParams& params) {
        if (longEdge > 0)
            params.longEdge = longEdge;
        if (shortEdge > 0)
            params.shortEdge = shortEdge;
        if (cornerRadius >= 0)
            params.cornerRadius = cornerRadius;
    });
}

void ModifySlotOperationSize(unsigned int id, double diameter, double lineLength)
{
    modifySize(id, FeatureOperation::Type::Slot, "slot", [&](task::FeatureShapeParams& params) {
        if (diameter > 0)
            params.diameter = diameter;
        if (lineLength > 0)
            params.lineLength = lineLength;
    });
}

void SetTargetsPose(const std::vector<unsigned int>& targetIds, const std::vector<Pose>& poses)
{
    sdk::RequireGuiThread();
    // Must come before the loop, which indexes both lists with the same i.
    if (targetIds.size() != poses.size())
        throw std::invalid_argument("targetIds and poses must have the same size");
    std::vector<rob::Pose> converted;
    converted.reserve(poses.size());
    // All ids are tested before the single plug-in call. With ids {4, 9} where 9 is no robot
    // target, the exception leaves target 4 where it was.
    for (std::size_t i = 0; i < targetIds.size(); ++i) {
        if (!sdf::SdfManager::ExistsAs<task::RobTargetDataItem>(targetIds[i]))
            throw std::invalid_argument("Invalid target id: " + std::to_string(targetIds[i]));
        converted.push_back(sdk::ToRob(poses[i]));
    }
    sdk::CallPlugin("TaskData", "setTargetsPose", Q_ARG(std::vector<uint>, targetIds),
                    Q_ARG(std::vector<vtl::rob::Pose>, converted));
}

} // namespace vtl

#include "moc_vtlsdk.cpp"
