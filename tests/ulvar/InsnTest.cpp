/*
 * Pins the exact bits of 32-bit instruction words and the text they are listed as. Operands turn
 * into codes, encoders shift the codes into their fields, and DecodeOperands and insnToString take
 * the words apart again. An operand code has its class in the bits from 15 up and an index below:
 * 0x8000 plus the index for a local, 0x10000 for a module variable, 0x18000 for a literal, and the
 * bare number for a register. The jump tests add words that carry label ids and let resolveJumps
 * replace them with displacements.
 */
#include "TestSupport.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/vmcore/Insn.h"
#include "ulvar/lib/vmcore/Operand.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// A module with six variables (the last is "target"), the literals 1, "a"
// and 2.5, and a function "main" with one local "count".
class InsnFixture : public ::testing::Test {
protected:
    // The order fixes the indexes the tests use: target is module variable 5, and the literals are
    // numbered 0, 1 and 2.
    void SetUp() override
    {
        module = fixture.module("m", false);
        for (const char* name : {"v0", "v1", "v2", "v3", "v4", "target"})
            module->createVar(name, CommonVar, numType(), ModuleScope, fixture.at(1));
        module->d()->addLiteral(Value(1.0));
        module->d()->addLiteral(Value(text));
        module->d()->addLiteral(Value(2.5));
        function = module->createFunction("main", voidType(), ModuleScope, fixture.at(2));
        local = function->d()->createVar(CommonVar, "count", numType(), fixture.at(3));
    }

    // Lists one word as the only instruction, at pc 0. insns and lines are cleared together
    // because they run in parallel, one line for each word.
    std::string listing(std::uint32_t word)
    {
        function->d()->insns.clear();
        function->d()->lines.clear();
        function->d()->addInsn(word, 1);
        return function->insnToString(0);
    }

    TaskFixture fixture;
    Module* module = nullptr;
    Function* function = nullptr;
    Var* local = nullptr;
    char text[2] = "a";
};

} // namespace

