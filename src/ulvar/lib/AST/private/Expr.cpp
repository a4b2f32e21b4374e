/*
 * Checks, folds and generates code for the expression nodes of a syntax tree. In check a node
 * finds its type and reports errors, in evaluate it tries to yield a constant, and in generate it
 * emits instructions through a FuncDecl and returns the operand that holds the result. Checking
 * comes first: field access, enumeration members and operators store there what generate later
 * needs. Folding can start earlier, from a declaration, so evaluate also looks types up for itself
 * and may update the node's type. An empty optional means "no constant here", and the value is
 * then left to run time. Operands taken from the FuncDecl are released as soon as the instruction
 * that reads them is emitted.
 */
#include "ulvar/lib/AST/private/Expr.h"

#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/Diagnostic.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/frontend/private/ParseContext.h"
#include "ulvar/lib/vmcore/Operand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ulvar {

namespace {

constexpr std::string_view kExprSource = "src/ulvar/lib/AST/private/Expr";
// Internal errors name their case by a fixed line number under the unit's
// source name, whatever this file's own layout.
constexpr int kConstantWithoutStorageLine = 190;
constexpr int kComponentWithoutFieldLine = 254;
constexpr int kAggregateElementTypeLine = 451;
constexpr int kOperatorWithoutOperandLine = 499;

} // namespace

// --- Expr ----------------------------------------------------------------------

Expr::Expr(std::int32_t kind, ParseContext* ctx, Type* type, const Location& loc)
    : location(loc), type(type), ctx(ctx), kind(kind)
{
}

Expr::~Expr() = default;

// A node without its own folding is no constant. This is an answer and not an error, so nothing is
// reported.
std::optional<Value> Expr::evaluate(Type*)
{
    return std::nullopt;
}

bool Expr::check()
{
    return true;
}

// With either type missing there is nothing to compare, so no report follows. A mismatch is
// reported as 117. An opaque type gets 118 even when both types agree, because equal types do not
// make an opaque value assignable.
void Expr::checkType(Type* expected)
{
    if (!expected || !type)
        return;
    if (!expected->isEquivalent(type))
        location.report(117, expected->name());
    else if (expected->isOpaque())
        location.report(118, "assign value to opaque type");
}

Operand* Expr::generate(FuncDecl* fd)
{
    return fd->noOperand();
}

namespace {

// "No value" has three forms: a null pointer, the function's shared noOperand, and an operand that
// is not valid. The operator nodes use this test to see whether OpExpr::generate gave them a
// folded literal or left the work to them.
bool isEmpty(FuncDecl* fd, const Operand* operand)
{
    return !operand || operand == fd->noOperand() || !operand->isValid();
}

} // namespace

// Turns whatever generate returns into something an instruction can read. Bit 1 of flags lets an
// address through and bit 2 lets a constant through. With neither bit, as with flags 4, the value
// is brought into a register, except that arrays, records and shared variables stay addresses. The
// caller releases the returned operand.
Operand* Expr::generateValue(FuncDecl* fd, int flags)
{
    Operand* result = generate(fd);
    // An expression without a value passes through unchanged, so callers can receive an empty
    // operand.
    if (isEmpty(fd, result))
        return result;
    if ((flags & 1) && result->isAddr())
        return result;
    if ((flags & 2) && result->isConstOperand())
        return result;
    if (result->isAddr()) {
        // A missing type counts as no aggregate, so the value is loaded unless the operand is a
        // shared variable.
        Type* real = type ? type->realType() : nullptr;
        const bool inPlace = (real && (real->isArray() || real->isRecord()))
                             || (result->isVarOperand() && result->getVar()->isShared());
        // aggregates and shared variables are used where they are, never copied
        if (inPlace && result->isRegOperand())
            return result;
        // The new register is taken before the source is released, so the two cannot be the same
        // register. Move keeps the address for values used in place, while Load fetches what the
        // address refers to.
        Operand* reg = fd->allocRegister(false);
        fd->emit(location, inPlace ? OpcodeMove : OpcodeLoad, reg, result);
        fd->releaseOperand(result);
        return reg;
    }
    if (result->isRegOperand())
        return result;
    // What remains is a constant or a variable operand that is no address. The copy gives the
    // caller a register it may overwrite, which AndOpExpr::generate depends on when it writes
    // false into its right operand's result.
    Operand* reg = fd->allocRegister(false);
    fd->emit(location, OpcodeMove, reg, result);
    fd->releaseOperand(result);
    return reg;
}

// Sets whether an aggregate is acceptable while this node is checked, then restores the previous
// setting. Without the restore, checking an index or an operand would change what is allowed for
// its neighbours. A node without a context has no setting to change.
bool Expr::checkWith(bool allow)
{
    if (!ctx)
        return check();
    const bool saved = ctx->allowAggregate;
    ctx->allowAggregate = allow;
    const bool result = check();
    ctx->allowAggregate = saved;
    return result;
}

// Gives the expression's value when it is a constant whole number within int range. On false, out
// keeps its old value, and ElementExpr::check depends on that. For example, 7 succeeds, 2.5 fails
// the whole-number test, and 3000000000 passes that test but fails the range test.
bool Expr::constInt(int& out)
{
    const std::optional<Value> value = evaluate(numType());
    if (!value || !value->realType() || !value->realType()->isNum())
        return false;
    const double number = value->getNum();
    // This must come before the cast below: converting NaN, infinity or a number beyond the 64-bit
    // range to an integer is undefined. The limit lies just under 2^63, which is about 9.223e18.
    if (!std::isfinite(number) || std::fabs(number) > 9.2e18)
        return false;
    // The cast drops the fraction, so 2.5 comes back as 2.0 and differs, while a whole number
    // survives the round trip.
    if (static_cast<double>(static_cast<std::int64_t>(number)) != number)
        return false;
    if (number < INT32_MIN || number > INT32_MAX)
        return false;
    out = static_cast<int>(number);
    return true;
}

