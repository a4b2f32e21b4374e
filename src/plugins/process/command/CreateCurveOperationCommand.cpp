/*
 * Builds one or more operations with paths, targets and instructions from lists of poses, and
 * removes them again on undo. The constructor validates the input, settles the mode and reserves
 * ids through reserve; redo picks the same mode and has buildPath consume those ids. The two sides
 * are tied together by position: entry i of the shapes, pose lists, path ids and operation or
 * sub-operation ids belongs to the same shape, except when paths are merged. A change to what
 * buildPath creates per pose needs the same change in reserve.
 */
#include "plugins/process/command/CreateCurveOperationCommand.h"

#include "plugins/process/Lookup.h"
#include "plugins/process/command/Targets.h"

#include "broker/SignalBroker.h"
#include "qmlgui/model/NameManager.h"
#include "rob/RobTarget.h"
#include "sdformat/SdfManager.h"
#include "task/ActionInst.h"
#include "task/EdgeMfgShape.h"
#include "task/FeatureOperation.h"
#include "task/FeatureShape.h"
#include "task/MfgShape.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/ProcessParams.h"
#include "task/Task.h"
#include "visual/Scene.h"

#include <set>
#include <stdexcept>
#include <utility>

namespace plugin::process {

namespace {


// The values a pose's moveType may have. The constructor refuses others, which lets buildPath
// treat whatever is neither linear nor joint as circular.
constexpr int kLinear = 0;
constexpr int kJoint = 1;
constexpr int kCircular = 2;

// 1 switches on and other values switch off. Zero means no action at all, and buildPath tests for
// it before calling.
const char* wireText(int action)
{
    return action == 1 ? "wireon" : "wireoff";
}

// The operation name a feature shape's kind gives; empty for none.
std::string featureBaseName(const vtl::task::FeatureShape& shape)
{
    using Type = vtl::task::FeatureShapeType;
    switch (shape.type()) {
    case Type::Circle:
        return "CircleOperation";
    case Type::Rectangle:
        return "RectangleOperation";
    // Only 3, 5 and 6 sides have names of their own; a polygon with 4 or 8 sides becomes a
    // "PolygonOperation".
    case Type::RegularPolygon:
        switch (static_cast<const vtl::task::RegularPolygon&>(shape).sideNum()) {
        case 3:
            return "TriangleOperation";
        case 5:
            return "PentagonOperation";
        case 6:
            return "HexagonOperation";
        default:
            return "PolygonOperation";
        }
    case Type::Slot:
        return "SlotOperation";
    default:
        return {};
    }
}

// Null for a shape that is not an edge shape as well as for an edge without a feature. In feature
// mode redo skips both.
std::shared_ptr<vtl::task::FeatureShape> featureShapeOf(const std::shared_ptr<vtl::task::MfgShape>& shape)
{
    const auto edge = std::dynamic_pointer_cast<vtl::task::EdgeMfgShape>(shape);
    return edge ? edge->getFeatureShape() : nullptr;
}

QString toQString(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

CreateCurveOperationCommand::CreateCurveOperationCommand(
    unsigned operationId, unsigned taskId, std::vector<std::shared_ptr<vtl::task::MfgShape>> shapes,
    std::unique_ptr<vtl::task::ProcessParams> params, std::vector<std::vector<vtl::process::TargetPose>> targetPoses,
    const vtl::process::PathGenParams& pathGen, const vtl::process::EntryAndExitParams& entryExit,
    const vtl::process::ApproachRetractParams& approachRetract, const std::string& name, unsigned parentId,
    unsigned index, bool featureOperations)
    : m_operationId(operationId),
      m_shapes(std::move(shapes)),
      m_taskId(taskId),
      m_params(std::move(params)),
      m_targetPoses(std::move(targetPoses)),
      m_pathGen(pathGen),
      m_entryExit(entryExit),
      m_approachRetract(approachRetract),
      m_featureOperations(featureOperations),
      m_parentId(parentId),
      m_index(index)
{
    // redo reads both lists with one index, so they must have the same length.
    if (m_shapes.size() != m_targetPoses.size())
        throw std::logic_error("one target pose list per manufacturing shape expected");
    if (taskId == 0)
        throw std::logic_error("a curve operation needs a task");
    vtl::task::Task* task = Lookup<vtl::task::Task>(taskId, "task");
    // The values used by poses that bring no speed of their own. Zone, tool and work object are
    // the same for all poses.
    const MoveData data{m_pathGen.speed, m_pathGen.zone, m_pathGen.tooldata, m_pathGen.workobject};
    CheckMoveData(*task, data);
    // Collects the distinct speeds so that each is checked once: poses with speeds 0, 7, 7 and 9
    // lead to checks of 7 and 9, while 0 stands for the path-wide speed checked above.
    std::set<unsigned> speeds;
    for (const auto& poses : m_targetPoses) {
        for (const vtl::process::TargetPose& pose : poses) {
            if (pose.moveType != kLinear && pose.moveType != kJoint && pose.moveType != kCircular)
                throw std::logic_error("invalid motion type");
            if (pose.speedId != 0)
                speeds.insert(static_cast<unsigned>(pose.speedId));
        }
    }
    for (const unsigned speed : speeds)
        CheckMoveData(*task, MoveData{speed, data.zone, data.tool, data.wobj});

    if (m_operationId == 0)
        m_operationId = sdf::SdfManager::GenerateNextId();
    // Feature mode overrides both flags, so the last branch below runs and fills
    // m_subOperationIds, which redo's feature branch indexes.
    if (m_featureOperations) {
        m_pathGen.mergePaths = false;
        m_pathGen.createMultipleOperations = false;
    }
    m_name = name.empty() ? Names()->nextTaskDataName(QStringLiteral("ProcessOperation"), taskId).toStdString()
                          : name;

    if (m_pathGen.createMultipleOperations) {
        // The first operation takes m_name and the others count on from n: with n = 4 the second
        // shape gets ProcessOperation_5 and the third ProcessOperation_6.
        const unsigned n = Names()->getNextTaskDataIndex(QStringLiteral("ProcessOperation"), taskId);
        for (std::size_t i = 0; i < m_shapes.size(); ++i) {
            m_operationIds.push_back(i == 0 ? m_operationId : sdf::SdfManager::GenerateNextId());
            m_operationNames.push_back(i == 0 ? m_name : "ProcessOperation_" + std::to_string(i + n));
            m_pathIds.push_back(sdf::SdfManager::GenerateNextId());
            reserve(m_pathIds.back(), m_targetPoses[i]);
        }
    } else if (m_pathGen.mergePaths) {
        // One reservation grows over all pose lists, in the order in which redo joins them into a
        // single path.
        m_pathIds.push_back(sdf::SdfManager::GenerateNextId());
        for (const auto& poses : m_targetPoses)
            reserve(m_pathIds.back(), poses);
    } else {
        for (const auto& poses : m_targetPoses) {
            m_subOperationIds.push_back(sdf::SdfManager::GenerateNextId());
            m_pathIds.push_back(sdf::SdfManager::GenerateNextId());
            reserve(m_pathIds.back(), poses);
        }
    }
    // Taken once, so a redo places the targets relative to the same frame pose even if the work
    // object has moved since.
    m_wobjPose = ObjectFrameWorldPose(m_pathGen.workobject);
}

CreateCurveOperationCommand::~CreateCurveOperationCommand() = default;

// m_operationIds is filled only in multiple-operations mode; otherwise the single id is the
// answer.
std::vector<unsigned> CreateCurveOperationCommand::operationIds() const
{
    return m_operationIds.empty() ? std::vector<unsigned>{m_operationId} : m_operationIds;
}

// Adds to what the path already has reserved, which the merged mode relies on. A circular pose
// with an action before it and none after takes two instruction ids and two target ids. An id is
// not bound to a kind of instruction: buildPath hands them out in path order, so the first one
// here goes to the action and the second to the move. Only the counts have to agree.
void CreateCurveOperationCommand::reserve(unsigned pathId, const std::vector<vtl::process::TargetPose>& poses)
{
    PathReservation& ids = m_reserved[pathId];
    for (const vtl::process::TargetPose& pose : poses) {
        ids.instructions.push_back(sdf::SdfManager::GenerateNextId());
        ids.targets.push_back(sdf::SdfManager::GenerateNextId());
        if (pose.moveType == kCircular)
            ids.targets.push_back(sdf::SdfManager::GenerateNextId());
        if (pose.actionBefore != 0)
            ids.instructions.push_back(sdf::SdfManager::GenerateNextId());
        if (pose.actionAfter != 0)
            ids.instructions.push_back(sdf::SdfManager::GenerateNextId());
    }
}

// The poses must be the ones reserve counted for this pathId, because the id iterators advance
// without a test for the end. The path is created empty, attached to its owner and then filled
// pose by pose.
void CreateCurveOperationCommand::buildPath(vtl::task::Task& task, vtl::task::PathOperation& owner, unsigned pathId,
                                            const std::vector<vtl::process::TargetPose>& poses)
{
    vtl::task::Path* path = vtl::task::Path::Build(&task, pathId, owner.getId());
    owner.addPath(pathId);
    // at() throws std::out_of_range for a path without a reservation, where operator[] would
    // quietly add an empty one.
    const PathReservation& ids = m_reserved.at(pathId);
    auto instruction = ids.instructions.begin();
    auto target = ids.targets.begin();
    // The size is read again at each call, so every instruction lands at the end. A circular pose
    // with both actions fills positions 0, 1 and 2 of an empty path: wire action, move, wire
    // action.
    const auto append = [&](auto insert) { insert(static_cast<unsigned>(path->size()), *instruction++); };
    const auto action = [&](int kind) {
        append([&](unsigned at, unsigned id) {
            path->insertInstruction<vtl::task::ActionInst>(at, id, std::nullopt, wireText(kind), "");
        });
    };
    for (const vtl::process::TargetPose& pose : poses) {
        if (pose.actionBefore != 0)
            action(pose.actionBefore);
        const unsigned endTarget = *target++;
        // Targets are stored relative to the work object frame, and they are built before the move
        // that refers to them.
        BuildTarget(task, endTarget, vtl::rob::RobTarget(pose.pose.relativeTo(m_wobjPose)));
        unsigned circle = 0;
        if (pose.moveType == kCircular) {
            circle = *target++;
            BuildTarget(task, circle, vtl::rob::RobTarget(pose.viaPose.relativeTo(m_wobjPose)));
        }
        // A speed of 0 on the pose falls back to the path-wide one.
        const MoveData data{pose.speedId != 0 ? static_cast<unsigned>(pose.speedId) : m_pathGen.speed,
                            m_pathGen.zone, m_pathGen.tooldata, m_pathGen.workobject};
        const sdf::ObjectType type = pose.moveType == kLinear  ? sdf::ObjectType::MoveL
                                     : pose.moveType == kJoint ? sdf::ObjectType::MoveJ
                                                               : sdf::ObjectType::MoveC;
        append([&](unsigned at, unsigned id) { InsertMove(*path, at, id, type, endTarget, circle, data); });
        if (pose.actionAfter != 0)
            action(pose.actionAfter);
    }
    // Done last, when the path has all its instructions.
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addPath(path);
}

// The modes are tested in the constructor's order, multiple operations before merging, so the id
// lists read here are the ones that were filled.
void CreateCurveOperationCommand::redo()
{
    vtl::task::Task* task = Lookup<vtl::task::Task>(m_taskId, "task");
    if (!m_operationIds.empty()) {
        for (std::size_t i = 0; i < m_operationIds.size(); ++i) {
            vtl::task::ProcessParams* params = m_params.get();
            std::unique_ptr<vtl::task::FaceContouringParams> own;
            if (params && params->type() == vtl::task::ParamsType::FaceContouring) {
                // Each operation keeps only the edge shape it machines.
                own = std::make_unique<vtl::task::FaceContouringParams>(
                    static_cast<const vtl::task::FaceContouringParams&>(*params));
                // Emptied first, so a shape that is not an edge shape leaves the list empty. The
                // edge is copied, which keeps the operation's parameters apart from m_shapes.
                own->mfgShapes.clear();
                if (const auto edge = std::dynamic_pointer_cast<vtl::task::EdgeMfgShape>(m_shapes[i]))
                    own->mfgShapes.push_back(std::make_shared<vtl::task::EdgeMfgShape>(*edge));
                params = own.get();
            }
            // Siblings get consecutive positions: m_index 2 with three shapes gives 2, 3 and 4.
            auto* operation = vtl::task::ProcessOperation::Build(
                m_operationIds[i], m_taskId, m_operationNames[i], m_parentId, m_index + static_cast<unsigned>(i),
                params, m_pathGen, m_entryExit, m_approachRetract);
            buildPath(*task, *operation, m_pathIds[i], m_targetPoses[i]);
            vtl::broker::SignalBroker::operationAdded(operation);
        }
        return;
    }

    auto* operation = vtl::task::ProcessOperation::Build(m_operationId, m_taskId, m_name, m_parentId, m_index,
                                                         m_params.get(), m_pathGen, m_entryExit, m_approachRetract);
    if (m_pathGen.mergePaths) {
        std::vector<vtl::process::TargetPose> all;
        for (const auto& poses : m_targetPoses)
            all.insert(all.end(), poses.begin(), poses.end());
        buildPath(*task, *operation, m_pathIds.front(), all);
    } else if (m_featureOperations) {
        for (std::size_t j = 0; j < m_shapes.size(); ++j) {
            const auto shape = featureShapeOf(m_shapes[j]);
            const std::string base = shape ? featureBaseName(*shape) : std::string();
            // The skipped shape's reserved ids stay unused. Indexing by j keeps the later shapes
            // matched to their own ids and poses.
            if (base.empty())
                continue;
            // Asked for during redo and not stored, so the number follows the names the task has
            // at that moment.
            const std::string name = Names()->nextTaskDataName(toQString(base), m_taskId).toStdString();
            auto* feature = vtl::task::FeatureOperation::Build(m_subOperationIds[j], m_taskId, m_operationId, shape,
                                                               name);
            buildPath(*task, *feature, m_pathIds[j], m_targetPoses[j]);
        }
    } else {
        for (std::size_t j = 0; j < m_shapes.size(); ++j) {
            auto* sub = vtl::task::ProcessSubOperation::Build(m_subOperationIds[j], m_taskId, m_operationId);
            buildPath(*task, *sub, m_pathIds[j], m_targetPoses[j]);
        }
    }
    // Sent once the paths below are complete, so listeners find the whole operation.
    vtl::broker::SignalBroker::operationAdded(operation);
}

// Visuals go first, while the paths still exist. Only the top operations are removed by id; their
// sub-operations and paths are left to RemoveOperation.
void CreateCurveOperationCommand::undo()
{
    if (auto* scene = vtl::visual::Scene::Get()) {
        for (const unsigned pathId : m_pathIds)
            scene->removePathVisual(pathId);
    }
    for (const unsigned id : operationIds()) {
        vtl::task::RemoveOperation(id);
        vtl::broker::SignalBroker::operationRemoved(id);
    }
}

}  // namespace plugin::process
