/*
 * Builds, links, moves and removes the nodes of an operation tree that exists both as registered
 * objects and as "operation" elements of the document. A new node passes through fixed stages: its
 * element is written and placed, an object is made for it, registered and listed with its task,
 * and last linked to a parent. Constructors read the parent and task from the element, so these
 * must be in place before the object is made. Nodes name each other by id and find each other
 * through the registry. From registration on the object is held by raw pointer, and it is deleted
 * on a failed build or on removal.
 */
#include "task/Operation.h"

#include "task/FeatureOperation.h"
#include "task/Path.h"
#include "task/PathGenParams.h"
#include "task/ProcessParams.h"
#include "task/StationElement.h"
#include "task/Task.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace vtl::task {

namespace {

// Returns its argument so that constructors can call it in their initialiser list, refusing an
// empty pointer or a foreign element before the base class receives it.
std::shared_ptr<sdf::Element> checkedOperation(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        throw std::logic_error("operation without element");
    if (element->label() != "operation")
        throw std::logic_error("element '" + element->label() + "' is no operation");
    return element;
}

// Only this object's own registration: its id may have been taken since.
void unregister(const sdf::SdfObject* object)
{
    if (sdf::Contains(object->id) && sdf::Get(object->id) == object)
        sdf::SdfManager::Remove(object->id);
}

// Takes a just-made operation out of the registry and its task's list again.
void discard(Operation* operation)
{
    // The object has to stay alive until the task has dropped it, so the delete comes last. The
    // task is looked up with a check because enrol also comes here when the task id names no task.
    // The element is left alone; detaching it is up to the caller.
    unregister(operation);
    if (operation->taskId() != 0 && sdf::Contains<Task>(operation->taskId()))
        sdf::Get<Task>(operation->taskId())->removeOperation(operation);
    delete operation;
}

// Registers the operation and lists a task-level one with its task; on
// failure nothing stays registered or listed.
Operation* enrol(std::unique_ptr<Operation> owned)
{
    // Id 0 means "none" in parent and task references, so an operation carrying it could not be
    // referred to. The unique_ptr still owns the object here and frees it on the throw.
    if (owned->getId() == 0)
        throw std::runtime_error("operation element without object id");
    // Added before the release: if Add throws, the unique_ptr still deletes the object. After the
    // release only this raw pointer holds it, which is why the failure path below must discard it.
    sdf::SdfManager::Add(owned.get());
    Operation* operation = owned.release();
    if (operation->taskId() == 0)
        return operation;
    try {
        Task* task = operation->task();
        if (!task)
            throw std::logic_error("object " + std::to_string(operation->taskId()) + " is no task");
        task->addOperation(operation);
    } catch (...) {
        discard(operation);
        throw;
    }
    return operation;
}

Task* requireOperationTask(unsigned taskId)
{
    Task* task = sdf::SdfManager::Get<Task>(taskId);
    if (!task)
        throw std::logic_error("object " + std::to_string(taskId) + " is no task");
    return task;
}

Operation* requireOperation(unsigned id)
{
    Operation* operation = sdf::SdfManager::Get<Operation>(id);
    if (!operation)
        throw std::logic_error("object " + std::to_string(id) + " is no operation");
    return operation;
}

bool holdsChildren(const Operation& operation)
{
    // Goes by the type value that the constructors set. getIndex and MoveOperation both use this
    // test, so a further kind of parent has to be admitted here.
    return operation.isType(sdf::ObjectType::CompoundOperation) || operation.isType(sdf::ObjectType::ProcessOperation);
}

// A new operation element in the station element, moved into the task's
// element for a task-level operation.
void placeInTask(const std::shared_ptr<sdf::Element>& element, Task* task)
{
    // Without a task the element stays in the station element, where the caller created it. This
    // has to run before the object is made, because the constructor takes the task id from the
    // element that holds this one.
    if (!task)
        return;
    element->removeFromParent();
    task->getElement()->append(element);
}

} // namespace

// --- Operation ---

Operation::Operation(std::shared_ptr<sdf::Element> element_)
    : SdfContainer(checkedOperation(std::move(element_)), sdf::ObjectType::None)
{
    // The parent id is stored in the element, whereas the task id is derived from its position:
    // directly inside a "task" element with id 7 the operation gets task id 7, anywhere else it
    // keeps 0.
    setObjParent(element->asUInt("parent"));
    const auto holder = element->parent();
    if (holder && holder->label() == "task")
        taskId_ = holder->getId(true);
}

Operation::~Operation() = default;