// Walks down through fields and elements to the variable that holds the storage: for a.b[2] it
// goes from the element to the field to a. Null means that the expression starts from something
// else, such as a literal, and callers use this to tell what can be indexed.
Var* Expr::lvalueVar()
{
    switch (kind) {
    case EntireVarExprKind:
        return static_cast<EntireVarExpr*>(this)->var;
    case ComponentExprKind:
        return static_cast<ComponentExpr*>(this)->base->lvalueVar();
    case ElementExprKind:
        return static_cast<ElementExpr*>(this)->base->lvalueVar();
    default:
        return nullptr;
    }
}

bool Expr::isVoidLiteral() const
{
    return kind == LiteralExprKind && static_cast<const LiteralExpr*>(this)->value.isVoid();
}

// --- LiteralExpr -------------------------------------------------------------------

LiteralExpr::LiteralExpr(ParseContext* ctx, bool truth, const Location& loc)
    : Expr(LiteralExprKind, ctx, boolType(), loc), value(truth)
{
}

LiteralExpr::LiteralExpr(ParseContext* ctx, double number, const Location& loc)
    : Expr(LiteralExprKind, ctx, numType(), loc), value(number)
{
}

LiteralExpr::LiteralExpr(ParseContext* ctx, const char* text, const Location& loc)
    : Expr(LiteralExprKind, ctx, stringType(), loc), value(const_cast<char*>(text))
{
}

// In the initializer list, value means the parameter, so the node's type is taken from the
// argument and agrees with the stored value.
LiteralExpr::LiteralExpr(ParseContext* ctx, const Value& value, const Location& loc)
    : Expr(LiteralExprKind, ctx, value.type(), loc), value(value)
{
}

LiteralExpr::LiteralExpr(ParseContext* ctx, const Location& loc)
    : Expr(LiteralExprKind, ctx, voidType(), loc)
{
    value.setType(voidType());
}

LiteralExpr::~LiteralExpr() = default;

// The constant is given out only for an equivalent expected type and is not converted. A text
// literal asked for a number therefore yields nothing, which is how constInt comes to refuse it.
std::optional<Value> LiteralExpr::evaluate(Type* expected)
{
    if (expected && type && expected->isEquivalent(type))
        return value;
    return std::nullopt;
}

// A negative enumeration value is refused with 103 and the type's name. Literals of other types
// pass.
bool LiteralExpr::check()
{
    if (type && type->isEnum() && value.getEnum() < 0) {
        location.report(103, type->name());
        return false;
    }
    return true;
}

Operand* LiteralExpr::generate(FuncDecl* fd)
{
    return fd->literalOperand(value);
}

// --- EntireVarExpr -----------------------------------------------------------------

EntireVarExpr::EntireVarExpr(ParseContext* ctx, Var* var, const Location& loc)
    : Expr(EntireVarExprKind, ctx, var ? var->type() : nullptr, loc), var(var)
{
}

EntireVarExpr::~EntireVarExpr() = default;

// Folds a constant variable to its value. The expected type is ignored, so the caller must test
// the type of what it gets.
std::optional<Value> EntireVarExpr::evaluate(Type*)
{
    Var* real = var ? var->realVar() : nullptr;
    if (!real || !real->isConst())
        return std::nullopt;
    Type* varType = real->type();
    // The declaration is resolved on demand, so a constant can be used before the pass over the
    // declarations has reached it. Any state other than Resolved, including Resolving and Failed,
    // yields no constant. Variables of a proto type skip this step, and one without a declaration
    // must already have storage.
    if (!varType || !varType->isProto()) {
        if (VarDecl* decl = real->d()->decl) {
            decl->resolve();
            if (!decl->isResolved())
                return std::nullopt;
        } else if (!real->isAllocated()) {
            ThrowUnexpected(kExprSource, kConstantWithoutStorageLine);
        }
    }
    return *real->value();
}

// The type is read again because resolving the declaration can settle it after this node was
// built.
bool EntireVarExpr::check()
{
    if (var && var->realVar())
        type = var->realVar()->type();
    return true;
}

// Asks for equivalence from the variable's side first and falls back to the base test, which asks
// from the expected side, so either direction is enough. The early return also skips report 118,
// so a variable whose type is equivalent to an expected opaque type is accepted.
void EntireVarExpr::checkType(Type* expected)
{
    Var* real = var ? var->realVar() : nullptr;
    if (real && expected && real->type() && real->type()->isEquivalent(expected))
        return;
    Expr::checkType(expected);
}

Operand* EntireVarExpr::generate(FuncDecl* fd)
{
    return fd->variableOperand(var);
}

// --- ExprList ----------------------------------------------------------------------

ExprList::ExprList(ParseContext* ctx, Expr* first, const Location& loc)
    : Expr(ExprListKind, ctx, voidType(), loc),
      items(ctx ? static_cast<std::pmr::memory_resource*>(ctx->arena()) : DefaultArena())
{
    if (first)
        items.push_back(first);
    growOver(first);
}

ExprList::~ExprList() = default;

// Items may be aggregates here, whatever the surrounding setting is. The first item that fails
// ends the check, so later items are not looked at.
bool ExprList::check()
{
    for (Expr* item : items) {
        if (!item->checkWith(true))
            return false;
    }
    return true;
}

