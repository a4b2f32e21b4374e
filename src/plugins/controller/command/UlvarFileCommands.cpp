/*
 * Undoable deletion of a task's program files and of whole module folders. CheckedModulePath first
 * ties a path to one of the task's modules and throws otherwise, so a command with a wrong path is
 * never built. The constructors read the contents into memory, redo removes them from the
 * controller model and from disk, and undo writes them back. A module deletion hands its top-level
 * program files to separate file commands and keeps the rest of the folder itself.
 */
#include "plugins/controller/command/UlvarFileCommands.h"

#include "plugins/controller/model/ControllerModel.h"

#include "broker/SignalBroker.h"
#include "common/AtomicFile.h"
#include "controller/Manager.h"
#include "esys/CommandManager.h"
#include "esys/PathText.h"
#include "station/Manager.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace plugin::controller {


namespace {

// Brings different spellings of one place to a single form, with links in the existing part
// resolved, so that paths can be compared with ==. The path need not exist.
std::filesystem::path normalUlvarPath(const std::filesystem::path& path)
{
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path)).lexically_normal();
}

bool inside(const std::filesystem::path& path, const std::filesystem::path& base)
{
    // Compares whole path components: against base /c/ctl, /c/ctl/T/M gives "T/M" and is inside,
    // while /c/ctl2 gives "../ctl2" and is not. Paths with different roots give an empty result
    // and count as outside.
    const auto relative = path.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

std::vector<char> readAll(const std::filesystem::path& file)
{
    // Binary mode keeps line endings as they are, so undo can restore the same bytes.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& file, const std::vector<char>& bytes)
{
    vtl::common::writeFileAtomically(file, std::string_view(bytes.data(), bytes.size()));
}

QString genericUlvarPath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.generic_string());
}

} // namespace

std::filesystem::path CheckedModulePath(unsigned controllerId, unsigned taskId, const std::filesystem::path& path, bool file)
{
    const std::filesystem::path wanted = normalUlvarPath(path);
    const std::filesystem::path base = normalUlvarPath(vtl::GetControllerDir(controllerId));
    // Taking the direct parent is what refuses files deeper down: M/sub/a.u yields M/sub, which
    // matches only if that is itself a module of the task.
    const std::filesystem::path folder = file ? wanted.parent_path() : wanted;
    // A module's files are its program files, nothing else it holds.
    const bool kind = file ? wanted.extension() == ".u" && std::filesystem::is_regular_file(wanted) : std::filesystem::is_directory(wanted);
    if (kind && inside(wanted, base))
        for (const std::filesystem::path& module : vtl::controller::GetModules(taskId))
            if (normalUlvarPath(module) == folder)
                return module;
    throw std::invalid_argument((file ? "not a file of a module of task " : "not a module of task ") +
                                std::to_string(taskId) + ": " + path.string());
}

// ---- DeleteUlvarFileCommand ----

DeleteUlvarFileCommand::DeleteUlvarFileCommand(QObject* receiver) : vtl::ActionCommand(receiver)
{
    controllerId = args(0).toUInt();
    taskId = args(1).toUInt();
    path = args(2).toString();
    init();
}

DeleteUlvarFileCommand::DeleteUlvarFileCommand(unsigned controllerId_, unsigned taskId_, const QString& path_)
    : vtl::ActionCommand(QVariantList{controllerId_, taskId_, path_})
    , controllerId(controllerId_)
    , taskId(taskId_)
    , path(path_)
{
    init();
}

void DeleteUlvarFileCommand::init()
{
    const std::filesystem::path file = vtl::ToPath(path);
    // Called for its exception alone; the returned module folder is not needed. It runs before the
    // read, so a refused path is not opened.
    CheckedModulePath(controllerId, taskId, file, true);
    content = readAll(file);
    length = static_cast<unsigned>(content.size());
}

void DeleteUlvarFileCommand::redo()
{
    ControllerModel::inst()->removeFileItem(controllerId, taskId, path);
    vtl::controller::DeleteFile(taskId, vtl::ToPath(path));
}

void DeleteUlvarFileCommand::undo()
{
    // The file is back on disk before its item returns to the model, the reverse of redo.
    vtl::controller::AddFile(taskId, vtl::ToPath(path), content, length);
    ControllerModel::inst()->addFileItem(controllerId, taskId, vtl::ToPath(path));
}

// ---- DeleteUlvarModuleCommand ----

DeleteUlvarModuleCommand::DeleteUlvarModuleCommand(QObject* receiver) : vtl::ActionCommand(receiver)
{
    controllerId = args(0).toUInt();
    taskId = args(1).toUInt();
    folder = CheckedModulePath(controllerId, taskId, args(2).toString().toStdString(), false);
    std::vector<std::filesystem::path> programs;
    // Program names are collected first and their commands pushed after both walks, so that no
    // directory iterator is open if a pushed command deletes its file.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".u")
            programs.push_back(entry.path());
    // Everything else the folder holds comes back with it on undo.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::filesystem::path relative = entry.path().lexically_relative(folder);
        // For example main.u is left to a file command, while notes.txt and lib/main.u are stored
        // here, the latter because it is not directly in the module folder.
        if (entry.is_directory())
            folders.push_back(relative);
        else if (entry.is_regular_file() && !(relative.parent_path().empty() && entry.path().extension() == ".u"))
            files.emplace(relative, readAll(entry.path()));
    }
    // These are pushed while this command is still being constructed, so they precede it: on undo
    // the folder returns first and the program files after it.
    for (const std::filesystem::path& program : programs)
        vtl::CommandManager::inst()->pushInternal(
            new DeleteUlvarFileCommand(controllerId, taskId, genericUlvarPath(program)));
}

void DeleteUlvarModuleCommand::redo()
{
    ControllerModel::inst()->removeModuleItem(controllerId, taskId, genericUlvarPath(folder));
    vtl::controller::RemoveModule(taskId, folder);
    // Clears whatever RemoveModule left on disk; the contents are already held in files and
    // folders.
    if (std::filesystem::exists(folder))
        std::filesystem::remove_all(folder);
    vtl::broker::SignalBroker::taskNeedCompile(controllerId, taskId);
}

void DeleteUlvarModuleCommand::undo()
{
    std::filesystem::create_directories(folder);
    // Sub-folders come first so that empty ones return too and each stored file has a directory to
    // be written to.
    for (const std::filesystem::path& sub : folders)
        std::filesystem::create_directories(folder / sub);
    for (const auto& [relative, bytes] : files)
        writeAll(folder / relative, bytes);
    // The module is registered once its stored files are in place.
    vtl::controller::AddModule(taskId, folder);
    ControllerModel::inst()->addModuleItem(controllerId, taskId, folder);
    vtl::broker::SignalBroker::taskNeedCompile(controllerId, taskId);
}

} // namespace plugin::controller
