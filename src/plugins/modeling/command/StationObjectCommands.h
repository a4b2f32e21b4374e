#pragma once

#include "esys/ActionCommand.h"

#include "rob/Pose.h"

#include <QQuaternion>
#include <QString>
#include <QVector3D>

#include <string>
#include <vector>

class QObject;

namespace plugin::modeling {

// A part whose one body is a flat disk. The action's arguments: part name,
// centre (mm), orientation, radius (mm). The face lies in the plane whose
// normal is the orientation's z axis and starts on its x axis. Undo keeps
// the geometry file; redo writes it again.
class CreateDiskCommand : public vtl::ActionCommand {
public:
    explicit CreateDiskCommand(QObject* receiver);
    ~CreateDiskCommand() override;

    void undo() override;
    void redo() override;

    unsigned getPartId() const { return partId; }
    unsigned getBodyId() const { return bodyId; }

private:
    QString partName;
    QVector3D center;
    QQuaternion orientation;
    double radius = 0;
    unsigned partId = 0;
    unsigned bodyId = 0;
};

// A part without bodies; the action's argument is its name.
class CreateEmptyPartCommand : public vtl::ActionCommand {
public:
    explicit CreateEmptyPartCommand(QObject* receiver);
    ~CreateEmptyPartCommand() override;

    void undo() override;
    void redo() override;

    unsigned getPartId() const { return partId; }

private:
    QString partName;
    unsigned partId = 0;
};

// An empty assembly; the action's argument is its name.
class CreateAssemblyCommand : public vtl::ActionCommand {
public:
    explicit CreateAssemblyCommand(QObject* receiver);
    ~CreateAssemblyCommand() override;

    void undo() override;
    void redo() override;

    unsigned getAssemblyId() const { return assemblyId; }

private:
    std::string assemblyName;
    unsigned assemblyId = 0;
};

// Moves the selected bodies (the action's first argument, a list of ids, or
// else the tree selection) into one new part "New Part <id>". The new part
// takes the world pose of the first body's part, so no body moves in the
// world; bodies of parts placed elsewhere are refused with
// std::invalid_argument at construction. Other selected objects are ignored.
class MoveBodiesToNewPartCommand : public vtl::ActionCommand {
public:
    explicit MoveBodiesToNewPartCommand(QObject* receiver);
    // The same for a given list of ids, in that order.
    explicit MoveBodiesToNewPartCommand(const std::vector<unsigned>& selectedIds);
    ~MoveBodiesToNewPartCommand() override;

    void undo() override;
    void redo() override;

    unsigned getNewPartId() const { return newPartId; }
    const std::vector<unsigned>& getBodyIds() const { return bodyIds; }

private:
    void collect(const std::vector<unsigned>& selectedIds);

    unsigned newPartId = 0;
    std::string newPartName;
    vtl::rob::PoseTemplate<double> newPartPose;
    std::vector<unsigned> bodyIds;
    std::vector<unsigned> oldParentIds;
};

}  // namespace plugin::modeling