// Builds the array type for a list of dimensions, or returns nothing after a report. One to three
// sizes are accepted, and an empty list gives an array of size -2. A null list or module is an
// internal error.
std::optional<Type*> arrayTypeFromDims(ExprList* dims, Module* module, Type* element)
{
    if (!dims || !module)
        ThrowUnexpected(kExprSource, __LINE__);
    if (dims->items.size() >= 4) {
        dims->location.report(61);
        return std::nullopt;
    }
    if (dims->items.empty())
        return module->d()->getArrayType(element, -2);
    // Going from the last dimension to the first makes the first one outermost. For sizes 2 and 3
    // the loop first makes an array of 3 elements, then an array of 2 of those.
    Type* result = element;
    for (auto it = dims->items.rbegin(); it != dims->items.rend(); ++it) {
        int size = 0;
        if (!(*it)->constInt(size)) {
            (*it)->location.report(43);
            return std::nullopt;
        }
        // A size must be positive or exactly -1. Since 0 and -2 are refused, a written size cannot
        // be confused with the -2 used for an empty list.
        if (size <= 0 && size != -1) {
            (*it)->location.report(61);
            return std::nullopt;
        }
        result = module->d()->getArrayType(result, size);
    }
    return result;
}

// --- ComponentExpr -------------------------------------------------------------------

namespace {

// Null stands for both a missing type and one that is no record, so callers use the result as
// their record test. The cast is valid only after isRecord has confirmed the kind.
RecordType* exprRecordOf(Type* type)
{
    Type* real = type ? type->realType() : nullptr;
    return real && real->isRecord() ? static_cast<RecordType*>(real->d()) : nullptr;
}

} // namespace

ComponentExpr::ComponentExpr(ParseContext* ctx, Expr* base, std::string_view fieldName,
                             const Location& loc)
    : Expr(ComponentExprKind, ctx, voidType(), loc), base(base), fieldName(fieldName)
{
    growOver(base);
}

ComponentExpr::~ComponentExpr() = default;

// The base goes first because its check settles the type in which the field is looked up. On
// success both field and type are set; generate throws an internal error if field is still
// missing.
bool ComponentExpr::check()
{
    if (!base->check())
        return false;
    RecordType* record = exprRecordOf(base->type);
    if (!record) {
        base->location.report(64);
        return false;
    }
    Field* found = record->findField(fieldName);
    if (!found) {
        location.report(97, base->type->realType()->name(), fieldName);
        return false;
    }
    field = found;
    type = found->type;
    return true;
}

// Works without a previous check: the field is looked up in the type of the folded record, and
// field and type are set as check would set them. The result is not compared with the expected
// type.
std::optional<Value> ComponentExpr::evaluate(Type* expected)
{
    const std::optional<Value> record = base->evaluate(expected);
    if (!record)
        return std::nullopt;
    RecordType* recordType = exprRecordOf(record->type());
    Field* found = recordType ? recordType->findField(fieldName) : nullptr;
    if (!found)
        return std::nullopt;
    field = found;
    type = found->type;
    return record->getField(found);
}

// Returns a register holding the field's address, not its value; generateValue loads it when a
// value is needed. The register serves as input and output: it first receives the field's index,
// and GetPtr then replaces that with the address. For index 2 this gives Move reg, 2 and then
// GetPtr reg, record.
Operand* ComponentExpr::generate(FuncDecl* fd)
{
    if (!field)
        ThrowUnexpected(kExprSource, kComponentWithoutFieldLine);
    Operand* record = base->generateValue(fd, 1);
    Operand* reg = fd->allocRegister(true);
    Operand* position = fd->literalOperand(Value(static_cast<double>(field->index())));
    fd->emit(location, OpcodeMove, reg, position);
    fd->releaseOperand(position);
    fd->emit(location, OpcodeGetPtr, reg, record);
    fd->releaseOperand(record);
    return reg;
}

// --- ElementExpr -------------------------------------------------------------------

ElementExpr::ElementExpr(ParseContext* ctx, Expr* base, Expr* index, const Location& loc)
    : Expr(ElementExprKind, ctx, voidType(), loc), base(base), index(index)
{
    growOver(base);
    growOver(index);
}

ElementExpr::~ElementExpr() = default;

bool ElementExpr::check()
{
    if (!base->check() || !index->checkWith(false))
        return false;
    int position = 0;
    // The result is ignored on purpose. An index known only at run time leaves position at 0,
    // which passes the test for negative values, and the element type is then looked up at
    // position 0.
    index->constInt(position);
    // Report 44 does not end the check, so the element type is still looked up after it.
    if (!index->type || !index->type->isNum() || position < 0)
        index->location.report(44);
    Var* var = base->lvalueVar();
    // An element of an open array keeps the array's own type here instead of the element type. The
    // checkType of this class makes up for that by comparing the array's element type as well.
    if (var && var->type() && var->type()->isOpenArray()) {
        type = var->type();
        return true;
    }
    Type* baseType = base->type ? base->type->realType() : nullptr;
    if (var && baseType && (baseType->isRecord() || baseType->isArray())) {
        const std::optional<Type*> element =
            TypePrivate::elementTypeAt(baseType, position, errorCallback());
        if (!element || !*element)
            return false;
        type = *element;
        return true;
    }
    // Only variables, their fields and elements can be indexed: a call
    // result or a literal has no storage to point into.
    location.report(47, "[]", var ? var->name() : (baseType ? baseType->name() : "VOID"));
    if (var)
        var->location().report(9);
    return false;
}

