#pragma once

#include "ulvar/lib/basic/OpKind.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/common/Location.h"

#include <algorithm>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ulvar {

class Field;
class FuncDecl;
class Function;
class LabelNode;
class Module;
class Operand;
class ParseContext;
class Type;
class Var;

enum ExprKind : std::int32_t {
    LiteralExprKind = 0,
    EntireVarExprKind = 1,
    ComponentExprKind = 2,
    ElementExprKind = 3,
    EnumConstExprKind = 4,
    AggregateExprKind = 5,
    ExprListKind = 6,
    CallExprKind = 7,
    BinaryOpExprKind = 9,
    UnaryOpExprKind = 10,
    ArgExprKind = 11,
};

// Base of every expression node. Nodes live in the compiler's arena and are
// never freed one by one.
class Expr {
public:
    Expr(std::int32_t kind, ParseContext* ctx, Type* type, const Location& loc);
    virtual ~Expr();
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;

    // the compile-time value for the expected type, or none
    virtual std::optional<Value> evaluate(Type* expected);
    virtual bool check();
    // reports when the expression does not fit the expected type
    virtual void checkType(Type* expected);
    virtual Operand* generate(FuncDecl* fd);

    bool checkWith(bool allowAggregate);
    // The result of generate() brought into a usable operand. Flag 1: an
    // address may be returned as it is; flag 2: a literal may.
    Operand* generateValue(FuncDecl* fd, int flags);
    // the value as an integer when it is a constant integral number
    bool constInt(int& out);
    // the variable written through this expression, or null
    Var* lvalueVar();
    bool isVoidLiteral() const;
    bool isLiteral() const { return kind == LiteralExprKind; }
    bool isEntireVar() const { return kind == EntireVarExprKind; }
    bool isLvalue() const
    {
        return kind == EntireVarExprKind || kind == ComponentExprKind || kind == ElementExprKind;
    }
    bool isAggregate() const { return kind == AggregateExprKind; }
    bool isCall() const { return kind == CallExprKind; }
    // 1 more than the tallest operand: how deep the recursive passes go
    static std::uint32_t heightOf(const Expr* e) { return e ? e->height : 0; }
    void growOver(const Expr* operand) { height = std::max(height, heightOf(operand) + 1); }

    Location location;
    Type* type = nullptr;
    ParseContext* ctx = nullptr;
    std::int32_t kind = 0;
    std::uint32_t height = 1;
};

class LiteralExpr : public Expr {
public:
    LiteralExpr(ParseContext* ctx, bool truth, const Location& loc);
    LiteralExpr(ParseContext* ctx, double number, const Location& loc);
    // the text must outlive the node (an interned or arena string)
    LiteralExpr(ParseContext* ctx, const char* text, const Location& loc);
    LiteralExpr(ParseContext* ctx, const Value& value, const Location& loc);
    // the void literal
    LiteralExpr(ParseContext* ctx, const Location& loc);
    ~LiteralExpr() override;

    std::optional<Value> evaluate(Type* expected) override;
    bool check() override;
    Operand* generate(FuncDecl* fd) override;

    Value value;
};

class EntireVarExpr : public Expr {
public:
    EntireVarExpr(ParseContext* ctx, Var* var, const Location& loc);
    ~EntireVarExpr() override;

    std::optional<Value> evaluate(Type* expected) override;
    bool check() override;
    void checkType(Type* expected) override;
    Operand* generate(FuncDecl* fd) override;

    Var* var = nullptr;
};

// A list of expressions: array dimensions, index lists, aggregate elements.
class ExprList : public Expr {
public:
    ExprList(ParseContext* ctx, Expr* first, const Location& loc);
    ~ExprList() override;

    bool check() override;

    std::pmr::vector<Expr*> items;
};

// The array type that a declaration's dimension list gives for the element
// type, or none after a report.
std::optional<Type*> arrayTypeFromDims(ExprList* dims, Module* module, Type* element);

// A record field: base.fieldName
class ComponentExpr : public Expr {
public:
    // the name must outlive the node (an interned or arena string)
    ComponentExpr(ParseContext* ctx, Expr* base, std::string_view fieldName, const Location& loc);
    ~ComponentExpr() override;

    std::optional<Value> evaluate(Type* expected) override;
    bool check() override;
    Operand* generate(FuncDecl* fd) override;

    Expr* base = nullptr;
    std::string_view fieldName;
    Field* field = nullptr;
};

