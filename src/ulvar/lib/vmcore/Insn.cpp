/*
 * Packs and unpacks the 32-bit instruction words of compiled code. The opcode sits in the top bits
 * and the fields follow it from high to low without gaps, so unused bits at the bottom are zero.
 * Each public encoder fixes one field layout and passes it to encode, which checks every value
 * before placing it, whereas decoding looks the layout up in Formats by opcode. Both directions
 * take the field widths from specOf. An encoder must be given an opcode whose Formats row has the
 * same layout, because encode does not compare the two.
 */
#include "ulvar/lib/vmcore/Insn.h"

#include <string>

namespace ulvar {

namespace {

enum class InsnField : std::uint8_t { None, R, O, N2, N8, L };

struct FieldSpec {
    std::uint32_t width;
    std::uint32_t fixedClass; // the class of every field but O
};

// None gives width 0; the encoding and decoding loops both stop at it before they use the width.
constexpr FieldSpec specOf(InsnField field)
{
    switch (field) {
    case InsnField::R: return {4, FieldRegister};
    // The 0 is only a placeholder, since an operand carries its class in its own top three bits.
    case InsnField::O: return {18, 0};
    case InsnField::N2: return {2, FieldNumber};
    case InsnField::N8: return {8, FieldNumber};
    case InsnField::L: return {20, FieldTarget};
    case InsnField::None: break;
    }
    return {0, 0};
}

struct Format {
    const char* name;
    InsnField fields[3];
};

using InsnF = InsnField;
// Indexed directly by opcode, so the rows must stay in the order of the Opcode enum. The first
// None in a row ends its field list.
constexpr Format Formats[OpcodeCount] = {
    {"call", {InsnF::O, InsnF::N8, InsnF::None}},
    {"jmp", {InsnF::N2, InsnF::L, InsnF::R}},
    {"load", {InsnF::R, InsnF::O, InsnF::None}},
    {"store", {InsnF::O, InsnF::R, InsnF::None}},
    {"move", {InsnF::R, InsnF::O, InsnF::None}},
    {"getptr", {InsnF::R, InsnF::O, InsnF::None}},
    {"add", {InsnF::R, InsnF::R, InsnF::R}},
    {"sub", {InsnF::R, InsnF::R, InsnF::R}},
    {"mul", {InsnF::R, InsnF::R, InsnF::R}},
    {"div", {InsnF::R, InsnF::R, InsnF::R}},
    {"idiv", {InsnF::R, InsnF::R, InsnF::R}},
    {"mod", {InsnF::R, InsnF::R, InsnF::R}},
    {"le", {InsnF::R, InsnF::R, InsnF::R}},
    {"lt", {InsnF::R, InsnF::R, InsnF::R}},
    {"ge", {InsnF::R, InsnF::R, InsnF::R}},
    {"gt", {InsnF::R, InsnF::R, InsnF::R}},
    {"eq", {InsnF::R, InsnF::R, InsnF::R}},
    {"ne", {InsnF::R, InsnF::R, InsnF::R}},
    {"and", {InsnF::R, InsnF::R, InsnF::R}},
    {"or", {InsnF::R, InsnF::R, InsnF::R}},
    {"xor", {InsnF::R, InsnF::R, InsnF::R}},
    {"uminus", {InsnF::R, InsnF::R, InsnF::None}},
    {"not", {InsnF::R, InsnF::R, InsnF::None}},
    {"compl", {InsnF::R, InsnF::R, InsnF::None}},
    {"preinc", {InsnF::R, InsnF::O, InsnF::None}},
    {"predec", {InsnF::R, InsnF::O, InsnF::None}},
    {"postinc", {InsnF::R, InsnF::O, InsnF::None}},
    {"postdec", {InsnF::R, InsnF::O, InsnF::None}},
    {"return", {InsnF::O, InsnF::None, InsnF::None}},
    {"push", {InsnF::N2, InsnF::O, InsnF::None}},
    {"pop", {InsnF::O, InsnF::None, InsnF::None}},
    {"ibreak", {InsnF::None, InsnF::None, InsnF::None}},
    {"nop", {InsnF::None, InsnF::None, InsnF::None}},
};

const char* insnFieldName(InsnField field)
{
    switch (field) {
    case InsnField::R: return "register";
    case InsnField::O: return "operand";
    case InsnField::N2: return "mode";
    case InsnField::N8: return "argument count";
    case InsnField::L: return "jump target";
    case InsnField::None: break;
    }
    return "field";
}

// Kept out of line, like refuseField, so that building the message is not copied into every
// encoder that encode is inlined into.
[[noreturn, gnu::cold, gnu::noinline]] void refuseOpcode(std::uint32_t opcode)
{
    throw InsnFieldError("opcode " + std::to_string(opcode) + " does not exist");
}

[[noreturn, gnu::cold, gnu::noinline]] void refuseField(InsnField field, std::uint32_t value)
{
    throw InsnFieldError(std::string(insnFieldName(field)) + " value " + std::to_string(value)
                         + " does not fit its " + std::to_string(specOf(field).width)
                         + "-bit field");
}

// Places the fields below the opcode, top down; refuses values that do not
// fit, since they would spill into the neighbouring field. Inlined into each
// encoder, whose field formats are constants: the compiler generates every
// instruction word, so the loop over the formats is not run for each.
[[gnu::always_inline]] inline std::uint32_t encode(std::uint32_t opcode, InsnField f0,
                                                   std::uint32_t v0,
                                                   InsnField f1 = InsnField::None,
                                                   std::uint32_t v1 = 0,
                                                   InsnField f2 = InsnField::None,
                                                   std::uint32_t v2 = 0)
{
    if (opcode >= OpcodeCount)
        refuseOpcode(opcode);
    std::uint32_t word = 0;
    int top = 0; // bits below the opcode
    // call and jmp use a two-bit opcode, 0 or 1, which leaves the top bit clear and 30 bits for
    // fields. The others use six bits holding opcode + 30, a value from 32 to 62, so their top bit
    // is set and DecodeOpcode can tell the two forms apart.
    if (opcode <= OpcodeJmp) {
        word = opcode << 30;
        top = 30;
    } else {
        word = (opcode + 30) << 26;
        top = 26;
    }
    const InsnField fields[3] = {f0, f1, f2};
    const std::uint32_t values[3] = {v0, v1, v2};
    // For add with registers 1, 2 and 3 the opcode part is 36 << 26 and the fields land at shifts
    // 22, 18 and 14, which gives 0x9048C000.
    for (int i = 0; i < 3 && fields[i] != InsnField::None; ++i) {
        const std::uint32_t width = specOf(fields[i]).width;
        const std::uint32_t limit = (1u << width) - 1;
        if (values[i] > limit)
            refuseField(fields[i], values[i]);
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
    // Six set bits (63) yield 33, which equals OpcodeCount, so the result must be range-checked
    // before it indexes Formats.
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
    // Set even for an unknown opcode. A return of 0 also occurs for ibreak and nop, so out[0] is
    // what tells these cases apart.
    out[0] = opcode;
    if (opcode >= OpcodeCount)
        return 0;
    // Drops the opcode bits, so that the next field to read always starts at the top bit of rest.
    std::uint32_t rest = opcode <= OpcodeJmp ? word << 2 : word << 6;
    int count = 0;
    for (InsnField field : Formats[opcode].fields) {
        // Has to come before the shifts: None has width 0, and shifting a 32-bit value by 32 is
        // undefined.
        if (field == InsnField::None)
            break;
        const FieldSpec spec = specOf(field);
        const std::uint32_t value = rest >> (32 - spec.width);
        rest = spec.width < 32 ? rest << spec.width : 0;
        if (field == InsnField::O) {
            // Operand code 0x18005 splits into index 5 and class 3, a literal.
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
    // The range tests come first because both numbers index the table.
    return opcode < OpcodeCount && field >= 0 && field < 3
        && Formats[opcode].fields[field] == InsnField::O;
}

std::uint32_t EncodeShortInsnB12C4(std::uint32_t opcode, std::uint32_t operand, std::uint32_t count)
{
    return encode(opcode, InsnField::O, operand, InsnField::N8, count);
}

std::uint32_t EncodeInsn(std::uint32_t opcode, std::uint32_t condition, std::int32_t target,
                         std::uint32_t reg)
{
    // a label identifier (0 and up) or a signed displacement
    if (target < MinJumpDisplacement || target > static_cast<std::int32_t>(MaxJumpField))
        throw InsnFieldError("jump target " + std::to_string(target)
                             + " does not fit its 20-bit field");
    // The mask keeps the low 20 bits of the two's complement form, so -1 becomes 0xFFFFF.
    // Unmasked, a negative target would fail the width check in encode.
    return encode(opcode, InsnField::N2, condition, InsnField::L,
                  static_cast<std::uint32_t>(target) & MaxJumpField, InsnField::R, reg);
}

std::uint32_t EncodeInsnB22C4(std::uint32_t opcode, std::uint32_t reg, std::uint32_t operand)
{
    return encode(opcode, InsnField::R, reg, InsnField::O, operand);
}

std::uint32_t EncodeInsnB8C4(std::uint32_t opcode, std::uint32_t operand, std::uint32_t reg)
{
    return encode(opcode, InsnField::O, operand, InsnField::R, reg);
}

std::uint32_t EncodeInsnB22C18D14(std::uint32_t opcode, std::uint32_t first, std::uint32_t second,
                                  std::uint32_t third)
{
    return encode(opcode, InsnField::R, first, InsnField::R, second, InsnField::R, third);
}

std::uint32_t EncodeInsnB22C18(std::uint32_t opcode, std::uint32_t first, std::uint32_t second)
{
    return encode(opcode, InsnField::R, first, InsnField::R, second);
}

std::uint32_t EncodeInsnB8(std::uint32_t opcode, std::uint32_t operand)
{
    return encode(opcode, InsnField::O, operand);
}

std::uint32_t EncodeInsnB24C6(std::uint32_t opcode, std::uint32_t mode, std::uint32_t operand)
{
    return encode(opcode, InsnField::N2, mode, InsnField::O, operand);
}

std::uint32_t EncodeOpcode(std::uint32_t opcode)
{
    // None in first place ends the field loop at once, so nop becomes 62 << 26, or 0xF8000000.
    return encode(opcode, InsnField::None, 0);
}

// Sign-extends from bit 19: 0x7FFFF stays 524287 and 0xFFFFF becomes -1. Meant for a field that
// already holds a displacement, as a label identifier of 0x80000 or more would come out negative.
std::int32_t JumpDisplacement(std::uint32_t field)
{
    field &= MaxJumpField;
    return (field & 0x80000u) ? static_cast<std::int32_t>(field) - 0x100000
                              : static_cast<std::int32_t>(field);
}

} // namespace ulvar