// Both base and index must fold, the index to a number and the base to an array or record. The
// node's type becomes that of the element found, so this works before check has run.
std::optional<Value> ElementExpr::evaluate(Type* expected)
{
    std::optional<Value> aggregate = base->evaluate(expected);
    const std::optional<Value> position = index->evaluate(numType());
    if (!aggregate || !position || !position->realType() || !position->realType()->isNum())
        return std::nullopt;
    Type* aggregateType = aggregate->realType();
    if (!aggregateType || !(aggregateType->isArray() || aggregateType->isRecord()))
        return std::nullopt;
    Operand operand(&*aggregate);
    std::optional<Value> element =
        TypePrivate::elementAt(operand, position->getNum(), errorCallback());
    if (!element)
        return std::nullopt;
    type = element->type();
    return element;
}

// The callback answers the type system: the context means carry on, and null means stop after an
// error. Both check and evaluate use it and share m_outOfBoundsReported, so one bad index is
// reported once even if the node is visited by both. It captures this node and must not outlive
// it.
OpErrorCallback ElementExpr::errorCallback()
{
    // A folded index out of range is the error the check finds: at the
    // index, with the note at the declaration of what is indexed (a note at
    // the index itself would point at no symbol).
    return [this](OpKind op, OpError error) -> ContextInterface* {
        if (error == OpNoError)
            return ctx;
        if (error == OpOutOfBounds) {
            if (m_outOfBoundsReported)
                return nullptr;
            m_outOfBoundsReported = true;
            ctx->reportOpError(op, error, index->location);
            if (Var* var = base->lvalueVar())
                ctx->reportOpError(op, OpDeclarationNote, var->location());
        } else if (error == OpIllegalOperand) {
            ctx->reportOpError(op, error, location);
        }
        return nullptr;
    };
}

// Beyond plain equivalence, an open array and its element type match in either direction. With an
// open array of numbers a, check gives a[1] the array's type, and an expected number is accepted
// because it equals that array's element type.
void ElementExpr::checkType(Type* expected)
{
    if (!expected || !type)
        return;
    if (expected->isEquivalent(type))
        return;
    Type* realExpected = expected->realType();
    Type* realType = type->realType();
    if (realExpected->isOpenArray()
        && static_cast<ArrayType*>(realExpected->d())->element->isEquivalent(type))
        return;
    if (realType->isOpenArray()
        && static_cast<ArrayType*>(realType->d())->element->isEquivalent(expected))
        return;
    location.report(117, expected->name());
}

// Computes the element's address in the same two steps as a field's: the index goes into the
// register, and GetPtr turns it into an address. Flags 6 include bit 2, so a constant index is
// used directly without a register of its own. The base is generated before the index, which fixes
// the order of their side effects.
Operand* ElementExpr::generate(FuncDecl* fd)
{
    Operand* aggregate = base->generateValue(fd, 1);
    Operand* position = index->generateValue(fd, 6);
    Operand* reg = fd->allocRegister(true);
    fd->emit(location, OpcodeMove, reg, position);
    fd->emit(location, OpcodeGetPtr, reg, aggregate);
    fd->releaseOperand(aggregate);
    fd->releaseOperand(position);
    return reg;
}

// --- EnumConstExpr -----------------------------------------------------------------

namespace {

// Null covers a missing type, a type that is no enumeration and an unknown member name.
const EnumMember* memberOf(Type* type, std::string_view name)
{
    Type* real = type ? type->realType() : nullptr;
    if (!real || !real->isEnum())
        return nullptr;
    return static_cast<EnumType*>(real->d())->findMember(name);
}

} // namespace

EnumConstExpr::EnumConstExpr(ParseContext* ctx, Type* enumType, std::string_view memberName,
                             const Location& loc)
    : Expr(EnumConstExprKind, ctx, enumType, loc), enumType(enumType), memberName(memberName)
{
    value.setType(voidType());
}

EnumConstExpr::~EnumConstExpr() = default;

// Stores the member's value, which generate emits later. Until this has succeeded, value holds
// only the void type given by the constructor.
bool EnumConstExpr::check()
{
    if (!enumType || !enumType->isEnum()) {
        location.report(24, type ? type->name() : "VOID");
        return false;
    }
    const EnumMember* member = memberOf(enumType, memberName);
    if (!member) {
        location.report(11, enumType->name(), memberName);
        return false;
    }
    value = Value(enumType, member->value);
    return true;
}

// Does not need check and leaves the stored value alone. When the expected type is itself an
// enumeration, the name is looked up there, so the number returned is the one that enumeration
// gives the member.
std::optional<Value> EnumConstExpr::evaluate(Type* expected)
{
    if (!expected || !type || !expected->isEquivalent(type) || expected->isUndefined())
        return std::nullopt;
    // An expected type that is no enumeration (ANYTYPE, which an operator
    // asks its operands for) fits every member: the member is then one of
    // its own type, else "col::red == x" would be refused as a member of
    // ANYTYPE.
    Type* of = expected->realType()->isEnum() ? expected : type;
    const EnumMember* member = memberOf(of, memberName);
    if (!member) {
        location.report(11, of->name(), memberName);
        return std::nullopt;
    }
    return Value(of, member->value);
}

Operand* EnumConstExpr::generate(FuncDecl* fd)
{
    return fd->literalOperand(value);
}

// --- AggregateExpr -----------------------------------------------------------------

