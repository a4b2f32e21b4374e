/*
 * Holds one code generator operand as a kind plus a one-word union, and turns it into the field
 * value that the instruction encoders take. The kind decides which union member is valid, so
 * constructors and most setters write both together, and readers test the kind first.
 */
#include "ulvar/lib/vmcore/Operand.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/vmcore/Insn.h"

#include <string>

namespace ulvar {

namespace {

constexpr std::string_view kOperandSource = "src/ulvar/lib/vmcore/Operand";

// Takes 64 bits so that a large unsigned literal index stays positive and is refused, not wrapped.
int checkedIndex(std::int64_t index, const char* what)
{
    if (index < 0 || index > MaxOperandIndex)
        throw InsnFieldError(std::string(what) + " index " + std::to_string(index)
                             + " does not fit an operand (0 to 32767)");
    return static_cast<int>(index);
}

} // namespace

Operand::Operand(Var* var) : m_kind(VarKind)
{
    m_payload.var = var;
}

Operand::Operand(LabelNode* label) : m_kind(LabelKind)
{
    m_payload.label = label;
}

Operand::Operand(unsigned char number) : m_kind(NumberKind)
{
    m_payload.bits = number;
}

// The argument's type alone separates a literal index from a small number (unsigned char); a plain
// int is ambiguous and does not compile.
Operand::Operand(unsigned int literalIndex) : m_kind(ConstKind)
{
    m_payload.bits = literalIndex;
}

Operand::Operand(unsigned char reg, bool isAddress) : m_kind(RegKind)
{
    m_payload.bits = reg | (isAddress ? AddressFlag : 0);
}

Operand::Operand(Value* value) : m_kind(TmpKind)
{
    m_payload.value = value;
}

void Operand::setVar(Var* var)
{
    m_kind = VarKind;
    m_payload.var = var;
}

void Operand::setConst(unsigned int literalIndex)
{
    m_kind = ConstKind;
    m_payload.bits = literalIndex;
}

void Operand::setReg(unsigned char reg, bool isAddress)
{
    m_payload.bits = reg | (isAddress ? AddressFlag : 0);
}

// Equals a default-constructed operand, for which isValid is false. Register 0 with the address
// flag still counts as valid.
void Operand::resetReg()
{
    m_kind = RegKind;
    m_payload.bits = 0;
}

int Operand::toCode() const
{
    switch (m_kind) {
    case VarKind: {
        if (!m_payload.var)
            ThrowUnexpected(kOperandSource, __LINE__);
        const int index = checkedIndex(m_payload.var->index(), "variable");
        // The index fills the low 15 bits and the class the bits above: local 5 gives 0x8005,
        // module variable 5 gives 0x10005.
        return index | (m_payload.var->scope() == FunctionScope ? 0x8000 : 0x10000);
    }
    case LabelKind:
        if (!m_payload.label)
            ThrowUnexpected(kOperandSource, __LINE__);
        return m_payload.label->id;
    case NumberKind:
        return static_cast<int>(m_payload.bits & 0xFF);
    case ConstKind:
        return checkedIndex(static_cast<std::int64_t>(m_payload.bits), "literal") | 0x18000;
    case RegKind:
        // id() drops the address flag, which has no place in the instruction word.
        return id();
    case TmpKind:
        return 0;
    }
    ThrowUnexpected(kOperandSource, __LINE__);
}

// The value readers below go through this check, so a payload of another kind is never
// dereferenced as a Value.
Value& Operand::tmp() const
{
    if (m_kind != TmpKind || !m_payload.value)
        ThrowUnexpected(kOperandSource, __LINE__);
    return *m_payload.value;
}

Type* Operand::realType() const { return tmp().realType(); }
bool Operand::getBool() const { return tmp().getBool(); }
double Operand::getNum() const { return tmp().getNum(); }
char* Operand::getString() const { return tmp().getString(); }
int Operand::getEnum() const { return tmp().getEnum(); }

} // namespace ulvar