Operation* Operation::Create(std::shared_ptr<sdf::Element> element)
{
    // Checked here as well as in the constructors, since the type is read through the pointer
    // before any constructor runs.
    checkedOperation(element);
    const std::string type = element->asString("type");
    std::unique_ptr<Operation> made;
    if (type == "Generic")
        made = std::make_unique<GenericOperation>(element);
    else if (type == "ProcessSub")
        made = std::make_unique<ProcessSubOperation>(element);
    else if (type == "FeatureOperation")
        made = std::make_unique<FeatureOperation>(element);
    else if (type == "Process")
        made = std::make_unique<ProcessOperation>(element);
    else if (type == "Compound")
        made = std::make_unique<CompoundOperation>(element);
    else
        throw std::runtime_error("operation " + std::to_string(element->getId(false)) + " has unknown type '"
                                 + type + "'");
    return enrol(std::move(made));
}

void Operation::setTaskId(unsigned newTaskId)
{
    // This return also ends the recursion: a child that already has the new id is not descended
    // into, so its own subtree stays as it is.
    if (newTaskId == 0 || newTaskId == taskId_)
        return;
    taskId_ = newTaskId;
    for (const unsigned childId : objChildren) {
        if (auto* child = sdf::SdfManager::Get<Operation>(childId))
            child->setTaskId(newTaskId);
    }
}

Task* Operation::task() const
{
    return sdf::SdfManager::Get<Task>(taskId_);
}

unsigned Operation::getIndex() const
{
    if (objParentId == 0)
        throw std::logic_error("operation " + std::to_string(id) + " is top level");
    const Operation* parent = sdf::SdfManager::Get<Operation>(objParentId);
    if (!parent || !holdsChildren(*parent))
        throw std::logic_error("parent is not compound operation");
    return static_cast<unsigned>(parent->getChildIndex(id));
}

std::string Operation::getComment() const
{
    // The const view keeps this read on the const overload of Get; a missing child yields the
    // empty default.
    return std::as_const(*element).Get<std::string>("comment", std::string());
}

void Operation::setComment(const std::string& comment)
{
    // Only an existing comment is removed by an empty text; on an operation
    // without one the empty child is written, as for instructions.
    if (comment.empty() && element->exists("comment")) {
        element->remove("comment");
        return;
    }
    element->set("comment", comment);
}

void Operation::loadChildren()
{
    // The references are gathered in a separate list first, so the element's children are not
    // being iterated while addObjChild works on them.
    std::vector<std::shared_ptr<sdf::Element>> references;
    for (const auto& child : element->children("child"))
        references.push_back(child);
    for (auto& reference : references)
        addObjChild(std::move(reference));
}

Operation* Operation::childOperation(unsigned index) const
{
    // The bounds check of at() is what produces the std::out_of_range promised to callers of
    // getChildOperation.
    return sdf::SdfManager::Get<Operation>(objChildren.at(index));
}

// --- CompoundOperation ---

CompoundOperation::CompoundOperation(std::shared_ptr<sdf::Element> element_)
    : Operation(std::move(element_))
{
    // The base constructor was given ObjectType::None; holdsChildren needs the real type to accept
    // this operation as a parent.
    type = sdf::ObjectType::CompoundOperation;
    loadChildren();
}

Operation* CompoundOperation::Create(std::shared_ptr<sdf::Element> element)
{
    return enrol(std::make_unique<CompoundOperation>(std::move(element)));
}

Operation* CompoundOperation::getChildOperation(unsigned index)
{
    return childOperation(index);
}

void CompoundOperation::addChildOperation(Operation* operation)
{
    if (!operation)
        throw std::logic_error("no operation to add");
    addObjChildWithSdf(operation->getId());
}

// Each child appends its own paths in turn, so the result follows the child order with nested
// groups expanded in place. An id that yields no operation is skipped.
void CompoundOperation::collectPaths(std::vector<Path*>& paths)
{
    for (const unsigned childId : objChildren) {
        if (auto* child = sdf::SdfManager::Get<Operation>(childId))
            child->collectPaths(paths);
    }
}

// --- PathOperation ---

PathOperation::PathOperation(std::shared_ptr<sdf::Element> element_)
    : Operation(std::move(element_))
{
    // Without a "pathid" child the member keeps 0, the same value that Build and removePath write
    // for "no path".
    if (const auto stored = element->get("pathid"))
        pathId = stored->asUInt();
}

Path* PathOperation::getPath() const
{
    // Going through getPathId makes an operation without a path throw instead of looking up id 0.
    return sdf::SdfManager::Get<Path>(getPathId());
}

unsigned PathOperation::getPathId() const
{
    if (pathId == 0)
        throw std::logic_error("operation " + std::to_string(id) + " has no path");
    return pathId;
}

