#pragma once

#include <QUndoCommand>

#include <filesystem>
#include <memory>
#include <string>

namespace sdf {
class Element;
}

namespace plugin::home {

// Deletes a point cloud of the station. Its PCD file, which nothing else
// keeps, is read here so that undo can write it back.
class DeletePointCloudCommand : public QUndoCommand {
public:
    // std::logic_error for an object that is no point cloud.
    explicit DeletePointCloudCommand(unsigned cloudId);
    ~DeletePointCloudCommand() override;

    void redo() override;
    void undo() override;

private:
    unsigned m_id = 0;
    unsigned m_parentId = 0;
    std::shared_ptr<sdf::Element> m_element;
    std::shared_ptr<sdf::Element> m_parentElement;
    std::filesystem::path m_file;
    std::string m_contents;
};

} // namespace plugin::home