AggregateExpr::AggregateExpr(ParseContext* ctx, ExprList* list)
    : Expr(AggregateExprKind, ctx, voidType(), list->location),
      items(std::move(list->items), ctx ? static_cast<std::pmr::memory_resource*>(ctx->arena())
                                        : DefaultArena())
{
    // The height is taken over because the items come from a finished list. Emptying that list is
    // explicit, since a vector move between different memory resources goes item by item and may
    // leave the old vector filled.
    height = list->height;
    list->items.clear();
}

AggregateExpr::~AggregateExpr() = default;

// An aggregate is refused with 41 where checkWith(false) applies, as for operands and indexes, but
// may contain further aggregates. The node's type stays void, so comparing it with a target is
// left to checkType.
bool AggregateExpr::check()
{
    if (ctx && !ctx->allowAggregate) {
        location.report(41);
        return false;
    }
    for (Expr* item : items) {
        if (!item->checkWith(true))
            return false;
    }
    return true;
}

namespace {

// Reports a failure of the type system with no source position; the
// declaration note follows when a type is given.
OpErrorCallback unplacedCallback(ParseContext* ctx, Type* declared)
{
    return [ctx, declared](OpKind op, OpError error) -> ContextInterface* {
        if (error == OpNoError)
            return ctx;
        ctx->reportOpError(op, error, Location());
        if (declared)
            ctx->reportOpError(op, OpDeclarationNote, declared->location());
        return nullptr;
    };
}

// whether Value::assign accepts the item as the element's contents
bool fitsElement(const Value& element, const Value& item)
{
    Type* target = element.type();
    Type* source = item.type();
    // Sizes are compared besides equivalence because equivalent types need not occupy the same
    // space.
    if (!target || !source || !target->isEquivalent(source) || target->size() != source->size())
        return false;
    // Either both sides have storage, or the type is small enough to fit in the space of a double.
    return (element.isAllocated() && item.isAllocated())
           || target->size() <= static_cast<std::int32_t>(sizeof(double));
}

bool isTuple(Type* type)
{
    Type* real = type ? type->realType() : nullptr;
    return real && (real->isRecord() || real->isArray());
}

} // namespace

// Builds a constant array or record from the items, or gives up if a single one is not constant.
// Fewer items than elements are accepted: for a type with 3 elements, two items fill positions 0
// and 1, while four items yield no constant.
std::optional<Value> AggregateExpr::evaluate(Type* expected)
{
    if (!ctx || !isTuple(expected))
        return std::nullopt;
    const std::int32_t count = expected->elementCount(unplacedCallback(ctx, expected));
    // The negative count is tested first, since converted to an unsigned size it would become huge
    // and pass the comparison.
    if (count < 0 || static_cast<std::size_t>(count) < items.size())
        return std::nullopt;
    // The constant may become a variable's value: its storage lives with the
    // module, not with the syntax tree.
    Value result(expected, nullptr);
    result.allocate(ctx->module->arena());
    for (std::size_t i = 0; i < items.size(); ++i) {
        Operand aggregate(&result);
        std::optional<Value> element = TypePrivate::elementAt(aggregate, static_cast<double>(i),
                                                              unplacedCallback(ctx, nullptr));
        if (!element)
            return std::nullopt;
        std::optional<Value> item = items[i]->evaluate(element->type());
        // A folded operator keeps its own type whatever was expected: a value
        // that does not fit the element is no constant here, and the type
        // check reports it at the element.
        if (!item || !fitsElement(*element, *item))
            return std::nullopt;
        // The element stands for a part of the result's storage, so assigning through it fills the
        // result.
        element->assign(&*item);
    }
    return result;
}

// Applies the same limits as evaluate but reports 101 when they are broken. Each item is then
// checked against the type at its position, which descends into nested aggregates.
void AggregateExpr::checkType(Type* expected)
{
    if (!expected)
        return;
    if (!ctx || !isTuple(expected)) {
        location.report(101, expected->name());
        return;
    }
    const std::int32_t count = expected->elementCount(unplacedCallback(ctx, expected));
    if (count < 0 || static_cast<std::size_t>(count) < items.size()) {
        location.report(101, expected->name());
        return;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::optional<Type*> element = TypePrivate::elementTypeAt(
            expected->realType(), static_cast<std::int32_t>(i), unplacedCallback(ctx, nullptr));
        // The count has already been compared with the number of items, so a position without a
        // type is an internal error and not a mistake in the source.
        if (!element || !*element)
            ThrowUnexpected(kExprSource, kAggregateElementTypeLine);
        items[i]->checkType(*element);
    }
}

Operand* AggregateExpr::generate(FuncDecl* fd)
{
    return fd->noOperand();
}

// --- operators ---------------------------------------------------------------------

OpExpr::OpExpr(std::int32_t exprKind, ParseContext* ctx, OpKind op, Expr* lhs,
               Expr* operand, const Location& loc, LabelNode* falseLabel, LabelNode* endLabel)
    : Expr(exprKind, ctx, voidType(), loc), op(op), lhs(lhs), operand(operand),
      falseLabel(falseLabel), endLabel(endLabel)
{
    growOver(lhs);
    growOver(operand);
}

OpExpr::~OpExpr() = default;

