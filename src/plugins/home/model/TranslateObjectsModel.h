/*
 * Declares a QML-facing model whose properties are read straight from their fields and written
 * through setters. Writing a property moves nothing; the translate calls do, using the axis, step
 * and total set by then. The ids are gathered beforehand by collect or onOpenPane and stay in
 * place between moves.
 */
#pragma once

#include "rob/Pose.h"

#include <QObject>
#include <QVariantList>

#include <vector>

namespace plugin::home {

// The model of the translation pane: moves the tree selection (objects,
// robots and the targets of move instructions) or all robot targets of one
// machining operation by equal steps along a world axis.
class TranslateObjectsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(AxisKind axis MEMBER m_axis WRITE setAxis NOTIFY axisChanged)
    Q_PROPERTY(double translationValue MEMBER m_translationValue WRITE setTranslationValue NOTIFY
                   translationValueChanged)
    Q_PROPERTY(double translationStep MEMBER m_translationStep WRITE setTranslationStep NOTIFY translationStepChanged)
    Q_PROPERTY(bool isStepEditing MEMBER m_stepEditing WRITE setStepEditing NOTIFY isStepEditingChanged)
    Q_PROPERTY(bool isManipulator MEMBER m_manipulator WRITE setManipulator NOTIFY isManipulatorChanged)

public:
    enum class AxisKind { X = 0, Y = 1, Z = 2 };
    // Registers the enumerators with the meta-object system, so QML can use them by name.
    Q_ENUM(AxisKind)
    enum class TargetType { ToTarget = 0, CircleTarget = 1 };
    Q_ENUM(TargetType)

    explicit TranslateObjectsModel(QObject* parent = nullptr);

    void setAxis(AxisKind axis);
    void setTranslationValue(double value);
    void setTranslationStep(double value);
    void setStepEditing(bool editing);
    void setManipulator(bool manipulator);

    // Adds the objects, robots and the targets of move instructions among ids.
    void collect(const std::vector<unsigned>& ids);
    const std::vector<unsigned>& objectIds() const { return m_ids; }
    bool targetsMode() const { return m_targetsMode; }
    bool moveDataFollowing() const { return m_moveDataFollowing; }

    Q_INVOKABLE void translateForward();
    Q_INVOKABLE void translateBackward();
    // Takes the wanted total since the last reset, not a further distance.
    Q_INVOKABLE void translateByValue(double value);
    Q_INVOKABLE void resetTranslateValue();
    Q_INVOKABLE void setMoveUlvarObjectEnabled(bool enabled);

public slots:
    void onOpenPane(QVariantList args);

signals:
    void axisChanged();
    void translationValueChanged();
    void translationStepChanged();
    void isStepEditingChanged();
    void isManipulatorChanged();

private:
    void collectOperation(unsigned operationId);
    void addMove(unsigned instructionId);
    void translateObjects(double distance);

    AxisKind m_axis = AxisKind::X;
    // Sum of the moves since the last reset, negative after backward steps.
    double m_translationValue = 0;
    double m_translationStep = 100.0;
    bool m_stepEditing = false;
    bool m_manipulator = false;
    // May hold the same id twice, as moves can share a target.
    std::vector<unsigned> m_ids;
    // Refilled on each move; entry i of both pose lists belongs to m_ids[i].
    std::vector<vtl::rob::PoseTemplate<double>> m_oldPoses;
    std::vector<vtl::rob::PoseTemplate<double>> m_newPoses;
    bool m_moveDataFollowing = true;
    // Set by the first move instruction collected and not cleared afterwards.
    bool m_targetsMode = false;
};

} // namespace plugin::home
