#pragma once

#include "qmlgui/model/PoseEditorModel.h"
#include "qmlgui/model/SelectReferenceFrameModel.h"
#include "rob/Pose.h"

#include <QMetaObject>
#include <QObject>
#include <QQuaternion>
#include <QVariantList>
#include <QVector3D>

namespace plugin::home {

// The local-origin pane: the new origin of an assembly or a smart component,
// typed relative to a chosen reference frame.
class SetLocalOriginModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(vtl::gui::SelectReferenceFrameModel* referenceFrameModel READ getReferenceFrameModel NOTIFY
                   referenceFrameModelChanged)
    Q_PROPERTY(uint objectId MEMBER m_objectId NOTIFY objectIdChanged)
    Q_PROPERTY(vtl::gui::PoseEditorModel* poseEditorModel READ getPoseEditorModel NOTIFY poseEditorModelChanged)
public:
    explicit SetLocalOriginModel(QObject* parent = nullptr);
    ~SetLocalOriginModel() override;

    // False when the origin cannot be moved (logged); the pane closes all the same.
    Q_INVOKABLE bool setLocalOrigin(const QVector3D& pos, const QQuaternion& rot);

signals:
    void objectIdChanged(uint id);
    void poseEditorModelChanged();
    void referenceFrameModelChanged();
    void paneShouldClose();

public slots:
    void onOpenPane(const QVariantList& args);
    void onReferenceFrameChanged();
    vtl::gui::PoseEditorModel* getPoseEditorModel() { return &m_poseEditorModel; }
    vtl::gui::SelectReferenceFrameModel* getReferenceFrameModel() { return &m_referenceFrameModel; }

private:
    void showWorldPose();

    uint m_objectId = 0;
    vtl::gui::PoseEditorModel m_poseEditorModel;
    vtl::gui::SelectReferenceFrameModel m_referenceFrameModel;
    vtl::rob::PoseTemplate<double> m_referencePose;
    QMetaObject::Connection m_worldPose;
};

} // namespace plugin::home
