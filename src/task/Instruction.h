#pragma once

#include "sdformat/Element.h"
#include "sdformat/SdfObject.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace vtl::task {

class Path;
class Task;

// One argument of an instruction, over an "argument" element; registered
// under its own id. Its value lives in the element's "value" child.
class InstArg : public sdf::SdfObject
{
public:
    explicit InstArg(std::shared_ptr<sdf::Element> element);

    std::string asString() const;
    // Parses through the value's type; a text the type cannot take changes
    // nothing.
    void setValueFromString(const std::string& text);
};

class Instruction;

// What the registry knows of one instruction kind.
struct InstMeta
{
    std::string name;
    std::function<Instruction*(std::shared_ptr<sdf::Element>)> create;
    std::function<std::string_view(unsigned)> argName;
    unsigned argCount = 0;
    sdf::ObjectType objectType = sdf::ObjectType::None;
};

// One statement of a path, over an "instruction" element inside a "path"
// element inside a "task" element. The class is chosen by the kind name the
// element holds; its arguments come from the kind's argument block.
class Instruction : public sdf::SdfObject
{
public:
    Instruction(const Instruction&) = delete;
    Instruction& operator=(const Instruction&) = delete;
    ~Instruction() override;

    // Registers class T under name, matched later in any letter case.
    // std::logic_error when T is registered already.
    template <typename T>
    static void RegisterType(const char* name);
    // std::runtime_error "unregistered: " plus the name as given.
    static const InstMeta& GetMeta(const std::string& name);
    // Builds and registers the instruction of the kind the element's "name"
    // names; the caller owns it. On failure nothing stays registered.
    static Instruction* CreateInstruction(std::shared_ptr<sdf::Element> element);
    // Only ASCII capitals change.
    static std::string ToLower(std::string text);
    static const std::unordered_map<std::type_index, InstMeta>& GetAllTypeMetas() { return inst_metas; }
    // The same kinds in the order they were registered, for lists shown to users.
    static std::vector<const InstMeta*> GetTypeMetasInOrder();

    // The kind name as registered; std::out_of_range for an unregistered class.
    const std::string& className() const;

    std::string getComment() const;
    // An empty text removes a comment there is; otherwise the text is stored.
    void setComment(const std::string& comment);

    Path* getPath() const;
    unsigned getPathId() const;
    unsigned getTaskId() const;
    Task* getTask() const;

    bool isRobTargetInst() const;
    bool isJointTargetInst() const;
    bool isMoveInst() const;
    bool isActionInst() const;

    // Exact name comparison; null when there is no such argument.
    const InstArg* getArg(const std::string& name) const;
    std::span<InstArg* const> getArgs() const;

    // Changes one argument from text. The kinds check the name and the text
    // before anything is written.
    virtual void setArgValue(const std::string& name, const std::string& value);

protected:
    template <std::size_t N>
    friend class InstructionN;

    Instruction(std::shared_ptr<sdf::Element> element, sdf::ObjectType type);

    std::function<std::span<InstArg* const>()> argsAccessor;

private:
    static std::unordered_map<std::type_index, InstMeta> inst_metas;
    static std::unordered_map<std::string, std::type_index> inst_type_indexes;
    static std::vector<std::type_index> inst_order;

    static void Register(std::type_index key, InstMeta meta);
};

// The fixed argument block of a kind with N arguments. It reads and
// registers the "argument" children of its owner's element and owns them.
template <std::size_t N>
class InstructionN
{
public:
    // std::runtime_error when the element holds another number of arguments;
    // nothing stays registered then.
    explicit InstructionN(Instruction* owner);
    ~InstructionN();
    InstructionN(const InstructionN&) = delete;
    InstructionN& operator=(const InstructionN&) = delete;

    std::span<InstArg* const> getArgs() const { return {args.data(), args.size()}; }
    static constexpr unsigned GetArgCount() { return static_cast<unsigned>(N); }

protected:
    std::array<InstArg*, N> args{};

private:
    void release(std::size_t count);
};

namespace detail {
// Out of line so the template needs no registry header.
void RegisterArgument(InstArg* argument);
void UnregisterArgument(InstArg* argument);
std::runtime_error WrongArgumentCount(const sdf::SdfObject& owner, std::size_t expected, std::size_t found);
// std::logic_error "object exists" when the instruction's id is taken.
void CheckIdFree(const std::shared_ptr<sdf::Element>& element);
void RegisterInstruction(Instruction* instruction);
} // namespace detail

template <std::size_t N>
InstructionN<N>::InstructionN(Instruction* owner)
{
    std::size_t found = 0;
    for ([[maybe_unused]] const auto& child : owner->getElement()->children("argument"))
        ++found;
    if (found != N)
        throw detail::WrongArgumentCount(*owner, N, found);

    std::size_t made = 0;
    try {
        for (const auto& child : owner->getElement()->children("argument")) {
            auto argument = std::make_unique<InstArg>(child);
            detail::RegisterArgument(argument.get());
            args[made++] = argument.release();
        }
    } catch (...) {
        release(made);
        throw;
    }
    owner->argsAccessor = [this] { return getArgs(); };
}

template <std::size_t N>
InstructionN<N>::~InstructionN()
{
    release(N);
}

template <std::size_t N>
void InstructionN<N>::release(std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!args[i])
            continue;
        detail::UnregisterArgument(args[i]);
        delete args[i];
        args[i] = nullptr;
    }
}

template <typename T>
void Instruction::RegisterType(const char* name)
{
    InstMeta meta;
    meta.name = name;
    meta.create = [](std::shared_ptr<sdf::Element> element) -> Instruction* {
        detail::CheckIdFree(element);
        auto instruction = std::make_unique<T>(std::move(element));
        detail::RegisterInstruction(instruction.get());
        return instruction.release();
    };
    meta.argName = [](unsigned index) { return T::GetArgName(index); };
    meta.argCount = T::GetArgCount();
    meta.objectType = T::GetObjectType();
    Register(std::type_index(typeid(T)), std::move(meta));
}

} // namespace vtl::task
