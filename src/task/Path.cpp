/*
 * Builds, edits and searches the ordered instructions of a path, which are kept twice: as ids in
 * objChildren and as elements below the path's element. Create has the constructor build the
 * instructions from existing elements, then registers the path and lists it in its task. Later
 * additions append an element and let adoptLast place it and build the object; moving an
 * instruction changes both lists in step. Searches walk objChildren and resolve ids through the
 * SdfManager. The destructor deletes the instructions, and Remove clears the targets of the moves
 * before that.
 */
#include "task/Path.h"

#include "task/DataItem.h"
#include "task/Instruction.h"
#include "task/Manager.h"
#include "task/MoveInst.h"
#include "task/Task.h"

#include "broker/SignalBroker.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace vtl::task {

namespace {

// Called in the constructor's initializer list, so a null or wrongly labelled element is refused
// before the base class receives it.
std::shared_ptr<sdf::Element> checkedPath(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        throw std::logic_error("path without element");
    if (element->label() != "path")
        throw std::logic_error("element '" + element->label() + "' is no path");
    return element;
}

// Only this object's own registration: its id may have been taken since.
void unregisterAndDelete(sdf::SdfObject* object)
{
    if (!object)
        return;
    // The pointer is compared as well as the id: if another object is now registered under the id,
    // that one stays registered and only the given object is deleted.
    if (sdf::Contains(object->id) && sdf::Get(object->id) == object)
        sdf::SdfManager::Remove(object->id);
    delete object;
}

// Gives null both for a null object and for an instruction that is no move, so callers need a
// single test.
MoveInst* asMove(sdf::SdfObject* object)
{
    return dynamic_cast<MoveInst*>(object);
}

} // namespace

// Builds the instructions but does not register the path itself; Create does that once the
// constructor has succeeded.
Path::Path(std::shared_ptr<sdf::Element> element_)
    : SdfContainer(checkedPath(std::move(element_)), sdf::ObjectType::Path)
{
    // 0 stands for "none" wherever an id is looked up.
    if (id == 0)
        throw std::runtime_error("path element without object id");
    const auto taskElement = element->parent();
    if (!taskElement)
        throw std::logic_error("path " + std::to_string(id) + " lies in no task");
    // The task is the element's parent in the tree, while the object parent set next is the
    // operation, read from the "parent" value. The two ids are independent.
    taskId = taskElement->getId(true);
    setObjParent(element->asUInt("parent"));

    // Taken first: building an instruction may complete its element.
    std::vector<std::shared_ptr<sdf::Element>> instructionElements;
    for (const auto& child : element->children("instruction"))
        instructionElements.push_back(child);
    std::vector<Instruction*> made;
    try {
        for (const auto& child : instructionElements) {
            // The instruction goes into made before its id is added to the children, so a failure
            // while adding still finds it in the cleanup.
            made.push_back(Instruction::CreateInstruction(child));
            addObjChild(made.back()->getId());
        }
    } catch (...) {
        // A constructor that throws never gets its own destructor run, so ~Path would not delete
        // these instructions and it has to happen here.
        for (Instruction* instruction : made)
            unregisterAndDelete(instruction);
        throw;
    }
}

Path::~Path()
{
    // The list is emptied before the first deletion, so nothing that runs during the loop finds
    // ids of instructions already deleted.
    const std::vector<unsigned> ids = std::exchange(objChildren, {});
    for (const unsigned childId : ids) {
        if (sdf::Contains(childId))
            unregisterAndDelete(sdf::Get(childId));
    }
}

