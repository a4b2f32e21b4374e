/*
 * Creates, edits and compiles one controller task, whose lasting state lies in a "task" element
 * and in folders on disk. A new task first gets its folders, a starter program and its element,
 * then goes through the same constructor as a task from an existing element. Adding or removing a
 * module changes both the element's "uri" entries and the list in memory, and compile() hands that
 * list to the compiler. Paths from the element or a caller pass through confined() before they are
 * stored, written or deleted.
 */
#include "controller/UlvarTask.h"

#include "controller/Manager.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "sdformat/AtomicFile.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/Uri.h"
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/frontend/Compiler.h"

#include <algorithm>
#include <stdexcept>

namespace vtl::controller {

namespace {

std::string taskDirName(unsigned taskId) { return "task_" + std::to_string(taskId); }

// Inside base (not base itself), symbolic links resolved.
bool isInside(const std::filesystem::path& base, const std::filesystem::path& path)
{
    // Compared by whole components: with base /s/1, /s/1/bin/a gives "bin/a" and is inside, while
    // /s/10 gives "../10" and is not, although its text starts alike. The result is empty when no
    // relative path exists, as between different roots.
    const std::filesystem::path relative = path.lexically_relative(base);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

std::filesystem::path resolved(const std::filesystem::path& path)
{
    // weakly_canonical accepts a path whose end does not exist yet, such as a task file before its
    // first compilation; the part that exists has its links resolved.
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path));
}

} // namespace

void RequirePlainModuleName(std::string_view name)
{
    // The backslash is refused on every platform, also where it is legal in a file name. A
    // string_view can carry a zero character, which would cut the name short once it reaches the
    // system as a C string.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos
        || name.find('\0') != std::string_view::npos)
        throw std::invalid_argument("not a plain module name: \"" + std::string(name) + "\"");
}

std::filesystem::path UlvarTask::MakeTaskDir(const std::string& controllerIdText, const std::string& taskDir)
{
    return GetSystemDir() / controllerIdText / "program" / taskDir;
}

std::shared_ptr<sdf::Element> UlvarTask::BuildElement(TaskOwner* controller, unsigned taskId)
{
    if (!controller)
        throw std::invalid_argument("a task needs its controller");
    const std::string controllerText = std::to_string(controller->controllerId());
    const std::string taskDir = taskDirName(taskId);
    const std::filesystem::path programDir = MakeTaskDir(controllerText, taskDir);
    std::filesystem::create_directories(programDir);

    const std::string binary = "system://" + controllerText + "/bin/" + taskDir + ".ubin";
    const std::string module = "system://" + controllerText + "/program/" + taskDir + "/module1";

    const std::filesystem::path moduleDir = programDir / "module1";
    std::filesystem::create_directories(moduleDir);
    sdf::writeFileAtomically(moduleDir / "program.u", std::string("// entry point\n") + "VOID main()\n"
                                                          + "    Print(\"hello\");\n\n"
                                                          + "    // TO DO: add your code here\n\n" + "END\n\n");

    // Appended after the disk work, so an exception from the folders or program.u leaves the
    // controller's element unchanged.
    auto element = controller->controllerElement()->append("task");
    element->Set("binary", binary);
    element->Set("task_id", taskId);
    element->Set("entry", std::string("main"));
    element->Append("uri", module);
    return element;
}

UlvarTask* UlvarTask::Build(TaskOwner* controller, unsigned taskId)
{
    auto element = BuildElement(controller, taskId);
    try {
        return Create(controller, element);
    } catch (...) {
        // BuildElement has already attached the element, so a failing constructor or registration
        // has to detach it again. The folders and program.u stay on disk.
        element->removeFromParent();
        throw;
    }
}

UlvarTask* UlvarTask::Create(TaskOwner* controller, std::shared_ptr<sdf::Element> element)
{
    return Manager::inst().addUlvarTask(new UlvarTask(controller, std::move(element)));
}

UlvarTask::UlvarTask(TaskOwner* owner, std::shared_ptr<sdf::Element> elem)
    : sdf::SdfObject(std::move(elem), sdf::ObjectType::UlvarTask), controller(owner)
{
    if (!controller)
        throw std::invalid_argument("a task needs its controller");
    // elem was moved into the base class, so from here on only the inherited element may be used.
    if (!element || element->label() != "task")
        throw std::logic_error("a task needs a \"task\" element");
    // Must be set before the first confined() call, which derives the base folder from it.
    controllerId = controller->controllerId();
    type = sdf::ObjectType::UlvarTask;
    // A missing "task_id" reads as 0, so 0 cannot serve as an id: Build with 0 ends in this
    // exception too.
    id = element->Get<unsigned int>("task_id", 0u);
    if (id == 0)
        throw std::runtime_error("a task element without task id");
    compiled = element->Get<bool>("compiled", false);
    programDir = MakeTaskDir(std::to_string(controllerId), taskDirName(id));
    // without its own entry the task file has its standard place
    if (element->get("binary"))
        taskFile = confined(UriToFilePath(element->get("binary", "")));
    else
        taskFile = confined(GetControllerDir(controllerId) / "bin" / (taskDirName(id) + ".ubin"));
    // One entry outside the controller's folder fails the whole construction; the task does not
    // start with a shortened list.
    for (const auto& uri : element->children("uri"))
        modules.push_back(confined(UriToFilePath(uri->getStringFromValue())));
}

