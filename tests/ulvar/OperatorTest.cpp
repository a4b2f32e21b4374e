/*
 * Applies operators to values through the tables kept by their types, and checks results, error
 * reports, lookup, registration and element access. The helpers wrap Values in Operands and pass
 * them to TypePrivate::applyOperator together with a callback. RecordingContext supplies a
 * callback that notes each error as a pair of operator and error, so a test can compare both the
 * value and the reports; an empty callback makes the number operators skip their checks. Tests
 * that register operators use fresh types from TypeBuilder, because the table sizes of the builtin
 * types are themselves checked.
 */
#include "TestSupport.h"
#include "TypeBuilder.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/ContextInterface.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/vmcore/Operand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Records the operator errors and hands out its arena.
class RecordingContext : public ContextInterface {
public:
    Arena* arena() override { return &memory; }
    // The location is dropped, so the expected lists need only the operator and the error.
    void reportOpError(OpKind op, OpError error, const Location&) override
    {
        errors.emplace_back(op, error);
    }

    // The callback serves two purposes. Called with OpNoError it hands out the context, through
    // which an operator reaches the arena; called with an error it records it and returns null.
    // The lambda holds this, so the context has to outlive the callback and stay in place.
    OpErrorCallback callback()
    {
        return [this](OpKind op, OpError error) -> ContextInterface* {
            if (error == OpNoError)
                return this;
            reportOpError(op, error, Location());
            return nullptr;
        };
    }

    Arena memory;
    // Reports accumulate in the order they arrive, which is why cases that compare the whole list
    // start with a new context.
    std::vector<std::pair<OpKind, OpError>> errors;
};

using Errors = std::vector<std::pair<OpKind, OpError>>;

// Applies an operator; a null left value makes it unary.
Value apply(OpKind kind, Value* left, Value* right, const OpErrorCallback& callback)
{
    // Begins as a default Value with no type chosen here; the operator gives it its type. The
    // operands refer to the Values by pointer, so a write through out lands in this local.
    Value result;
    Operand out(&result);
    Operand leftOperand = left ? Operand(left) : Operand();
    Operand rightOperand(right);
    TypePrivate::applyOperator(kind, out, leftOperand, rightOperand, callback);
    return result;
}

// The operands are taken by value because apply needs addresses, which temporaries such as
// Value(1.0) could not give the caller directly.
Value binary(OpKind kind, Value a, Value b, const OpErrorCallback& callback)
{
    return apply(kind, &a, &b, callback);
}

Value unary(OpKind kind, Value a, const OpErrorCallback& callback)
{
    return apply(kind, nullptr, &a, callback);
}

} // namespace

