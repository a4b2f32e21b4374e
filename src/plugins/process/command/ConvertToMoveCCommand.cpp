/*
 * Checks a pair of path instructions, swaps them for one circular instruction, and can swap them
 * back. Refusal does the testing and the constructor only reserves the new id and reads a flag, so
 * callers test first. redo stores the elements and path positions of the two moves, and undo
 * rebuilds the moves from those, which means undo depends on a redo having run. Both directions
 * change the path first, then send the broker signals, then update the scene if there is one.
 */
#include "plugins/process/command/ConvertToMoveCCommand.h"

#include "plugins/process/Lookup.h"

#include "broker/SignalBroker.h"
#include "sdformat/SdfManager.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "visual/Scene.h"

#include <QCoreApplication>

#include <cstdlib>
#include <exception>

namespace plugin::process {

namespace {

QString convertTr(const char* text) { return QCoreApplication::translate("plugin::process::ConvertToMoveCCommand", text); }

// Gives null both for an id that does not exist and for an object that is not a move, so callers
// need a single test.
vtl::task::MoveInst* moveOf(std::uint32_t id)
{
    if (!sdf::SdfManager::Exists(id))
        return nullptr;
    return dynamic_cast<vtl::task::MoveInst*>(sdf::SdfManager::Get<sdf::SdfObject>(id));
}

} // namespace

ConvertToMoveCCommand::ConvertToMoveCCommand(std::uint32_t firstId, std::uint32_t secondId)
    : newId(sdf::SdfManager::GenerateNextId())
    , firstId(firstId)
    , secondId(secondId)
{
    // Stays unset when the first id is not a move. Read here once, so each redo passes the same
    // value to the circular move.
    if (const vtl::task::MoveInst* first = moveOf(firstId))
        userTaught = first->isUserTaught();
}

ConvertToMoveCCommand::~ConvertToMoveCCommand() = default;

// The order of the tests matters: the null checks come before the calls on both moves, and the
// shared path is established before it is asked for child indices.
QString ConvertToMoveCCommand::Refusal(const std::vector<std::uint32_t>& ids)
{
    if (ids.size() != 2)
        return convertTr("Select exactly two move instructions to convert them to a circular move.");
    const vtl::task::MoveInst* first = moveOf(ids[0]);
    const vtl::task::MoveInst* second = moveOf(ids[1]);
    using sdf::ObjectType;
    // The circle and end points must be robot targets.
    if (!first || !second || !(first->isType(ObjectType::MoveL) || first->isType(ObjectType::MoveJ)) ||
        !second->isMoveInst() || second->isType(ObjectType::MoveAbsJ))
        return convertTr("Only a linear or joint move followed by a move to a robot target can be converted to a "
                  "circular move.");
    if (!first->getWObjItem() || !second->getWObjItem())
        return convertTr("Both moves need a work object to be converted to a circular move.");
    const vtl::task::Path* path = first->getPath();
    if (!path || path != second->getPath())
        return convertTr("The two moves must belong to the same path.");
    // Signed 64-bit, so the difference can go negative instead of wrapping: positions 3 and 4 give
    // -1, and abs makes it 1. The pair is therefore accepted in either selection order.
    const auto a = std::int64_t(path->getChildIndex(ids[0]));
    const auto b = std::int64_t(path->getChildIndex(ids[1]));
    if (std::abs(a - b) != 1)
        return convertTr("The two moves must follow each other in their path.");
    return {};
}

void ConvertToMoveCCommand::redo()
{
    auto* first = Lookup<vtl::task::MoveInst>(firstId, "instruction");
    auto* second = Lookup<vtl::task::MoveInst>(secondId, "instruction");
    firstElement = first->getElement();
    secondElement = second->getElement();
    vtl::task::Path* path = first->getPath();
    // All ids are read while both moves are still in the path.
    const unsigned wobj = first->getWObjItemId();
    const unsigned speed = first->getSpeedItemId();
    const unsigned zone = first->getZoneItemId();
    const unsigned tool = first->getToolItemId();
    const unsigned circle = first->getTargetItemId();
    const unsigned to = second->getTargetItemId();
    const unsigned secondWObj = second->getWObjItemId();

    // With the first at 3 and the second at 4, both removals return 3, so the second's index is
    // corrected to 4 and the insertion goes to 3. Selected the other way round, they return 4 and
    // 3, and the insertion again goes to 3.
    firstIndex = path->removeInstruction(first);
    secondIndex = path->removeInstruction(second);
    unsigned insertAt = secondIndex;
    if (firstIndex == secondIndex) {
        // The second followed the first and moved up into its place.
        ++secondIndex;
        insertAt = firstIndex;
    }
    // Both moves are already out of the path here, so an exception that escaped would leave it
    // without them and without the circular move.
    try {
        // Reports the mismatch; the circular move keeps the first's work object.
        vtl::task::Path::checkWObjInconsistent(wobj, secondWObj);
    } catch (const std::exception&) {
    }
    auto* circular = path->insertInstruction<vtl::task::MoveC>(insertAt, newId, userTaught, circle, to, speed, zone,
                                                               tool, wobj);

    vtl::broker::SignalBroker::instructionRemoved(firstId, path->getId());
    vtl::broker::SignalBroker::instructionRemoved(secondId, path->getId());
    vtl::broker::SignalBroker::instructionAdded(circular, path, insertAt);
    if (auto* scene = vtl::visual::Scene::Get()) {
        scene->removeVisual(firstId);
        scene->removeVisual(secondId);
        scene->buildMoveInstruction(circular);
        scene->updateInstruction(newId);
    }
}

void ConvertToMoveCCommand::undo()
{
    auto* circular = Lookup<vtl::task::MoveC>(newId, "circular move");
    vtl::task::Path* path = circular->getPath();
    // The circular move is still in the path at the lower index while these are inserted. For
    // indices 3 and 4 it is pushed to 4 and then 5; for 4 and 3 it ends between the two. Either
    // way its removal leaves the moves at 3 and 4.
    auto* first = dynamic_cast<vtl::task::MoveInst*>(path->createInstruction(firstIndex, firstElement));
    auto* second = dynamic_cast<vtl::task::MoveInst*>(path->createInstruction(secondIndex, secondElement));
    path->removeInstruction(circular);

    vtl::broker::SignalBroker::instructionRemoved(newId, path->getId());
    vtl::broker::SignalBroker::instructionAdded(first, path, firstIndex);
    vtl::broker::SignalBroker::instructionAdded(second, path, secondIndex);
    if (auto* scene = vtl::visual::Scene::Get()) {
        scene->removeVisual(newId);
        if (first)
            scene->buildMoveInstruction(first);
        if (second)
            scene->buildMoveInstruction(second);
        scene->updateInstruction(firstId);
        scene->updateInstruction(secondId);
    }
}

} // namespace plugin::process
