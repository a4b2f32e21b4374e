#pragma once

#include "geometry/ColorInfo.h"
#include "rob/Pose.h"

#include <QString>
#include <QUndoCommand>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TopoDS_Shape;

namespace sdf {
class Element;
}

namespace plugin::modeling {

// Takes one body out of its part. The files of a mesh ("stl") body in the
// station folder go with it and come back byte for byte on undo; B-rep files
// stay, since the body element names them again on undo. A part that has
// gone in the meantime makes both directions do nothing.
class DeleteBodyCommand : public QUndoCommand {
public:
    explicit DeleteBodyCommand(unsigned bodyId);
    ~DeleteBodyCommand() override;

    void undo() override;
    void redo() override;

    const std::vector<std::filesystem::path>& getSavedPaths() const { return savedPaths; }

private:
    unsigned bodyId = 0;
    unsigned partId = 0;
    std::shared_ptr<sdf::Element> bodyElement;
    std::vector<std::filesystem::path> savedPaths;
    std::vector<std::string> savedContents;
};

// Gives a body a new shape and colours, kept in new files
// "station://data/Body_<id>_new_<N>.brep" and ".xml" (N a new id), so undo
// only deletes those two and points the body at its old files again.
class ModifyBodyCommand : public QUndoCommand {
public:
    // `newShape` is already meshed for display.
    ModifyBodyCommand(unsigned bodyId, const TopoDS_Shape& newShape, const TopoDS_Shape& oldShape,
                      vtl::ColorInfo colors);
    ~ModifyBodyCommand() override;

    void undo() override;
    void redo() override;

    const std::string& getNewGeometryUri() const { return newGeometryUri; }
    const std::string& getNewColorUri() const { return newColorUri; }
    const std::filesystem::path& getNewGeometryPath() const { return newGeometryPath; }
    const std::filesystem::path& getNewColorPath() const { return newColorPath; }

private:
    void show(const TopoDS_Shape& shape);

    unsigned bodyId = 0;
    struct Shapes;
    std::unique_ptr<Shapes> shapes;
    std::string oldGeometryUri;
    std::string oldColorUri;
    std::string newGeometryUri;
    std::string newColorUri;
    std::filesystem::path newGeometryPath;
    std::filesystem::path newColorPath;
    vtl::ColorInfo colors;
};

// A new part with one body per shape (Body_1, Body_2, ... in shape order),
// each with its geometry and colour file; bodies start in `bodyColor`, which
// every redo writes again.
class CreatePartMultiBodyCommand : public QUndoCommand {
public:
    // The shapes are already meshed for display; `pose` is the part's world pose.
    CreatePartMultiBodyCommand(const QString& partName, std::vector<TopoDS_Shape> shapes,
                               const vtl::rob::PoseTemplate<double>& pose, std::string bodyColor = "#30DFF3");
    ~CreatePartMultiBodyCommand() override;

    void undo() override;
    void redo() override;

    unsigned getPartId() const { return partId; }
    const std::vector<unsigned>& getBodyIds() const { return bodyIds; }
    const std::vector<std::filesystem::path>& getGeometryPaths() const { return geometryPaths; }
    const std::vector<std::filesystem::path>& getColorPaths() const { return colorPaths; }

private:
    void removeFiles();

    QString partName;
    struct Shapes;
    std::unique_ptr<Shapes> shapes;
    vtl::rob::PoseTemplate<double> pose;
    std::string bodyColor;
    unsigned partId = 0;
    std::vector<unsigned> bodyIds;
    std::vector<std::filesystem::path> geometryPaths;
    std::vector<std::filesystem::path> colorPaths;
    std::shared_ptr<sdf::Element> partElement;
};

// Pushes a CreatePartMultiBodyCommand for the pane models; the new part's
// id, or 0 with the reason shown when the part cannot be made.
unsigned PushPartOfShapes(const QString& partName, std::vector<TopoDS_Shape> shapes,
                       const vtl::rob::PoseTemplate<double>& pose);

}  // namespace plugin::modeling
