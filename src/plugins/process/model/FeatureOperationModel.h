/*
 * Keeps a working copy of the shape's values between opening the pane and applying them. The
 * property setters go through store and change that copy alone; the operation is not touched until
 * apply runs. The centre is edited through two nested models, which are plain members and
 * therefore live exactly as long as this object.
 */
#pragma once

#include "qmlgui/model/PoseEditorModel.h"
#include "qmlgui/model/SelectReferenceFrameModel.h"
#include "rob/Pose.h"

#include <QObject>
#include <QQuaternion>
#include <QString>
#include <QVariantList>
#include <QVector3D>

namespace plugin::process {

// The page that edits one feature operation's shape: its centre (shown in a
// chosen reference frame), direction and dimensions; "Modify" regenerates
// the operation's path in one undo step.
class FeatureOperationModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString shapeType READ shapeType NOTIFY shapeTypeChanged)
    Q_PROPERTY(double diameter READ diameter WRITE setDiameter NOTIFY valuesChanged)
    Q_PROPERTY(double longEdge READ longEdge WRITE setLongEdge NOTIFY valuesChanged)
    Q_PROPERTY(double shortEdge READ shortEdge WRITE setShortEdge NOTIFY valuesChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY valuesChanged)
    Q_PROPERTY(double lineLength READ lineLength WRITE setLineLength NOTIFY valuesChanged)
    Q_PROPERTY(double sideLength READ sideLength WRITE setSideLength NOTIFY valuesChanged)
    Q_PROPERTY(bool isCCW READ isCCW WRITE setIsCCW NOTIFY valuesChanged)
    Q_PROPERTY(vtl::gui::PoseEditorModel* centerPoseModel READ centerPoseModel NOTIFY centerPoseModelChanged)
    Q_PROPERTY(vtl::gui::SelectReferenceFrameModel* referenceFrameModel READ referenceFrameModel NOTIFY
                   referenceFrameModelChanged)

public:
    explicit FeatureOperationModel(QObject* parent = nullptr);

    QString shapeType() const { return m_shapeType; }
    double diameter() const { return m_diameter; }
    double longEdge() const { return m_longEdge; }
    double shortEdge() const { return m_shortEdge; }
    double cornerRadius() const { return m_cornerRadius; }
    double lineLength() const { return m_lineLength; }
    double sideLength() const { return m_sideLength; }
    bool isCCW() const { return m_isCCW; }
    // Values are taken as given, with no range check here; what arrives is what apply passes on.
    void setDiameter(double value) { store(m_diameter, value); }
    void setLongEdge(double value) { store(m_longEdge, value); }
    void setShortEdge(double value) { store(m_shortEdge, value); }
    void setCornerRadius(double value) { store(m_cornerRadius, value); }
    void setLineLength(double value) { store(m_lineLength, value); }
    void setSideLength(double value) { store(m_sideLength, value); }
    void setIsCCW(bool value) { store(m_isCCW, value); }
    // The pointer leads to a member, so the caller must not delete it or use it after this object
    // is gone.
    vtl::gui::PoseEditorModel* centerPoseModel() { return &m_centerPose; }
    vtl::gui::SelectReferenceFrameModel* referenceFrameModel() { return &m_referenceFrame; }
    unsigned operationId() const { return m_operationId; }

    // pos and rot: the pose shown in the pose editor, in the reference frame.
    Q_INVOKABLE void apply(QVector3D pos, QQuaternion rot);

public slots:
    // The first argument is the operation id; further arguments are ignored.
    void onOpenPane(QVariantList args);

signals:
    void shapeTypeChanged();
    // One signal serves the dimensions and the direction, so a change to one makes QML read all of
    // them again.
    void valuesChanged();
    void centerPoseModelChanged();
    void referenceFrameModelChanged();

private:
    // Setting an equal value emits nothing, which ends the round trip when an input field writes
    // back the value it has just been given. Two calls of setDiameter(5) on a diameter of 0 emit
    // one signal.
    template <typename T>
    void store(T& member, T value)
    {
        if (member == value)
            return;
        member = value;
        emit valuesChanged();
    }
    void updateCenter();

    // Empty until a shape is loaded, and also for a shape type that typeText does not list.
    QString m_shapeType;
    // Shared by the circle and the slot; a rectangle or a polygon loads it as 0.
    double m_diameter = 0;
    double m_longEdge = 0;
    double m_shortEdge = 0;
    double m_cornerRadius = 0;
    double m_lineLength = 0;
    double m_sideLength = 0;
    unsigned m_sides = 0;
    bool m_isCCW = true;
    vtl::gui::PoseEditorModel m_centerPose;
    vtl::gui::SelectReferenceFrameModel m_referenceFrame;
    // The centre as the shape gives it, not relative to the chosen reference frame.
    vtl::rob::PoseTemplate<double> m_center;
    // 0 until onOpenPane has found an operation that has a shape.
    unsigned m_operationId = 0;
};

} // namespace plugin::process
