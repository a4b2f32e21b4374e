#pragma once

#include <QList>
#include <QString>
#include <QUndoCommand>

#include <memory>

namespace sdf {
class Element;
}

namespace plugin::modeling {

// A pose is a list of nominal joint values, one per active joint of the
// mechanism in joint order: the k-th value belongs to the k-th active joint,
// whatever its index. A shorter list covers the first joints only; values
// past the active joints are dropped. Pose index 0 is the home pose, 1, 2, ...
// the common poses in element order. Each command announces its change
// through the broker's pose signals with the values it stored.

// Adds a named common pose after the last one; the mechanism does not move.
class CreateMechanismCommonPoseCommand : public QUndoCommand {
public:
    // std::out_of_range or std::logic_error for an id that names no mechanism.
    CreateMechanismCommonPoseCommand(unsigned mechanismId, const QString& name, const QList<double>& jointValues);
    ~CreateMechanismCommonPoseCommand() override;

    unsigned poseIndex() const { return index; }
    void undo() override;
    void redo() override;

private:
    unsigned mechanismId;
    QString name;
    QList<double> jointValues;
    // Detached while the pose does not exist.
    std::shared_ptr<sdf::Element> pose;
    unsigned index = 0;
};

// Renames a common pose and gives it new values; the mechanism moves to
// the values applied.
class ModifyMechanismCommonPoseCommand : public QUndoCommand {
public:
    // std::out_of_range for a pose index without a common pose.
    ModifyMechanismCommonPoseCommand(unsigned mechanismId, unsigned poseIndex, const QString& oldName,
                                     const QString& newName, const QList<double>& oldJointValues,
                                     const QList<double>& newJointValues);
    ~ModifyMechanismCommonPoseCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const QString& name, const QList<double>& values);

    unsigned mechanismId;
    unsigned index;
    QString newName;
    QString oldName;
    QList<double> newJointValues;
    QList<double> oldJointValues;
    std::shared_ptr<sdf::Element> pose;
};

// Gives the home pose new values, creating it when the mechanism has none;
// the mechanism moves to the values applied.
class ModifyMechanismHomePoseCommand : public QUndoCommand {
public:
    ModifyMechanismHomePoseCommand(unsigned mechanismId, const QList<double>& oldJointValues,
                                   const QList<double>& newJointValues);
    ~ModifyMechanismHomePoseCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const QList<double>& values);

    unsigned mechanismId;
    QList<double> oldJointValues;
    QList<double> newJointValues;
    std::shared_ptr<sdf::Element> pose;
};

// Takes a common pose out; undo puts it back at its place. The mechanism
// does not move.
class RemoveMechanismCommonPoseCommand : public QUndoCommand {
public:
    // std::out_of_range for a pose index without a common pose.
    RemoveMechanismCommonPoseCommand(unsigned mechanismId, unsigned poseIndex, const QString& name,
                                     const QList<double>& jointValues);
    ~RemoveMechanismCommonPoseCommand() override;

    void undo() override;
    void redo() override;

private:
    unsigned mechanismId;
    unsigned index;
    QString name;
    QList<double> jointValues;
    std::shared_ptr<sdf::Element> pose;
};

}  // namespace plugin::modeling
