#include "ulvar/lib/basic/private/FunctionPrivate.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/private/SymbolTable.h"
#include "ulvar/lib/vmcore/Insn.h"

#include <algorithm>
#include <filesystem>
#include <memory_resource>
#include <system_error>

namespace ulvar {

namespace {
constexpr std::string_view kFunctionPrivateSource = "src/ulvar/lib/basic/private/FunctionPrivate";
}

FunctionPrivate::FunctionPrivate(Module* module, std::string_view name, const Location& location,
                                 Scope scope)
    : SymbolPrivate(DataSymbol, name, module, scope, location)
{
}

FunctionPrivate::~FunctionPrivate()
{
    // labels, variables and blocks live in the module's arena
    for (LabelNode* label : labels)
        std::destroy_at(label);
    for (Var* var : vars)
        std::destroy_at(var);
}

// --- variables -------------------------------------------------------------------

Var* FunctionPrivate::createVar(VarKind kind, std::string_view varName, Type* type,
                                const Location& at)
{
    if (!module)
        ThrowUnexpected(kFunctionPrivateSource, __LINE__);
    Var* var = std::pmr::polymorphic_allocator<>(module->arena())
                   .new_object<Var>(module, varName, at, FunctionScope, kind);
    var->setType(type);
    var->setIndex(static_cast<std::int32_t>(vars.size()));
    vars.push_back(var);
    return var;
}

std::optional<std::size_t> FunctionPrivate::findVarIndex(std::string_view varName) const
{
    for (std::size_t i = 0; i < vars.size(); ++i) {
        if (vars[i]->name() == varName)
            return i;
    }
    return std::nullopt;
}

Var* FunctionPrivate::findVar(std::string_view varName, bool searchModule) const
{
    if (auto i = findVarIndex(varName))
        return vars[*i];
    if (!searchModule || !module)
        return nullptr;
    return dynamic_cast<Var*>(module->d()->symbolTable()->find(varName, true));
}

// --- labels ----------------------------------------------------------------------

LabelNode* FunctionPrivate::createLabel(std::string_view labelName, const Location& at,
                                        bool forward)
{
    if (!module)
        ThrowUnexpected(kFunctionPrivateSource, __LINE__);
    auto* label = std::pmr::polymorphic_allocator<>(module->arena()).new_object<LabelNode>();
    // above every id in use: labels may have left the list
    std::int32_t id = 0;
    for (const LabelNode* other : labels)
        id = std::max(id, other->id + 1);
    label->id = id;
    label->name = labelName.empty() ? std::to_string(label->id + 1) : std::string(labelName);
    label->location = at;
    label->forward = forward;
    labels.push_back(label);
    return label;
}

LabelNode* FunctionPrivate::findLabel(std::string_view labelName) const
{
    for (LabelNode* label : labels) {
        if (label->name == labelName)
            return label;
    }
    return nullptr;
}

const std::string* FunctionPrivate::labelAt(std::size_t index, std::uint32_t field) const
{
    const std::int64_t target =
        static_cast<std::int64_t>(index) + 1 + JumpDisplacement(field);
    for (LabelNode* label : labels) {
        if (label->position == target)
            return &label->name;
    }
    return nullptr;
}

// --- blocks and lines ------------------------------------------------------------

CodeBlock* FunctionPrivate::openBlock(std::int32_t kind)
{
    return addBlock(kind, static_cast<std::uint32_t>(insns.size()), 0);
}

CodeBlock* FunctionPrivate::addBlock(std::int32_t kind, std::uint32_t first, std::uint32_t last)
{
    if (!module)
        ThrowUnexpected(kFunctionPrivateSource, __LINE__);
    auto* block = std::pmr::polymorphic_allocator<>(module->arena()).new_object<CodeBlock>();
    block->kind = kind;
    block->first = first;
    block->last = last;
    blocks.push_back(block);
    return block;
}

namespace {

CodeBlock* innermostBlock(const std::vector<CodeBlock*>& blocks, std::uint32_t pc)
{
    CodeBlock* result = nullptr;
    for (CodeBlock* block : blocks) {
        if (block->first > pc || pc > block->last)
            continue;
        if (!result) {
            result = block;
            if (result->kind == IfBlockKind)
                return result;
            continue;
        }
        if (result->first <= block->first && block->last <= result->last
            && !(block->first == result->first && result->kind == ForBlockKind))
            result = block;
    }
    return result;
}

} // namespace

CodeBlock* FunctionPrivate::findBlock(std::uint32_t pc) const
{
    CodeBlock* block = innermostBlock(blocks, pc);
    if (!block)
        ThrowUnexpected(kFunctionPrivateSource, __LINE__);
    return block;
}

std::uint32_t FunctionPrivate::getLine(std::size_t index) const
{
    return index < lines.size() ? lines[index] : 0;
}

std::uint32_t FunctionPrivate::getFirstLine() const
{
    return getLine(blocks.empty() ? 0 : blocks.front()->first);
}

bool FunctionPrivate::hasNoInsnOnLine(std::uint32_t line) const
{
    for (std::uint32_t entry : lines) {
        if (entry == line)
            return false;
        if (entry > line)
            return true;
    }
    return true;
}

bool FunctionPrivate::isNotBlockStartLine(std::uint32_t line) const
{
    if (blocks.empty())
        ThrowUnexpected(kFunctionPrivateSource, __LINE__);
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
        if (getLine(blocks[i]->first) == line && getLine(blocks[i + 1]->first) == line)
            return false;
    }
    return true;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>>
FunctionPrivate::findInsnForLine(std::uint32_t line) const
{
    if (insns.empty() || lines.empty() || line < lines[0])
        return std::nullopt;
    line = std::max(line, getFirstLine());
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::uint32_t here = lines[i];
        if (here == line)
            return std::pair{static_cast<std::uint32_t>(i), line};
        if (here < line) {
            ++i;
            continue;
        }
        // A line inside an IF: its code may sit after the condition's later lines.
        CodeBlock* block = innermostBlock(blocks, static_cast<std::uint32_t>(i));
        if (block && block->kind == IfBlockKind) {
            const std::size_t last = std::min<std::size_t>(block->last, lines.size() - 1);
            for (std::size_t j = i + 1; j <= last; ++j) {
                if (lines[j] == line)
                    return std::pair{static_cast<std::uint32_t>(j), line};
            }
            if (lines[last] < line && last + 1 < lines.size() && last + 1 > i) {
                i = last + 1;
                continue;
            }
        }
        return std::pair{static_cast<std::uint32_t>(i), here};
    }
    return std::nullopt;
}

