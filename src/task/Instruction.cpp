/*
 * Builds instruction objects from document elements through a table of kinds. Register fills three
 * static tables, so a kind must be registered before CreateInstruction meets it: the element's
 * "name" selects the kind, whose create function checks the id, constructs the object with its
 * arguments and adds it to the object registry. Arguments are reached through an accessor that the
 * kind's argument block installs at the end of its own construction. The task is found by walking
 * up the element tree on each call.
 */
#include "task/Instruction.h"

#include "task/ActionInst.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/Task.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <cctype>
#include <utility>

namespace vtl::task {

std::unordered_map<std::type_index, InstMeta> Instruction::inst_metas;
// Keys are lower-cased names, which is how GetMeta matches a kind in any letter case.
std::unordered_map<std::string, std::type_index> Instruction::inst_type_indexes;
// The hash maps keep no order, so the order of registration is recorded here.
std::vector<std::type_index> Instruction::inst_order;

namespace {

// Runs in the constructor's initialiser list, so a null or wrongly labelled element is refused
// before the base class receives it.
std::shared_ptr<sdf::Element> checkedInstruction(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        throw std::logic_error("instruction without element");
    if (element->label() != "instruction")
        throw std::logic_error("element '" + element->label() + "' is no instruction");
    return element;
}

} // namespace

// --- InstArg ---

InstArg::InstArg(std::shared_ptr<sdf::Element> element_)
    : SdfObject(std::move(element_), sdf::ObjectType::None)
{
}

std::string InstArg::asString() const
{
    return element->getStringFromValue();
}

void InstArg::setValueFromString(const std::string& text)
{
    element->setValueFromString(text);
}

namespace detail {

// When this throws, the caller's unique_ptr still owns the argument and deletes it.
void RegisterArgument(InstArg* argument)
{
    // 0 stands for "none" wherever an id is looked up.
    if (argument->id == 0)
        throw std::runtime_error("argument \"" + argument->getName() + "\" has no object id");
    sdf::SdfManager::Add(argument);
}

void UnregisterArgument(InstArg* argument)
{
    // Only this argument's own registration: a clashing id belongs to another.
    if (sdf::Contains(argument->id) && sdf::Get(argument->id) == argument)
        sdf::SdfManager::Remove(argument->id);
}

// Returns the exception for the template to throw. A MoveL element with four arguments gives "has
// 4 arguments, 5 expected".
std::runtime_error WrongArgumentCount(const sdf::SdfObject& owner, std::size_t expected, std::size_t found)
{
    return std::runtime_error("instruction " + std::to_string(owner.getId()) + " (" + owner.getName() + ") has "
                              + std::to_string(found) + " arguments, " + std::to_string(expected) + " expected");
}

void CheckIdFree(const std::shared_ptr<sdf::Element>& element)
{
    // Checked before building: a move adopts its targets while it is built.
    if (element && sdf::Contains(element->getId(false)))
        throw std::logic_error("object exists");
}

// Called only once the constructor has finished, so a kind that throws while being built never
// enters the registry.
void RegisterInstruction(Instruction* instruction)
{
    sdf::SdfManager::Add(instruction);
}

} // namespace detail

// --- Instruction ---

Instruction::Instruction(std::shared_ptr<sdf::Element> element_, sdf::ObjectType type_)
    : SdfObject(checkedInstruction(std::move(element_)), type_)
{
    if (id == 0)
        throw std::runtime_error("instruction '" + name + "' has no object id");
    const auto pathElement = element->parent();
    if (!pathElement)
        throw std::logic_error("instruction " + std::to_string(id) + " lies in no path");
    setObjParent(pathElement->getId(true));
}

Instruction::~Instruction() = default;

void Instruction::Register(std::type_index key, InstMeta meta)
{
    if (inst_metas.contains(key))
        throw std::logic_error("instruction kind '" + meta.name + "' is registered already");
    // The name has to be read here, before the next line moves meta away.
    inst_type_indexes.try_emplace(ToLower(meta.name), key);
    inst_metas.try_emplace(key, std::move(meta));
    inst_order.push_back(key);
}

// The pointers stay valid when more kinds are registered, because an unordered_map does not move
// its entries on rehashing.
std::vector<const InstMeta*> Instruction::GetTypeMetasInOrder()
{
    std::vector<const InstMeta*> metas;
    metas.reserve(inst_order.size());
    for (const std::type_index& key : inst_order)
        metas.push_back(&inst_metas.at(key));
    return metas;
}

const InstMeta& Instruction::GetMeta(const std::string& name)
{
    if (const auto index = inst_type_indexes.find(ToLower(name)); index != inst_type_indexes.end()) {
        if (const auto meta = inst_metas.find(index->second); meta != inst_metas.end())
            return meta->second;
    }
    throw std::runtime_error("unregistered: " + name);
}

Instruction* Instruction::CreateInstruction(std::shared_ptr<sdf::Element> element)
{
    // The constructor checks this again, but the element is dereferenced on the next line, before
    // any constructor runs.
    checkedInstruction(element);
    const InstMeta& meta = GetMeta(element->asString("name"));
    return meta.create(std::move(element));
}

std::string Instruction::ToLower(std::string text)
{
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char may hold for non-ASCII bytes.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Looks up the dynamic class, so it gives the kind only once the object is fully built; inside a
// base constructor typeid still names the base.
const std::string& Instruction::className() const
{
    return inst_metas.at(std::type_index(typeid(*this))).name;
}

std::string Instruction::getComment() const
{
    return element->get("comment", "");
}

void Instruction::setComment(const std::string& comment)
{
    if (comment.empty() && element->exists("comment")) {
        element->remove("comment");
        return;
    }
    element->touch("comment")->Set(comment);
}

// Null when there is no parent object or the parent is not a Path.
Path* Instruction::getPath() const
{
    return dynamic_cast<Path*>(objectParent());
}

unsigned Instruction::getPathId() const
{
    return getObjParentId();
}

// Goes from instruction to path to task by elements alone, so it does not need the path to be
// registered as an object.
unsigned Instruction::getTaskId() const
{
    const auto pathElement = element->parent();
    const auto taskElement = pathElement ? pathElement->parent() : nullptr;
    if (!taskElement)
        throw std::logic_error("instruction " + std::to_string(id) + " lies in no task");
    return taskElement->getId(true);
}

Task* Instruction::getTask() const
{
    return sdf::SdfManager::Get<Task>(getTaskId());
}

bool Instruction::isRobTargetInst() const
{
    return dynamic_cast<const RobTargetInst*>(this) != nullptr;
}

bool Instruction::isJointTargetInst() const
{
    return dynamic_cast<const JointTargetInst*>(this) != nullptr;
}

bool Instruction::isMoveInst() const
{
    return dynamic_cast<const MoveInst*>(this) != nullptr;
}

bool Instruction::isActionInst() const
{
    return dynamic_cast<const ActionInst*>(this) != nullptr;
}

const InstArg* Instruction::getArg(const std::string& argName) const
{
    for (const InstArg* argument : getArgs()) {
        if (argument->getName() == argName)
            return argument;
    }
    return nullptr;
}

// Without an installed accessor the result is an empty span. The span points into the kind's
// argument block and must not outlive the instruction.
std::span<InstArg* const> Instruction::getArgs() const
{
    return argsAccessor ? argsAccessor() : std::span<InstArg* const>();
}

// The base ignores the call; the move kinds override it.
void Instruction::setArgValue(const std::string&, const std::string&)
{
}

} // namespace vtl::task
