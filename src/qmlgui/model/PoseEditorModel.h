#pragma once

#include "rob/Pose.h"

#include <QObject>
#include <QQuaternion>
#include <QString>
#include <QVector3D>

namespace vtl::gui {

// Between a pane model that edits a pose and its QML pose fields: shows poses
// as a position and a quaternion relative to a reference frame, aligns the
// shown pose to another station object, and expresses picked world points in
// the reference frame. Ids the registry does not hold change nothing.
class PoseEditorModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString alignmentLabelText MEMBER alignmentLabelText NOTIFY alignmentLabelTextChanged)
public:
    using Pose = rob::PoseTemplate<double>;

    explicit PoseEditorModel(QObject* parent = nullptr);

    void setReferencePose(const Pose& pose);
    Pose getReferencePose() const { return referencePose; }
    void setPanePose(const Pose& pose);

    Q_INVOKABLE QVector3D getRelativePos(float x, float y, float z);
    Q_INVOKABLE void setAlignmentObject(unsigned id);
    Q_INVOKABLE void showTaskFramePose(unsigned controllerId);

signals:
    void poseChanged(QVector3D pos, QQuaternion orient);
    void referenceChanged();
    void alignmentLabelTextChanged();

private:
    Pose referencePose;
    QString alignmentLabelText;
};

} // namespace vtl::gui
