/*
 * Moves a current instruction through the operation tree to the first, last, next or previous move
 * and selects it in the station tree. It keeps ids, not pointers, and looks the objects up again
 * at each use, so a removed object reads as null. First and last climb to the root operation and
 * search down from there; next and previous go through step, which tries the path and then widens
 * the search. The select functions return true once makeCurrent has run, and that ends the search.
 */
#include "plugins/taskdata/model/InstructionNavigatorModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace plugin::taskdata {

namespace {

// Gives null for id 0, for an unknown id and for an object that is not an operation. The callers
// use this to recognise the top of the tree and to filter children.
vtl::task::Operation* operationOf(unsigned id)
{
    return id != 0 && sdf::SdfManager::ExistsAs<vtl::task::Operation>(id)
               ? sdf::SdfManager::Get<vtl::task::Operation>(id)
               : nullptr;
}

// The operations below `parent`, in child order.
std::vector<vtl::task::Operation*> childOperationsOf(const vtl::task::Operation& parent)
{
    std::vector<vtl::task::Operation*> children;
    for (const unsigned id : parent.getObjChildren()) {
        if (auto* child = operationOf(id))
            children.push_back(child);
    }
    return children;
}

bool isProcess(const vtl::task::Operation* operation)
{
    return operation && operation->isType(sdf::ObjectType::ProcessOperation);
}

bool isCompound(const vtl::task::Operation* operation)
{
    return operation && operation->isType(sdf::ObjectType::CompoundOperation);
}

}  // namespace

InstructionNavigatorModel::InstructionNavigatorModel(QObject* parent) : QObject(parent)
{
    // Queued: the broker tells of a removal before the instruction goes.
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    connect(broker, &vtl::broker::SignalBrokerPrivate::instructionRemoved, this, &InstructionNavigatorModel::recheck,
            Qt::QueuedConnection);
    connect(broker, &vtl::broker::SignalBrokerPrivate::operationRemoved, this, &InstructionNavigatorModel::recheck,
            Qt::QueuedConnection);
}

InstructionNavigatorModel::~InstructionNavigatorModel() = default;

// Null means that nothing is current or that the object no longer exists; recheck tells the two
// apart by the id.
vtl::task::Instruction* InstructionNavigatorModel::instruction() const
{
    return m_instructionId != 0 && sdf::SdfManager::ExistsAs<vtl::task::Instruction>(m_instructionId)
               ? sdf::SdfManager::Get<vtl::task::Instruction>(m_instructionId)
               : nullptr;
}

void InstructionNavigatorModel::setInstruction(vtl::task::Instruction* instruction, InstType type)
{
    // A null instruction clears the id but keeps the last path. That path stays unused, because
    // navigation first asks for a current instruction.
    m_instructionId = instruction ? instruction->getId() : 0;
    if (instruction)
        m_pathId = instruction->getPathId();
    m_navigationType = type;
    emit instChanged(m_instructionId);
}

void InstructionNavigatorModel::clearInstruction()
{
    m_instructionId = 0;
    emit instChanged(0);
}

// Runs on each removal, whichever object went. If the current instruction still resolves, nothing
// is emitted; otherwise the stale id is reset and listeners get 0.
void InstructionNavigatorModel::recheck()
{
    if (m_instructionId == 0 || instruction())
        return;
    m_instructionId = 0;
    emit instChanged(0);
}

QString InstructionNavigatorModel::instName() const
{
    const vtl::task::Instruction* current = instruction();
    return current ? QString::fromStdString(current->getDisplayString()) : QString();
}

void InstructionNavigatorModel::makeCurrent(vtl::task::MoveInst* move)
{
    // Both ids are stored before the signal, so a directly connected slot that calls instruction()
    // already gets the new move.
    m_instructionId = move->getId();
    m_pathId = move->getPathId();
    emit instChanged(move->getId());
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    auto* tree = vtl::gui::StationDataModel::Get();
    // The selection is optional: without a tree or a selection model the move still becomes
    // current.
    if (selection && tree)
        selection->selectById(move->getId(), tree->getType(move->getId()), QItemSelectionModel::ClearAndSelect);
}

// Returns false with the state untouched when the operation is null, is not a path operation, has
// no path or has no move of the wanted kind. Callers then go on to the next candidate.
bool InstructionNavigatorModel::selectFirstOf(vtl::task::Operation* operation)
{
    auto* owner = dynamic_cast<vtl::task::PathOperation*>(operation);
    if (!owner || !owner->hasPath())
        return false;
    vtl::task::Path* path = owner->getPath();
    // In MoveToRobTarget mode other moves are passed over, so a path holding only those counts as
    // empty.
    const auto move = m_navigationType == InstType::MoveToRobTarget ? path->getFirstMoveToRobTargetInst()
                                                          : path->getFirstMoveInstruction();
    if (!move)
        return false;
    makeCurrent(*move);
    return true;
}

bool InstructionNavigatorModel::selectLastOf(vtl::task::Operation* operation)
{
    auto* owner = dynamic_cast<vtl::task::PathOperation*>(operation);
    if (!owner || !owner->hasPath())
        return false;
    vtl::task::Path* path = owner->getPath();
    const auto move = m_navigationType == InstType::MoveToRobTarget ? path->getLastMoveToRobTargetInst()
                                                          : path->getLastMoveInstruction();
    if (!move)
        return false;
    makeCurrent(*move);
    return true;
}