void PathOperation::addPath(unsigned newPathId)
{
    // Only the reference is replaced, in the object and in the element. A path referred to before
    // is neither detached nor removed here; that is the work of removePath.
    pathId = newPathId;
    element->set("pathid", newPathId);
}

void PathOperation::removePath()
{
    if (pathId == 0)
        return;
    // A path that is gone already leaves only the id to clear.
    Path* path = sdf::Contains<Path>(pathId) ? sdf::Get<Path>(pathId) : nullptr;
    // The id is cleared in both places before the path is taken apart, so a throw further down
    // cannot leave this operation pointing at a removed path.
    pathId = 0;
    element->set("pathid", 0u);
    if (!path)
        return;
    // The element is reached through the path object, so it must be detached before Path::Remove.
    if (const auto& pathElement = path->getElement())
        pathElement->removeFromParent();
    Path::Remove(path);
}

Path* PathOperation::createPath(std::shared_ptr<sdf::Element> pathElement)
{
    Path* path = Path::Create(std::move(pathElement));
    addPath(path->getId());
    return path;
}

void PathOperation::collectPaths(std::vector<Path*>& paths)
{
    // The test is needed because getPath throws when there is no path.
    if (hasPath())
        paths.push_back(getPath());
}

GenericOperation::GenericOperation(std::shared_ptr<sdf::Element> element_)
    : PathOperation(std::move(element_))
{
    type = sdf::ObjectType::GenericOperation;
}

// --- ProcessSubOperation ---

ProcessSubOperation::ProcessSubOperation(std::shared_ptr<sdf::Element> element_)
    : PathOperation(std::move(element_))
{
    type = sdf::ObjectType::ProcessSubOperation;
}