// The outcome is remembered, so a second call repeats the answer without repeating the reports.
// After the operands, the operator is looked up by their types, with no left type for a unary
// operator, and its entry gives the type of the result.
bool OpExpr::check()
{
    if (m_checkState != Unchecked)
        return m_checkState == Checked;
    // Failure is assumed until the end, so every early return below leaves the right state. A call
    // that comes back to this node while its operands are being checked gets false instead of
    // starting over.
    m_checkState = CheckFailed;
    if (!operand || (lhs && !lhs->checkWith(false)) || !operand->checkWith(false))
        return false;
    Type* right = operand->type ? operand->type->realType() : nullptr;
    Type* left = lhs && lhs->type ? lhs->type->realType() : nullptr;
    if (!right || (lhs && !left))
        return false;
    if (op == OpUPlus) {
        // the type system has no entry for unary plus: numbers keep their value
        if (!right->isNum()) {
            location.report(47, "+", right->name());
            return false;
        }
        type = operand->type;
    } else {
        const OperatorEntry* entry = TypePrivate::findOperator(op, left, right);
        if (!entry) {
            if (lhs)
                location.report(46, OpKindText(op), left->name(), right->name());
            else
                location.report(47, OpKindText(op), right->name());
            return false;
        }
        type = entry->resultType;
    }
    // The state must be set before folding, because evaluate gives up on a node that is not
    // Checked. A successful fold is kept, and generate then emits it as a literal.
    m_checkState = Checked;
    folded = evaluate(type);
    return true;
}

// A stored fold is returned whatever type is expected, so callers must compare types themselves.
// Otherwise both operands are folded and the operator is applied to them: for 2 + 3 the operands
// give 2 and 3, and the sum 5 is returned if its type fits the expected one.
std::optional<Value> OpExpr::evaluate(Type* expected)
{
    if (!operand)
        ThrowUnexpected(kExprSource, kOperatorWithoutOperandLine);
    if (folded)
        return folded;
    if (m_checkState == Unchecked) {
        // reached from a declaration before the checking passes
        check();
        if (folded)
            return folded;
    }
    if (m_checkState != Checked || m_foldFailed || !expected)
        return std::nullopt;
    if (op == OpUPlus)
        return operand->evaluate(expected);
    // Increments and decrements change a variable, so they are left to run time even if the
    // operand has a known value.
    if (kind == UnaryOpExprKind && static_cast<UnaryOpExpr*>(this)->isIncDec)
        return std::nullopt;
    std::optional<Value> left;
    if (lhs) {
        left = lhs->evaluate(anyType());
        if (!left)
            return std::nullopt;
    }
    const std::optional<Value> right = operand->evaluate(anyType());
    if (!right)
        return std::nullopt;
    Type* leftType = left ? left->realType() : nullptr;
    // The operator is looked up again with the types of the folded values, which can differ from
    // those seen by check.
    if (!right->realType() || (left && !leftType)
        || !TypePrivate::findOperator(op, leftType, right->realType()))
        return std::nullopt;
    // the operands are needed only while the operator computes
    Value lhsValue = left ? *left : Value();
    Value operandValue = *right;

    // Applying the operator returns no status that is used here. A rise in the error count shows
    // that it failed, so the count is taken just before.
    const unsigned errorsBefore = ErrorCount();
    Value result;
    Operand resultOperand(&result);
    // A default operand stands for the missing left side of a unary operator.
    Operand leftOperand = left ? Operand(&lhsValue) : Operand();
    Operand rightOperand(&operandValue);
    // Folded values may become constants of the module (a joined text):
    // they are allocated with the module, not with the syntax tree.
    class FoldContext : public ContextInterface {
    public:
        explicit FoldContext(ParseContext* ctx) : m_ctx(ctx) {}
        Arena* arena() override { return m_ctx->module->arena(); }
        void reportOpError(OpKind op, OpError error, const Location& where) override
        {
            m_ctx->reportOpError(op, error, where);
        }

    private:
        ParseContext* m_ctx;
    };
    if (!ctx)
        return std::nullopt;
    FoldContext context(ctx);
    const Location where = location;
    const OpErrorCallback callback = [&context, where](OpKind op, OpError error) -> ContextInterface* {
        if (error == OpNoError)
            return &context;
        context.reportOpError(op, error, where);
        return nullptr;
    };
    TypePrivate::applyOperator(op, resultOperand, leftOperand, rightOperand, callback);
    if (ErrorCount() != errorsBefore) {
        // reported once; the expression is computed at run time
        m_foldFailed = true;
        return std::nullopt;
    }
    if (!result.type() || !expected->isEquivalent(result.type()))
        return std::nullopt;
    type = result.type();
    return result;
}

// Gives a literal for a folded boolean, number or string, and otherwise noOperand. The overriding
// generate methods call this first and emit instructions only when it comes back empty.
Operand* OpExpr::generate(FuncDecl* fd)
{
    if (!folded || !folded->realType())
        return fd->noOperand();
    Type* real = folded->realType();
    if (!real->isBool() && !real->isNum() && !real->isString())
        return fd->noOperand();
    return fd->literalOperand(*folded);
}

BinaryOpExpr::BinaryOpExpr(ParseContext* ctx, OpKind op, Expr* left, Expr* right,
                           const Location& loc, LabelNode* falseLabel, LabelNode* endLabel)
    : OpExpr(BinaryOpExprKind, ctx, op, left, right, loc, falseLabel, endLabel)
{
}

BinaryOpExpr::~BinaryOpExpr() = default;

// The opcode is computed from the operator, so the two enumerations must keep the same order at a
// distance of 6: an operator with value 3 would use opcode 9. A member inserted into one of them
// alone would shift the instructions emitted here. The left operand is generated first, and the
// result register is taken before either operand is released.
Operand* BinaryOpExpr::generate(FuncDecl* fd)
{
    if (Operand* constant = OpExpr::generate(fd); !isEmpty(fd, constant))
        return constant;
    Operand* left = lhs->generateValue(fd, 4);
    Operand* right = operand->generateValue(fd, 4);
    Operand* reg = fd->allocRegister(false);
    fd->emit(location, static_cast<Opcode>(op + 6), reg, left, right);
    fd->releaseOperand(left);
    fd->releaseOperand(right);
    return reg;
}