// A process operation is walked through its path operations only, its own
// path aside.
bool InstructionNavigatorModel::selectFirstIn(vtl::task::Operation* operation)
{
    if (isProcess(operation)) {
        for (auto* child : childOperationsOf(*operation)) {
            if (selectFirstOf(child))
                return true;
        }
        return false;
    }
    // Compounds can nest, so this recurses depth first. A child without a fitting move returns
    // false and the next one is tried.
    if (isCompound(operation)) {
        for (auto* child : childOperationsOf(*operation)) {
            if (selectFirstIn(child))
                return true;
        }
        return false;
    }
    return selectFirstOf(operation);
}

// Mirrors selectFirstIn by going through the children backwards. Children of a process are tried
// for their own path only, while children of a compound are searched in depth.
bool InstructionNavigatorModel::selectLastIn(vtl::task::Operation* operation)
{
    if (isProcess(operation) || isCompound(operation)) {
        const auto children = childOperationsOf(*operation);
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (isProcess(operation) ? selectLastOf(*it) : selectLastIn(*it))
                return true;
        }
        return false;
    }
    return selectLastOf(operation);
}

// Starts from the stored path id and gives null if the path is gone or its operation cannot be
// found.
vtl::task::Operation* InstructionNavigatorModel::owner() const
{
    const vtl::task::Path* path = m_pathId != 0 && sdf::SdfManager::ExistsAs<vtl::task::Path>(m_pathId)
                                      ? sdf::SdfManager::Get<vtl::task::Path>(m_pathId)
                                      : nullptr;
    return path ? operationOf(path->getOperationId()) : nullptr;
}

// Climbs as long as the parent is itself an operation. A path operation without such a parent is
// its own root, and the result is null when there is no owner.
vtl::task::Operation* InstructionNavigatorModel::rootOperation() const
{
    vtl::task::Operation* operation = owner();
    while (operation && operationOf(operation->parentId()))
        operation = operationOf(operation->parentId());
    return operation;
}

// The buttons call these from QML: an error is logged, never thrown there.
template <typename Walk>
void InstructionNavigatorModel::guarded(const char* what, Walk walk)
{
    try {
        walk();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string(what) + " failed: " + error.what());
    }
}

void InstructionNavigatorModel::navigateToFirstInst()
{
    guarded("First instruction", [this] {
        // Without a current instruction there is no tree to search. If the search finds no fitting
        // move, the current instruction stays.
        if (!instruction())
            return;
        if (auto* root = rootOperation())
            selectFirstIn(root);
    });
}

void InstructionNavigatorModel::navigateToLastInst()
{
    guarded("Last instruction", [this] {
        if (!instruction())
            return;
        if (auto* root = rootOperation())
            selectLastIn(root);
    });
}

void InstructionNavigatorModel::navigateToNextInst()
{
    guarded("Next instruction", [this] { step(true); });
}

void InstructionNavigatorModel::navigateToPreviousInst()
{
    guarded("Previous instruction", [this] { step(false); });
}

// Within the path first; then the following (or preceding) path operations
// of a process parent, then the following (or preceding) children of the
// process's compound parent, or of a compound parent.
void InstructionNavigatorModel::step(bool forward)
{
    vtl::task::Instruction* standing = instruction();
    if (!standing)
        return;
    vtl::task::Path* path = standing->getPath();
    if (!path)
        return;
    // The search starts from the instruction's position in the path, so the current instruction
    // need not be of the kind searched for.
    const unsigned index = path->instructionIndex(standing->getId());
    const bool robTargets = m_navigationType == InstType::MoveToRobTarget;
    const std::optional<vtl::task::MoveInst*> move =
        forward ? (robTargets ? path->getNextMoveToRobTargetInst(index) : path->getNextMoveInstruction(index))
                : (robTargets ? path->getPrevMoveToRobTargetInst(index) : path->getPrevMoveInstruction(index));
    // An empty result means that the path has no further fitting move in this direction, and the
    // search moves on to other operations.
    if (move) {
        makeCurrent(*move);
        return;
    }
    // The siblings after (or before) `from` among parent's children.
    auto siblings = [forward](vtl::task::Operation* parent, vtl::task::Operation* from) {
        std::vector<vtl::task::Operation*> children = childOperationsOf(*parent);
        std::vector<vtl::task::Operation*> after;
        bool past = false;
        // Reversing the children lets one loop serve both directions. For children A, B, C and D
        // starting from B, forward gives C and D, and backward gives A.
        if (!forward)
            std::reverse(children.begin(), children.end());
        for (auto* child : children) {
            if (past)
                after.push_back(child);
            // Updated after the push, so `from` itself is left out. If it is not among the
            // children, the result is empty.
            past = past || child == from;
        }
        return after;
    };
    vtl::task::Operation* current = owner();
    vtl::task::Operation* parent = current ? operationOf(current->parentId()) : nullptr;
    // A path operation with no parent operation has no siblings to go on to, so the step ends at
    // the edge of its path.
    if (!parent)
        return;
    if (isProcess(parent)) {
        for (auto* sibling : siblings(parent, current)) {
            if (forward ? selectFirstOf(sibling) : selectLastOf(sibling))
                return;
        }
        // The process is used up, so it becomes the operation to leave. Say a compound holds
        // process P with paths a and b, followed by process Q with path c: stepping forward from
        // the last move of b finds nothing after b, continues after P and lands on the first move
        // of c.
        current = parent;
        parent = operationOf(parent->parentId());
        if (!parent)
            return;
    }
    // Only a compound parent offers further siblings; below any other parent the current
    // instruction stays.
    if (!isCompound(parent))
        return;
    // These siblings may be processes or compounds themselves, so they are searched in depth,
    // going backwards from their last move. The walk climbs no higher than this compound.
    for (auto* sibling : siblings(parent, current)) {
        if (forward ? selectFirstIn(sibling) : selectLastIn(sibling))
            return;
    }
}

}  // namespace plugin::taskdata

#include "moc_InstructionNavigatorModel.cpp"
