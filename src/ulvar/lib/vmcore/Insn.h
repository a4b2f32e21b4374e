#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ulvar {

// The 33 instructions of compiled code; 6 to 27 apply operator (opcode - 6).
enum Opcode : std::uint32_t {
    OpcodeCall = 0,
    OpcodeJmp = 1,
    OpcodeLoad = 2,
    OpcodeStore = 3,
    OpcodeMove = 4,
    OpcodeGetPtr = 5,
    OpcodeAdd = 6,
    OpcodeSub = 7,
    OpcodeMul = 8,
    OpcodeDiv = 9,
    OpcodeIDiv = 10,
    OpcodeMod = 11,
    OpcodeLe = 12,
    OpcodeLt = 13,
    OpcodeGe = 14,
    OpcodeGt = 15,
    OpcodeEq = 16,
    OpcodeNe = 17,
    OpcodeAnd = 18,
    OpcodeOr = 19,
    OpcodeXor = 20,
    OpcodeUMinus = 21,
    OpcodeNot = 22,
    OpcodeCompl = 23,
    OpcodePreInc = 24,
    OpcodePreDec = 25,
    OpcodePostInc = 26,
    OpcodePostDec = 27,
    OpcodeReturn = 28,
    OpcodePush = 29,
    OpcodePop = 30,
    OpcodeIBreak = 31,
    OpcodeNop = 32,
};

inline constexpr std::uint32_t OpcodeCount = 33;

// Field classes reported by DecodeOperands: an operand field gives its own
// class (0 register, 1 local, 2 module variable, 3 literal).
enum FieldClass : std::uint32_t {
    FieldRegister = 0,
    FieldLocal = 1,
    FieldModuleVar = 2,
    FieldLiteral = 3,
    FieldNumber = 4,
    FieldTarget = 5,
};

// Condition of a jmp (its N2 field).
enum JumpCondition : std::uint32_t {
    JumpAlways = 0,
    JumpIfTrue = 1,
    JumpIfFalse = 2,
    JumpTable = 3,
};

// Limits of the fields; values beyond them cannot be encoded.
inline constexpr std::uint32_t MaxRegister = 15;
inline constexpr std::uint32_t MaxOperandIndex = 0x7FFF; // 32767
inline constexpr std::uint32_t MaxArgumentCount = 255;
inline constexpr std::int32_t MinJumpDisplacement = -524288;
inline constexpr std::int32_t MaxJumpDisplacement = 524287;
inline constexpr std::uint32_t MaxJumpField = 0xFFFFF;

// Thrown by the encoders for a field value that does not fit its field (more
// than 255 arguments, a 32769th literal or variable, a jump too far): the
// word would otherwise silently mean something else. The compiler turns it
// into a diagnostic.
class InsnFieldError : public std::range_error {
public:
    using std::range_error::range_error;
};

std::uint32_t DecodeOpcode(std::uint32_t word);
// the mnemonic; "unknown insn" outside the table
const char* OpcodeName(std::uint32_t word);

// out[0] opcode, out[1..3] field values, out[5..7] their classes (out[4] and
// out[8] stay 0); returns the number of fields (0 to 3).
int DecodeOperands(std::uint32_t word, std::uint32_t out[9]);
// whether field i (0 to 2) of the opcode's format is an operand (O) field,
// whose class DecodeOperands reports as its top three bits
bool IsOperandField(std::uint32_t opcode, int field);

// Encoders, one per field format, fields in format order. O is an operand
// code (Operand::toCode), R a register, N2 a 2-bit number, N8 a count, L a jump
// field: a label identifier while generating, later a signed displacement.
std::uint32_t EncodeShortInsnB12C4(std::uint32_t opcode, std::uint32_t operand, std::uint32_t count);
std::uint32_t EncodeInsn(std::uint32_t opcode, std::uint32_t condition, std::int32_t target,
                         std::uint32_t reg);
std::uint32_t EncodeInsnB22C4(std::uint32_t opcode, std::uint32_t reg, std::uint32_t operand);
std::uint32_t EncodeInsnB8C4(std::uint32_t opcode, std::uint32_t operand, std::uint32_t reg);
std::uint32_t EncodeInsnB22C18D14(std::uint32_t opcode, std::uint32_t first, std::uint32_t second,
                                  std::uint32_t third);
std::uint32_t EncodeInsnB22C18(std::uint32_t opcode, std::uint32_t first, std::uint32_t second);
std::uint32_t EncodeInsnB8(std::uint32_t opcode, std::uint32_t operand);
std::uint32_t EncodeInsnB24C6(std::uint32_t opcode, std::uint32_t mode, std::uint32_t operand);
std::uint32_t EncodeOpcode(std::uint32_t opcode);

// The L field of a jmp word as a signed displacement.
std::int32_t JumpDisplacement(std::uint32_t field);

} // namespace ulvar