TEST_F(InsnFixture, GoldenWordsAndTheirListing)
{
    Var* target = module->vars()[5];
    struct Case {
        const char* what;
        std::function<std::uint32_t()> encode;
        std::uint32_t word;
        const char* text;
    };
    // For the call, target has code 0x10005; shifted by 12 it gives 0x10005000, and the count 2
    // shifted by 4 adds 0x20. The opcode bits of a call are zero, so the leading 1 comes from the
    // operand class. Jumps count from the next instruction, so -1 is the jump itself, stored as
    // 0xFFFFF in 20 bits. The listing shows that as 1048575 when no label stands at the target.
    const Case cases[] = {
        {"return without operand", [] { return EncodeInsnB8(OpcodeReturn, Operand().toCode()); },
         0xE8000000, "return\t%0"},
        {"push literal 2 by value",
         [] { return EncodeInsnB24C6(OpcodePush, 0, Operand(2u).toCode()); }, 0xEC600080,
         "push\t0, 2.5"},
        {"call module variable 5 with 2 arguments",
         [&] { return EncodeShortInsnB12C4(OpcodeCall, Operand(target).toCode(), 2); }, 0x10005020,
         "call\t@target, 2"},
        {"add registers 1, 2, 3", [] { return EncodeInsnB22C18D14(OpcodeAdd, 1, 2, 3); },
         0x9048C000, "add\t%1, %2, %3"},
        {"jump to itself", [] { return EncodeInsn(OpcodeJmp, JumpAlways, -1, 0); }, 0x4FFFFF00,
         "jmp\t0, 1048575, %0"},
        {"jump to the next", [] { return EncodeInsn(OpcodeJmp, JumpAlways, 0, 0); }, 0x40000000,
         "jmp\t0, 0, %0"},
        {"load local", [&] { return EncodeInsnB22C4(OpcodeLoad, 1, Operand(local).toCode()); },
         0x80480000, "load\t%1, %count"},
        {"store into module variable",
         [&] { return EncodeInsnB8C4(OpcodeStore, Operand(target).toCode(), 4); }, 0x85000540,
         "store\t@target, %4"},
        {"not", [] { return EncodeInsnB22C18(OpcodeNot, 2, 3); }, 0xD08C0000, "not\t%2, %3"},
        {"push literal 1 by reference",
         [] { return EncodeInsnB24C6(OpcodePush, 1, Operand(1u).toCode()); }, 0xED600040,
         "push\t1, \"a\""},
        {"nop", [] { return EncodeOpcode(OpcodeNop); }, 0xF8000000, "nop\t"},
        {"ibreak", [] { return EncodeOpcode(OpcodeIBreak); }, 0xF4000000, "ibreak\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.encode(), c.word) << std::hex << c.encode();
        // Lists the expected word, not the encoded one, so an encoder error cannot hide in the
        // listing.
        EXPECT_EQ(listing(c.word), c.text);
    }
    EXPECT_EQ(listing(0xFC000000), "unknown insn\t");
    // an operand of the unused class 4 is not printed as a plain number
    EXPECT_THROW(listing(0xEC800000), BaseError);
    EXPECT_STREQ(OpcodeName(0xFC000000), "unknown insn");
}

TEST(Insn, DecodeOperands)
{
    struct Case {
        std::uint32_t word;
        int count;
        // The opcode in slot 0, up to four operand values in slots 1 to 4, and their field kinds
        // in 5 to 8; unused slots stay 0.
        std::array<std::uint32_t, 9> out;
    };
    const Case cases[] = {
        {0x00000000, 2, {OpcodeCall, 0, 0, 0, 0, FieldRegister, FieldNumber, 0, 0}},
        {0x10005020, 2, {OpcodeCall, 5, 2, 0, 0, FieldModuleVar, FieldNumber, 0, 0}},
        {0x4FFFFF00, 3, {OpcodeJmp, 0, 0xFFFFF, 0, 0, FieldNumber, FieldTarget, FieldRegister, 0}},
        {0x80000000, 2, {OpcodeLoad, 0, 0, 0, 0, FieldRegister, FieldRegister, 0, 0}},
        {0x9048C000, 3, {OpcodeAdd, 1, 2, 3, 0, FieldRegister, FieldRegister, FieldRegister, 0}},
        // push by reference of module variable 5: N2 = 1, O = 0x10005
        {0xED400140, 2, {OpcodePush, 1, 5, 0, 0, FieldNumber, FieldModuleVar, 0, 0}},
        {0xF8000000, 0, {OpcodeNop, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0xFC000000, 0, {33, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        std::array<std::uint32_t, 9> out{};
        EXPECT_EQ(DecodeOperands(c.word, out.data()), c.count);
        EXPECT_EQ(out, c.out);
    }
    EXPECT_EQ(EncodeInsnB24C6(OpcodePush, 1, 0x10005), 0xED400140u);
    // The field is signed in 20 bits: all ones is -1, and 0x7FFFF is the largest forward jump.
    EXPECT_EQ(JumpDisplacement(0xFFFFF), -1);
    EXPECT_EQ(JumpDisplacement(0x7FFFF), 524287);
}

TEST_F(InsnFixture, Operand_KindsAndCodes)
{
    // SetUp already made count as local 0, so these 32767 variables end at index 32767, the
    // largest that fits 15 bits.
    for (int i = 1; i <= 32767; ++i)
        function->d()->createVar(CommonVar, "x" + std::to_string(i), numType(), Location());
    Var* last = function->vars().back();
    ASSERT_EQ(last->index(), 32767);
    const std::uint32_t word = EncodeInsnB22C4(OpcodeMove, 1, Operand(last).toCode());
    std::uint32_t fields[9];
    DecodeOperands(word, fields);
    EXPECT_EQ(fields[2], 32767u);
    EXPECT_EQ(fields[6], FieldLocal);
    EXPECT_EQ(Operand(last).toCode(), 0xFFFF);

    // Index 32768 would need bit 15, which belongs to the operand class.
    Var* tooMany = function->d()->createVar(CommonVar, "overflow", numType(), Location());
    EXPECT_THROW(Operand(tooMany).toCode(), InsnFieldError);
    EXPECT_THROW(Operand(32768u).toCode(), InsnFieldError);
    EXPECT_EQ(Operand(32767u).toCode(), 0x18000 | 32767);

    // An empty operand is not valid, yet it counts as a register and encodes as 0, which is listed
    // as %0.
    Operand empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_TRUE(empty.isRegOperand());
    Operand reg(static_cast<unsigned char>(3), true);
    EXPECT_TRUE(reg.isAddr());
    EXPECT_EQ(reg.id(), 3);
    // The address flag leaves no trace in the code.
    EXPECT_EQ(reg.toCode(), 3);
    reg.setReg(4, false);
    EXPECT_FALSE(reg.isAddr());
    EXPECT_EQ(reg, Operand(static_cast<unsigned char>(4), false));
    reg.resetReg();
    EXPECT_EQ(reg, Operand());
    EXPECT_TRUE(Operand(local).isAddr());
    EXPECT_EQ(Operand(local).getVar(), local);
    EXPECT_EQ(Operand(static_cast<unsigned char>(7)).toCode(), 7);
    Value value(1.5);
    EXPECT_EQ(Operand(&value).getNum(), 1.5);
    EXPECT_EQ(Operand(&value).toCode(), 0);
}

TEST(Insn, Encoders_RefuseValuesBeyondTheirFields)
{
    // 255 fills the 8-bit count: 0xFF shifted by 4 is 0xFF0. Registers have 4 bits, operand codes
    // 18 and the first push field 2, so 16, 0x40000 and 4 are the first values too large for them.
    EXPECT_EQ(EncodeShortInsnB12C4(OpcodeCall, 0x10005, 255), 0x10005FF0u);
    EXPECT_THROW(EncodeShortInsnB12C4(OpcodeCall, 0x10005, 256), InsnFieldError);
    EXPECT_THROW(EncodeInsnB22C18D14(OpcodeAdd, 16, 1, 1), InsnFieldError);
    EXPECT_THROW(EncodeInsnB8(OpcodeReturn, 0x40000), InsnFieldError);
    EXPECT_THROW(EncodeInsnB24C6(OpcodePush, 4, 0), InsnFieldError);
    EXPECT_THROW(EncodeInsn(OpcodeJmp, 0, -524289, 0), InsnFieldError);
    EXPECT_THROW(EncodeInsn(OpcodeJmp, 0, 0x100000, 0), InsnFieldError);
    // -524288 is 0x80000 in 20 bits, and shifted by 8 it becomes 0x8000000.
    EXPECT_EQ(EncodeInsn(OpcodeJmp, 0, -524288, 0), 0x48000000u);
    EXPECT_THROW(EncodeOpcode(33), InsnFieldError);
}

TEST_F(InsnFixture, JumpFixUp_DisplacementsAndLabels)
{
    FunctionPrivate* d = function->d();
    d->insns.clear();
    d->lines.clear();
    // Unnamed labels are named by their order of creation, counted from 1. Ids are separate and
    // change when the labels are sorted.
    LabelNode* end = d->createLabel("", fixture.at(5), true);
    LabelNode* next = d->createLabel("", fixture.at(5), false);
    LabelNode* third = d->createLabel("", fixture.at(5), false);
    EXPECT_EQ(third->name, "3");
    EXPECT_EQ(d->findLabel("2"), next);

    // Until resolveJumps runs, the target field holds the label's id, so a jump can be written
    // before its label has a position.
    d->addInsn(EncodeInsn(OpcodeJmp, JumpIfFalse, end->id, 1), 1); // 0 -> end (3)
    d->addInsn(EncodeInsn(OpcodeJmp, JumpAlways, next->id, 0), 2); // 1 -> next (2)
    next->position = 2;
    d->addInsn(EncodeOpcode(OpcodeNop), 2);
    end->position = 3;
    d->addInsn(EncodeOpcode(OpcodeNop), 3);
    third->position = 0;
    d->resolveJumps();

    // The displacement is the label's position minus the pc after the jump: 3 - 1 = 2 here, and 2
    // - 2 = 0 for the second jump.
    EXPECT_EQ(d->insns[0], EncodeInsn(OpcodeJmp, JumpIfFalse, 2, 1));
    EXPECT_EQ(d->insns[1], EncodeInsn(OpcodeJmp, JumpAlways, 0, 0));
    // sorted by position and renumbered
    ASSERT_EQ(d->labels.size(), 3u);
    EXPECT_EQ(d->labels[0], third);
    EXPECT_EQ(d->labels[1], next);
    EXPECT_EQ(d->labels[2], end);
    EXPECT_EQ(end->id, 2);
    EXPECT_EQ(function->insnToString(0), "jmp\t2, L1, %1");
    EXPECT_EQ(function->insnToString(1), "jmp\t0, L2, %0");

    d->addInsn(EncodeInsn(OpcodeJmp, JumpAlways, -1, 0), 4);
    EXPECT_EQ(function->insnToString(4), "jmp\t0, 1048575, %0");
    // The listing looks for a label at the target each time, so the same word now shows the name.
    d->createLabel("spin", fixture.at(6), false)->position = 4;
    EXPECT_EQ(function->insnToString(4), "jmp\t0, Lspin, %0");
}

TEST_F(InsnFixture, JumpFixUp_RefusesTooFarJumps)
{
    FunctionPrivate* d = function->d();
    d->insns.clear();
    d->lines.clear();
    LabelNode* far = d->createLabel("far", Location(), true);
    d->addInsn(EncodeInsn(OpcodeJmp, JumpAlways, far->id, 0), 1);
    // The jump sits at pc 0 and the nops fill pcs 1 to 524288, so position 524289 is just past the
    // last instruction.
    for (int i = 0; i < 524288; ++i)
        d->addInsn(EncodeOpcode(OpcodeNop), 1);
    far->position = 524289; // displacement 524288
    EXPECT_THROW(d->resolveJumps(), InsnFieldError);
    // The failed call must leave the label id in the jump, or the next call could not resolve it.
    far->position = 524288;
    d->resolveJumps();
    // The shift moves the displacement to the bottom; the opcode bits still above it are ignored.
    EXPECT_EQ(JumpDisplacement(d->insns[0] >> 8), 524287);

    LabelNode* lost = d->createLabel("lost", Location(), true);
    d->addInsn(EncodeInsn(OpcodeJmp, JumpAlways, lost->id, 0), 1);
    EXPECT_THROW(d->resolveJumps(), BaseError) << "a label never placed";
}
