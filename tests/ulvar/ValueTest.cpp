/*
 * Checks how a value prints, reads back, takes storage, copies and hands out its fields. The
 * fixture owns one arena and one type builder, and each test builds its values from the types made
 * there. A value either holds a scalar or function reference directly or refers to arena storage,
 * and most tests move between the two forms. The text tests send values through toPrintableString
 * and fromPrintableString, while the later ones check the typed accessors and the errors they
 * throw.
 */
#include "TypeBuilder.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/common/Arena.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <locale>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// The members are initialised in declaration order, and later types use earlier ones: mixed needs
// color, labelled needs pair, and all of them need make. Moving a type above one it uses would
// read an uninitialised pointer.
class ValueTest : public ::testing::Test {
protected:
    // Constructing with a null pointer only sets the type; allocate then attaches storage from the
    // fixture's arena. That storage outlives this function, so the returned value can still be
    // used by the test.
    Value allocated(Type* type)
    {
        Value value(type, nullptr);
        value.allocate(&arena);
        return value;
    }

    char* text(const char* s) { return arena.copyString(s); }

    Arena arena;
    TypeBuilder make;
    // The gap before blue separates a member's value from its position: blue is the third member
    // but prints for 7, and 5 lies within the range yet names no member.
    Type* color = make.enumeration("color", {{"red", 0}, {"green", 1}, {"blue", 7}});
    Type* mixed = make.record("mixed", {{"n", numType()}, {"b", boolType()}, {"c", color}});
    Type* matrix = make.array(make.array(numType(), 2), 2);
    Type* pair = make.array(numType(), 2);
    Type* triple = make.array(numType(), 3);
    Type* labelled = make.record("labelled", {{"s", stringType()}, {"v", pair}});
    Type* empty = make.record("nothing", {});
};

class ValueTextForm : public ValueTest {
public:
    using ValueTest::allocated;
    using ValueTest::text;
    Type* colorType() { return color; }
    Type* mixedType() { return mixed; }
    Type* matrixType() { return matrix; }
    Type* labelledType() { return labelled; }
    Type* emptyType() { return empty; }
    Arena& memory() { return arena; }
};

Value number(double x)
{
    return Value(x);
}

} // namespace

