/*
 * Turns picks in the station tree into a run of target ids from a From move to a To move, with
 * optional middle targets between them. A selection change goes to whichever end or middle is
 * active, and picking an end walks the operations again to rebuild the run. The walk shares one
 * flag, collecting, across paths and operations: it goes on at From and off at To. Key positions
 * index into the run, with From first, To last and the middles between, in step with the list of
 * middle names. Moves are held by id and looked up again when needed, since they may be deleted in
 * the meantime.
 */
#include "qmlgui/model/TargetRangeSelectionModel.h"

#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include "task/DataItem.h"
#include "task/Instruction.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"

#include <algorithm>

namespace vtl::gui {

namespace {

constexpr const char* Who = "TargetRangeSelectionModel";

bool isMoveAbsJ(const task::Instruction* instruction)
{
    return instruction->getType() == sdf::ObjectType::MoveAbsJ;
}

} // namespace

// By default MoveAbsJ moves are accepted and circle points are part of the run.
TargetRangeSelectionModel::TargetRangeSelectionModel(QObject* parent) : TargetRangeSelectionModel(parent, false, true)
{
}

TargetRangeSelectionModel::TargetRangeSelectionModel(QObject* parent, bool excludeMoveAbsJ, bool includeCirclePoints)
    : QObject(parent)
    , excludeMoveAbsJ(excludeMoveAbsJ)
    , includeCirclePoints(includeCirclePoints)
{
    // The only place where the connection is made, so the hub has to exist before this object
    // does; otherwise no pick arrives.
    if (TreeSelectionModel* hub = TreeSelectionModel::Get())
        connect(hub, &TreeSelectionModel::selectionChanged, this, &TargetRangeSelectionModel::onTreeSelectionChanged);
}

QString TargetRangeSelectionModel::placeholder() const
{
    return tr("Select a move instruction");
}

QString TargetRangeSelectionModel::getFromTargetName() const
{
    const auto* from = LookupObject<task::MoveInst>(fromInstId);
    if (!from)
        return placeholder();
    return Guarded(Who, "naming the From target", placeholder(), [&] {
        // A MoveC adds its circle point before its target, so with circle points included the run
        // starts at the circle point, and that is the name to show. The To end always shows the
        // target, the last one added.
        const bool circle = from->getType() == sdf::ObjectType::MoveC && includeCirclePoints;
        return QString::fromStdString(circle ? from->getCircleName() : from->getTargetName());
    });
}

QString TargetRangeSelectionModel::getToTargetName() const
{
    const auto* to = LookupObject<task::MoveInst>(toInstId);
    if (!to)
        return placeholder();
    return Guarded(Who, "naming the To target", placeholder(),
                   [&] { return QString::fromStdString(to->getTargetName()); });
}

void TargetRangeSelectionModel::setFromActive(bool active)
{
    if (fromActive == active)
        return;
    fromActive = active;
    emit fromActiveChanged();
}

void TargetRangeSelectionModel::setToActive(bool active)
{
    if (toActive == active)
        return;
    toActive = active;
    emit toActiveChanged();
}

void TargetRangeSelectionModel::setActiveMiddleIndex(int index)
{
    if (activeMiddleIndex == index)
        return;
    activeMiddleIndex = index;
    emit activeMiddleIndexChanged();
}

// Keeps one entry for each id, null where the object is no longer found, so positions still match
// the key positions.
std::vector<task::DataItem*> TargetRangeSelectionModel::getTargets() const
{
    std::vector<task::DataItem*> items;
    items.reserve(targets.size());
    for (const unsigned id : targets)
        items.push_back(LookupObject<task::DataItem>(id));
    return items;
}

// The setters do not switch each other off, so the order here decides: From before To before a
// middle. A negative middle index means none is active.
void TargetRangeSelectionModel::onTreeSelectionChanged()
{
    if (fromActive)
        setTarget(true);
    else if (toActive)
        setTarget(false);
    else if (activeMiddleIndex >= 0)
        setMiddleTarget(activeMiddleIndex);
}

// Null unless exactly one row is selected and it is a move this model accepts.
task::MoveInst* TargetRangeSelectionModel::pickedMove() const
{
    const TreeSelectionModel* hub = TreeSelectionModel::Get();
    if (!hub || !hub->hasSingleSelection())
        return nullptr;
    switch (hub->getSelectedType()) {
    case TreeItemType::MoveL:
    case TreeItemType::MoveC:
    case TreeItemType::MoveJ:
    case TreeItemType::MoveAbsJ:
        break;
    default:
        return nullptr;
    }
    task::MoveInst* picked = LookupObject<task::MoveInst>(hub->getSelectedId());
    return picked && !(excludeMoveAbsJ && isMoveAbsJ(picked)) ? picked : nullptr;
}

void TargetRangeSelectionModel::setTarget(bool isFrom)
{
    Guarded(Who, "picking a target", [&] {
        if (task::MoveInst* picked = pickedMove())
            pickEnd(isFrom, picked);
    });
}

// Stores the end, then rebuilds the run from scratch. Middle targets are dropped with the old run,
// because their positions would point into a list that no longer exists.
void TargetRangeSelectionModel::pickEnd(bool isFrom, task::MoveInst* picked)
{
    const unsigned operationId = picked->getPath()->getOperationId();
    if (isFrom) {
        fromInstId = picked->getId();
        fromOperationId = operationId;
        emit fromTargetNameChanged();
        emit firstInstChanged(picked->getId());
    } else {
        toInstId = picked->getId();
        toOperationId = operationId;
        emit toTargetNameChanged();
    }
    targets.clear();
    keyTargetIndices.clear();
    collecting = false;
    // An end deleted since it was picked counts as unset.
    if (LookupObject<task::MoveInst>(fromInstId) && LookupObject<task::MoveInst>(toInstId)) {
        const bool collected = Guarded(Who, "collecting targets", false, [&] {
            collectInst();
            return true;
        });
        // An exception in mid-walk may leave part of a run behind, which must not pass for a whole
        // one.
        if (!collected)
            targets.clear();
        collecting = false;
    }
    // A run of five targets gives the key positions {0, 4}. Below two there is no room between the
    // ends, and insertMiddleTarget refuses.
    if (targets.size() >= 2)
        keyTargetIndices = {0, targets.size() - 1};
    middleTargetNames.clear();
    emit middleTargetNamesChanged();
    emit targetCountChanged();
}

void TargetRangeSelectionModel::collectInst()
{
    if (fromOperationId == toOperationId) {
        collectInPathOperation(fromOperationId);
        return;
    }
    collectInDifferentPathOp();
}

void TargetRangeSelectionModel::collectInPathOperation(unsigned operationId)
{
    const auto* operation = LookupObject<task::PathOperation>(operationId);
    if (operation && operation->hasPath())
        collectInPath(operation->getPath());
}

// May be called with collecting already on, when From lay in an earlier path; then instructions
// are added from the first one. With From and To at the second and fourth of five moves in one
// path, the second to fourth are added.
void TargetRangeSelectionModel::collectInPath(task::Path* path)
{
    for (task::Instruction* instruction : path->getInstructions()) {
        if (excludeMoveAbsJ && isMoveAbsJ(instruction))
            continue;
        if (collecting) {
            addTarget(instruction);
        } else if (instruction->getId() == fromInstId) {
            collecting = true;
            addTarget(instruction);
            continue;
        }
        // A To met before From ends the walk with nothing collected.
        if (instruction->getId() == toInstId) {
            collecting = false;
            break;
        }
    }
}

// Starts at From's own operation and goes on through its later siblings. With From in the second
// child of a process operation and To in the third, the walk starts at index 1 and ends in the
// third child.
void TargetRangeSelectionModel::collectInDifferentPathOp()
{
    const auto* fromOperation = LookupObject<task::Operation>(fromOperationId);
    if (!fromOperation || !fromOperation->hasParent())
        return;
    const unsigned parentId = fromOperation->parentId();
    const std::uint64_t index = fromOperation->getIndex();
    if (const auto* process = LookupObject<task::ProcessOperation>(parentId)) {
        collectInProcessOp(index, parentId);
        // To may lie beyond the process operation. That one has just been walked, so the compound
        // operation continues with the child after it.
        if (collecting && process->hasParent() && LookupObject<task::CompoundOperation>(process->parentId()))
            collectInCompoundOp(std::uint64_t(process->getIndex()) + 1, process->parentId());
    } else if (LookupObject<task::CompoundOperation>(parentId)) {
        collectInCompoundOp(index, parentId);
    }
    if (collecting) {
        // To never came after From: no run.
        targets.clear();
        emit targetCountChanged();
    }
}

// The process operation's own path comes before its children, whatever the start index.
void TargetRangeSelectionModel::collectInProcessOp(std::uint64_t startIndex, unsigned operationId)
{
    const auto* process = LookupObject<task::ProcessOperation>(operationId);
    if (!process)
        return;
    collectInPathOperation(operationId);
    const std::vector<unsigned> children = process->getObjChildren();
    for (std::uint64_t i = startIndex; i < children.size(); ++i) {
        collectInPathOperation(children[i]);
        // The first child walked holds From unless collecting was already on, so a cleared flag
        // here means To has been reached.
        if (!collecting)
            break;
    }
}

void TargetRangeSelectionModel::collectInCompoundOp(std::uint64_t startIndex, unsigned operationId)
{
    const auto* compound = LookupObject<task::CompoundOperation>(operationId);
    if (!compound)
        return;
    const std::vector<unsigned> children = compound->getObjChildren();
    for (std::uint64_t i = startIndex; i < children.size(); ++i) {
        // A nested compound operation is no path operation and is skipped.
        if (LookupObject<task::ProcessOperation>(children[i]))
            collectInProcessOp(0, children[i]);
        else
            collectInPathOperation(children[i]);
        if (!collecting)
            break;
    }
}

// Instructions that are not moves add nothing. A MoveC can add two ids, circle point first, so the
// run may be longer than its number of moves.
void TargetRangeSelectionModel::addTarget(task::Instruction* instruction)
{
    const auto* move = dynamic_cast<const task::MoveInst*>(instruction);
    if (!move)
        return;
    if (includeCirclePoints && move->getType() == sdf::ObjectType::MoveC)
        targets.push_back(move->getCircleItemId());
    targets.push_back(move->getTargetItemId());
}

void TargetRangeSelectionModel::insertMiddleTarget(int index)
{
    // Middle targets exist only between two ends of a run.
    if (keyTargetIndices.size() < 2)
        return;
    // The last allowed index appends after the existing middles: key positions {0, 2, 4} hold one
    // middle, so 0 and 1 are valid.
    index = std::clamp(index, 0, int(keyTargetIndices.size()) - 2);
    // The offset of 1 skips From. The 0 only holds the place until setMiddleTarget fills it in.
    keyTargetIndices.insert(keyTargetIndices.begin() + index + 1, 0);
    middleTargetNames.insert(index, placeholder());
    emit middleTargetNamesChanged();
}

void TargetRangeSelectionModel::removeMiddleTarget(int index)
{
    // Leaves From and To out of reach: with key positions {0, 2, 4} only index 0 passes.
    if (index < 0 || index >= int(keyTargetIndices.size()) - 2)
        return;
    keyTargetIndices.erase(keyTargetIndices.begin() + index + 1);
    middleTargetNames.removeAt(index);
    emit middleTargetNamesChanged();
}

void TargetRangeSelectionModel::setMiddleTarget(int index)
{
    if (index < 0 || index >= int(keyTargetIndices.size()) - 2)
        return;
    Guarded(Who, "picking a middle target", [&] {
        const task::MoveInst* picked = pickedMove();
        if (!picked)
            return;
        // The pick must be part of the run; one from elsewhere in the tree changes nothing.
        const auto found = std::find(targets.begin(), targets.end(), picked->getTargetItemId());
        if (found == targets.end())
            return;
        const auto position = std::uint64_t(found - targets.begin());
        // Both ends are in this list as well, so neither they nor another middle can be chosen
        // twice.
        if (std::find(keyTargetIndices.begin(), keyTargetIndices.end(), position) != keyTargetIndices.end())
            return;
        keyTargetIndices[std::size_t(index) + 1] = position;
        middleTargetNames[index] = QString::fromStdString(picked->getTargetName());
        emit middleTargetNamesChanged();
    });
}

} // namespace vtl::gui

#include "moc_TargetRangeSelectionModel.cpp"
