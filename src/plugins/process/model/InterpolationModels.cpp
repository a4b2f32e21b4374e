/*
 * Spreads orientations or external-axis values from the key targets of a picked range over the
 * targets between them. Both page models read the range from their selection model, let a process
 * object compute ids and new values as matching lists, and push a command that carries them. The
 * orientation page can also draw its result first, without pushing a command. The work runs inside
 * a shared guard that turns exceptions into a message.
 */
#include "plugins/process/model/InterpolationModels.h"

#include "plugins/process/Lookup.h"
#include "plugins/process/ReportFailure.h"
#include "plugins/process/model/PaneSignals.h"
#include "plugins/process/command/TargetValueCommands.h"
#include "plugins/process/command/Targets.h"

#include "esys/CommandManager.h"
#include "process/Interpolation.h"
#include "qmlgui/model/TargetRangeSelectionModel.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "visual/Scene.h"

#include <exception>

namespace plugin::process {

namespace {

// Runs the page's work; a failure reaches the user in words, never Qt.
template <typename Work>
void guardedInterpolation(const QString& what, Work&& work)
{
    // The text in what must hold a %1, which takes the exception's message. Types not derived from
    // std::exception still pass through.
    try {
        work();
    } catch (const std::exception& error) {
        ReportFailure(what.arg(QString::fromUtf8(error.what())));
    }
}

} // namespace

InterpolateTargetOrientationModel::InterpolateTargetOrientationModel(QObject* parent)
    : QObject(parent), m_range(new vtl::gui::TargetRangeSelectionModel(this, true, true))
{
    FollowPaneOpened(this);
}

InterpolateTargetOrientationModel::~InterpolateTargetOrientationModel()
{
    // The previewed points live in the scene, not in this object, so they would stay after the
    // page is gone. There may be no scene, hence the check.
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removePreviewedPoints();
}

void InterpolateTargetOrientationModel::setFixedAxis(uint value)
{
    if (m_fixedAxis == value)
        return;
    m_fixedAxis = value;
    emit fixedAxisChanged();
}

void InterpolateTargetOrientationModel::onOpenPane(QVariantList)
{
    SetActionDialogTitle(tr("Interpolate Target Orientation"));
}

void InterpolateTargetOrientationModel::interpolate()
{
    guardedInterpolation(tr("The target orientations could not be interpolated: %1"), [this] {
        // Not const, so that the lists can be moved into the command.
        vtl::process::InterpolateTargetOrientation result(m_range->getTargets(), m_range->keyTargetIndices,
                                                          m_fixedAxis);
        vtl::CommandManager::inst()->pushInternal(
            new SetTargetOrientCommand(std::move(result.ids), std::move(result.orientations)));
    });
}

void InterpolateTargetOrientationModel::preview()
{
    guardedInterpolation(tr("The interpolated targets could not be previewed: %1"), [this] {
        // Computed afresh from the current picks with the same inputs as interpolate(), so the
        // drawing shows what that would set.
        const vtl::process::InterpolateTargetOrientation result(m_range->getTargets(), m_range->keyTargetIndices,
                                                                m_fixedAxis);
        std::vector<vtl::rob::PoseTemplate<float>> poses;
        poses.reserve(result.ids.size());
        for (std::size_t i = 0; i < result.ids.size(); ++i) {
            auto* target = Lookup<vtl::task::RobTargetDataItem>(result.ids[i], "robtarget");
            auto* move = Lookup<vtl::task::MoveInst>(target->getInstructionId(), "move instruction");
            // Only the orientation is new; the position stays the target's own. The pose is local
            // to the move's object frame, so that frame's world pose is multiplied on from the
            // left before drawing.
            const vtl::rob::PoseTemplate<double> local(target->getPose().pos, result.orientations[i]);
            poses.emplace_back(ObjectFrameWorldPose(move->getWObjItemId()) * local);
        }
        if (auto* scene = vtl::visual::Scene::Get())
            scene->previewTargets(poses);
    });
}

InterpolateExternalAxisModel::InterpolateExternalAxisModel(QObject* parent)
    : QObject(parent), m_range(new vtl::gui::TargetRangeSelectionModel(this))
{
    FollowPaneOpened(this);
}

void InterpolateExternalAxisModel::onOpenPane(QVariantList)
{
    SetActionDialogTitle(tr("Interpolate External Axis"));
}

void InterpolateExternalAxisModel::interpolate()
{
    guardedInterpolation(tr("The external axes could not be interpolated: %1"), [this] {
        vtl::process::InterpolateExternalAxis result(m_range->getTargets(), m_range->keyTargetIndices);
        vtl::CommandManager::inst()->pushInternal(
            new SetExtJointCommand(std::move(result.ids), std::move(result.extJoints)));
    });
}

} // namespace plugin::process

#include "moc_InterpolationModels.cpp"
