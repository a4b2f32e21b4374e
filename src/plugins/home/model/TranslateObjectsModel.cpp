/*
 * Moves a collected list of ids along one world axis and keeps a running total of the distance.
 * onOpenPane fills the list from the tree selection or from one operation, replacing move
 * instructions by the ids of their targets. The translate calls then go through translateObjects,
 * which reads the present world poses, shifts them and passes old and new poses on in one call.
 */
#include "plugins/home/model/TranslateObjectsModel.h"

#include "plugins/home/command/PoseCommands.h"
#include "plugins/home/model/MoveFailure.h"

#include "esys/CommandManager.h"
#include "physics/World.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "task/Instruction.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"

#include <stdexcept>

namespace plugin::home {

namespace {

// A move instruction whose target is a robot target (a Cartesian move).
const vtl::task::MoveInst* targetMove(unsigned id)
{
    if (!sdf::SdfManager::Exists(id))
        return nullptr;
    const auto* move = dynamic_cast<const vtl::task::MoveInst*>(sdf::SdfManager::Get(id));
    // Item id 0 means the move has no target item; targets of another type are refused as well.
    if (!move || move->getTargetItemId() == 0 ||
        !sdf::SdfManager::IsA(move->getTargetItemId(), sdf::ObjectType::RobTargetDataItem))
        return nullptr;
    return move;
}

} // namespace

TranslateObjectsModel::TranslateObjectsModel(QObject* parent) : QObject(parent)
{
    // Just the first paneOpened fills this model; a second one would append to the ids already
    // collected.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &TranslateObjectsModel::onOpenPane,
                Qt::SingleShotConnection);
}

void TranslateObjectsModel::setAxis(AxisKind axis)
{
    if (m_axis == axis)
        return;
    m_axis = axis;
    emit axisChanged();
}

void TranslateObjectsModel::setTranslationValue(double value)
{
    // Stores the total without moving anything, but the next translateByValue measures from it.
    if (m_translationValue == value)
        return;
    m_translationValue = value;
    emit translationValueChanged();
}

void TranslateObjectsModel::setTranslationStep(double value)
{
    SetStep(this, m_translationStep, value, tr("The translation step"), &TranslateObjectsModel::translationStepChanged);
}

void TranslateObjectsModel::setStepEditing(bool editing)
{
    if (m_stepEditing == editing)
        return;
    m_stepEditing = editing;
    emit isStepEditingChanged();
}

void TranslateObjectsModel::setManipulator(bool manipulator)
{
    if (m_manipulator == manipulator)
        return;
    m_manipulator = manipulator;
    emit isManipulatorChanged();
}

// The id must have passed targetMove, as both callers make sure, because the result is used
// without a null check. A circular move adds two ids, its end target and its circle target.
void TranslateObjectsModel::addMove(unsigned instructionId)
{
    const vtl::task::MoveInst* move = targetMove(instructionId);
    m_ids.push_back(move->getTargetItemId());
    if (move->hasCircleTarget())
        m_ids.push_back(move->getCircleItemId());
    // One flag covers the whole list: a single move in it sends all ids through
    // MoveMultiTargetsCommand.
    m_targetsMode = true;
}

void TranslateObjectsModel::collect(const std::vector<unsigned>& ids)
{
    bool robot = false;
    for (unsigned id : ids) {
        // A move instruction has no pose of its own to shift, so its targets are listed in its
        // place.
        if (targetMove(id)) {
            addMove(id);
            continue;
        }
        if (sdf::SdfManager::IsA(id, sdf::ObjectType::Manipulator))
            robot = true;
        m_ids.push_back(id);
    }
    setManipulator(robot);
}

// An unknown id throws, while an existing object that is not an operation adds nothing.
void TranslateObjectsModel::collectOperation(unsigned operationId)
{
    if (!sdf::SdfManager::Exists(operationId))
        throw std::logic_error("operation " + std::to_string(operationId) + " does not exist");
    auto* operation = dynamic_cast<vtl::task::Operation*>(sdf::SdfManager::Get(operationId));
    if (!operation)
        return;
    std::vector<vtl::task::Path*> paths;
    operation->collectPaths(paths);
    for (vtl::task::Path* path : paths)
        for (const vtl::task::Instruction* instruction : path->getInstructions())
            if (instruction && targetMove(instruction->getId()))
                addMove(instruction->getId());
}

void TranslateObjectsModel::onOpenPane(QVariantList args)
{
    // The exceptions thrown here and in collectOperation leave the lambda into RunReported.
    RunReported(tr("Translate Objects"), [&] {
        auto* selection = vtl::gui::TreeSelectionModel::Get();
        if (args.isEmpty())
            collect(selection ? selection->getSelectedIds() : std::vector<unsigned>{});
        else if (args.size() == 1)
            collectOperation(args.front().toUInt());
        else
            throw std::logic_error("the translation pane takes no argument or one operation id");
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(tr("Translate Objects"));
        // Keeps both pose lists as long as the id list, as they are matched by index.
        m_oldPoses.resize(m_ids.size());
        m_newPoses.resize(m_ids.size());
    });
}

// Distance is relative to where the objects are now, and its sign gives the direction. The new
// poses are absolute and all computed before the change is passed on, so an id listed twice gets
// the same new pose in both entries instead of a double shift. Orientations are kept.
void TranslateObjectsModel::translateObjects(double distance)
{
    vtl::rob::Vec3Template<double> shift(0, 0, 0);
    (m_axis == AxisKind::X ? shift.x : m_axis == AxisKind::Y ? shift.y : shift.z) = distance;
    m_oldPoses.resize(m_ids.size());
    m_newPoses.resize(m_ids.size());
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        m_oldPoses[i] = vtl::physics::GetWorldPose(m_ids[i]);
        m_newPoses[i] = vtl::rob::PoseTemplate<double>(m_oldPoses[i].pos + shift, m_oldPoses[i].orient);
    }
    if (m_targetsMode)
        vtl::CommandManager::inst()->pushInternal(new MoveMultiTargetsCommand(m_ids, m_oldPoses, m_newPoses));
    else
        changeObjectPoses(m_ids, m_oldPoses, m_newPoses, m_moveDataFollowing);
}

void TranslateObjectsModel::translateForward()
{
    RunReported(tr("Translate Objects"), [&] {
        // Moving comes before counting: if it throws, the total still matches the real position.
        translateObjects(m_translationStep);
        m_translationValue += m_translationStep;
        emit translationValueChanged();
    });
}

void TranslateObjectsModel::translateBackward()
{
    RunReported(tr("Translate Objects"), [&] {
        translateObjects(-m_translationStep);
        m_translationValue -= m_translationStep;
        emit translationValueChanged();
    });
}

void TranslateObjectsModel::translateByValue(double value)
{
    RunReported(tr("Translate Objects"), [&] {
        RequireNumber(value, tr("The translation"));
        // The value is a total, not a step: after one forward step of 100, a value of 250 moves
        // the objects by 150, and entering 250 again moves them by 0.
        translateObjects(value - m_translationValue);
        m_translationValue = value;
        emit translationValueChanged();
    });
}

// Moves nothing; the present position becomes the zero from which translateByValue measures.
void TranslateObjectsModel::resetTranslateValue()
{
    m_translationValue = 0;
    emit translationValueChanged();
}

void TranslateObjectsModel::setMoveUlvarObjectEnabled(bool enabled)
{
    // Read in the branch for ordinary objects; it has no effect in targets mode.
    m_moveDataFollowing = enabled;
}

} // namespace plugin::home

#include "moc_TranslateObjectsModel.cpp"
