/*
 * Loads the shape of one feature operation into editable fields and writes the edited fields back
 * as shape parameters. onOpenPane fills the fields and stores the operation id, updateCenter shows
 * the stored centre relative to the chosen reference frame, and apply undoes that step with the
 * same frame before it calls ModifyFeatureShape. An operation id of 0 means nothing is loaded, and
 * both updateCenter and apply then do nothing.
 */
#include "plugins/process/model/FeatureOperationModel.h"

#include "plugins/process/ReportFailure.h"
#include "plugins/process/command/EditFeatureOperationCommand.h"
#include "plugins/process/model/PaneSignals.h"

#include "sdformat/SdfManager.h"
#include "task/FeatureOperation.h"
#include "task/FeatureShape.h"
#include "task/FeatureShapeBuilder.h"

#include <exception>

namespace plugin::process {

namespace {

QString typeText(vtl::task::FeatureShapeType type)
{
    switch (type) {
    case vtl::task::FeatureShapeType::Circle: return QStringLiteral("circle");
    case vtl::task::FeatureShapeType::Rectangle: return QStringLiteral("rectangle");
    case vtl::task::FeatureShapeType::RegularPolygon: return QStringLiteral("regular_polygon");
    case vtl::task::FeatureShapeType::Slot: return QStringLiteral("slot");
    default: return {};
    }
}

// Testing for 0 first keeps the id of a pane with nothing loaded away from the manager.
vtl::task::FeatureOperation* featureOperationOf(unsigned id)
{
    return id != 0 && sdf::SdfManager::Exists(id) ? sdf::SdfManager::Get<vtl::task::FeatureOperation>(id) : nullptr;
}

} // namespace

FeatureOperationModel::FeatureOperationModel(QObject* parent) : QObject(parent)
{
    FollowPaneOpened(this);
    // m_center stays the same when the frame changes; only the pose shown for it has to be worked
    // out again.
    connect(&m_referenceFrame, &vtl::gui::SelectReferenceFrameModel::referenceFrameChanged, this,
            &FeatureOperationModel::updateCenter);
}

void FeatureOperationModel::updateCenter()
{
    if (m_operationId == 0)
        return;
    try {
        const auto ref = m_referenceFrame.getReferenceFramePose(m_operationId);
        m_centerPose.setReferencePose(ref);
        // apply reverses this step with ref * shown. With an unrotated frame at x = 100 and a
        // centre at x = 130 the pane shows 30, and apply gets 130 back.
        m_centerPose.setPanePose(m_center.relativeTo(ref));
    } catch (const std::exception& error) {
        ReportFailure(tr("Reference frame: %1").arg(QString::fromUtf8(error.what())));
    }
}

void FeatureOperationModel::onOpenPane(QVariantList args)
{
    if (args.isEmpty())
        return;
    vtl::task::FeatureOperation* operation = featureOperationOf(args.front().toUInt());
    // No field has been written yet, so a bad id or an operation without a shape leaves the
    // earlier state as it was.
    if (!operation || !operation->hasFeatureShape())
        return;
    const vtl::task::FeatureShape& shape = *operation->getFeatureShape();
    m_operationId = operation->getId();
    const QString before = m_shapeType;
    m_shapeType = typeText(shape.type());
    m_center = shape.center();
    // Needs m_operationId and m_center, so both are set before this call.
    updateCenter();
    m_isCCW = shape.isCCW();
    // Clears what the previous shape left behind: a circle opened after a rectangle must not keep
    // the rectangle's edges.
    m_diameter = m_longEdge = m_shortEdge = m_cornerRadius = m_lineLength = m_sideLength = 0;
    m_sides = 0;
    if (const auto* circle = dynamic_cast<const vtl::task::Circle*>(&shape)) {
        m_diameter = circle->diameter();
    } else if (const auto* rectangle = dynamic_cast<const vtl::task::Rectangle*>(&shape)) {
        m_longEdge = rectangle->longEdge();
        m_shortEdge = rectangle->shortEdge();
        m_cornerRadius = rectangle->cornerRadius();
    } else if (const auto* polygon = dynamic_cast<const vtl::task::RegularPolygon*>(&shape)) {
        m_sides = polygon->sideNum();
        m_sideLength = polygon->sideLength();
    } else if (const auto* slot = dynamic_cast<const vtl::task::Slot*>(&shape)) {
        m_diameter = slot->diameter();
        m_lineLength = slot->lineLength();
    }
    if (m_shapeType != before)
        emit shapeTypeChanged();
    // The fields were written directly and not through store, so one signal covers them all, sent
    // once they are all set.
    emit valuesChanged();
    SetActionDialogTitle(tr("Edit Feature - ") + QString::fromStdString(operation->getName()));
}

void FeatureOperationModel::apply(QVector3D pos, QQuaternion rot)
{
    try {
        // Looked up again by id, because the operation may have gone since the pane was opened.
        const vtl::task::FeatureOperation* operation = featureOperationOf(m_operationId);
        if (!operation || !operation->hasFeatureShape())
            return;
        const vtl::rob::PoseTemplate<double> shown(
            vtl::rob::PosTemplate<double>(pos.x(), pos.y(), pos.z()),
            vtl::rob::OrientTemplate<double>(rot.scalar(), rot.x(), rot.y(), rot.z()));
        vtl::task::FeatureShapeParams params;
        params.center = m_referenceFrame.getReferenceFramePose(m_operationId) * shown;
        params.isCCW = m_isCCW;
        params.diameter = m_diameter;
        params.longEdge = m_longEdge;
        params.shortEdge = m_shortEdge;
        params.cornerRadius = m_cornerRadius;
        params.sideLength = m_sideLength;
        params.lineLength = m_lineLength;
        ModifyFeatureShape(m_operationId, params);
    } catch (const std::exception& error) {
        ReportFailure(tr("The feature could not be modified: %1").arg(QString::fromUtf8(error.what())));
    }
}

} // namespace plugin::process

#include "moc_FeatureOperationModel.cpp"