// An array element, or a record component by position: base[index]
class ElementExpr : public Expr {
public:
    ElementExpr(ParseContext* ctx, Expr* base, Expr* index, const Location& loc);
    ~ElementExpr() override;

    std::optional<Value> evaluate(Type* expected) override;
    bool check() override;
    void checkType(Type* expected) override;
    Operand* generate(FuncDecl* fd) override;

    Expr* base = nullptr;
    Expr* index = nullptr;

private:
    // the type system's failures of this element access, at the index
    OpErrorCallback errorCallback();
    // Folding a constant initialiser (pass 1) and checking it (pass 2) meet
    // the same index out of range: it is one error, reported once.
    bool m_outOfBoundsReported = false;
};

// An enum member written with its type's name: TYPE::member
class EnumConstExpr : public Expr {
public:
    EnumConstExpr(ParseContext* ctx, Type* enumType, std::string_view memberName,
                  const Location& loc);
    ~EnumConstExpr() override;

    std::optional<Value> evaluate(Type* expected) override;
    bool check() override;
    Operand* generate(FuncDecl* fd) override;

    Type* enumType = nullptr;
    std::string_view memberName;
    Value value;
};

// A braced list giving a whole record or array value. It generates nothing
// itself: assignments, initializers and calls consume it.
class AggregateExpr : public Expr {
public:
    // takes over the elements and the location of the list
    AggregateExpr(ParseContext* ctx, ExprList* list);
    ~AggregateExpr() override;

    std::optional<Value> evaluate(Type* expected) override;
    bool check() override;
    void checkType(Type* expected) override;
    Operand* generate(FuncDecl* fd) override;

    std::pmr::vector<Expr*> items;
};

// One argument of a call.
class ArgExpr : public Expr {
public:
    // name is empty for a positional argument
    ArgExpr(ParseContext* ctx, std::string_view name, Expr* expr, const Location& loc);
    ~ArgExpr() override;

    bool check() override;
    Operand* generate(FuncDecl* fd) override;

    std::string_view name;
    Expr* expr = nullptr;
    Function* callee = nullptr;
    bool byRef = false;
    // the expression a lazily bound argument stands for
    Expr* lazyExpr = nullptr;
};

// A call of a routine, optionally through a receiver (qualifier.name(...)).
// Checking finds the callee (overloads included), matches the arguments to
// its parameters and rewrites what cannot be pushed as it stands.
class CallExpr : public Expr {
public:
    CallExpr(ParseContext* ctx, Expr* qualifier, std::string_view name, ArgExpr* first,
             ExprList* list, const Location& loc);
    ~CallExpr() override;

    bool check() override;
    void checkType(Type* expected) override;
    Operand* generate(FuncDecl* fd) override;

    bool checkArg(Var* param, ArgExpr* arg);
    bool checkPrint();

    // callee resolution
    std::string resolveCallee(const std::string& fullName);
    std::string signatureName(const std::string& fullName);
    std::string findOverload(const std::string& fullName);
    struct ParamDescriptor {
        std::string typeName;
        bool optional = false;
    };
    static std::vector<ParamDescriptor> splitParams(std::string_view text);
    static bool typeNamesMatch(std::string_view param, std::string_view arg);
    static bool aggregateMatches(Type* type, Expr* e);
    static std::string qualifiedName(Var* var, const std::string& fullName);

    Expr* qualifier = nullptr;
    std::string_view name;
    Var* callee = nullptr;
    bool viaVariable = false;
    std::pmr::vector<ArgExpr*> args;
    std::pmr::vector<ArgExpr*> namedArgs;

private:
    bool checkOnce();

    // a call is checked once; later checks answer the first result, so the
    // argument lists are rewritten only once
    std::optional<bool> m_checked;
};

// Operator node: kind, operands and what code generation needs.
class OpExpr : public Expr {
public:
    OpExpr(std::int32_t exprKind, ParseContext* ctx, OpKind op, Expr* lhs, Expr* operand,
           const Location& loc, LabelNode* falseLabel, LabelNode* endLabel);
    ~OpExpr() override;

    // Folds the operator over constant operands: the value computed by
    // check(), or none when an operand is not constant or folding failed.
    std::optional<Value> evaluate(Type* expected) override;
    // operand types, the operator's result type and the folded value, once
    bool check() override;
    // the folded value as a literal; the empty operand when not folded
    Operand* generate(FuncDecl* fd) override;