UlvarTask::~UlvarTask() = default;

std::filesystem::path UlvarTask::confined(const std::filesystem::path& path) const
{
    // Both sides are resolved, so a link in the system folder's own path does no harm, while a
    // link inside the controller's folder that leads out of it is refused.
    const std::filesystem::path base = resolved(GetControllerDir(controllerId));
    std::filesystem::path full = resolved(path);
    if (!isInside(base, full))
        throw std::runtime_error("path outside the controller's folder: " + path.string());
    return full;
}

std::string UlvarTask::getName() const
{
    if (!sdf::Contains(id))
        throw std::logic_error("no object is registered for task " + std::to_string(id));
    return sdf::Get<sdf::SdfObject>(id)->getName();
}

bool UlvarTask::isModuleNameInUse(const std::string& name) const
{
    RequirePlainModuleName(name);
    // Asks the disk, not the module list: a module taken out by removeModule() keeps its folder,
    // and so its name stays in use.
    return std::filesystem::exists(programDir / name);
}

std::filesystem::path UlvarTask::createModule(const std::string& name)
{
    RequirePlainModuleName(name);
    // The name check rules out separators; confined() also catches an existing folder of that name
    // that is a link leading elsewhere.
    const std::filesystem::path moduleDir = confined(programDir / name);
    std::filesystem::create_directories(moduleDir);
    const std::filesystem::path file = moduleDir / "program.u";
    sdf::writeFileAtomically(file, ModuleText);
    return file;
}

void UlvarTask::addModule(const std::filesystem::path& moduleDir)
{
    const std::filesystem::path full = confined(moduleDir);
    // the generic form of the last component: a path written with
    // backslashes names its folder the same way
    std::string generic = moduleDir.generic_string();
    std::replace(generic.begin(), generic.end(), '\\', '/');
    while (!generic.empty() && generic.back() == '/')
        generic.pop_back();
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is the
    // name. "a\module2\" has become "a/module2" by now and gives "module2".
    const std::string name = generic.substr(generic.find_last_of('/') + 1);
    RequirePlainModuleName(name);
    element->Append("uri", "system://" + std::to_string(controllerId) + "/program/" + taskDirName(id) + "/" + name);
    modules.push_back(full);
}

void UlvarTask::removeModule(const std::filesystem::path& moduleDir)
{
    // Only resolved, not confined: a path outside the folder matches no entry instead of throwing.
    const std::filesystem::path full = resolved(moduleDir);
    std::shared_ptr<sdf::Element> found;
    for (const auto& uri : element->children("uri")) {
        // An entry whose URI cannot be turned into a path is passed over, so that it does not
        // block the removal of another.
        try {
            if (resolved(UriToFilePath(uri->getStringFromValue())) == full) {
                found = uri;
                break;
            }
        } catch (const std::exception&) {
            continue;
        }
    }
    // held here: the parent's list was the entry's last owner
    if (found)
        found->removeFromParent();
    modules.remove(full);
}

void UlvarTask::addFile(const std::filesystem::path& file, const std::vector<char>& bytes, std::size_t count)
{
    // Checked before the string_view is built, which would otherwise reach past the buffer. A
    // count of 0 passes and writes an empty file.
    if (count > bytes.size())
        throw std::invalid_argument("count beyond the buffer: " + std::to_string(count) + " of "
                                    + std::to_string(bytes.size()));
    // Outside the try, so a refused path keeps its own message.
    const std::filesystem::path target = confined(file);
    try {
        sdf::writeFileAtomically(target, std::string_view(bytes.data(), count));
    } catch (const std::exception& error) {
        // The caller shows the short text; why it failed goes to the log.
        vtl::AppLogger::inst().warn(std::string("write file failed: ") + error.what());
        throw std::runtime_error("write file failed");
    }
}

void UlvarTask::deleteFile(const std::filesystem::path& file)
{
    const std::filesystem::path target = confined(file);
    // symlink_status looks at the entry itself, so a link whose target is gone still counts as
    // present.
    if (std::filesystem::exists(std::filesystem::symlink_status(target)))
        std::filesystem::remove(target);
}

bool UlvarTask::compile()
{
    if (modules.empty())
        return false;
    // Fetched first because it throws for an unregistered task; the flag and the element are then
    // still untouched.
    const std::string name = getName();
    compiled = false;
    // BuildElement makes only the program folders, so the folder of the task file may not exist
    // before the first compilation.
    std::filesystem::create_directories(taskFile.parent_path());
    {
        ulvar::Compiler compiler(std::vector<std::string>{});
        compiler.setOutput(taskFile);
        for (const std::filesystem::path& module : modules)
            compiler.addInput(module, false, false, false);
        try {
            // A non-zero result and an exception both leave the flag false and end in "40004";
            // only the exception is logged here.
            compiled = compiler.execute() == 0;
        } catch (const std::exception& error) {
            // not a fault of the sources: the compiler could not go on
            vtl::AppLogger::inst().error("task " + name + " is not compiled: the compiler stopped: "
                                         + ulvar::DescribeError(error));
        }
    }
    broker::SignalBroker::reportEvent(compiled ? "40003" : "40004", name, "", "");
    // The constructor reads this back, so the outcome outlives the object.
    element->Set("compiled", compiled);
    return compiled;
}

} // namespace vtl::controller
