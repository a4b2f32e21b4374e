#include "ulvar/lib/vmcore/Insn.h"

#include <string>

namespace ulvar {

namespace {

enum class Field : std::uint8_t { None, R, O, N2, N8, L };

struct FieldSpec {
    std::uint32_t width;
    std::uint32_t fixedClass; // the class of every field but O
};

constexpr FieldSpec specOf(Field field)
{
    switch (field) {
    case Field::R: return {4, FieldRegister};
    case Field::O: return {18, 0};
    case Field::N2: return {2, FieldNumber};
    case Field::N8: return {8, FieldNumber};
    case Field::L: return {20, FieldTarget};
    case Field::None: break;
    }
    return {0, 0};
}

struct Format {
    const char* name;
    Field fields[3];
};

using F = Field;
constexpr Format Formats[OpcodeCount] = {
    {"call", {F::O, F::N8, F::None}},
    {"jmp", {F::N2, F::L, F::R}},
    {"load", {F::R, F::O, F::None}},
    {"store", {F::O, F::R, F::None}},
    {"move", {F::R, F::O, F::None}},
    {"getptr", {F::R, F::O, F::None}},
    {"add", {F::R, F::R, F::R}},
    {"sub", {F::R, F::R, F::R}},
    {"mul", {F::R, F::R, F::R}},
    {"div", {F::R, F::R, F::R}},
    {"idiv", {F::R, F::R, F::R}},
    {"mod", {F::R, F::R, F::R}},
    {"le", {F::R, F::R, F::R}},
    {"lt", {F::R, F::R, F::R}},
    {"ge", {F::R, F::R, F::R}},
    {"gt", {F::R, F::R, F::R}},
    {"eq", {F::R, F::R, F::R}},
    {"ne", {F::R, F::R, F::R}},
    {"and", {F::R, F::R, F::R}},
    {"or", {F::R, F::R, F::R}},
    {"xor", {F::R, F::R, F::R}},
    {"uminus", {F::R, F::R, F::None}},
    {"not", {F::R, F::R, F::None}},
    {"compl", {F::R, F::R, F::None}},
    {"preinc", {F::R, F::O, F::None}},
    {"predec", {F::R, F::O, F::None}},
    {"postinc", {F::R, F::O, F::None}},
    {"postdec", {F::R, F::O, F::None}},
    {"return", {F::O, F::None, F::None}},
    {"push", {F::N2, F::O, F::None}},
    {"pop", {F::O, F::None, F::None}},
    {"ibreak", {F::None, F::None, F::None}},
    {"nop", {F::None, F::None, F::None}},
};

const char* fieldName(Field field)
{
    switch (field) {
    case Field::R: return "register";
    case Field::O: return "operand";
    case Field::N2: return "mode";
    case Field::N8: return "argument count";
    case Field::L: return "jump target";
    case Field::None: break;
    }
    return "field";
}

// Places the fields below the opcode, top down; refuses values that do not
// fit, since they would spill into the neighbouring field.
std::uint32_t encode(std::uint32_t opcode, Field f0, std::uint32_t v0, Field f1 = Field::None,
                     std::uint32_t v1 = 0, Field f2 = Field::None, std::uint32_t v2 = 0)
{
    if (opcode >= OpcodeCount)
        throw InsnFieldError("opcode " + std::to_string(opcode) + " does not exist");
    std::uint32_t word = 0;
    int top = 0; // bits below the opcode
    if (opcode <= OpcodeJmp) {
        word = opcode << 30;
        top = 30;
    } else {
        word = (opcode + 30) << 26;
        top = 26;
    }
    const Field fields[3] = {f0, f1, f2};
    const std::uint32_t values[3] = {v0, v1, v2};
    for (int i = 0; i < 3 && fields[i] != Field::None; ++i) {
        const std::uint32_t width = specOf(fields[i]).width;
        const std::uint32_t limit = (1u << width) - 1;
        if (values[i] > limit)
            throw InsnFieldError(std::string(fieldName(fields[i])) + " value "
                                 + std::to_string(values[i]) + " does not fit its "
                                 + std::to_string(width) + "-bit field");
        top -= static_cast<int>(width);
        word |= values[i] << top;
    }
    return word;
}

} // namespace

std::uint32_t DecodeOpcode(std::uint32_t word)
{
    if ((word & 0x80000000u) == 0)
        return word >> 30;
    return (word >> 26) - 30;
}

const char* OpcodeName(std::uint32_t word)
{
    const std::uint32_t opcode = DecodeOpcode(word);
    return opcode < OpcodeCount ? Formats[opcode].name : "unknown insn";
}

int DecodeOperands(std::uint32_t word, std::uint32_t out[9])
{
    for (int i = 0; i < 9; ++i)
        out[i] = 0;
    const std::uint32_t opcode = DecodeOpcode(word);
    out[0] = opcode;
    if (opcode >= OpcodeCount)
        return 0;
    std::uint32_t rest = opcode <= OpcodeJmp ? word << 2 : word << 6;
    int count = 0;
    for (Field field : Formats[opcode].fields) {
        if (field == Field::None)
            break;
        const FieldSpec spec = specOf(field);
        const std::uint32_t value = rest >> (32 - spec.width);
        rest = spec.width < 32 ? rest << spec.width : 0;
        if (field == Field::O) {
            out[1 + count] = value & 0x7FFF;
            out[5 + count] = value >> 15;
        } else {
            out[1 + count] = value;
            out[5 + count] = spec.fixedClass;
        }
        ++count;
    }
    return count;
}

bool IsOperandField(std::uint32_t opcode, int field)
{
    return opcode < OpcodeCount && field >= 0 && field < 3
        && Formats[opcode].fields[field] == Field::O;
}

std::uint32_t EncodeShortInsnB12C4(std::uint32_t opcode, std::uint32_t operand, std::uint32_t count)
{
    return encode(opcode, Field::O, operand, Field::N8, count);
}

std::uint32_t EncodeInsn(std::uint32_t opcode, std::uint32_t condition, std::int32_t target,
                         std::uint32_t reg)
{
    // a label identifier (0 and up) or a signed displacement
    if (target < MinJumpDisplacement || target > static_cast<std::int32_t>(MaxJumpField))
        throw InsnFieldError("jump target " + std::to_string(target)
                             + " does not fit its 20-bit field");
    return encode(opcode, Field::N2, condition, Field::L,
                  static_cast<std::uint32_t>(target) & MaxJumpField, Field::R, reg);
}

std::uint32_t EncodeInsnB22C4(std::uint32_t opcode, std::uint32_t reg, std::uint32_t operand)
{
    return encode(opcode, Field::R, reg, Field::O, operand);
}

std::uint32_t EncodeInsnB8C4(std::uint32_t opcode, std::uint32_t operand, std::uint32_t reg)
{
    return encode(opcode, Field::O, operand, Field::R, reg);
}

std::uint32_t EncodeInsnB22C18D14(std::uint32_t opcode, std::uint32_t first, std::uint32_t second,
                                  std::uint32_t third)
{
    return encode(opcode, Field::R, first, Field::R, second, Field::R, third);
}

std::uint32_t EncodeInsnB22C18(std::uint32_t opcode, std::uint32_t first, std::uint32_t second)
{
    return encode(opcode, Field::R, first, Field::R, second);
}

std::uint32_t EncodeInsnB8(std::uint32_t opcode, std::uint32_t operand)
{
    return encode(opcode, Field::O, operand);
}

std::uint32_t EncodeInsnB24C6(std::uint32_t opcode, std::uint32_t mode, std::uint32_t operand)
{
    return encode(opcode, Field::N2, mode, Field::O, operand);
}

std::uint32_t EncodeOpcode(std::uint32_t opcode)
{
    return encode(opcode, Field::None, 0);
}

std::int32_t JumpDisplacement(std::uint32_t field)
{
    field &= MaxJumpField;
    return (field & 0x80000u) ? static_cast<std::int32_t>(field) - 0x100000
                              : static_cast<std::int32_t>(field);
}

} // namespace ulvar
