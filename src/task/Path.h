#pragma once

#include "sdformat/SdfContainer.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <variant>
#include <vector>

namespace vtl::task {

class Instruction;
class MoveInst;
class Task;

// An ordered sequence of instructions of one task, over a "path" element in
// the task's element. Its object parent is the operation that owns it. The
// list of children and the order of the "instruction" elements are always
// the same.
class Path : public sdf::SdfContainer
{
public:
    // Appends a new "path" element named "Path" to the task's element and
    // creates the path; on failure the element is taken out again.
    static Path* Build(Task* task, unsigned id, unsigned parentId);
    // Builds the path with its instructions, registers it and adds it to its
    // task. On failure nothing stays registered or listed.
    static Path* Create(std::shared_ptr<sdf::Element> element);
    // Removes the target items of its moves, takes it out of its task,
    // unregisters and deletes it. Its element stays where it is.
    static void Remove(Path* path);

    // A copy would delete the instructions a second time.
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;
    // Unregisters and deletes the instructions; the elements stay.
    ~Path() override;

    unsigned getTaskId() const { return taskId; }
    Task* getTask() const;
    unsigned getOperationId() const;

    unsigned long long size() const { return objChildren.size(); }
    // std::out_of_range for an index at or beyond size.
    Instruction* getInstruction(unsigned index);
    std::vector<Instruction*> getInstructions();
    std::vector<MoveInst*> getMoveInstructions();
    unsigned moveInstructionCount() const;
    bool hasMoveInstruction() const;
    // std::logic_error when the id is no child of this path.
    unsigned instructionIndex(unsigned instructionId) const;

    // Adds the element (which must have no parent) as the index-th
    // instruction, or last for an index at or beyond size. On failure the
    // element is taken out again and nothing is registered.
    Instruction* createInstruction(unsigned index, std::shared_ptr<sdf::Element> element);
    // One argument value of a new instruction: a data item's id or a text.
    using ArgValue = std::variant<unsigned, std::string>;

    // Builds a new instruction of kind T as the index-th one (index at most
    // size): an "instruction" element named by the kind in lower case, with
    // "source" "user" (true) or "process" (false) when given, and one
    // "argument" per value, in the kind's argument order, each under a fresh
    // id. std::out_of_range for a larger index; std::logic_error "object
    // exists" for an id in use. On failure nothing stays in the path.
    template <typename T, typename... Values>
    T* insertInstruction(unsigned index, unsigned id, std::optional<bool> source, const Values&... values)
    {
        static_assert(sizeof...(Values) == T::GetArgCount(), "one value per argument of the kind");
        return static_cast<T*>(
            insertInstruction(std::type_index(typeid(T)), index, id, source, {toArgValue(values)...}));
    }
    Instruction* insertInstruction(std::type_index kind, unsigned index, unsigned id, std::optional<bool> source,
                                   const std::vector<ArgValue>& values);

    // Places the instruction right behind after; both must be children.
    void moveInstruction(Instruction* instruction, Instruction* after);
    void moveChild(unsigned childId, unsigned index) override;
    // Takes the instruction out of the path and the system; returns where it
    // was. Its target items stay.
    unsigned removeInstruction(Instruction* instruction);

    bool useWobjdata(unsigned wobjItemId);
    bool useWobjdataAndHasMoveAbsj(unsigned wobjItemId);
    // Reports "50016" and throws "MovecWobjInconsistent" for different ids.
    static void checkWObjInconsistent(unsigned first, unsigned second);

    std::optional<MoveInst*> getNextMoveInstruction(unsigned index);
    std::optional<MoveInst*> getPrevMoveInstruction(unsigned index);
    std::optional<MoveInst*> getFirstMoveInstruction();
    std::optional<MoveInst*> getLastMoveInstruction();
    std::optional<MoveInst*> getNextMoveToRobTargetInst(unsigned index);
    std::optional<MoveInst*> getPrevMoveToRobTargetInst(unsigned index);
    std::optional<MoveInst*> getFirstMoveToRobTargetInst();
    std::optional<MoveInst*> getLastMoveToRobTargetInst();

private:
    template <std::integral V>
    static ArgValue toArgValue(V value)
    {
        return static_cast<unsigned>(value);
    }
    static ArgValue toArgValue(std::string value) { return value; }

    explicit Path(std::shared_ptr<sdf::Element> element);

    // Builds the instruction of the element just appended as the last child
    // and places it index-th; on failure the element leaves again.
    Instruction* adoptLast(unsigned index, const std::shared_ptr<sdf::Element>& instructionElement);
    // The instruction's element, checked to lie in this path's element.
    std::shared_ptr<sdf::Element> ownElement(const Instruction& instruction) const;
    void requireChild(unsigned childId) const;

    unsigned taskId = 0;
};

} // namespace vtl::task