    OpKind op;
    Expr* lhs = nullptr;
    Expr* operand = nullptr;
    std::optional<Value> folded;
    // AND and OR only: where the short-circuit jumps go
    LabelNode* falseLabel = nullptr;
    LabelNode* endLabel = nullptr;

protected:
    enum CheckState { Unchecked, Checked, CheckFailed };
    CheckState m_checkState = Unchecked;
    // folding reported an error once; it is not tried again
    bool m_foldFailed = false;
};

class BinaryOpExpr : public OpExpr {
public:
    BinaryOpExpr(ParseContext* ctx, OpKind op, Expr* left, Expr* right, const Location& loc,
                 LabelNode* falseLabel, LabelNode* endLabel);
    ~BinaryOpExpr() override;

    Operand* generate(FuncDecl* fd) override;
};

// Logical AND and OR: the right operand is evaluated only when the left one
// does not decide the result.
class AndOpExpr : public BinaryOpExpr {
public:
    AndOpExpr(ParseContext* ctx, Expr* left, Expr* right, const Location& loc);
    ~AndOpExpr() override;

    Operand* generate(FuncDecl* fd) override;
};

class OrOpExpr : public BinaryOpExpr {
public:
    OrOpExpr(ParseContext* ctx, Expr* left, Expr* right, const Location& loc);
    ~OrOpExpr() override;

    Operand* generate(FuncDecl* fd) override;
};

class UnaryOpExpr : public OpExpr {
public:
    UnaryOpExpr(ParseContext* ctx, OpKind op, Expr* operand, const Location& loc,
                LabelNode* falseLabel, LabelNode* endLabel);
    ~UnaryOpExpr() override;

    bool check() override;
    Operand* generate(FuncDecl* fd) override;

    // the operand must be a writable variable (increments and decrements)
    bool isIncDec = false;
};

#define ULVAR_BINARY_OP_CLASS(Name)                                                   \
    class Name : public BinaryOpExpr {                                                \
    public:                                                                           \
        Name(ParseContext* ctx, Expr* left, Expr* right, const Location& loc);        \
        ~Name() override;                                                             \
    };
#define ULVAR_UNARY_OP_CLASS(Name)                                                    \
    class Name : public UnaryOpExpr {                                                 \
    public:                                                                           \
        Name(ParseContext* ctx, Expr* operand, const Location& loc);                  \
        ~Name() override;                                                             \
    };

ULVAR_BINARY_OP_CLASS(AddOpExpr)
ULVAR_BINARY_OP_CLASS(SubOpExpr)
ULVAR_BINARY_OP_CLASS(MulOpExpr)
ULVAR_BINARY_OP_CLASS(DivOpExpr)
ULVAR_BINARY_OP_CLASS(IDivOpExpr)
ULVAR_BINARY_OP_CLASS(ModOpExpr)
ULVAR_BINARY_OP_CLASS(LeOpExpr)
ULVAR_BINARY_OP_CLASS(LtOpExpr)
ULVAR_BINARY_OP_CLASS(GeOpExpr)
ULVAR_BINARY_OP_CLASS(GtOpExpr)
ULVAR_BINARY_OP_CLASS(EqOpExpr)
ULVAR_BINARY_OP_CLASS(NeOpExpr)
ULVAR_BINARY_OP_CLASS(BitAndOpExpr)
ULVAR_BINARY_OP_CLASS(BitOrOpExpr)
ULVAR_BINARY_OP_CLASS(BitXOrOpExpr)
ULVAR_UNARY_OP_CLASS(UMinusOpExpr)
ULVAR_UNARY_OP_CLASS(NotOpExpr)
ULVAR_UNARY_OP_CLASS(PreIncOpExpr)
ULVAR_UNARY_OP_CLASS(PreDecOpExpr)
ULVAR_UNARY_OP_CLASS(PostIncOpExpr)
ULVAR_UNARY_OP_CLASS(PostDecOpExpr)

class UPlusOpExpr : public UnaryOpExpr {
public:
    UPlusOpExpr(ParseContext* ctx, Expr* operand, const Location& loc);
    ~UPlusOpExpr() override;

    // the operand's own code
    Operand* generate(FuncDecl* fd) override;
};

#undef ULVAR_BINARY_OP_CLASS
#undef ULVAR_UNARY_OP_CLASS

} // namespace ulvar