// Each case is printed, read into a second value and printed again. Texts are compared rather than
// numbers because printing rounds to 14 significant digits: 1.0 / 3.0 becomes 0.33333333333333,
// which does not read back as the same double.
TEST_F(ValueTextForm, PrintedValuesReadBackToTheSameText)
{
    const std::string longText(3000, 'q');
    struct Case {
        const char* name;
        // Building is deferred to the loop, so an exception or failure in it is reported under the
        // trace of its own case.
        std::function<Value()> build;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"true", [] { return Value(true); }, "true"},
        {"false", [] { return Value(false); }, "false"},
        {"one", [] { return number(1); }, "1"},
        {"a tenth", [] { return number(0.1); }, "0.1"},
        {"a third", [] { return number(1.0 / 3.0); }, "0.33333333333333"},
        {"small", [] { return number(2.5e-7); }, "2.5e-07"},
        {"large", [] { return number(1e20); }, "1e+20"},
        {"negative", [] { return number(-1234.5); }, "-1234.5"},
        {"15 digits", [] { return number(123456789012345678.0); }, "1.2345678901235e+17"},
        {"zero", [] { return number(0); }, "0"},
        {"quote, backslash, tab", [this] { return Value(text("a\"b\\c\td")); }, R"("a\"b\\c\td")"},
        {"other escapes", [this] { return Value(text("\a\b\f\n\r\v'?")); }, R"("\a\b\f\n\r\v\'\?")"},
        {"escape byte", [this] { return Value(text("\x1b[0m")); }, R"("\x1b[0m")"},
        {"utf-8 bytes", [this] { return Value(text("caf\xc3\xa9")); }, R"("caf\xc3\xa9")"},
        {"empty string", [this] { return Value(text("")); }, R"("")"},
        {"long string", [&] { return Value(text(longText.c_str())); }, "\"" + longText + "\""},
        {"enum", [this] { return Value(colorType(), 7); }, "color::blue"},
        {"record", [this] {
             Value v = allocated(mixedType());
             auto* fields = mixedType()->d()->asRecord();
             v.getField(fields->fields[0]).set(3.5);
             v.getField(fields->fields[1]).set(true);
             // An int argument selects the overload for enums. The three calls pass a double, a
             // bool and an int because set goes by the argument's type and does not convert it to
             // the field's.
             v.getField(fields->fields[2]).set(0);
             return v;
         }, "{3.5, true, color::red}"},
        {"two by two", [this] {
             Value v = allocated(matrixType());
             double cells[] = {1, 2, 3, 4};
             // Nested arrays lie row after row without gaps, so four doubles copied in one go
             // become {1, 2} and {3, 4}.
             std::memcpy(v.ptr(0), cells, sizeof cells);
             return v;
         }, "{{1, 2}, {3, 4}}"},
        {"record of string and array", [this] {
             Value v = allocated(labelledType());
             auto* fields = labelledType()->d()->asRecord();
             // The string contains both a separator and a closing brace. The reader has to run to
             // the closing quote, or the record would appear to end inside its first field.
             v.getField(fields->fields[0]).set(text("x,}"));
             double cells[] = {-1, 0.5};
             std::memcpy(v.getField(fields->fields[1]).ptr(0), cells, sizeof cells);
             return v;
         }, R"({"x,}", {-1, 0.5}})"},
        {"empty record", [this] { return allocated(emptyType()); }, "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Value original = c.build();
        EXPECT_EQ(original.toPrintableString(), c.text);

        Value copy = original.realType()->isAggregate() ? allocated(original.type())
                                                        : Value(original.type(), nullptr);
        // The scalar branch above leaves the copy without storage, so it gets some here. The check
        // is needed because allocating a value twice throws.
        if (!copy.isAllocated())
            copy.allocate(&memory());
        ASSERT_TRUE(copy.fromPrintableString(&memory(), c.text));
        EXPECT_EQ(copy.toPrintableString(), c.text);
    }
}

// Both locales are switched to a decimal comma, since C++ streams follow the global std::locale
// while functions such as strtod and printf follow the C locale. Number text must use a point
// under either.
TEST_F(ValueTextForm, NumbersIgnoreTheLocale)
{
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale object takes ownership of the facet made with new. A locale combined this way has
    // no name, so the C locale has to be set separately below.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    // The pointer returned by setlocale may be overwritten by the next call, so the name is copied
    // before the locale changes.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        // A failed setlocale leaves the C locale as it was, so only the C++ one is put back before
        // FAIL leaves the test.
        std::locale::global(previous);
        FAIL() << "the comma locale de_DE.UTF-8 is missing (scripts/install-deps.sh generates it)";
    }

    Value v = allocated(numType());
    EXPECT_TRUE(v.fromPrintableString(&memory(), "1.5"));
    // A parser that expected a comma would stop at the point and store 1 here.
    EXPECT_EQ(v.getNum(), 1.5);
    EXPECT_EQ(v.toPrintableString(), "1.5");
    EXPECT_EQ(number(-2.25e-5).toString(false), "-2.25e-05");

    // The locales are process-wide and would leak into later tests. The checks above are EXPECTs,
    // which do not return, so a failed one still reaches this restoration.
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
}

TEST_F(ValueTextForm, PrintOnlyForms)
{
    EXPECT_EQ(Value().toPrintableString(), "void");
    // a value no member has prints without the type, so it never reads back
    EXPECT_EQ(Value(colorType(), 5).toPrintableString(), "N/A");
    // the enum keeps the name it was declared with
    Type* paint = make.alias("paint", colorType());
    EXPECT_EQ(Value(paint, 1).toPrintableString(), "paint::green");
    // With the flag false a string comes out raw, without surrounding quotes or escapes, and a
    // null string pointer prints as empty text.
    EXPECT_EQ(Value(text("a \"b\"")).toString(false), "a \"b\"");
    EXPECT_EQ(Value(static_cast<char*>(nullptr)).toString(false), "");

    Type* opaque = make.opaque("sockdev");
    EXPECT_EQ(Value(opaque, nullptr, nullptr).toPrintableString(), "");
    // Opaque text comes from a hook on the type, not on the value. The same kind of value printed
    // as empty text just before the hook was set.
    opaque->d()->asOpaque()->toText = [](Value*) -> const char* { return "<socket 3>"; };
    EXPECT_EQ(Value(opaque, nullptr, nullptr).toPrintableString(), "<socket 3>");

    EXPECT_THROW(Value(anyType(), nullptr).toPrintableString(), BaseError);
    EXPECT_THROW(Value(make.proto("cb", voidType(), {}), nullptr).toPrintableString(), BaseError);
    EXPECT_THROW(Value(static_cast<Type*>(nullptr), nullptr).toPrintableString(), BaseError);
    // an aggregate without storage has no elements to show
    EXPECT_THROW(Value(mixedType(), nullptr).toPrintableString(), BaseError);
}

