#pragma once

#include "plugins/home/model/SelectAnchorModel.h"

#include "qmlgui/FrameUtil.h"
#include "qmlgui/model/SelectReferenceFrameModel.h"
#include "rob/Pose.h"

#include <QObject>
#include <QQuaternion>
#include <QString>
#include <QVariantList>
#include <QVector3D>

namespace plugin::home {

// The model of the three frame panes: a frame from a position and an
// orientation, from three points, or at the centre of a circle through three
// points, optionally anchored to an object.
class CreateFrameModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(SelectAnchorModel* selectAnchorModel READ selectAnchorModel NOTIFY selectAnchorModelChanged)
public:
    using Pose = vtl::rob::PoseTemplate<double>;

    enum class PaneType { CreateFrame = 0, CreateFrameFromPoints = 1, CreateFrameCirclePoints = 2 };
    Q_ENUM(PaneType)

    explicit CreateFrameModel(QObject* parent = nullptr);

    SelectAnchorModel* selectAnchorModel() { return &m_anchor; }
    SelectAnchorModel& anchor() { return m_anchor; }

    // The invokables answer the new frame's id, 0 when nothing was created
    // (the failure is reported).
    Q_INVOKABLE uint createFrame(QString name, QVector3D pos, QQuaternion rot);
    Q_INVOKABLE uint createFrameFromPoints(QString name, int mode, QVector3D p1, QVector3D p2,
                                           QVector3D p3);
    Q_INVOKABLE uint createFrameFromCirclePoints(QString name, QVector3D p1, QVector3D p2, QVector3D p3);
    // Whether the three points make a frame (the panes' "Create" follows it).
    Q_INVOKABLE bool arePointsValid(QVector3D p1, QVector3D p2, QVector3D p3) const;

    // Pushes the creation of a frame at world pose P, relative to the anchor
    // when there is one; the new id.
    unsigned push(const QString& name, const Pose& worldPose);

public slots:
    void onOpenPane(QVariantList args);
    void onClosePane();

signals:
    void selectAnchorModelChanged();

private:
    SelectAnchorModel m_anchor;
};

// The model of the frame-to-frame pane: moves an object by the displacement
// that carries one frame onto another.
class FrameToFrameModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(vtl::gui::SelectFrameModel* fromFrame READ fromFrame NOTIFY fromFrameChanged)
    Q_PROPERTY(vtl::gui::SelectFrameModel* toFrame READ toFrame NOTIFY toFrameChanged)
public:
    explicit FrameToFrameModel(QObject* parent = nullptr);

    vtl::gui::SelectFrameModel* fromFrame() { return &m_from; }
    vtl::gui::SelectFrameModel* toFrame() { return &m_to; }
    unsigned objectId() const { return m_objectId; }

    Q_INVOKABLE void apply();

public slots:
    void onOpenPane(QVariantList args);

signals:
    void fromFrameChanged();
    void toFrameChanged();

private:
    vtl::gui::SelectFrameModel m_from;
    vtl::gui::SelectFrameModel m_to;
    unsigned m_objectId = 0;
};

} // namespace plugin::home
