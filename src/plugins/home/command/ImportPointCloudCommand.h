#pragma once

#include "rob/Pos.h"

#include <QUndoCommand>

#include <filesystem>
#include <string>
#include <vector>

namespace plugin::home {

// One point-cloud file (PCD, PLY or text) as one point cloud of the station,
// drawn and listed in the layout tree. The points are read here, so redo
// after undo does not need the source file any more.
class ImportPointCloudCommand : public QUndoCommand {
public:
    // std::runtime_error, with a message for the user naming the file, when
    // it does not exist or gives no usable point.
    explicit ImportPointCloudCommand(const std::filesystem::path& file);
    ~ImportPointCloudCommand() override;

    void redo() override;
    void undo() override;

    unsigned cloudId() const { return m_id; }

private:
    unsigned m_id = 0;
    std::string m_name;
    std::vector<vtl::rob::PosTemplate<float>> m_points;
    std::filesystem::path m_dataFile;
};

} // namespace plugin::home
