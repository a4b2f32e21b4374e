#pragma once

#include "esys/ActionCommand.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace plugin::controller {

// Deletes one program file of a task's module; undo writes its bytes back.
// Only a ".u" file directly in one of the task's module folders, inside the
// controller's folder, is accepted (std::invalid_argument otherwise).
// Action arguments: controller id, task id, file path.
class DeleteUlvarFileCommand : public vtl::ActionCommand {
public:
    explicit DeleteUlvarFileCommand(QObject* receiver);
    DeleteUlvarFileCommand(unsigned controllerId, unsigned taskId, const QString& path);

    void redo() override;
    void undo() override;

private:
    void init();

    unsigned controllerId = 0;
    unsigned taskId = 0;
    QString path;
    std::vector<char> content;
    unsigned length = 0;
};

// Deletes one of a task's module folders. Its constructor pushes a file
// command for every ".u" file of the folder; the folder's other files and
// sub-folders are kept here, so undo brings the whole folder back.
// Action arguments: controller id, task id, module folder path.
class DeleteUlvarModuleCommand : public vtl::ActionCommand {
public:
    explicit DeleteUlvarModuleCommand(QObject* receiver);

    void redo() override;
    void undo() override;

private:
    unsigned controllerId = 0;
    unsigned taskId = 0;
    std::filesystem::path folder;
    // The folder's other contents by relative path; folders have no bytes.
    std::map<std::filesystem::path, std::vector<char>> files;
    std::vector<std::filesystem::path> folders;
};

// The task's module folder that `path` names (or, with `file`, the module
// folder that directly holds the ".u" file it names); std::invalid_argument
// for anything else.
std::filesystem::path CheckedModulePath(unsigned controllerId, unsigned taskId, const std::filesystem::path& path,
                                        bool file);

} // namespace plugin::controller
