#pragma once

#include "ulvar/lib/basic/Symbol.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/vmcore/Insn.h"
#include "ulvar/lib/vmcore/Operand.h"
#include "ulvar/lib/common/Location.h"

#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace ulvar {

class ArgExpr;
class Expr;
class ExprList;
class Field;
class FuncDecl;
class Function;
class LabelNode;
class LiteralExpr;
class Module;
class ParseContext;
class ParserBase;
class Stmt;
class StmtList;
class Type;
class Value;
class VarDecl;

enum DeclKind : std::int32_t {
    ModuleDeclKind = 0,
    RecordDeclKind = 1,
    FieldDeclKind = 2,
    EnumDeclKind = 3,
    OpaqueDeclKind = 4,
    AliasDeclKind = 5,
    FuncDeclKind = 6,
    VarDeclKind = 7,
};

// Base of the declaration nodes. A declaration creates its model object at
// once; the node carries what must be checked and evaluated later. Nodes live
// in the compiler's arena and are not destroyed one by one, so their lists
// take their memory from that arena as well.
class Decl {
public:
    Decl(std::int32_t kind, std::string_view name, const Location& loc, Scope scope,
         ParseContext* ctx);
    virtual ~Decl();
    Decl(const Decl&) = delete;
    Decl& operator=(const Decl&) = delete;

    std::string_view name;
    Scope scope = FunctionScope;
    Location location;
    // byte offsets where the declaration's text begins and ends
    std::int32_t sourceFirst = 0;
    std::int32_t sourceLast = 0;
    std::int32_t kind = 0;
    ParseContext* ctx = nullptr;
};

class RecordDecl : public Decl {
public:
    RecordDecl(std::string_view name, const Location& loc, Scope scope, ParseContext* ctx,
               Type* recordType);
    ~RecordDecl() override;

    // every function already among the members reports 98 for a new field
    void addMember(Decl* member);

    std::pmr::vector<Decl*> members;
    Type* recordType = nullptr;
};

class FieldDecl : public Decl {
public:
    FieldDecl(std::string_view name, const Location& loc, Scope scope, ParseContext* ctx,
              Field* field);
    ~FieldDecl() override;

    Field* field = nullptr;
};

class EnumDecl : public Decl {
public:
    EnumDecl(std::string_view name, const Location& loc, Scope scope, ParseContext* ctx,
             Type* enumType);
    ~EnumDecl() override;

    // the next value in order: the last member's plus 1, or 0
    void addMember(std::string_view name, const Location& loc);
    void addMemberValue(std::string_view name, const Location& loc, int value, bool negate);
    // the value of another member
    void addMemberAlias(std::string_view name, const Location& loc, std::string_view other,
                        bool negate);

    Type* enumType = nullptr;
};

class OpaqueDecl : public Decl {
public:
    OpaqueDecl(std::string_view name, const Location& loc, Scope scope, ParseContext* ctx,
               Type* opaqueType);
    ~OpaqueDecl() override;

    Type* opaqueType = nullptr;
};

class AliasDecl : public Decl {
public:
    AliasDecl(std::string_view name, const Location& loc, Scope scope, std::string_view target,
              const Location& targetLoc, ParseContext* ctx);
    ~AliasDecl() override;

    std::pmr::string target;
    Location targetLocation;
};

class VarDecl : public Decl {
public:
    enum State : std::int32_t { Unresolved = 0, Resolving = 1, Resolved = 2, Failed = 3 };

    VarDecl(std::string_view name, const Location& loc, Scope scope, ParseContext* ctx, Var* var,
            Type* declaredType);
    ~VarDecl() override;

    // pass 1: final type and constant initial value
    void resolve();
    // pass 2
    void checkInitializer();
    // pass 4, module variables only
    void checkType();
    bool isResolved() const { return state == Resolved; }

    Var* var = nullptr;
    Type* declaredType = nullptr;
    Expr* init = nullptr;
    ExprList* dims = nullptr;
    std::int32_t state = Unresolved;

private:
    void resolveDims();
    void evaluateInitializer();
};

// A function declaration, and the code generator of its function.
class FuncDecl : public Decl {
public:
    FuncDecl(std::string_view name, const Location& loc, Scope scope, ParseContext* ctx,
             Function* function);
    ~FuncDecl() override;

    // parameters, locals and the compiler's own variables
    VarDecl* addVar(std::string_view name, Type* type, const Location& loc, VarKind kind,
                    Expr* init, ExprList* dims, bool byRef);
    void setVarArgs(const Location& loc);
    void setCanMotion(bool canMotion);

    // passes
    void resolveVars();
    void checkVarInitializers();
    void resolve();
    void check();