namespace {

// The labels of AND and OR belong to the function the expression is in.
LabelNode* newExprLabel(ParseContext* ctx)
{
    // Outside a function there is no owner for a label, so the result is null and labelIn creates
    // the label when code is generated.
    if (!ctx || !ctx->currentFunc || !ctx->currentFunc->function)
        return nullptr;
    return ctx->currentFunc->function->d()->createLabel("", Location(), false);
}

// Makes sure that the label is listed by the function now generating code, and returns it. A null
// label is created and stored through the reference, so the node and the jump share it.
LabelNode* labelIn(FuncDecl* fd, LabelNode*& label)
{
    FunctionPrivate* own = fd->function->d();
    if (!label)
        label = own->createLabel("", Location(), false);
    if (std::find(own->labels.begin(), own->labels.end(), label) != own->labels.end())
        return label;
    // An expression made into a lambda was parsed in the enclosing routine,
    // which made its labels; they move to the routine that generates it.
    for (FuncDecl* outer = fd->enclosing; outer; outer = outer->enclosing) {
        auto& theirs = outer->function->d()->labels;
        auto found = std::find(theirs.begin(), theirs.end(), label);
        if (found != theirs.end()) {
            theirs.erase(found);
            break;
        }
    }
    // The fresh label supplies an id and name that belong to this function. The existing node
    // takes them over and replaces the fresh one at the end of the list, so pointers already held
    // to it stay valid. This depends on createLabel appending to that list.
    LabelNode* fresh = own->createLabel("", Location(), false);
    label->id = fresh->id;
    label->name = fresh->name;
    own->labels.back() = label;
    return label;
}

} // namespace

AndOpExpr::AndOpExpr(ParseContext* ctx, Expr* left, Expr* right, const Location& loc)
    : BinaryOpExpr(ctx, OpAnd, left, right, loc, nullptr, nullptr)
{
    // one after the other: the order of two arguments is the compiler's, and
    // the labels' numbers show in listings
    falseLabel = newExprLabel(ctx);
    endLabel = newExprLabel(ctx);
}

AndOpExpr::~AndOpExpr() = default;

// The right operand is skipped when the left is false. For false AND x, the first jump goes to
// falseLabel, where false is moved into the result. If the left is true, the right operand's value
// is the result, and the second jump passes over that move.
Operand* AndOpExpr::generate(FuncDecl* fd)
{
    if (Operand* constant = OpExpr::generate(fd); !isEmpty(fd, constant))
        return constant;
    const Operand whenFalse(static_cast<unsigned char>(2));
    const Operand always(static_cast<unsigned char>(0));
    const Operand falseTarget(labelIn(fd, falseLabel));
    const Operand endTarget(labelIn(fd, endLabel));
    Operand* left = lhs->generateValue(fd, 4);
    fd->emit(location, OpcodeJmp, &whenFalse, &falseTarget, left);
    fd->releaseOperand(left);
    // The right operand's register doubles as the result, so the false path must write to this
    // same register.
    Operand* result = operand->generateValue(fd, 4);
    fd->emit(location, OpcodeJmp, &always, &endTarget, fd->noOperand());
    fd->placeLabel(falseLabel);
    Operand* falseValue = fd->literalOperand(Value(false));
    fd->emit(location, OpcodeMove, result, falseValue);
    fd->releaseOperand(falseValue);
    fd->placeLabel(endLabel);
    return result;
}

OrOpExpr::OrOpExpr(ParseContext* ctx, Expr* left, Expr* right, const Location& loc)
    : BinaryOpExpr(ctx, OpOr, left, right, loc, nullptr, nullptr)
{
    // one after the other: the order of two arguments is the compiler's, and
    // the labels' numbers show in listings
    falseLabel = newExprLabel(ctx);
    endLabel = newExprLabel(ctx);
}

OrOpExpr::~OrOpExpr() = default;

// The right operand is skipped when the left is true. For true OR x, the first jump is not taken,
// true is moved into the result and the second jump goes to endLabel. If the left is false,
// control reaches falseLabel and the right operand's value is moved instead.
Operand* OrOpExpr::generate(FuncDecl* fd)
{
    if (Operand* constant = OpExpr::generate(fd); !isEmpty(fd, constant))
        return constant;
    const Operand whenFalse(static_cast<unsigned char>(2));
    const Operand always(static_cast<unsigned char>(0));
    const Operand falseTarget(labelIn(fd, falseLabel));
    const Operand endTarget(labelIn(fd, endLabel));
    Operand* left = lhs->generateValue(fd, 4);
    fd->emit(location, OpcodeJmp, &whenFalse, &falseTarget, left);
    fd->releaseOperand(left);
    // Unlike AND, the result needs a register before the right operand is generated, because the
    // path that skips that operand writes it first.
    Operand* result = fd->allocRegister(false);
    Operand* trueValue = fd->literalOperand(Value(true));
    fd->emit(location, OpcodeMove, result, trueValue);
    fd->releaseOperand(trueValue);
    fd->emit(location, OpcodeJmp, &always, &endTarget, fd->noOperand());
    fd->placeLabel(falseLabel);
    Operand* right = operand->generateValue(fd, 4);
    fd->emit(location, OpcodeMove, result, right);
    fd->releaseOperand(right);
    fd->placeLabel(endLabel);
    return result;
}