std::string_view FunctionPrivate::getPath() const
{
    if (!module)
        return {};
    const std::string_view modulePath = module->path();
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::path(modulePath), error) && location.file)
        return *location.file;
    return modulePath;
}

// --- code --------------------------------------------------------------------------

std::uint32_t FunctionPrivate::addInsn(std::uint32_t word, std::uint32_t line)
{
    lines.push_back(line);
    insns.push_back(word);
    codeChanged();
    return static_cast<std::uint32_t>(insns.size() - 1);
}

void FunctionPrivate::resolveJumps()
{
    for (std::size_t i = 0; i < insns.size(); ++i) {
        // most words are no jumps: their fields are not looked at
        if (DecodeOpcode(insns[i]) != OpcodeJmp)
            continue;
        std::uint32_t fields[9];
        DecodeOperands(insns[i], fields);
        const std::uint32_t id = fields[2];
        auto label = std::find_if(labels.begin(), labels.end(),
                                  [id](const LabelNode* l) { return l->id == std::int32_t(id); });
        if (label == labels.end() || (*label)->position < 0)
            ThrowUnexpected(kFunctionPrivateSource, __LINE__);
        const std::int64_t displacement =
            std::int64_t((*label)->position) - std::int64_t(i) - 1;
        if (displacement < MinJumpDisplacement || displacement > MaxJumpDisplacement)
            throw InsnFieldError("jump displacement " + std::to_string(displacement)
                                 + " does not fit its 20-bit field");
        insns[i] = EncodeInsn(OpcodeJmp, fields[1], static_cast<std::int32_t>(displacement),
                              fields[3]);
    }
    codeChanged();
    const auto byPosition = [](const LabelNode* a, const LabelNode* b) {
        return a->position < b->position;
    };
    // labels are mostly made in the order they are placed; sorting takes a buffer
    if (!std::is_sorted(labels.begin(), labels.end(), byPosition))
        std::stable_sort(labels.begin(), labels.end(), byPosition);
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->id = static_cast<std::int32_t>(i);
}

std::string FunctionPrivate::insnToString(std::size_t index) const
{
    if (index >= insns.size())
        throw std::out_of_range("instruction index " + std::to_string(index) + " out of range");
    const std::uint32_t word = insns[index];
    std::uint32_t fields[9];
    const int count = DecodeOperands(word, fields);
    std::string text = OpcodeName(word);
    text += '\t';
    for (int f = 0; f < count; ++f) {
        if (f > 0)
            text += ", ";
        const std::uint32_t value = fields[1 + f];
        std::uint32_t fieldClass = fields[5 + f];
        // operand classes 4 to 7 are unused: such a word is not listed as numbers
        if (IsOperandField(fields[0], f) && fieldClass > FieldLiteral)
            fieldClass = ~0u;
        switch (fieldClass) {
        case FieldRegister:
            text += '%';
            text += std::to_string(value);
            break;
        case FieldLocal:
            text += '%';
            if (value >= vars.size())
                throw std::out_of_range("local variable " + std::to_string(value) + " out of range");
            text += vars[value]->name();
            break;
        case FieldModuleVar: {
            const auto& moduleVars = module->d()->vars;
            if (value >= moduleVars.size())
                throw std::out_of_range("module variable " + std::to_string(value) + " out of range");
            text += '@';
            text += moduleVars[value]->name();
            break;
        }
        case FieldLiteral:
            text += module->d()->getLiteral(value)->toPrintableString();
            break;
        case FieldNumber:
            text += std::to_string(value);
            break;
        case FieldTarget:
            if (const std::string* name = labelAt(index, value)) {
                text += 'L';
                text += *name;
            } else {
                text += std::to_string(value);
            }
            break;
        default:
            ThrowUnexpected(kFunctionPrivateSource, __LINE__);
        }
    }
    return text;
}

} // namespace ulvar