// Reading takes what it needs from the front and ignores the rest, so "1.5abc" gives 1.5. A
// started but incomplete exponent is still an error: "1e" is rejected, not read as 1.
TEST_F(ValueTextForm, Reading_AcceptsAndRejects)
{
    struct Case {
        const char* name;
        Type* type;
        std::string text;
        bool ok;
        std::string after; // printed form after reading, when it succeeded
    };
    Type* numbers = make.array(numType(), 2);
    // The last column is the normalised text, not the input. An enum's prefix is ignored on
    // reading and replaced by the type's name, hex digits come out in lower case, and an unknown
    // escape loses its backslash and letter, so "\qz" leaves only z.
    const std::vector<Case> cases = {
        {"number then letters", numType(), "1.5abc", true, "1.5"},
        {"blanks and exponent", numType(), "  -2e3", true, "-2000"},
        {"plus sign", numType(), "+4", true, "4"},
        {"leading point", numType(), ".25", true, "0.25"},
        {"not a number", numType(), "abc", false, ""},
        {"exponent without digits", numType(), "1e", false, ""},
        {"bool then words", boolType(), "true and more", true, "true"},
        {"upper-case bool", boolType(), "TRUE", false, ""},
        {"enum with any prefix", colorType(), "xyz::green", true, "color::green"},
        {"enum without prefix", colorType(), "green", false, ""},
        {"enum not a member", colorType(), "color::purple", false, ""},
        {"enum N/A", colorType(), "N/A", false, ""},
        {"single quotes", stringType(), "'it'", true, R"("it")"},
        {"upper-case hex escape", stringType(), R"("\x1B!")", true, R"("\x1b!")"},
        {"hex escape without digits", stringType(), R"("\xg")", true, R"("g")"},
        {"unknown escape", stringType(), R"("\qz")", true, R"("z")"},
        {"missing closing quote", stringType(), R"("open)", false, ""},
        {"quote mismatch", stringType(), R"("open')", false, ""},
        {"no quote", stringType(), "bare", false, ""},
        {"array packed", numbers, "{1,2}", true, "{1, 2}"},
        {"array spaced", numbers, "{ 1 , 2 }", true, "{1, 2}"},
        {"array too long", numbers, "{1, 2, 3}", false, ""},
        {"array too short", numbers, "{1}", false, ""},
        {"array without brace", numbers, "1, 2}", false, ""},
        {"array without separator", numbers, "{1 2}", false, ""},
        {"enums in a record", mixedType(), "{1,false,color::blue}", true, "{1, false, color::blue}"},
        {"nested arrays", matrixType(), "{{1,2},{3,4}} tail", true, "{{1, 2}, {3, 4}}"},
        {"record with unquoted string", labelledType(), "{x, {1, 2}}", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value v = allocated(c.type);
        EXPECT_EQ(v.fromPrintableString(&memory(), c.text), c.ok);
        if (c.ok)
            EXPECT_EQ(v.toPrintableString(), c.after);
    }
}

// Elements are stored as soon as they are parsed and nothing is rolled back. A caller that needs
// the old contents after a failure has to keep its own copy.
TEST_F(ValueTextForm, Reading_PartialFailureKeepsEarlierElements)
{
    Value v = allocated(triple);
    EXPECT_FALSE(v.fromPrintableString(&memory(), "{7, 8, x}"));
    const auto* cells = static_cast<const double*>(v.ptr(0));
    EXPECT_EQ(cells[0], 7);
    EXPECT_EQ(cells[1], 8);
    // The third element was never written and still holds the zero that allocate put there.
    EXPECT_EQ(cells[2], 0);

    Value r = allocated(mixed);
    EXPECT_FALSE(r.fromPrintableString(&memory(), "{2.5, true, color::none}"));
    // The rejected enum field keeps its initial 0, which is the value of red.
    EXPECT_EQ(r.toPrintableString(), "{2.5, true, color::red}");
}

TEST_F(ValueTextForm, Reading_NotPrintable)
{
    Value s = allocated(stringType());
    // With the flag false the whole input becomes the string, so quotes and backslashes are kept
    // as ordinary characters.
    ASSERT_TRUE(s.fromString(&memory(), "raw \"text\" \\x", false));
    EXPECT_STREQ(s.getString(), "raw \"text\" \\x");

    // inside an aggregate strings stay quoted
    Value r = allocated(labelledType());
    EXPECT_TRUE(r.fromString(&memory(), R"({"s", {1, 2}})", false));
    EXPECT_EQ(r.toString(false), R"({"s", {1, 2}})");
    EXPECT_FALSE(r.fromString(&memory(), "{s, {1, 2}}", false));

    Value n = allocated(numType());
    EXPECT_TRUE(n.fromString(&memory(), "42", false));
    EXPECT_EQ(n.getNum(), 42);
}

TEST_F(ValueTest, ScalarsAndSet)
{
    Value b(true);
    EXPECT_TRUE(b.getBool());
    EXPECT_EQ(b.type(), boolType());
    Value e(color, 7);
    EXPECT_EQ(e.getEnum(), 7);
    EXPECT_FALSE(e.isAllocated());

    // An alias keeps its own type but reads, writes and reports size through the type it stands
    // for, which realType returns.
    Value n = allocated(make.alias("speed", numType()));
    n.set(2.5);
    EXPECT_EQ(n.getNum(), 2.5);
    EXPECT_EQ(n.getSize(), 8u);
    EXPECT_EQ(n.getAlign(), 8u);
    EXPECT_EQ(n.realType(), numType());
    EXPECT_THROW(n.set(true), BaseError);
    EXPECT_THROW(n.set(text("x")), BaseError);
    // Even an int is refused by a number, because the int overload of set belongs to enums.
    // Callers have to pass a double, as with 2.5 above.
    EXPECT_THROW(n.set(3), BaseError);
    EXPECT_THROW(Value(true).set(1.0), BaseError);
    EXPECT_TRUE(Value().isVoid());
}

TEST_F(ValueTest, Allocate)
{
    Value none;
    // A void value accepts allocate but gets no storage, unlike a value with a null type, which
    // throws below.
    none.allocate(&arena);
    EXPECT_FALSE(none.isAllocated());

    Value record(mixed, nullptr);
    record.allocate(&arena);
    ASSERT_TRUE(record.isAllocated());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(record.ptr(0)) % 8, 0u);
    // Fresh storage is zeroed, so each field prints its zero value; for the enum that is red,
    // whose value is 0.
    EXPECT_EQ(record.toPrintableString(), "{0, false, color::red}");
    EXPECT_THROW(record.allocate(&arena), BaseError);
    Value typeless(static_cast<Type*>(nullptr), nullptr);
    EXPECT_THROW(typeless.allocate(&arena), BaseError);
}

TEST_F(ValueTest, Assign)
{
    Value target = allocated(numType());
    Value source(4.5);
    target.assign(&source);
    EXPECT_EQ(target.getNum(), 4.5);
    // Reading the raw storage as well shows that assign wrote into the arena memory and not just
    // into the value object.
    EXPECT_EQ(*static_cast<double*>(target.ptr(0)), 4.5);

    Value text(this->text("x"));
    EXPECT_THROW(target.assign(&text), BaseError);

    // records equivalent by name but of different layout must not be copied
    Type* small = make.record("pose", {{"x", numType()}});
    Type* large = make.record("pose", {{"x", numType()}, {"y", numType()}});
    Value smallValue = allocated(small);
    Value largeValue = allocated(large);
    // One number takes 8 bytes and two take 16, so a copy in either direction could run past the
    // end of the smaller record.
    EXPECT_THROW(largeValue.assign(&smallValue), BaseError);
    EXPECT_THROW(smallValue.assign(&largeValue), BaseError);

    Value first = allocated(mixed);
    Value second = allocated(mixed);
    ASSERT_TRUE(first.fromPrintableString(&arena, "{1, true, color::green}"));
    second.assign(&first);
    EXPECT_EQ(second.toPrintableString(), "{1, true, color::green}");
    // The contents are copied into the target's own storage; the two records do not end up sharing
    // memory.
    EXPECT_NE(second.ptr(0), first.ptr(0));

    // an aggregate cannot live in the immediate word
    Value inline_(mixed, nullptr);
    EXPECT_THROW(inline_.assign(&first), BaseError);

    // function values carry their reference in the immediate word
    Type* proto = make.proto("cb", voidType(), {});
    int marker = 0;
    // The address of an int stands in for a function. It is only compared and never called, so any
    // distinct address will do.
    Value function(proto, nullptr, &marker);
    Value slot = allocated(proto);
    slot.assign(&function);
    EXPECT_EQ(*static_cast<void**>(slot.ptr(0)), &marker);
    EXPECT_EQ(reinterpret_cast<void*>(Value::ValueToFunction(&slot)), &marker);
}

TEST_F(ValueTest, GetFieldAndFunctions)
{
    Value record = allocated(labelled);
    auto* fields = labelled->d()->asRecord();
    Value v = record.getField(fields->fields[1]);
    EXPECT_EQ(v.type(), pair);
    // The field is a view into the record, not a copy: the string pointer fills the first 8 bytes
    // and the array starts right after it.
    EXPECT_EQ(v.ptr(0), record.ptr(8));
    EXPECT_THROW(allocated(numType()).getField(fields->fields[0]), BaseError);

    EXPECT_EQ(Value::ValueToFunction(nullptr), nullptr);
    Value empty(make.proto("cb", voidType(), {}), nullptr);
    EXPECT_EQ(Value::ValueToFunction(&empty), nullptr);
    // Being callable depends on the type alone, so a function value with no reference still
    // qualifies and converts to null.
    EXPECT_TRUE(empty.isCallable());
    int marker = 0;
    Value notFunction(numType(), nullptr, &marker);
    // The type is checked before the reference is used: a number throws even though it carries a
    // non-null pointer.
    EXPECT_THROW(Value::ValueToFunction(&notFunction), BaseError);
}
