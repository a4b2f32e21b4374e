#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace ulvar {

class ContextInterface;

// Operator numbers shared by the type system, the compiler and the virtual
// machine. For 0 to 21 the instruction's opcode is the number + 6.
enum OpKind : std::int32_t {
    OpAdd = 0,
    OpSub = 1,
    OpMul = 2,
    OpDiv = 3,
    OpIDiv = 4,
    OpMod = 5,
    OpLe = 6,
    OpLt = 7,
    OpGe = 8,
    OpGt = 9,
    OpEq = 10,
    OpNe = 11,
    OpBitAnd = 12,
    OpBitOr = 13,
    OpBitXor = 14,
    OpUMinus = 15,
    OpNot = 16,
    OpCompl = 17,
    OpPreInc = 18,
    OpPreDec = 19,
    OpPostInc = 20,
    OpPostDec = 21,
    OpUPlus = 22,
    OpAnd = 23,
    OpOr = 24,
    OpUnused = 25,
    OpElementCount = 26,
    OpElementAt = 27,
};

// What went wrong in an operator; 0 asks the callback for its context.
enum OpError : std::int32_t {
    OpNoError = 0,
    OpDivideByZero = 1,
    OpNotInteger = 2,
    OpOutOfBounds = 3,
    OpIllegalOperand = 4,
    // the compiler's follow-up note at a declaration after an OpOutOfBounds
    OpDeclarationNote = 5,
};

// The operator's text in diagnostics ("+", "DIV", "|", ...); empty for 25 to 27
// and for numbers outside the table.
std::string_view OpKindText(OpKind kind);

// Called with OpNoError it returns the context whose arena receives new
// values; with an error it reports the error for that operator and returns
// null. An empty callback reports nothing, and checks that exist only to
// report are skipped.
using OpErrorCallback = std::function<ContextInterface*(OpKind, OpError)>;

} // namespace ulvar