TEST(Operators, NumberOperatorsWithCallback)
{
    struct Case {
        OpKind kind;
        double a;
        double b;
        // Empty for the cases in which an error is expected, so that the loop checks the reset
        // state instead of a number.
        std::optional<double> result; // none: left unset after an error
        Errors errors;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Integer division cuts toward zero and the remainder takes the sign of the left operand: -7
    // by 2 gives -3 and -1, since -3 * 2 - 1 = -7, and 7 by -2 leaves 1. A negative zero counts as
    // a zero divisor too. Bit operators work on two's complement, so -1 has all bits set and -1 &
    // 255 is 255.
    const Case cases[] = {
        {OpIDiv, 7, 2, 3, {}},
        {OpIDiv, -7, 2, -3, {}},
        {OpMod, -7, 2, -1, {}},
        {OpMod, 7, -2, 1, {}},
        {OpIDiv, 7.5, 2, std::nullopt, {{OpIDiv, OpNotInteger}}},
        {OpMod, 7, 2.5, std::nullopt, {{OpMod, OpNotInteger}}},
        {OpIDiv, 7, 0, std::nullopt, {{OpIDiv, OpDivideByZero}}},
        {OpIDiv, inf, 2, std::nullopt, {{OpIDiv, OpNotInteger}}},
        {OpDiv, 1, 0, std::nullopt, {{OpDiv, OpDivideByZero}}},
        {OpDiv, 1, -0.0, std::nullopt, {{OpDiv, OpDivideByZero}}},
        {OpDiv, 1, 4, 0.25, {}},
        {OpBitAnd, 5, 3, 1, {}},
        {OpBitOr, 5, 3, 7, {}},
        {OpBitXor, 5, 3, 6, {}},
        {OpBitAnd, -1, 255, 255, {}},
        // beyond 32 bits the operand converts to -2147483648
        {OpBitOr, 4294967296.0, 0, -2147483648.0, {}},
        {OpBitAnd, 2.5, 1, std::nullopt, {{OpBitAnd, OpNotInteger}}},
        {OpAdd, 0.5, 0.25, 0.75, {}},
        {OpSub, 1, 3, -2, {}},
        {OpMul, 3, -4, -12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << OpKindText(c.kind) << " " << c.a << " " << c.b);
        // A new context for each case, so its list holds the reports of this operator alone.
        RecordingContext context;
        Value result = binary(c.kind, Value(c.a), Value(c.b), context.callback());
        EXPECT_EQ(context.errors, c.errors);
        // Holds for the failing cases as well: the result already has type NUM when the error is
        // reported, and just its number is left unset.
        EXPECT_EQ(result.type(), numType());
        if (c.result) {
            EXPECT_EQ(result.getNum(), *c.result);
        } else {
            EXPECT_FALSE(result.isAllocated());
            EXPECT_EQ(result.getNum(), 0) << "an error leaves the reset result untouched";
        }
    }
}

TEST(Operators, NumberOperatorsWithoutCallbackSkipTheChecks)
{
    // An empty std::function, which tells the number operators that nobody takes error reports.
    // Division by zero then follows floating-point rules and gives infinity.
    const OpErrorCallback none;
    EXPECT_EQ(binary(OpDiv, Value(1.0), Value(0.0), none).getNum(),
              std::numeric_limits<double>::infinity());
    // The operands are cut to integers first: 7.5 becomes 7, and 7 by 2 is 3. In the same way 2.5
    // becomes 2 below, and 2 & 3 is 2.
    EXPECT_EQ(binary(OpIDiv, Value(7.5), Value(2.0), none).getNum(), 3);
    EXPECT_EQ(binary(OpBitAnd, Value(2.5), Value(3.0), none).getNum(), 2);
    // integer operations that cannot be carried out leave the result unset
    EXPECT_EQ(binary(OpIDiv, Value(7.0), Value(0.5), none).getNum(), 0);
    // The lowest 64-bit integer divided by -1 would be one above the highest, and C++ leaves even
    // the remainder undefined then. The operation must therefore be skipped, as it is for the
    // divisor 0.5, which becomes 0, and for NaN, which has no integer value.
    EXPECT_EQ(binary(OpMod, Value(-9223372036854775808.0), Value(-1.0), none).getNum(), 0);
    EXPECT_EQ(binary(OpIDiv, Value(std::nan("")), Value(2.0), none).getNum(), 0);
}

TEST(Operators, UnaryAndComparisons)
{
    RecordingContext context;
    // The complement of 0 has all bits set, which reads as -1 in two's complement.
    EXPECT_EQ(unary(OpCompl, Value(0.0), context.callback()).getNum(), -1);
    EXPECT_EQ(unary(OpUMinus, Value(2.5), context.callback()).getNum(), -2.5);
    EXPECT_FALSE(unary(OpNot, Value(true), context.callback()).getBool());
    // The result is dropped because only the report matters. The calls before it share the
    // context, so the list of one entry also shows that they reported nothing.
    unary(OpCompl, Value(0.5), context.callback());
    EXPECT_EQ(context.errors, (Errors{{OpCompl, OpNotInteger}}));

    const double nan = std::nan("");
    // NaN differs even from itself, so both operators must compare the numbers and not the stored
    // bits.
    EXPECT_FALSE(binary(OpEq, Value(nan), Value(nan), {}).getBool());
    EXPECT_TRUE(binary(OpNe, Value(nan), Value(nan), {}).getBool());
    EXPECT_TRUE(binary(OpLe, Value(2.0), Value(2.0), {}).getBool());
    EXPECT_FALSE(binary(OpLt, Value(2.0), Value(2.0), {}).getBool());
    // The operands are numbers but the comparison has a type of its own, so the result cannot
    // simply keep the operand type.
    EXPECT_EQ(binary(OpLt, Value(1.0), Value(2.0), {}).type(), boolType());
    EXPECT_TRUE(binary(OpAnd, Value(true), Value(true), {}).getBool());
    EXPECT_FALSE(binary(OpOr, Value(false), Value(false), {}).getBool());
    EXPECT_TRUE(binary(OpNe, Value(true), Value(false), {}).getBool());
}

// A result operand may refer to the same Value as an input. An operator therefore has to read its
// inputs before it resets or writes the result.
TEST(Operators, ResultMayBeAnOperand)
{
    RecordingContext context;
    Value x(1.5);
    Value y(2.0);
    Operand result(&x);
    Operand left(&x);
    Operand right(&y);
    // Result and left operand are both x: 1.5 + 2 = 3.5 replaces the 1.5 that was read.
    TypePrivate::applyOperator(OpAdd, result, left, right, context.callback());
    EXPECT_EQ(x.getNum(), 3.5);
    Operand same(&y);
    // Here the right operand is overwritten: left still refers to x, now 3.5, and 3.5 - 2 = 1.5
    // goes into y.
    TypePrivate::applyOperator(OpSub, same, left, same, context.callback());
    EXPECT_EQ(y.getNum(), 1.5);
    // The hardest case, since y changes its type from NUM to BOOL while it is also the right
    // operand. Resetting it first would lose the 1.5 that the comparison needs.
    TypePrivate::applyOperator(OpLt, same, left, same, context.callback());
    EXPECT_EQ(y.type(), boolType());
    EXPECT_FALSE(y.getBool()) << "3.5 < 1.5";
}

// A postfix operator returns the value from before the change and a prefix operator the one after
// it, while the variable ends the same way in both. From 4, the increments leave 5 and the
// decrements leave 3.
TEST(Operators, IncrementWritesTheOperandThenTheResult)
{
    struct Case {
        OpKind kind;
        double variableAfter;
        double result;
    };
    const Case cases[] = {
        {OpPostInc, 5, 4},
        {OpPreInc, 5, 5},
        {OpPostDec, 3, 4},
        {OpPreDec, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(OpKindText(c.kind));
        RecordingContext context;
        // The Value starts without storage and gets it from the arena before it is set, so the
        // operator writes through to storage outside the Value. The last case below uses a number
        // held in the Value itself.
        Value variable(numType(), nullptr);
        variable.allocate(&context.memory);
        variable.set(4.0);
        // Calls apply with the variable's address so that the written operand can be inspected;
        // unary would hand its own parameter to the operator.
        Value result = apply(c.kind, nullptr, &variable, context.callback());
        EXPECT_EQ(variable.getNum(), c.variableAfter);
        EXPECT_EQ(result.getNum(), c.result);
        EXPECT_TRUE(context.errors.empty());
    }
    RecordingContext context;
    Value variable(2.5);
    // 2.5 is no integer, so the operator reports and leaves the variable as it was instead of
    // writing 3.5.
    apply(OpPostInc, nullptr, &variable, context.callback());
    EXPECT_EQ(variable.getNum(), 2.5);
    EXPECT_EQ(context.errors, (Errors{{OpPostInc, OpNotInteger}}));
}

TEST(Operators, StringOperators)
{
    RecordingContext context;
    char left[] = "robot";
    char right[] = " cell";
    Value joined = binary(OpAdd, Value(left), Value(right), context.callback());
    EXPECT_STREQ(joined.getString(), "robot cell");
    EXPECT_EQ(joined.type(), stringType());

    char emptyA[] = "";
    char emptyB[] = "";
    Value empty = binary(OpAdd, Value(emptyA), Value(emptyB), context.callback());
    // Joining two empty strings still produces a string of its own: not null, and not the buffer
    // of the left operand.
    ASSERT_NE(empty.getString(), nullptr);
    EXPECT_STREQ(empty.getString(), "");
    EXPECT_NE(empty.getString(), emptyA);

    // Joining needs memory for the new text and asks the callback for the context that has it.
    // Calling an empty std::function throws, so unlike the number operators this one cannot go
    // without a callback.
    EXPECT_THROW(binary(OpAdd, Value(left), Value(right), OpErrorCallback()), std::bad_function_call);

    // The same characters at another address, so equality has to compare the text. Comparing
    // allocates nothing, and the empty callback is enough.
    char same[] = "robot";
    EXPECT_TRUE(binary(OpEq, Value(left), Value(same), {}).getBool());
    EXPECT_TRUE(binary(OpNe, Value(left), Value(right), {}).getBool());
}

// Tables belong to types that exist once per process. If asking for a type again registered its
// operators again, the count of 21 would grow.
TEST(Operators, BuiltinTablesAreRegisteredOnce)
{
    EXPECT_EQ(boolType()->d()->operators.size(), 5u);
    EXPECT_EQ(numType()->d()->operators.size(), 21u);
    EXPECT_EQ(stringType()->d()->operators.size(), 3u);
    EXPECT_EQ(numType(), numType());
    EXPECT_EQ(numType()->d()->operators.size(), 21u);
    // Operator kinds without an entry in the NUM table; the lookup answers null instead of raising
    // an error.
    for (OpKind kind : {OpUPlus, OpUnused, OpElementCount, OpElementAt})
        EXPECT_EQ(TypePrivate::findOperator(kind, nullptr, numType()), nullptr);
}

// A type can own an operator in which it stands on the right. The entry is then marked as swapped,
// and the operands change places before the implementation is called.
TEST(Operators, Lookup_SwappedEntriesAndAnyType)
{
    TypeBuilder make;
    Type* vector = make.opaque("vec");
    Type* record = make.record("pos", {{"x", numType()}});

    // registered on vec as the right operand of NUM * vec
    vector->d()->addOperator(
        OpMul, vector, numType(),
        [](Operand& result, Operand& first, Operand& second, const OpErrorCallback&) {
            // the implementation always receives its own type's value first
            EXPECT_EQ(first.realType()->name(), "vec");
            EXPECT_TRUE(second.realType()->isNum());
            *result.getTmp() = *first.getTmp();
        },
        true);
    // The left type is NUM, yet the entry is found in the table of vec, the right type. The
    // reverse order, vec * NUM, must not match, because the entry holds for the swapped order
    // alone.
    const OperatorEntry* found = TypePrivate::findOperator(OpMul, numType(), vector);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->swapped);
    EXPECT_EQ(TypePrivate::findOperator(OpMul, vector, numType()), nullptr);

    Value v(vector, nullptr);
    Value n(2.0);
    // n is passed on the left and v on the right; the checks inside the lambda see v first. The
    // product takes the type vec from the value that the lambda copies.
    Value product = apply(OpMul, &n, &v, {});
    EXPECT_EQ(product.type(), vector);

    // "==" between a record and ANYTYPE: any type is equivalent to ANYTYPE
    EXPECT_NE(TypePrivate::findOperator(OpEq, record, anyType()), nullptr);
    // Without ANYTYPE the two sides have to be equivalent types, and a record and a number are
    // not.
    EXPECT_EQ(TypePrivate::findOperator(OpEq, record, numType()), nullptr);

    Value left(1.0);
    char text[] = "x";
    Value right(text);
    // No entry fits NUM + STRING. That raises an exception even with an empty callback, so it is
    // not one of the checks that an empty callback turns off.
    EXPECT_THROW(apply(OpAdd, &left, &right, {}), BaseError);
}

// An entry is identified by operator, swap flag and right type. Registering the same three again
// replaces the earlier entry; a difference in one of them adds another.
TEST(Operators, Registration_ReplacesTheSameKindSwapAndRightType)
{
    TypeBuilder make;
    Type* vector = make.opaque("vec");
    TypePrivate* d = vector->d();
    // Makes implementations that ignore their operands and write a fixed number, so the result
    // tells which registration was called.
    auto constant = [](double x) {
        return [x](Operand& result, Operand&, Operand&, const OpErrorCallback&) {
            result.getTmp()->set(x);
        };
    };
    d->addOperator(OpAdd, numType(), numType(), constant(1));
    d->addOperator(OpAdd, numType(), numType(), constant(2));
    ASSERT_EQ(d->operators.size(), 1u);
    // The first call differs from the existing entry in the swap flag alone and the second in the
    // right type, so both are added and the list grows from one to three.
    d->addOperator(OpAdd, numType(), numType(), constant(3), true);
    d->addOperator(OpAdd, numType(), stringType(), constant(4));
    ASSERT_EQ(d->operators.size(), 3u);
    // the replacement went to the end of the list
    Value v(vector, nullptr);
    Value n(1.0);
    // vec + NUM reaches the plain entry, whose 1 was replaced by 2. NUM + vec reaches the swapped
    // one, which gives 3.
    EXPECT_EQ(apply(OpAdd, &v, &n, {}).getNum(), 2);
    EXPECT_EQ(apply(OpAdd, &n, &v, {}).getNum(), 3);
}

// Elements are reached by position, for record fields and array items alike. Positions start at 0
// and come in as numbers, so they have to be checked for being whole and in range.
TEST(Operators, ElementOperations)
{
    TypeBuilder make;
    Type* record = make.record("pair", {{"n", numType()}, {"b", boolType()}});
    Type* empty = make.record("nothing", {});
    Type* array = make.array(numType(), 3);
    Type* open = make.array(numType(), -2);
    Arena arena;

    EXPECT_EQ(record->elementCount({}), 2);
    EXPECT_EQ(array->elementCount({}), 3);
    // The negative dimensions stand for arrays of open length. Their count is the highest 32-bit
    // integer, so a test against the count never rejects a position that fits.
    EXPECT_EQ(open->elementCount({}), 2147483647);
    EXPECT_EQ(make.array(numType(), -1)->elementCount({}), 2147483647);

    Value value(record, nullptr);
    value.allocate(&arena);
    // Writes the second field through the record, so that the element fetched by position 1 can be
    // recognised by its value.
    value.getField(record->d()->asRecord()->fields[1]).set(true);
    Operand operand(&value);

    std::optional<Value> second = TypePrivate::elementAt(operand, 1, {});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->type(), boolType());
    EXPECT_TRUE(second->getBool());
    // The NUM field takes the first 8 bytes, so the BOOL field lies at offset 8. An equal address
    // means that writing to the element would change the record.
    EXPECT_EQ(second->ptr(), value.ptr(8)) << "the element views the record's storage";

    struct Case {
        Type* type;
        double position;
        Errors errors;
    };
    Value number(1.0);
    // Position 2 is already outside, as the two fields are at 0 and 1. 4294967296 is 2 to the
    // power of 32 and would turn into 0 if it were cut to 32 bits before the range test. Range
    // errors are reported under OpElementCount, the others under OpElementAt, except for the
    // record without fields, where the count itself is refused.
    const Case cases[] = {
        {record, 2.5, {{OpElementAt, OpNotInteger}}},
        {record, 2, {{OpElementCount, OpOutOfBounds}}},
        {record, -1, {{OpElementCount, OpOutOfBounds}}},
        {record, 4294967296.0, {{OpElementCount, OpOutOfBounds}}},
        {empty, 0, {{OpElementCount, OpIllegalOperand}}},
        {numType(), 0, {{OpElementAt, OpIllegalOperand}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type->name() << " at " << c.position);
        RecordingContext context;
        Value aggregate(c.type, nullptr);
        // Record cases use the value that has storage. The other two have none, and need none,
        // because they are refused before an element is read.
        if (c.type == record)
            aggregate = value;
        Operand target(&aggregate);
        EXPECT_FALSE(TypePrivate::elementAt(target, c.position, context.callback()));
        EXPECT_EQ(context.errors, c.errors);
    }

    // Position -1 asks for the element type when the position is not known. An array can answer,
    // since its elements share one type; a record cannot, since its fields may differ.
    EXPECT_EQ(TypePrivate::elementTypeAt(array, -1, {}), numType());
    EXPECT_EQ(TypePrivate::elementTypeAt(record, -1, {}), std::nullopt);
    EXPECT_EQ(TypePrivate::elementTypeAt(record, 1, {}), boolType());
    // The alias is followed to the record, whose first field is a NUM.
    EXPECT_EQ(TypePrivate::elementTypeAt(make.alias("p2", record), 0, {}), numType());
    RecordingContext context;
    EXPECT_EQ(TypePrivate::elementTypeAt(numType(), 0, context.callback()), std::nullopt);
    EXPECT_EQ(context.errors, (Errors{{OpElementAt, OpIllegalOperand}}));

    // the text form refuses open arrays
    Value openValue(open, nullptr);
    // The two directions fail differently: writing raises an exception, while reading the text
    // returns false.
    EXPECT_THROW(openValue.toString(true), BaseError);
    EXPECT_FALSE(openValue.fromString(&arena, "{1, 2}", true));
}

TEST(Operators, ValueEquality)
{
    TypeBuilder make;
    Type* color = make.enumeration("color", {{"red", 0}, {"blue", 1}});
    Type* record = make.record("pair", {{"n", numType()}, {"s", stringType()}});
    Type* array = make.array(numType(), 2);
    Arena arena;

    char a[] = "abc";
    char b[] = "abc";
    EXPECT_TRUE(Value(1.0) == Value(1.0));
    EXPECT_FALSE(Value(1.0) == Value(2.0));
    EXPECT_TRUE(Value(a) == Value(b));
    EXPECT_FALSE(Value(1.0) == Value(a));
    EXPECT_TRUE(Value(color, 1) == Value(color, 1));
    EXPECT_FALSE(Value(color, 0) == Value(color, 1));
    // A type without an equality operator compares as unequal instead of raising an error.
    EXPECT_FALSE(Value(make.opaque("handle"), nullptr) == Value(make.opaque("handle"), nullptr))
        << "no equality operator";

    // Each call allocates a new record and copies the string, so two equal pairs share no storage.
    // Equality has to come from comparing the fields one by one.
    auto pair = [&](double n, const char* s) {
        Value value(record, nullptr);
        value.allocate(&arena);
        value.getField(record->d()->asRecord()->fields[0]).set(n);
        value.getField(record->d()->asRecord()->fields[1]).set(arena.copyString(s));
        return value;
    };
    EXPECT_TRUE(pair(1, "x") == pair(1, "x"));
    EXPECT_FALSE(pair(1, "x") == pair(1, "y"));
    EXPECT_FALSE(pair(2, "x") == pair(1, "x"));

    // Fills an array through its text form, here something like {1.000000,2.000000}. A failed
    // conversion is recorded at once, so it is not mistaken for an inequality.
    auto numbers = [&](double x, double y) {
        Value value(array, nullptr);
        value.allocate(&arena);
        EXPECT_TRUE(value.fromString(&arena, "{" + std::to_string(x) + "," + std::to_string(y) + "}", true));
        return value;
    };
    EXPECT_TRUE(numbers(1, 2) == numbers(1, 2));
    EXPECT_FALSE(numbers(1, 2) == numbers(1, 3));
    // The right array has no storage to read, so the element comparison fails inside. With no
    // callback to report to, the answer is simply unequal.
    EXPECT_FALSE(numbers(1, 2) == Value(array, nullptr)) << "storage-less array: the failure is false";
}
