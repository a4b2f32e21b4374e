// Code generation primitives of a function declaration: the FuncDecl is the
// code generator of its function while it is generated.
#include "ulvar/lib/AST/private/Decl.h"

#include "ulvar/lib/AST/private/Stmt.h"
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/frontend/private/ParseContext.h"

#include <string>
#include <utility>
#include <vector>

namespace ulvar {

namespace {

constexpr std::string_view kFuncDeclGenSource = "src/ulvar/lib/AST/private/Decl";

int funcDeclCode(const Operand* operand)
{
    return operand ? operand->toCode() : 0;
}

std::uint32_t funcDeclEncode(Opcode opcode, const Operand* a, const Operand* b, const Operand* c)
{
    const auto u = [](const Operand* operand) { return static_cast<std::uint32_t>(funcDeclCode(operand)); };
    switch (opcode) {
    case OpcodeCall:
        return EncodeShortInsnB12C4(opcode, u(a), u(b));
    case OpcodeJmp:
        return EncodeInsn(opcode, u(a), funcDeclCode(b), u(c));
    case OpcodeLoad:
    case OpcodeMove:
    case OpcodeGetPtr:
    case OpcodePreInc:
    case OpcodePreDec:
    case OpcodePostInc:
    case OpcodePostDec:
        return EncodeInsnB22C4(opcode, u(a), u(b));
    case OpcodeStore:
        return EncodeInsnB8C4(opcode, u(a), u(b));
    case OpcodeUMinus:
    case OpcodeNot:
    case OpcodeCompl:
        return EncodeInsnB22C18(opcode, u(a), u(b));
    case OpcodeReturn:
    case OpcodePop:
        return EncodeInsnB8(opcode, u(a));
    case OpcodePush:
        return EncodeInsnB24C6(opcode, u(a), u(b));
    case OpcodeNop:
        return EncodeOpcode(opcode);
    default:
        if (opcode >= OpcodeAdd && opcode <= OpcodeXor)
            return EncodeInsnB22C18D14(opcode, u(a), u(b), u(c));
        ThrowUnexpected(kFuncDeclGenSource, __LINE__);
    }
}

// The list takes the working list's room, keeping its entries.
template <typename T>
void growInScratch(std::vector<T>& list, std::vector<T>& scratch)
{
    scratch.clear();
    scratch.insert(scratch.end(), list.begin(), list.end());
    list.swap(scratch);
}

// The list gets an exact copy of itself; the room goes back to the working list.
template <typename T>
void keepAtSize(std::vector<T>& list, std::vector<T>& scratch)
{
    std::vector<T> exact(list.begin(), list.end());
    list.swap(exact);
    scratch = std::move(exact);
}

} // namespace

std::uint32_t FuncDecl::emit(const Location& loc, Opcode opcode, const Operand* a,
                             const Operand* b, const Operand* c)
{
    if (!function)
        ThrowUnexpected(kFuncDeclGenSource, __LINE__);
    std::uint32_t word = 0;
    try {
        word = funcDeclEncode(opcode, a, b, c);
    } catch (const InsnFieldError& error) {
        // a value the instruction cannot hold (too many literals, arguments)
        loc.report(118, error.what());
        word = EncodeOpcode(OpcodeNop);
    }
    return function->d()->addInsn(word, static_cast<std::uint32_t>(loc.line));
}

void FuncDecl::reportOverflow(bool& reported, const char* what)
{
    // once per function: every later statement would repeat it
    if (reported)
        return;
    reported = true;
    const Location where = ctx->currentStmt ? ctx->currentStmt->location : function->location();
    where.report(118, what);
}

Operand* FuncDecl::allocRegister(bool holdsAddress)
{
    for (std::size_t i = 1; i < RegisterSlots; ++i) {
        Operand& slot = ctx->operands[i];
        if (slot.id() != 0)
            continue;
        FunctionPrivate* f = function->d();
        if (i > f->regSize)
            f->regSize = static_cast<std::uint32_t>(i);
        slot = Operand(static_cast<unsigned char>(i), holdsAddress);
        return &slot;
    }
    reportOverflow(m_registersReported, "more than 15 registers in use at once");
    m_spill = Operand();
    return &m_spill;
}

Operand* FuncDecl::takeSlot(const Location&)
{
    for (std::size_t i = ParseContext::OperandCount - 1; i >= RegisterSlots; --i) {
        Operand& slot = ctx->operands[i];
        if (slot.isRegOperand() && slot.id() == 0)
            return &slot;
    }
    reportOverflow(m_slotsReported, "more than 16 literals and variables in use at once");
    m_spill = Operand();
    return &m_spill;
}

Operand* FuncDecl::literalOperand(const Value& value)
{
    const std::uint32_t index = literalIndex(value);
    Operand* slot = takeSlot(location);
    slot->setConst(index);
    return slot;
}

Operand* FuncDecl::variableOperand(Var* var)
{
    Operand* slot = takeSlot(location);
    slot->setVar(var);
    return slot;
}

void FuncDecl::releaseOperand(Operand* operand)
{
    if (!operand || operand == &m_spill || operand == &ctx->operands[0])
        return;
    if (operand->isRegOperand()) {
        const int n = operand->id();
        if (n >= 1 && n < static_cast<int>(RegisterSlots))
            ctx->operands[static_cast<std::size_t>(n)] = Operand();
        return;
    }
    for (std::size_t i = ParseContext::OperandCount - 1; i >= RegisterSlots; --i) {
        Operand& slot = ctx->operands[i];
        if (&slot == operand && !(slot.isRegOperand() && slot.id() == 0)) {
            slot = Operand();
            return;
        }
    }
    ThrowUnexpected(kFuncDeclGenSource, __LINE__);
}

Operand* FuncDecl::noOperand()
{
    return &ctx->operands[0];
}

std::uint32_t FuncDecl::literalIndex(const Value& value)
{
    // A constant typed by an alias or by another module's type (an extern
    // declaration) enters the pool as a value of its real type: the pool
    // stores values of the types its module defines.
    Type* type = value.type();
    Type* real = type ? type->realType() : nullptr;
    if (type && real && type != real && !real->isRecord() && !real->isArray()) {
        Value plain = value;
        plain.setType(real);
        return ctx->module->d()->addLiteral(plain);
    }
    return ctx->module->d()->addLiteral(value);
}

void FuncDecl::placeLabel(LabelNode* label)
{
    label->position = static_cast<std::int32_t>(function->insns().size());
}

void FuncDecl::generate()
{
    FunctionPrivate* f = function->d();
    if (f->opaque || function->isExtern() || notCompiled || f->noCode || duplicate)
        return;
    for (std::size_t i = 0; i < RegisterSlots; ++i)
        ctx->operands[i] = Operand();
    m_registersReported = false;
    m_slotsReported = false;
    ctx->currentFunc = this;
    growInScratch(f->insns, ctx->codeScratch);
    growInScratch(f->lines, ctx->lineScratch);
    growInScratch(f->blocks, ctx->blockScratch);

    if (body)
        generateStatement(body, ctx, this);

    const bool endsInReturn = body && !body->items.empty()
                              && body->items.back()->kind == ReturnStmtKind;
    if (!endsInReturn) {
        const Location fl = function->location();
        const Location end(fl.file, sourceLast, fl.endLine, fl.endColumn, fl.endLine,
                           fl.endColumn);
        const auto first = static_cast<std::uint32_t>(f->insns.size());
        f->addBlock(ReturnStmtKind, first, first);
        emit(end, OpcodeReturn, noOperand());
    }
    f->handlerStart = static_cast<std::int32_t>(f->insns.size());
    if (errorHandler)
        errorHandler->generate(this);
    resolveJumps();
    keepAtSize(f->insns, ctx->codeScratch);
    keepAtSize(f->lines, ctx->lineScratch);
    keepAtSize(f->blocks, ctx->blockScratch);
}

void FuncDecl::resolveJumps()
{
    // A lambda written as an expression keeps its jumps in the enclosing
    // function's label table; labels of its own are made for statement bodies.
    try {
        function->d()->resolveJumps();
    } catch (const InsnFieldError& error) {
        function->location().report(118, error.what());
    }
}

} // namespace ulvar
