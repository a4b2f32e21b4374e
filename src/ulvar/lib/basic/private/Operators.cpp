#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/ContextInterface.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/vmcore/Operand.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace ulvar {

namespace {

constexpr std::string_view kOperatorsSource = "src/ulvar/lib/basic/private/Operators";

constexpr double kOperatorTwoTo63 = 9223372036854775808.0;

// Truncation to a signed 64-bit integer gives the number back.
bool operatorIsIntegral(double x)
{
    if (!(x > -kOperatorTwoTo63 && x < kOperatorTwoTo63))
        return false; // NaN, infinities and magnitudes of 2^63 or more
    return static_cast<double>(static_cast<std::int64_t>(x)) == x;
}

// Truncation is defined for the number (not only for integral ones).
bool fitsInt64(double x)
{
    return x >= -kOperatorTwoTo63 && x < kOperatorTwoTo63;
}

// What the processor's conversion gives: out of range and NaN become the
// smallest 32-bit integer.
std::int32_t operatorToInt32(double x)
{
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

bool reportOperatorError(const OpErrorCallback& callback, OpKind kind, OpError error)
{
    if (callback)
        callback(kind, error);
    return false;
}

Value& valueOf(Operand& operand)
{
    Value* value = operand.getTmp();
    if (!value)
        ThrowUnexpected(kOperatorsSource, __LINE__);
    return *value;
}

using NumBinary = double (*)(double, double);

OperatorImpl numArithmetic(NumBinary compute)
{
    return [compute](Operand& result, Operand& a, Operand& b, const OpErrorCallback&) {
        valueOf(result).set(compute(valueOf(a).getNum(), valueOf(b).getNum()));
    };
}

using NumCompare = bool (*)(double, double);

OperatorImpl numComparison(NumCompare compute)
{
    return [compute](Operand& result, Operand& a, Operand& b, const OpErrorCallback&) {
        valueOf(result).set(compute(valueOf(a).getNum(), valueOf(b).getNum()));
    };
}

// DIV and MOD on truncated 64-bit integers.
OperatorImpl numIntegerDivision(OpKind kind)
{
    return [kind](Operand& result, Operand& a, Operand& b, const OpErrorCallback& callback) {
        const double x = valueOf(a).getNum();
        const double y = valueOf(b).getNum();
        if (callback) {
            if (!operatorIsIntegral(x))
                return (void)reportOperatorError(callback, kind, OpNotInteger);
            if (!operatorIsIntegral(y))
                return (void)reportOperatorError(callback, kind, OpNotInteger);
        }
        // Without a callback nothing is checked, but an operation the
        // integers cannot carry out still leaves the result unset.
        if (!fitsInt64(x) || !fitsInt64(y))
            return;
        const auto i = static_cast<std::int64_t>(x);
        const auto j = static_cast<std::int64_t>(y);
        if (j == 0)
            return (void)reportOperatorError(callback, kind, OpDivideByZero);
        if (i == std::numeric_limits<std::int64_t>::min() && j == -1)
            return;
        const std::int64_t r = kind == OpIDiv ? i / j : i % j;
        valueOf(result).set(static_cast<double>(r));
    };
}

using BitBinary = std::int32_t (*)(std::int32_t, std::int32_t);

OperatorImpl numBitwise(OpKind kind, BitBinary compute)
{
    return [kind, compute](Operand& result, Operand& a, Operand& b, const OpErrorCallback& callback) {
        const double x = valueOf(a).getNum();
        const double y = valueOf(b).getNum();
        if (callback && (!operatorIsIntegral(x) || !operatorIsIntegral(y)))
            return (void)reportOperatorError(callback, kind, OpNotInteger);
        valueOf(result).set(static_cast<double>(compute(operatorToInt32(x), operatorToInt32(y))));
    };
}

// ++ and --: the operand is written first, then the result.
OperatorImpl numStep(OpKind kind, double step, bool resultIsOld)
{
    return [kind, step, resultIsOld](Operand& result, Operand& a, Operand&,
                                      const OpErrorCallback& callback) {
        Value& operand = valueOf(a);
        const double old = operand.getNum();
        if (callback && !operatorIsIntegral(old))
            return (void)reportOperatorError(callback, kind, OpNotInteger);
        operand.set(old + step);
        valueOf(result).set(resultIsOld ? old : old + step);
    };
}

const char* textOf(const Value& value)
{
    const char* text = value.getString();
    return text ? text : "";
}

} // namespace

// --- texts -------------------------------------------------------------------

std::string_view OpKindText(OpKind kind)
{
    static constexpr std::string_view Texts[] = {
        "+", "-", "*", "/", "DIV", "MOD", "<=", "<", ">=", ">", "==", "!=", "&", "|", "XOR",
        "-", "NOT", "~", "++", "--", "++", "--", "+", "AND", "OR"};
    if (kind < 0 || static_cast<std::size_t>(kind) >= std::size(Texts))
        return {};
    return Texts[kind];
}

ContextInterface::~ContextInterface() = default;

// --- entry list ----------------------------------------------------------------

void TypePrivate::addOperator(OpKind opKind, Type* resultType, Type* rhsType, OperatorImpl impl,
                              bool swapped)
{
    for (auto it = operators.begin(); it != operators.end(); ++it) {
        if (it->kind == opKind && it->swapped == swapped && it->rhsType == rhsType) {
            operators.erase(it);
            break;
        }
    }
    operators.push_back({opKind, swapped, resultType, rhsType, std::move(impl)});
}

const OperatorEntry* TypePrivate::findOperator(OpKind opKind, Type* left, Type* right)
{
    if (left && left->d()) {
        for (const OperatorEntry& entry : left->d()->operators) {
            if (entry.kind != opKind)
                continue;
            if (!entry.rhsType || (!entry.swapped && right && entry.rhsType->isEquivalent(right)))
                return &entry;
        }
    }
    if (right && right->d()) {
        const bool wantSwapped = left != nullptr;
        for (const OperatorEntry& entry : right->d()->operators) {
            if (entry.kind != opKind)
                continue;
            if (!entry.rhsType)
                return &entry;
            if (entry.swapped == wantSwapped && left && entry.rhsType->isEquivalent(left))
                return &entry;
        }
    }
    return nullptr;
}

void TypePrivate::applyOperator(OpKind opKind, Operand& result, Operand& left, Operand& right,
                                const OpErrorCallback& callback)
{
    Value* leftValue = left.isValid() ? left.getTmp() : nullptr;
    Value* rightValue = right.getTmp();
    if (left.isValid() && !leftValue)
        ThrowUnexpected(kOperatorsSource, __LINE__);
    if (!rightValue)
        ThrowUnexpected(kOperatorsSource, __LINE__);
    const OperatorEntry* entry = findOperator(
        opKind, leftValue ? leftValue->realType() : nullptr, rightValue->realType());
    if (!entry)
        ThrowUnexpected(kOperatorsSource, __LINE__);
    applyEntry(*entry, opKind, result, left, right, callback);
}

void TypePrivate::applyEntry(const OperatorEntry& found, OpKind opKind, Operand& result,
                             Operand& left, Operand& right, const OpErrorCallback& callback)
{
    const OperatorEntry* entry = &found;
    Value* leftValue = left.isValid() ? left.getTmp() : nullptr;
    Value* rightValue = right.getTmp();
    if ((left.isValid() && !leftValue) || !rightValue)
        ThrowUnexpected(kOperatorsSource, __LINE__);
    Value& out = valueOf(result);
    // The result may be one of the operands (a register that receives its own
    // sum): the operand is read from a copy before the result is reset.
    Value leftCopy;
    Value rightCopy;
    if (leftValue == &out) {
        leftCopy = *leftValue;
        leftValue = &leftCopy;
    }
    if (rightValue == &out) {
        rightCopy = *rightValue;
        rightValue = &rightCopy;
    }
    out = Value(out.type(), nullptr);
    if (entry->resultType != anyType()) {
        out.setType(entry->resultType);
        if (opKind != OpElementAt && entry->resultType->isAggregate()) {
            if (!callback)
                ThrowUnexpected(kOperatorsSource, __LINE__);
            ContextInterface* context = callback(opKind, OpNoError);
            if (!context)
                ThrowUnexpected(kOperatorsSource, __LINE__);
            out.allocate(context->arena());
        }
    }

    Value* first = leftValue;
    Value* second = rightValue;
    if (!left.isValid() || entry->swapped)
        std::swap(first, second);
    // For a unary operator the second slot stays the empty operand.
    Operand firstOperand = first ? Operand(first) : Operand();
    Operand secondOperand = second ? Operand(second) : Operand();
    entry->impl(result, firstOperand, secondOperand, callback);
}

// --- element operations ------------------------------------------------------

std::int32_t Type::elementCount(const OpErrorCallback& callback) const
{
    Value aggregate(realType(), nullptr);
    Value count;
    Operand result(&count);
    Operand none;
    Operand right(&aggregate);
    TypePrivate::applyOperator(OpElementCount, result, none, right, callback);
    return operatorToInt32(count.getNum());
}

std::optional<Value> TypePrivate::elementAt(Operand& aggregate, double position,
                                            const OpErrorCallback& callback)
{
    if (!operatorIsIntegral(position))
        return reportOperatorError(callback, OpElementAt, OpNotInteger), std::nullopt;
    Value& value = valueOf(aggregate);
    Type* real = value.realType();
    if (!real || !real->isAggregate())
        return reportOperatorError(callback, OpElementAt, OpIllegalOperand), std::nullopt;
    const std::int32_t count = real->elementCount(callback);
    if (count <= 0)
        return reportOperatorError(callback, OpElementCount, OpIllegalOperand), std::nullopt;
    // compared as 64-bit integers, so 2^32 is not taken for 0
    const auto index = static_cast<std::int64_t>(position);
    if (index < 0 || index >= count)
        return reportOperatorError(callback, OpElementCount, OpOutOfBounds), std::nullopt;
    Value element;
    Value at(static_cast<double>(index));
    Operand result(&element);
    Operand right(&at);
    applyOperator(OpElementAt, result, aggregate, right, callback);
    return element;
}

std::optional<Type*> TypePrivate::elementTypeAt(Type* aggregate, std::int32_t position,
                                                const OpErrorCallback& callback)
{
    Type* real = aggregate ? aggregate->realType() : nullptr;
    if (!real || !real->isAggregate())
        return reportOperatorError(callback, OpElementAt, OpIllegalOperand), std::nullopt;
    if (position < 0) {
        const TupleType* tuple = real->d()->asTuple();
        if (!tuple || !tuple->homogeneous)
            return std::nullopt;
        position = 0;
    }
    Value value(real, nullptr);
    Operand operand(&value);
    std::optional<Value> element = elementAt(operand, position, callback);
    if (!element)
        return std::nullopt;
    return element->type();
}

// --- built-in operators --------------------------------------------------------

namespace {

// marks the entry just registered as one the virtual machine computes inline
void markFast(TypePrivate* d, FastOp fast) { d->operators.back().fast = fast; }

} // namespace

void RegisterBoolOperators(Type* type)
{
    TypePrivate* d = type->d();
    Type* b = type;
    auto binary = [](bool (*compute)(bool, bool)) -> OperatorImpl {
        return [compute](Operand& result, Operand& x, Operand& y, const OpErrorCallback&) {
            valueOf(result).set(compute(valueOf(x).getBool(), valueOf(y).getBool()));
        };
    };
    d->addOperator(OpOr, b, b, binary([](bool x, bool y) { return x || y; }));
    markFast(d, FastOp::BoolOr);
    d->addOperator(OpAnd, b, b, binary([](bool x, bool y) { return x && y; }));
    markFast(d, FastOp::BoolAnd);
    d->addOperator(OpEq, b, b, binary([](bool x, bool y) { return x == y; }));
    markFast(d, FastOp::BoolEq);
    d->addOperator(OpNe, b, b, binary([](bool x, bool y) { return x != y; }));
    markFast(d, FastOp::BoolNe);
    d->addOperator(OpNot, b, nullptr,
                   [](Operand& result, Operand& x, Operand&, const OpErrorCallback&) {
                       valueOf(result).set(!valueOf(x).getBool());
                   });
    markFast(d, FastOp::BoolNot);
}

void RegisterNumOperators(Type* type)
{
    TypePrivate* d = type->d();
    Type* n = type;
    Type* b = boolType();
    d->addOperator(OpAdd, n, n, numArithmetic([](double x, double y) { return x + y; }));
    markFast(d, FastOp::NumAdd);
    d->addOperator(OpSub, n, n, numArithmetic([](double x, double y) { return x - y; }));
    markFast(d, FastOp::NumSub);
    d->addOperator(OpMul, n, n, numArithmetic([](double x, double y) { return x * y; }));
    markFast(d, FastOp::NumMul);
    d->addOperator(OpDiv, n, n,
                   [](Operand& result, Operand& a, Operand& c, const OpErrorCallback& callback) {
                       const double x = valueOf(a).getNum();
                       const double y = valueOf(c).getNum();
                       if (callback && y == 0) // -0 too
                           return (void)reportOperatorError(callback, OpDiv, OpDivideByZero);
                       valueOf(result).set(x / y);
                   });
    markFast(d, FastOp::NumDiv);
    d->addOperator(OpIDiv, n, n, numIntegerDivision(OpIDiv));
    markFast(d, FastOp::NumIDiv);
    d->addOperator(OpMod, n, n, numIntegerDivision(OpMod));
    markFast(d, FastOp::NumMod);
    d->addOperator(OpLt, b, n, numComparison([](double x, double y) { return x < y; }));
    markFast(d, FastOp::NumLt);
    d->addOperator(OpLe, b, n, numComparison([](double x, double y) { return x <= y; }));
    markFast(d, FastOp::NumLe);
    d->addOperator(OpGt, b, n, numComparison([](double x, double y) { return x > y; }));
    markFast(d, FastOp::NumGt);
    d->addOperator(OpGe, b, n, numComparison([](double x, double y) { return x >= y; }));
    markFast(d, FastOp::NumGe);
    d->addOperator(OpEq, b, n, numComparison([](double x, double y) { return x == y; }));
    markFast(d, FastOp::NumEq);
    d->addOperator(OpNe, b, n, numComparison([](double x, double y) { return !(x == y); }));
    markFast(d, FastOp::NumNe);
    d->addOperator(OpBitAnd, n, n,
                   numBitwise(OpBitAnd, [](std::int32_t x, std::int32_t y) { return x & y; }));
    markFast(d, FastOp::NumBitAnd);
    d->addOperator(OpBitOr, n, n,
                   numBitwise(OpBitOr, [](std::int32_t x, std::int32_t y) { return x | y; }));
    markFast(d, FastOp::NumBitOr);
    d->addOperator(OpBitXor, n, n,
                   numBitwise(OpBitXor, [](std::int32_t x, std::int32_t y) { return x ^ y; }));
    markFast(d, FastOp::NumBitXor);
    d->addOperator(OpCompl, n, nullptr,
                   [](Operand& result, Operand& a, Operand&, const OpErrorCallback& callback) {
                       const double x = valueOf(a).getNum();
                       if (callback && !operatorIsIntegral(x))
                           return (void)reportOperatorError(callback, OpCompl, OpNotInteger);
                       valueOf(result).set(static_cast<double>(~operatorToInt32(x)));
                   });
    markFast(d, FastOp::NumCompl);
    d->addOperator(OpUMinus, n, nullptr,
                   [](Operand& result, Operand& a, Operand&, const OpErrorCallback&) {
                       valueOf(result).set(-1 * valueOf(a).getNum());
                   });
    markFast(d, FastOp::NumNeg);
    d->addOperator(OpPreInc, n, nullptr, numStep(OpPreInc, 1, false));
    markFast(d, FastOp::NumPreInc);
    d->addOperator(OpPreDec, n, nullptr, numStep(OpPreDec, -1, false));
    markFast(d, FastOp::NumPreDec);
    d->addOperator(OpPostInc, n, nullptr, numStep(OpPostInc, 1, true));
    markFast(d, FastOp::NumPostInc);
    d->addOperator(OpPostDec, n, nullptr, numStep(OpPostDec, -1, true));
    markFast(d, FastOp::NumPostDec);
}

void RegisterStringOperators(Type* type)
{
    TypePrivate* d = type->d();
    Type* s = type;
    Type* b = boolType();
    d->addOperator(OpAdd, s, s,
                   [](Operand& result, Operand& x, Operand& y, const OpErrorCallback& callback) {
                       // an empty callback throws std::bad_function_call here
                       ContextInterface* context = callback(OpAdd, OpNoError);
                       if (!context || !context->arena())
                           ThrowUnexpected(kOperatorsSource, __LINE__);
                       valueOf(result).set(
                           context->arena()->concat(textOf(valueOf(x)), textOf(valueOf(y))));
                   });
    d->addOperator(OpEq, b, s, [](Operand& result, Operand& x, Operand& y, const OpErrorCallback&) {
        valueOf(result).set(std::strcmp(textOf(valueOf(x)), textOf(valueOf(y))) == 0);
    });
    d->addOperator(OpNe, b, s, [](Operand& result, Operand& x, Operand& y, const OpErrorCallback&) {
        valueOf(result).set(std::strcmp(textOf(valueOf(x)), textOf(valueOf(y))) != 0);
    });
}

// --- operators of module-made types --------------------------------------------

namespace {

// Operator 10 of the element types, applied pairwise.
bool elementsEqual(Value& a, Value& b, const OpErrorCallback& callback)
{
    Value equal(false);
    Operand result(&equal);
    Operand left(&a);
    Operand right(&b);
    TypePrivate::applyOperator(OpEq, result, left, right, callback);
    return equal.realType() == boolType() && equal.getBool();
}

// Element n of an aggregate value; the value's own storage is viewed. An
// aggregate without storage gives elements that carry only their type.
Value elementOf(const Value& aggregate, Type* real, std::int64_t n)
{
    auto* base = static_cast<std::byte*>(const_cast<Value&>(aggregate).ptr());
    if (real->kind() == RecordKind) {
        const auto& fields = real->d()->asRecord()->fields;
        if (n < 0 || static_cast<std::size_t>(n) >= fields.size())
            ThrowUnexpected(kOperatorsSource, __LINE__);
        Field* field = fields[static_cast<std::size_t>(n)];
        real->size(); // lays the record out, which sets the field offsets
        return Value(field->type, base ? base + field->offset : nullptr);
    }
    const ArrayType* array = real->d()->asArray();
    Type* element = array->element;
    if (!element || n < 0 || (!array->isUnbounded() && n >= array->dimension))
        ThrowUnexpected(kOperatorsSource, __LINE__);
    std::byte* at = base ? base + n * element->size() : nullptr;
    if (at && element->isProto()) {
        // a function element carries its reference in the immediate word
        void* function = nullptr;
        std::memcpy(&function, at, sizeof function);
        return Value(element, at, function);
    }
    return Value(element, at);
}

std::int32_t aggregateCount(Type* real)
{
    if (real->kind() == RecordKind)
        return static_cast<std::int32_t>(real->d()->asRecord()->fields.size());
    const ArrayType* array = real->d()->asArray();
    return array->isUnbounded() ? std::numeric_limits<std::int32_t>::max() : array->dimension;
}

void registerAggregateOperators(Type* type)
{
    TypePrivate* d = type->d();
    auto equal = [](Operand& x, Operand& y, const OpErrorCallback& callback) {
        Value& a = valueOf(x);
        Value& b = valueOf(y);
        Type* realA = a.realType();
        Type* realB = b.realType();
        const std::int32_t count = aggregateCount(realA);
        if (realA->kind() == ArrayKind && (count != aggregateCount(realB) ||
                                           count == std::numeric_limits<std::int32_t>::max()))
            ThrowUnexpected(kOperatorsSource, __LINE__);
        if (realA->kind() == RecordKind && count != aggregateCount(realB))
            return false;
        if (count > 0 && (!a.isAllocated() || !b.isAllocated()))
            ThrowUnexpected(kOperatorsSource, __LINE__);
        for (std::int32_t i = 0; i < count; ++i) {
            Value ea = elementOf(a, realA, i);
            Value eb = elementOf(b, realB, i);
            if (!elementsEqual(ea, eb, callback))
                return false;
        }
        return true;
    };
    d->addOperator(OpEq, boolType(), type,
                   [equal](Operand& result, Operand& x, Operand& y, const OpErrorCallback& cb) {
                       valueOf(result).set(equal(x, y, cb));
                   });
    d->addOperator(OpNe, boolType(), type,
                   [equal](Operand& result, Operand& x, Operand& y, const OpErrorCallback& cb) {
                       valueOf(result).set(!equal(x, y, cb));
                   });
    d->addOperator(OpElementCount, numType(), nullptr,
                   [](Operand& result, Operand& x, Operand&, const OpErrorCallback&) {
                       valueOf(result).set(static_cast<double>(aggregateCount(valueOf(x).realType())));
                   });
    d->addOperator(OpElementAt, anyType(), numType(),
                   [](Operand& result, Operand& x, Operand& position, const OpErrorCallback& cb) {
                       Value& aggregate = valueOf(x);
                       Type* real = aggregate.realType();
                       const double at = valueOf(position).getNum();
                       if (!operatorIsIntegral(at))
                           return (void)reportOperatorError(cb, OpElementAt, OpNotInteger);
                       const auto n = static_cast<std::int64_t>(at);
                       if (n < 0 || n >= aggregateCount(real))
                           return (void)reportOperatorError(cb, OpElementCount, OpOutOfBounds);
                       valueOf(result) = elementOf(aggregate, real, n);
                   });
}

} // namespace

void RegisterRecordOperators(Type* record)
{
    if (!record || !record->isRecord())
        ThrowUnexpected(kOperatorsSource, __LINE__);
    registerAggregateOperators(record);
}

void RegisterArrayOperators(Type* array)
{
    if (!array || !array->isArray())
        ThrowUnexpected(kOperatorsSource, __LINE__);
    registerAggregateOperators(array);
}

void RegisterEnumOperators(Type* enumeration)
{
    if (!enumeration || !enumeration->isEnum())
        ThrowUnexpected(kOperatorsSource, __LINE__);
    TypePrivate* d = enumeration->d();
    d->addOperator(OpEq, boolType(), enumeration,
                   [](Operand& result, Operand& x, Operand& y, const OpErrorCallback&) {
                       valueOf(result).set(valueOf(x).getEnum() == valueOf(y).getEnum());
                   });
    d->addOperator(OpNe, boolType(), enumeration,
                   [](Operand& result, Operand& x, Operand& y, const OpErrorCallback&) {
                       valueOf(result).set(valueOf(x).getEnum() != valueOf(y).getEnum());
                   });
}

} // namespace ulvar