    // code generation
    std::uint32_t emit(const Location& loc, Opcode opcode, const Operand* a = nullptr,
                       const Operand* b = nullptr, const Operand* c = nullptr);
    Operand* allocRegister(bool holdsAddress);
    Operand* literalOperand(const Value& value);
    Operand* variableOperand(Var* var);
    void releaseOperand(Operand* operand);
    Operand* noOperand();
    std::uint32_t literalIndex(const Value& value);
    void placeLabel(LabelNode* label);
    void generate();
    void resolveJumps();

    Function* function = nullptr;
    FuncDecl* enclosing = nullptr;
    StmtList* body = nullptr;
    Stmt* errorHandler = nullptr;
    std::pmr::vector<LabelNode*> breakTargets;
    std::pmr::vector<LabelNode*> continueTargets;
    // set by call checking for a lambda whose expression replaced the call
    bool notCompiled = false;
    // the prototype's name while the parameters are read
    std::pmr::string protoName;
    // a redefinition, read into a function the module does not list
    bool duplicate = false;

    static constexpr std::size_t RegisterSlots = 16;

private:
    Operand* takeSlot(const Location& loc);
    void reportOverflow(bool& reported, const char* what);

    // handed out when the registers or slots are exhausted, after a report
    Operand m_spill;
    bool m_registersReported = false;
    bool m_slotsReported = false;
};

// The declaration context of a module; the base part of its ParseContext.
class ModuleDecl : public Decl {
public:
    ModuleDecl(Module* module, ParseContext* ctx);
    ~ModuleDecl() override;

    RecordDecl* declareRecord(std::string_view name, const Location& loc, Scope scope);
    FieldDecl* declareField(std::string_view name, Type* type, ExprList* dims, Expr* init,
                            const Location& loc);
    EnumDecl* declareEnum(std::string_view name, const Location& loc, Scope scope);
    OpaqueDecl* declareOpaque(std::string_view name, const Location& loc, Scope scope);
    FuncDecl* declareFunction(std::string_view name, Type* returnType, const Location& loc);
    VarDecl* declareVar(std::string_view name, Type* type, ExprList* dims, Expr* init,
                        const Location& loc);
    VarDecl* declareAliasVar(std::string_view name, std::string_view target, Scope scope,
                             const Location& loc);
    VarDecl* makeGlobalVarDecl(Var* var, ExprList* dims, Expr* init, const Location& loc);

    Expr* lookupVarExpr(std::string_view name, const Location& loc);
    Var* lookupModuleVar(std::string_view name, const Location& loc);
    // null after a report when the type is defined and is not an enum
    Expr* createEnumConstExpr(std::string_view typeName, std::string_view memberName,
                              const Location& loc);
    // a method call (receiver given) passes the receiver as argument "this"
    Expr* createCallExpr(std::string_view name, ExprList* args, Expr* receiver,
                         const Location& loc);
    // an empty name makes a positional argument
    ArgExpr* createArgExpr(std::string_view name, Expr* value, const Location& loc);
    ExprList* createExprList(Expr* first, const Location& loc);
    ExprList* appendExprList(ExprList* list, Expr* e);
    LiteralExpr* createVoidLiteral(const Location& loc);

    // statements; labels belong to the current function
    Stmt* createVoidStmt(const Location& loc);
    StmtList* createStmtList(Stmt* first, const Location& loc);
    StmtList* appendStmt(StmtList* list, Stmt* stmt);
    Stmt* createIfStmt(Expr* cond, Stmt* then, StmtList* elseIfs, Stmt* otherwise,
                       const Location& loc);
    Stmt* createCaseStmt(Expr* values, Stmt* body, const Location& loc, bool elseIf);
    Stmt* createWhileStmt(Expr* cond, Stmt* body, const Location& loc);
    Stmt* createForStmt(Stmt* init, Expr* cond, Expr* stepExpr, Stmt* body, const Location& loc);
    Stmt* createSwitchStmt(Expr* tested, StmtList* cases, Stmt* defaultStmt, const Location& loc);
    Stmt* createErrorStmt(Expr* tested, StmtList* cases, Stmt* defaultStmt, const Location& loc);
    Stmt* createGotoStmt(std::string_view name, const Location& loc, const Location& labelLoc);
    Stmt* createLabelStmt(std::string_view name, const Location& loc);

    void generateFunctions();
    // the pending aliases whose target the module has not completed since
    std::vector<AliasDecl*> stillPendingAliases() const;

    // the module's VarDecl and FuncDecl nodes in declaration order
    std::vector<Decl*> decls;
    // aliases waiting for their target symbol
    std::vector<AliasDecl*> pendingAliases;
    // type declarations, kept for the nodes' lifetime
    std::vector<Decl*> typeDecls;
    Module* module = nullptr;
    ParserBase* parser = nullptr;
};

} // namespace ulvar
