#pragma once

#include <cstdint>

namespace ulvar {

class LabelNode;
class Type;
class Value;
class Var;

// What the code generator hands to the encoder: a register, a variable, a
// literal of the module's pool, a label, a small number, or (while operators
// run) a temporary value.
class Operand {
public:
    enum Kind : std::uint32_t {
        VarKind = 0,
        LabelKind = 1,
        NumberKind = 2,
        ConstKind = 3,
        RegKind = 4,
        TmpKind = 5,
    };

    // the empty operand: register 0
    Operand() = default;
    explicit Operand(Var* var);
    explicit Operand(LabelNode* label);
    explicit Operand(unsigned char number);
    // a literal of the module's pool
    explicit Operand(unsigned int literalIndex);
    Operand(unsigned char reg, bool isAddress);
    explicit Operand(Value* value);

    Kind kind() const { return m_kind; }

    void setVar(Var* var);
    void setConst(unsigned int literalIndex);
    // replaces the payload only; meant for register operands
    void setReg(unsigned char reg, bool isAddress);
    void resetReg();

    // the field value of this operand (0 for a temporary value);
    // InsnFieldError for a variable or literal index beyond 32767
    int toCode() const;

    bool isValid() const { return !(m_kind == RegKind && m_payload.bits == 0); }
    bool isRegOperand() const { return m_kind == RegKind; }
    bool isConstOperand() const { return m_kind == ConstKind; }
    bool isVarOperand() const { return m_kind == VarKind; }
    // inline: the code generator asks it of every register before each statement
    bool isAddr() const
    {
        return m_kind == VarKind || (m_kind == RegKind && (m_payload.bits & AddressFlag) != 0);
    }
    Var* getVar() const { return m_kind == VarKind ? m_payload.var : nullptr; }
    Value* getTmp() const { return m_kind == TmpKind ? m_payload.value : nullptr; }
    LabelNode* getLabel() const { return m_kind == LabelKind ? m_payload.label : nullptr; }
    // the register number
    int id() const { return static_cast<int>(m_payload.bits & 0xFF); }

    // reads of the temporary value
    Type* realType() const;
    bool getBool() const;
    double getNum() const;
    char* getString() const;
    int getEnum() const;

    bool operator==(const Operand& other) const
    {
        return m_kind == other.m_kind && m_payload.bits == other.m_payload.bits;
    }

private:
    static constexpr std::uintptr_t AddressFlag = 0x100;

    Value& tmp() const;

    Kind m_kind = RegKind;
    union {
        std::uintptr_t bits;
        Var* var;
        LabelNode* label;
        Value* value;
    } m_payload{0};
};

} // namespace ulvar
