#pragma once

#include "rob/Pose.h"

#include <QQuaternion>
#include <QString>
#include <QUndoCommand>
#include <QVector3D>

#include <filesystem>
#include <memory>
#include <vector>

class TopoDS_Shape;

namespace sdf {
class Element;
}

namespace plugin::modeling {

// Makes a station part with one body from a shape. Ids, the part element and
// the file names are fixed in the constructor, so every redo after an undo
// brings back the same part; redo writes the body's geometry (and, unless it
// is a vertex, colour) file, undo deletes them.
class CreatePartCommand : public QUndoCommand {
public:
    CreatePartCommand(const QString& partName, const QVector3D& position, const QQuaternion& orientation,
                      const TopoDS_Shape& shape);
    ~CreatePartCommand() override;

    void undo() override;
    void redo() override;

    unsigned getPartId() const { return partId; }
    unsigned getBodyId() const { return bodyId; }
    const std::filesystem::path& getGeometryPath() const { return geometryPath; }
    // Empty for a vertex.
    const std::filesystem::path& getColorPath() const { return colorPath; }

private:
    QString partName;
    unsigned partId = 0;
    unsigned bodyId = 0;
    std::shared_ptr<sdf::Element> partElement;
    std::unique_ptr<TopoDS_Shape> shape;
    std::filesystem::path geometryPath;
    std::filesystem::path colorPath;
};

// The placeholder geometry of a tool without geometry of its own: for every
// tool frame a stick up from the base, a ball on it and a cone from the ball
// to the frame. The part gets no visual or tree entry here: the tool command
// that follows in the same macro hangs it on the tool's link.
class CreateDummyCommand : public QUndoCommand {
public:
    // `framePoses` relative to the tool's base frame, never empty.
    CreateDummyCommand(unsigned partId, double radius, std::vector<vtl::rob::PoseTemplate<double>> framePoses);
    ~CreateDummyCommand() override;

    void undo() override;
    void redo() override;

    const std::vector<unsigned>& getBodyIds() const { return bodyIds; }
    const std::vector<std::filesystem::path>& getGeometryPaths() const { return geometryPaths; }
    // Cylinder, sphere and (when the frame lies outside the ball) cone per frame.
    const std::vector<TopoDS_Shape>& getShapes() const;

    // The stick height h and ball radius r for these frames and radius.
    struct Size
    {
        double height = 0;
        double radius = 0;
    };
    static Size DummySize(double radius, const std::vector<vtl::rob::PoseTemplate<double>>& framePoses);

private:
    unsigned partId = 0;
    std::shared_ptr<sdf::Element> partElement;
    std::size_t frameCount = 0;
    std::vector<unsigned> bodyIds;
    struct Shapes;
    std::unique_ptr<Shapes> shapes;
    std::vector<std::filesystem::path> geometryPaths;
};

}  // namespace plugin::modeling