ProcessSubOperation* ProcessSubOperation::Build(unsigned id, unsigned taskId, unsigned parentId)
{
    if (parentId == 0)
        throw std::logic_error("a sub-operation needs a parent");
    // Parent and task are resolved before anything is written, so a wrong id throws with the
    // document unchanged.
    Operation* parent = requireOperation(parentId);
    Task* task = taskId != 0 ? requireOperationTask(taskId) : nullptr;
    if (id == 0)
        id = sdf::SdfManager::GenerateNextId();

    auto element = StationElement()->appendObject("operation", id, "SubOperation_" + std::to_string(id));
    try {
        element->set("type", "ProcessSub");
        element->set("parent", parentId);
        element->set("pathid", 0u);
        // Parent id and position are both settled before Create, whose constructor call reads
        // them.
        placeInTask(element, task);
        Operation* made = Create(element);
        try {
            parent->addObjChildWithSdf(id);
        } catch (...) {
            // Needed only when linking to the parent fails, as the operation is then already
            // registered and listed. If Create itself throws, enrol has cleaned up, and the outer
            // handler just detaches the element.
            discard(made);
            throw;
        }
        // The cast holds because the type "ProcessSub" written above makes Create build exactly
        // this class.
        return static_cast<ProcessSubOperation*>(made);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
}

// --- ProcessOperation ---

ProcessOperation::ProcessOperation(std::shared_ptr<sdf::Element> element_)
    : PathOperation(std::move(element_))
{
    type = sdf::ObjectType::ProcessOperation;
    loadChildren();
}

ProcessOperation* ProcessOperation::Build(unsigned id, unsigned taskId, const std::string& name, unsigned parentId,
                                          unsigned index, ProcessParams* params,
                                          const vtl::process::PathGenParams& pathGen,
                                          const vtl::process::EntryAndExitParams& entryExit,
                                          const vtl::process::ApproachRetractParams& approachRetract)
{
    Operation* parent = parentId != 0 ? requireOperation(parentId) : nullptr;
    Task* task = taskId != 0 ? requireOperationTask(taskId) : nullptr;

    auto element = StationElement()->appendObject("operation", id, name);
    try {
        element->set("type", "Process");
        placeInTask(element, task);
        if (parent)
            element->set("parent", parentId);
        // The parameters are written while no object exists yet, so a failure among them only
        // requires the outer handler to detach the element.
        savePathGenParams(element, pathGen);
        saveEntryAndExitParams(element, entryExit);
        saveApproachRetractParams(element, approachRetract);
        saveProcessParams(element, params);
        Operation* made = Create(element);
        try {
            // Linking comes last because it needs the registered operation; an index that is
            // refused therefore has to undo the registration as well.
            if (parent)
                parent->addObjChildWithSdf(made->getId(), index);
        } catch (...) {
            discard(made);
            throw;
        }
        return static_cast<ProcessOperation*>(made);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
}

ProcessOperation* ProcessOperation::Build(std::shared_ptr<sdf::Element> element)
{
    // Calls enrol directly, so the element's "type" is not consulted. On a later failure the
    // object is discarded but the element stays where it was, since it existed before this call.
    Operation* made = enrol(std::make_unique<ProcessOperation>(std::move(element)));
    try {
        const unsigned parentId = made->getElement()->asUInt("parent");
        if (parentId != 0)
            requireOperation(parentId)->addObjChildWithSdf(made->getId());
    } catch (...) {
        discard(made);
        throw;
    }
    return static_cast<ProcessOperation*>(made);
}

Operation* ProcessOperation::getChildOperation(unsigned index)
{
    return childOperation(index);
}

PathOperation* ProcessOperation::getPathOperation(unsigned index)
{
    return sdf::SdfManager::Get<PathOperation>(objChildren.at(index));
}

void ProcessOperation::addChildOperation(Operation* operation)
{
    if (!operation)
        throw std::logic_error("no operation to add");
    addObjChildWithSdf(operation->getId());
}

void ProcessOperation::collectPaths(std::vector<Path*>& paths)
{
    // A path of its own takes precedence, and the children are then not visited. Otherwise only
    // children that are path operations contribute.
    if (hasPath()) {
        paths.push_back(getPath());
        return;
    }
    for (const unsigned childId : objChildren) {
        if (auto* child = sdf::SdfManager::Get<PathOperation>(childId))
            child->collectPaths(paths);
    }
}

// --- the tree ---

void RemoveOperation(unsigned id)
{
    Operation* operation = requireOperation(id);
    // A compound operation has no path of its own, so the cast gives null and this step is
    // skipped.
    if (auto* pathOperation = dynamic_cast<PathOperation*>(operation))
        pathOperation->removePath();

    // A copy, because each removed child takes its id out of this operation's list. With children
    // 4, 5 and 6, removing 4 shortens the live list while the loop goes on to 5.
    const std::vector<unsigned> children = operation->getObjChildren();
    for (const unsigned childId : children) {
        if (sdf::Contains<Operation>(childId))
            RemoveOperation(childId);
    }

    if (const auto& element = operation->getElement())
        element->removeFromParent();
    if (operation->hasParent() && sdf::Contains<Operation>(operation->parentId())) {
        Operation* parent = sdf::Get<Operation>(operation->parentId());
        // The parent is asked to drop the id only if it lists it; a "parent" value alone does not
        // prove that the link exists.
        const auto& siblings = parent->getObjChildren();
        if (std::find(siblings.begin(), siblings.end(), id) != siblings.end())
            parent->removeObjChildWithSdf(id);
    }
    if (operation->taskId() != 0 && sdf::Contains<Task>(operation->taskId()))
        sdf::Get<Task>(operation->taskId())->removeOperation(operation);
    // Unregistered only after the subtree is gone, because each child looks this operation up by
    // id to remove itself from its list.
    unregister(operation);
    delete operation;
}

void MoveOperation(unsigned id, unsigned newParentId)
{
    Operation* operation = requireOperation(id);
    const unsigned oldParentId = operation->parentId();
    // This also refuses moving a top-level operation to the top level, where both ids are 0.
    if (newParentId == oldParentId)
        throw std::logic_error("operation " + std::to_string(id) + " is already under " + std::to_string(newParentId));

    Operation* newParent = nullptr;
    Operation* oldParent = nullptr;
    if (newParentId != 0) {
        if (newParentId == id)
            throw std::logic_error("operation " + std::to_string(id) + " cannot be moved under itself");
        newParent = requireOperation(newParentId);
        if (!holdsChildren(*newParent))
            throw std::logic_error("parent is not compound operation");
        // The tree would close into a loop.
        if (newParent->isDescendantOf(id))
            throw std::logic_error("operation " + std::to_string(id) + " cannot be moved under its descendant "
                                   + std::to_string(newParentId));
    }
    // The last lookup that can refuse the move; everything up to here only reads, so a refusal
    // leaves the tree untouched.
    if (oldParentId != 0)
        oldParent = requireOperation(oldParentId);

    // Moving 9 from parent 3 to parent 5 first takes 9 out of 3's children, then sets its parent
    // to 5, then appends it to 5's children. For a move to the top level the last step falls away
    // and the parent becomes 0.
    if (oldParent)
        oldParent->removeObjChildWithSdf(id);
    operation->setObjParentWithSdf(newParentId);
    if (newParent)
        newParent->addObjChildWithSdf(id);
}

} // namespace vtl::task
