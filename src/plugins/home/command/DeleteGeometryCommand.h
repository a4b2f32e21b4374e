#pragma once

#include <QUndoCommand>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sdf {
class Element;
}

namespace plugin::home {

// Deletes a part or an assembly with everything below it. The mesh and colour
// files of STL bodies, which nothing else keeps, are read here so that undo
// can write them back; shape files of CAD bodies stay where they are.
class DeleteGeometryCommand : public QUndoCommand {
public:
    // std::logic_error for an object that is no part or assembly, or an
    // assembly holding anything else.
    explicit DeleteGeometryCommand(unsigned objectId);
    ~DeleteGeometryCommand() override;

    void redo() override;
    void undo() override;

    const std::vector<std::filesystem::path>& savedFiles() const { return m_savedFiles; }

private:
    void collectAssembly(unsigned id, bool record);
    void collectPart(unsigned id, bool record);

    unsigned m_objectId = 0;
    unsigned m_parentId = 0;
    bool m_isPart = false;
    std::shared_ptr<sdf::Element> m_element;
    std::shared_ptr<sdf::Element> m_parentElement;
    std::vector<std::shared_ptr<sdf::Element>> m_assemblyElements;
    std::vector<std::shared_ptr<sdf::Element>> m_partElements;
    std::vector<std::filesystem::path> m_savedFiles;
    std::vector<std::string> m_savedContents;
};

} // namespace plugin::home