Path* Path::Build(Task* task, unsigned id, unsigned parentId)
{
    if (!task)
        throw std::logic_error("a path needs a task");
    auto element = task->getElement()->appendObject("path", id, "Path");
    try {
        // Must come before Create, because the constructor reads "parent" to set the owning
        // operation.
        element->set("parent", parentId);
        return Create(element);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
}

Path* Path::Create(std::shared_ptr<sdf::Element> element)
{
    // Checked first: the instructions adopt their targets while being built.
    if (element && sdf::Contains(element->getId(false)))
        throw std::logic_error("object exists");
    // The constructor is private, so std::make_unique cannot call it. Until release, a throw
    // deletes the path, and its destructor takes the instructions out with it.
    std::unique_ptr<Path> owned(new Path(std::move(element)));
    Task* task = owned->getTask();
    if (!task)
        throw std::logic_error("object " + std::to_string(owned->taskId) + " is no task");
    // Ownership is given up only after Add has succeeded, and the path is registered by the time
    // its task lists it.
    sdf::SdfManager::Add(owned.get());
    Path* path = owned.release();
    task->addPath(path);
    return path;
}

void Path::Remove(Path* path)
{
    if (!path)
        throw std::logic_error("no path to remove");
    // Must run before the path is deleted: the item ids are read from the moves, and the
    // destructor deletes those. The circle item exists only for some moves, hence the test.
    for (MoveInst* move : path->getMoveInstructions()) {
        if (move->hasCircleTarget())
            DataItem::Remove(move->getCircleItemId());
        DataItem::Remove(move->getTargetItemId());
    }
    // The task may already be unregistered, in which case there is no list to leave and only the
    // path itself is deleted.
    if (sdf::Contains<Task>(path->taskId))
        path->getTask()->removePath(path);
    unregisterAndDelete(path);
}

Task* Path::getTask() const
{
    return sdf::SdfManager::Get<Task>(taskId);
}

unsigned Path::getOperationId() const
{
    return getObjParentId();
}

Instruction* Path::getInstruction(unsigned index)
{
    return sdf::SdfManager::Get<Instruction>(objChildren.at(index));
}

std::vector<Instruction*> Path::getInstructions()
{
    std::vector<Instruction*> instructions;
    instructions.reserve(objChildren.size());
    for (const unsigned childId : objChildren)
        instructions.push_back(sdf::SdfManager::Get<Instruction>(childId));
    return instructions;
}

// Positions in the result are not path indexes: with moves at indexes 1 and 3 of the path, they
// come back at 0 and 1.
std::vector<MoveInst*> Path::getMoveInstructions()
{
    std::vector<MoveInst*> moves;
    for (const unsigned childId : objChildren) {
        if (auto* move = sdf::SdfManager::Get<MoveInst>(childId))
            moves.push_back(move);
    }
    return moves;
}

unsigned Path::moveInstructionCount() const
{
    return static_cast<unsigned>(std::count_if(objChildren.begin(), objChildren.end(), [](unsigned childId) {
        return sdf::SdfManager::Get(childId)->asType(sdf::ObjectType::MoveInst);
    }));
}

bool Path::hasMoveInstruction() const
{
    return std::any_of(objChildren.begin(), objChildren.end(),
                       [](unsigned childId) { return asMove(sdf::SdfManager::Get(childId)) != nullptr; });
}

unsigned Path::instructionIndex(unsigned instructionId) const
{
    return static_cast<unsigned>(getChildIndex(instructionId));
}

void Path::requireChild(unsigned childId) const
{
    // Called only for its exception on a foreign id; the index is dropped.
    getChildIndex(childId);
}

// Checks both lists: the id must be among the children and the element must lie directly in this
// path's element. The editing methods call it before they change anything.
std::shared_ptr<sdf::Element> Path::ownElement(const Instruction& instruction) const
{
    requireChild(instruction.getId());
    const auto& child = instruction.getElement();
    if (!child || child->parent() != element)
        throw std::logic_error("instruction " + std::to_string(instruction.getId()) + " lies outside path "
                               + std::to_string(id));
    return child;
}

Instruction* Path::createInstruction(unsigned index, std::shared_ptr<sdf::Element> instructionElement)
{
    if (!instructionElement)
        throw std::logic_error("instruction without element");
    if (instructionElement->parent())
        throw std::logic_error("instruction element already has a parent");
    // The element always goes to the end first, whatever the index; adoptLast then moves it into
    // place.
    element->append(instructionElement);
    return adoptLast(index, instructionElement);
}

Instruction* Path::adoptLast(unsigned index, const std::shared_ptr<sdf::Element>& instructionElement)
{
    try {
        // Appending is the common case: long generated paths are built that way.
        if (index < size())
            element->MoveElement(instructionElement, index);
        Instruction* instruction = Instruction::CreateInstruction(instructionElement);
        addObjChild(instruction->getId(), index);
        return instruction;
    } catch (...) {
        instructionElement->removeFromParent();
        throw;
    }
}

// The kind, the number of values and the index are checked before an element is made, so these
// errors leave the path untouched.
Instruction* Path::insertInstruction(std::type_index kind, unsigned index, unsigned instructionId,
                                     std::optional<bool> source, const std::vector<ArgValue>& values)
{
    const auto& metas = Instruction::GetAllTypeMetas();
    const auto meta = metas.find(kind);
    if (meta == metas.end())
        throw std::logic_error("unregistered instruction kind");
    if (values.size() != meta->second.argCount)
        throw std::logic_error(meta->second.name + " takes " + std::to_string(meta->second.argCount) + " arguments");
    // Stricter than createInstruction: with three instructions the indexes 0 to 3 are accepted and
    // 4 throws instead of appending.
    if (index > size())
        throw std::out_of_range("instruction index " + std::to_string(index) + " beyond path " + std::to_string(id));

    auto instruction = element->append("instruction");
    try {
        instruction->setId(instructionId);
        instruction->Set("name", Instruction::ToLower(meta->second.name));
        if (source)
            instruction->Set("source", std::string(*source ? "user" : "process"));
        // Value k gets the argument name k of the kind, so the order of values decides their
        // meaning. The visit passes on an unsigned or a text, whichever the value holds.
        for (unsigned k = 0; k < values.size(); ++k) {
            auto argument = instruction->appendObject("argument", sdf::SdfManager::GenerateNextId(),
                                                      meta->second.argName(k));
            std::visit([&argument](const auto& value) { argument->Set("value", value); }, values[k]);
        }
    } catch (...) {
        instruction->removeFromParent();
        throw;
    }
    // Stands outside the try block because adoptLast takes the element out itself on failure.
    return adoptLast(index, instruction);
}

void Path::moveInstruction(Instruction* instruction, Instruction* after)
{
    if (!instruction || !after)
        throw std::logic_error("moving an instruction needs two instructions");
    // Both elements are fetched before the first change, so a foreign instruction throws while the
    // order is still intact. This also applies when both arguments are the same instruction.
    const auto moved = ownElement(*instruction);
    const auto anchor = ownElement(*after);
    if (instruction == after)
        return;

    // The instruction leaves both lists before the anchor's position is read, since its removal
    // may shift the anchor. Moving a behind c in a, b, c, d: c is then at 1, a goes to 2, and the
    // result is b, c, a, d.
    removeObjChild(instruction->getId());
    moved->removeFromParent();
    const auto position = getChildIndex(after->getId());
    addObjChild(instruction->getId(), static_cast<unsigned>(position + 1));
    element->insert(static_cast<unsigned>(anchor->index() + 1), moved);
}

void Path::moveChild(unsigned childId, unsigned index)
{
    requireChild(childId);
    auto* child = sdf::SdfManager::Get<Instruction>(childId);
    if (!child)
        throw std::logic_error("object " + std::to_string(childId) + " is no instruction");
    const auto childElement = ownElement(*child);
    // The index counts in the list without the child. Moving a to 2 in a, b, c, d inserts it into
    // b, c, d and gives b, c, a, d.
    removeObjChild(childId);
    addObjChild(childId, index);
    element->MoveElement(childElement, index);
}

unsigned Path::removeInstruction(Instruction* instruction)
{
    if (!instruction)
        throw std::logic_error("no instruction to remove");
    // Read before the child leaves the list; afterwards the id would be unknown and the lookup
    // would throw.
    const unsigned position = instructionIndex(instruction->getId());
    removeObjChild(instruction->getId());
    // The qualification is needed: inside the class, a plain Remove would find Path::Remove, which
    // takes a path and not an id.
    vtl::task::Remove(instruction->getId());
    return position;
}

bool Path::useWobjdata(unsigned wobjItemId)
{
    for (sdf::SdfObject* child : getChildren()) {
        if (MoveInst* move = asMove(child); move && move->hasWobjdata(wobjItemId))
            return true;
    }
    return false;
}

// The two conditions may be met by different moves: a MoveAbsJ with another work object, followed
// by a linear move using this one, gives true.
bool Path::useWobjdataAndHasMoveAbsj(unsigned wobjItemId)
{
    bool moveAbsJ = false;
    bool uses = false;
    for (MoveInst* move : getMoveInstructions()) {
        moveAbsJ = moveAbsJ || move->isType(sdf::ObjectType::MoveAbsJ);
        uses = uses || move->hasWobjdata(wobjItemId);
    }
    return moveAbsJ && uses;
}

void Path::checkWObjInconsistent(unsigned first, unsigned second)
{
    if (first == second)
        return;
    // The event goes out before the throw, so it is reported even when a caller catches the
    // exception.
    vtl::broker::SignalBroker::reportEvent("50016", "", "", "");
    throw std::runtime_error("MovecWobjInconsistent");
}

namespace {

bool toRobTarget(const MoveInst* move)
{
    return move->isRobTargetInst();
}

} // namespace

// Searches behind the index, never at it. In all these searches nullopt means no match, and a
// returned value is never a null pointer.
std::optional<MoveInst*> Path::getNextMoveInstruction(unsigned index)
{
    // Widened before adding 1: the largest unsigned would otherwise wrap to 0 and the search would
    // start at the front. Here it ends up beyond size and gives nullopt.
    for (unsigned long long i = static_cast<unsigned long long>(index) + 1; i < size(); ++i) {
        if (MoveInst* move = asMove(sdf::SdfManager::Get(objChildren[i])))
            return move;
    }
    return std::nullopt;
}

std::optional<MoveInst*> Path::getPrevMoveInstruction(unsigned index)
{
    // The index is limited to size, so with four instructions index 9 starts at 3. The counter is
    // signed because it must reach -1 to end the loop; index 0 starts there and finds nothing.
    for (long long i = std::min<long long>(index, static_cast<long long>(size())) - 1; i >= 0; --i) {
        if (MoveInst* move = asMove(sdf::SdfManager::Get(objChildren[i])))
            return move;
    }
    return std::nullopt;
}

// getNextMoveInstruction could not serve here, since it starts at index 1 at the earliest and
// would miss a move at 0.
std::optional<MoveInst*> Path::getFirstMoveInstruction()
{
    for (Instruction* instruction : getInstructions()) {
        if (MoveInst* move = asMove(instruction))
            return move;
    }
    return std::nullopt;
}

std::optional<MoveInst*> Path::getLastMoveInstruction()
{
    const auto instructions = getInstructions();
    for (auto it = instructions.rbegin(); it != instructions.rend(); ++it) {
        if (MoveInst* move = asMove(*it))
            return move;
    }
    return std::nullopt;
}

// Passes over moves whose isRobTargetInst is false as well as other instructions, so the result
// may lie further on than that of getNextMoveInstruction.
std::optional<MoveInst*> Path::getNextMoveToRobTargetInst(unsigned index)
{
    for (unsigned long long i = static_cast<unsigned long long>(index) + 1; i < size(); ++i) {
        if (MoveInst* move = asMove(sdf::SdfManager::Get(objChildren[i])); move && toRobTarget(move))
            return move;
    }
    return std::nullopt;
}

std::optional<MoveInst*> Path::getPrevMoveToRobTargetInst(unsigned index)
{
    for (long long i = std::min<long long>(index, static_cast<long long>(size())) - 1; i >= 0; --i) {
        if (MoveInst* move = asMove(sdf::SdfManager::Get(objChildren[i])); move && toRobTarget(move))
            return move;
    }
    return std::nullopt;
}

std::optional<MoveInst*> Path::getFirstMoveToRobTargetInst()
{
    for (Instruction* instruction : getInstructions()) {
        if (MoveInst* move = asMove(instruction); move && toRobTarget(move))
            return move;
    }
    return std::nullopt;
}

std::optional<MoveInst*> Path::getLastMoveToRobTargetInst()
{
    // The search begins one before its argument, so passing size starts at the last instruction;
    // an empty path starts at -1 and gives nullopt.
    return getPrevMoveToRobTargetInst(static_cast<unsigned>(size()));
}

} // namespace vtl::task