UnaryOpExpr::UnaryOpExpr(ParseContext* ctx, OpKind op, Expr* operand, const Location& loc,
                         LabelNode* falseLabel, LabelNode* endLabel)
    : OpExpr(UnaryOpExprKind, ctx, op, nullptr, operand, loc, falseLabel, endLabel)
{
}

UnaryOpExpr::~UnaryOpExpr() = default;

// An increment or decrement needs something it can write to, and is refused with 112 or 47
// otherwise. Constness is tested on the variable at the root, so an element or field of a constant
// is refused too. The failure is recorded before returning, which keeps later calls from reporting
// again.
bool UnaryOpExpr::check()
{
    if (isIncDec && m_checkState == Unchecked) {
        if (!operand || !operand->isLvalue()) {
            m_checkState = CheckFailed;
            (operand ? operand->location : location).report(112);
            return false;
        }
        if (Var* var = operand->lvalueVar(); var && var->isConst()) {
            m_checkState = CheckFailed;
            // the operator fills the first placeholder: "const data" alone
            // would end the message after it
            location.report(47, OpKindText(op), "const data");
            return false;
        }
    }
    return OpExpr::check();
}

// The choice of flags depends on the order of the operator kinds: those before OpPreInc read a
// value, and those from it on receive an address. The opcode follows the same offset of 6 as for
// binary operators.
Operand* UnaryOpExpr::generate(FuncDecl* fd)
{
    if (Operand* constant = OpExpr::generate(fd); !isEmpty(fd, constant))
        return constant;
    Operand* reg = fd->allocRegister(false);
    // increments and decrements update the variable through its address
    Operand* value = operand->generateValue(fd, op < OpPreInc ? 4 : 1);
    fd->emit(location, static_cast<Opcode>(op + 6), reg, value);
    fd->releaseOperand(value);
    return reg;
}

UPlusOpExpr::UPlusOpExpr(ParseContext* ctx, Expr* operand, const Location& loc)
    : UnaryOpExpr(ctx, OpUPlus, operand, loc, nullptr, nullptr)
{
}

UPlusOpExpr::~UPlusOpExpr() = default;

// Unary plus emits no instruction of its own. Flags 7 contain bits 1 and 2, so an address or
// constant passes through as it is, and whoever uses the result loads it if needed.
Operand* UPlusOpExpr::generate(FuncDecl* fd)
{
    if (Operand* constant = OpExpr::generate(fd); !isEmpty(fd, constant))
        return constant;
    return operand->generateValue(fd, 7);
}

// Defines constructor and destructor for a binary operator that differs from the others only in
// its kind. AND and OR are written out above because they create labels and generate jumps.
#define ULVAR_BINARY_OP_DEFINE(Name, Kind)                                                   \
    Name::Name(ParseContext* ctx, Expr* left, Expr* right, const Location& loc)              \
        : BinaryOpExpr(ctx, Kind, left, right, loc, nullptr, nullptr)                        \
    {                                                                                        \
    }                                                                                        \
    Name::~Name() = default;
// Writes marks the operators that change their operand. It becomes isIncDec, which makes check
// demand a writable operand and keeps evaluate from folding.
#define ULVAR_UNARY_OP_DEFINE(Name, Kind, Writes)                                            \
    Name::Name(ParseContext* ctx, Expr* operand, const Location& loc)                        \
        : UnaryOpExpr(ctx, Kind, operand, loc, nullptr, nullptr)                             \
    {                                                                                        \
        isIncDec = Writes;                                                              \
    }                                                                                        \
    Name::~Name() = default;

// The kind given here selects both the operator looked up by check and, through the offset, the
// instruction emitted, so a wrong pairing would still compile.
ULVAR_BINARY_OP_DEFINE(AddOpExpr, OpAdd)
ULVAR_BINARY_OP_DEFINE(SubOpExpr, OpSub)
ULVAR_BINARY_OP_DEFINE(MulOpExpr, OpMul)
ULVAR_BINARY_OP_DEFINE(DivOpExpr, OpDiv)
ULVAR_BINARY_OP_DEFINE(IDivOpExpr, OpIDiv)
ULVAR_BINARY_OP_DEFINE(ModOpExpr, OpMod)
ULVAR_BINARY_OP_DEFINE(LeOpExpr, OpLe)
ULVAR_BINARY_OP_DEFINE(LtOpExpr, OpLt)
ULVAR_BINARY_OP_DEFINE(GeOpExpr, OpGe)
ULVAR_BINARY_OP_DEFINE(GtOpExpr, OpGt)
ULVAR_BINARY_OP_DEFINE(EqOpExpr, OpEq)
ULVAR_BINARY_OP_DEFINE(NeOpExpr, OpNe)
ULVAR_BINARY_OP_DEFINE(BitAndOpExpr, OpBitAnd)
ULVAR_BINARY_OP_DEFINE(BitOrOpExpr, OpBitOr)
ULVAR_BINARY_OP_DEFINE(BitXOrOpExpr, OpBitXor)
ULVAR_UNARY_OP_DEFINE(UMinusOpExpr, OpUMinus, false)
ULVAR_UNARY_OP_DEFINE(NotOpExpr, OpNot, false)
ULVAR_UNARY_OP_DEFINE(PreIncOpExpr, OpPreInc, true)
ULVAR_UNARY_OP_DEFINE(PreDecOpExpr, OpPreDec, true)
ULVAR_UNARY_OP_DEFINE(PostIncOpExpr, OpPostInc, true)
ULVAR_UNARY_OP_DEFINE(PostDecOpExpr, OpPostDec, true)

#undef ULVAR_BINARY_OP_DEFINE
#undef ULVAR_UNARY_OP_DEFINE

} // namespace ulvar
