/*
 * Checks the table that converts between document text and typed values held in std::any. A type
 * name selects the parser, while printing goes by the C++ type inside the value, so names and
 * types must map one to one. The tests send texts through fromString and toString, and cover
 * incomplete input, exact doubles, a foreign locale and refused registrations. They share one
 * TypeManager instance, so the tests that try to add types must leave it as they found it.
 */
#include "sdformat/TypeManager.h"

#include "rob/JointTargetA.h"
#include "rob/Pose.h"
#include "rob/RobTarget.h"
#include "rob/SpeedData.h"
#include "rob/ToolData.h"
#include "rob/Vec3.h"
#include "rob/WObjData.h"
#include "rob/ZoneData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace {

using sdf::TypeManager;

// One conversion there and back. printed differs from text where the input is short, malformed or
// written in another form: "1 x 3" as pos prints "1 0 0", because reading stops at x and the 3 is
// never reached.
struct TextCase
{
    std::string type;
    std::string text;
    // The text expected from toString, with every field written out: "0.5" as orient gives "0.5 0
    // 0 0".
    std::string printed;
};

// Each text parsed under its type name and printed back.
const std::vector<TextCase> textCases = {
    // Only the exact texts "0" and "false" (and nothing) are false.
    {"bool", "", "false"},
    {"bool", "0", "false"},
    {"bool", "false", "false"},
    {"bool", "true", "true"},
    {"bool", "1", "true"},
    {"bool", "False", "true"},
    {"bool", "no", "true"},
    {"bool", "00", "true"},
    {"bool", " 0", "true"},
    {"int", "", "0"},
    {"int", "12abc", "12"},
    {"int", "abc", "0"},
    {"int", "  -42", "-42"},
    {"int", "1 2", "1"},
    {"unsigned int", "", "0"},
    {"unsigned int", "4294967295", "4294967295"},
    {"uint64_t", "", "0"},
    {"uint64_t", "18446744073709551615", "18446744073709551615"},
    {"double", "", "0"},
    {"double", "0.1", "0.1"},
    {"double", "100", "100"},
    {"double", "1e16", "1e+16"},
    {"double", "-1e16", "-1e+16"},
    {"double", "0.3333333333333333", "0.3333333333333333"},
    {"double", "1234.5678", "1234.5678"},
    {"double", "2.5x", "2.5"},
    {"double", "x", "0"},
    {"string", "", ""},
    {"string", " a <b> & 'c' ", " a <b> & 'c' "},
    {"vector3", "", "0 0 0"},
    {"vector3", "1 2", "1 2 0"},
    {"vector3", "1\t2\n 3", "1 2 3"},
    {"vector3", "1234.5678 0.70710678 1e-07", "1234.5678 0.70710678 1e-07"},
    {"pos", "", "0 0 0"},
    {"pos", "1 x 3", "1 0 0"},
    {"orient", "", "1 0 0 0"},
    {"orient", "2 0 0 0", "2 0 0 0"},
    {"orient", "0.5", "0.5 0 0 0"},
    {"pose", "", "0 0 0 1 0 0 0"},
    {"pose", "1234.5678 0 0 1 0 0 0", "1234.5678 0 0 1 0 0 0"},
    {"pose", "1 2 3", "1 2 3 1 0 0 0"},
    {"tooldata", "", "true 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0 0 0 0"},
    {"tooldata", "true 0 0 0 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0", "true 0 0 0 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0"},
    {"tooldata", "false 1 2 3 1 0 0 0 2.5 0 0 0.1 1 0 0 0 0.5 0.5 0.5",
     "false 1 2 3 1 0 0 0 2.5 0 0 0.1 1 0 0 0 0.5 0.5 0.5"},
    {"wobjdata", "", "false true 0 0 0 1 0 0 0 0 0 0 1 0 0 0"},
    {"wobjdata", "false false track 1 2 3 1 0 0 0 0 0 0 1 0 0 0",
     "false false track 1 2 3 1 0 0 0 0 0 0 1 0 0 0"},
    {"speeddata", "", "0 0 0 0"},
    {"speeddata", "100 500 5000 1000", "100 500 5000 1000"},
    // A short text fills the fields it holds; the rest keep their defaults.
    {"speeddata", "100 500", "100 500 0 0"},
    {"robtarget", "1 2 3", "1 2 3 1 0 0 0 0 0 0 0 9e+09 9e+09 9e+09 9e+09 9e+09 9e+09"},
    {"zonedata", "", "1 0 0 0 0 0 0 4294967295"},
    {"zonedata", "0 10 15 15 1.5 15 1.5", "0 10 15 15 1.5 15 1.5 4294967295"},
    {"zonedata", "0 0 0 0 0 0 0 50", "0 0 0 0 0 0 0 50"},
    {"robtarget", "", "0 0 0 1 0 0 0 0 0 0 0 9e+09 9e+09 9e+09 9e+09 9e+09 9e+09"},
    {"robtarget", "1 2 3 1 0 0 0 0 -1 0 1 9e+09 9e+09 9e+09 9e+09 9e+09 9e+09",
     "1 2 3 1 0 0 0 0 -1 0 1 9e+09 9e+09 9e+09 9e+09 9e+09 9e+09"},
    {"jointtarget", "", "1e+09 1e+09 1e+09 1e+09 1e+09 1e+09 9e+09 9e+09 9e+09 9e+09 9e+09 9e+09"},
    {"jointtarget", "10 20 30 40 50 60 9e+09 9e+09 9e+09 9e+09 9e+09 9e+09",
     "10 20 30 40 50 60 9e+09 9e+09 9e+09 9e+09 9e+09 9e+09"},
};

TEST(TypeManager, ParsesAndPrintsEveryValueType)
{
    const TypeManager& types = TypeManager::inst();
    for (const TextCase& c : textCases) {
        // Names the type and the quoted text on failure, since all cases run through the same
        // lines and some texts are empty or start with a blank.
        SCOPED_TRACE(c.type + " '" + c.text + "'");
        const std::any value = types.fromString(c.text, c.type);
        // The type inside the value must lead back to the name it was parsed under, or toString
        // would pick another type's printer.
        EXPECT_EQ(types.typeName(value.type()), c.type);
        // Parsing does not throw on malformed text: "abc" as int gives 0 and "12abc" gives 12, the
        // part that could be read.
        EXPECT_EQ(types.toString(value), c.printed);
    }
}

TEST(TypeManager, ParsedValuesHoldTheReadNumbers)
{
    const TypeManager& types = TypeManager::inst();
    // any_cast to a value throws unless the stored type matches exactly, so these lines check the
    // type along with the number.
    EXPECT_EQ(std::any_cast<int>(types.fromString("12abc", "int")), 12);
    EXPECT_EQ(std::any_cast<unsigned int>(types.fromString("4294967295", "unsigned int")), 4294967295u);
    const auto v = std::any_cast<vtl::rob::Vec3Template<double>>(types.fromString("1 2", "vector3"));
    EXPECT_EQ(v.x, 1.0);
    EXPECT_EQ(v.y, 2.0);
    // The text holds two numbers only; z keeps its default.
    EXPECT_EQ(v.z, 0.0);
    const auto pose = std::any_cast<vtl::rob::PoseTemplate<double>>(types.fromString("", "pose"));
    // An empty pose is the identity, not all zeros: q1 must be 1, because a quaternion of four
    // zeros describes no rotation.
    EXPECT_EQ(pose.orient.q1, 1.0);
    EXPECT_EQ(pose.pos.x, 0.0);
}

// Documents store the shortest text that reads back to the very same double.
TEST(TypeManager, DoublesPrintedReadBackExactly)
{
    const TypeManager& types = TypeManager::inst();
    // The values are chosen to be hard to print: fractions without an exact binary form, very
    // small and large exponents, the smallest positive double (5e-324) and the largest finite one.
    // Printing with a fixed small number of digits would lose some of them.
    for (double number : {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-300, 123456789.12345679, -1e16, 5e-324,
                          std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(number);
        const std::string text = types.toString(number);
        // Compared for equality, not within a tolerance, so that saving and loading a document
        // again cannot make numbers drift.
        EXPECT_EQ(std::any_cast<double>(types.fromString(text, "double")), number);
        // The same must hold for numbers inside a compound type, with either sign.
        const vtl::rob::PosTemplate<double> pos(number, -number, 1.0);
        const auto back = std::any_cast<vtl::rob::PosTemplate<double>>(types.fromString(types.toString(pos), "pos"));
        EXPECT_EQ(back.x, number);
        EXPECT_EQ(back.y, -number);
    }
}

// Number format with comma and point swapped. A stream that uses it writes 1234.5 as "1.234,5".
struct CommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character's value is the group size, so digits are grouped in threes.
    std::string do_grouping() const override { return "\3"; }
};

TEST(TypeManager, TextsDoNotDependOnTheGlobalLocale)
{
    // Streams created from here on take this locale unless given another. The locale object owns
    // the facet and deletes it, so new needs no matching delete. The call returns the locale that
    // was in force, kept for restoring.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const TypeManager& types = TypeManager::inst();
    const std::string printed = types.toString(std::any(1234.5));
    // 2500.25 has four digits before the point, so both the decimal sign and the grouping would
    // show in the result.
    const std::string pose = types.toString(types.fromString("1.5 2500.25 0 1 0 0 0", "pose"));
    const double read = std::any_cast<double>(types.fromString("1.5", "double"));
    // Restored before the checks, so neither their messages nor later tests run under the changed
    // locale.
    std::locale::global(previous);
    EXPECT_EQ(printed, "1234.5");
    EXPECT_EQ(pose, "1.5 2500.25 0 1 0 0 0");
    EXPECT_EQ(read, 1.5);
}

TEST(TypeManager, KnowsExactlyTheSixteenNamesAndTypes)
{
    const TypeManager& types = TypeManager::inst();
    // The expected pairs. vector3 and pos both hold three numbers but are different C++ types, so
    // each can be printed back under its own name.
    const std::vector<std::pair<std::string, std::type_index>> registered = {
        {"bool", typeid(bool)},
        {"int", typeid(int)},
        {"unsigned int", typeid(unsigned int)},
        {"uint64_t", typeid(std::uint64_t)},
        {"double", typeid(double)},
        {"string", typeid(std::string)},
        {"vector3", typeid(vtl::rob::Vec3Template<double>)},
        {"pos", typeid(vtl::rob::PosTemplate<double>)},
        {"orient", typeid(vtl::rob::OrientTemplate<double>)},
        {"pose", typeid(vtl::rob::PoseTemplate<double>)},
        {"tooldata", typeid(vtl::rob::ToolData)},
        {"wobjdata", typeid(vtl::rob::WObjData)},
        {"speeddata", typeid(vtl::rob::SpeedData)},
        {"zonedata", typeid(vtl::rob::ZoneData)},
        {"robtarget", typeid(vtl::rob::RobTarget)},
        {"jointtarget", typeid(vtl::rob::JointTargetA)},
    };
    // Looks up each pair in both directions, so a name tied to the wrong type fails even if both
    // are known.
    for (const auto& [name, type] : registered) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(types.contains(name));
        EXPECT_TRUE(types.contains(type));
        EXPECT_EQ(types.typeName(type), name);
        // Empty text is valid for every registered type and yields a value of that type.
        EXPECT_EQ(types.fromString("", name).type(), type);
    }

    EXPECT_FALSE(types.contains(std::string_view("annotated")));
    EXPECT_FALSE(types.contains(typeid(float)));
    // "jointtarget" is the joint target with RobJointA axes, not the plain one.
    EXPECT_FALSE(types.contains(typeid(vtl::rob::JointTarget)));
    // Unknown names and unknown types both end in out_of_range, with no fallback to a similar
    // type.
    EXPECT_THROW(types.typeName(typeid(vtl::rob::JointTarget)), std::out_of_range);
    EXPECT_THROW(types.fromString("1", "annotated"), std::out_of_range);
    // An empty any reports the type void, which is not registered.
    EXPECT_THROW(types.toString(std::any()), std::out_of_range);
    // 1.5f is a float and is not widened to the registered double.
    EXPECT_THROW(types.toString(std::any(1.5f)), std::out_of_range);
}

TEST(TypeManager, RegisteringANameOrTypeTwiceIsAnErrorAndChangesNothing)
{
    // A non-const reference, because add changes the table. The instance outlives this test, so a
    // half-made entry would reach the others.
    TypeManager& types = TypeManager::inst();
    try {
        types.add<bool>("bool");
        // FAIL leaves the test at once, while the EXPECT checks further down let it run on.
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "sdf type 'bool' has been registered");
    }
    // The name is new but the type is taken. The refusal must not leave "boolean" behind, and bool
    // must still print as "bool".
    EXPECT_THROW(types.add<bool>("boolean"), std::logic_error);
    EXPECT_FALSE(types.contains(std::string_view("boolean")));
    EXPECT_EQ(types.typeName(typeid(bool)), "bool");
    // Here the name is taken, and by another type. Afterwards "int" must still parse to an int,
    // even from the text "1.5".
    EXPECT_THROW(types.add<double>("int"), std::logic_error);
    EXPECT_EQ(types.fromString("1.5", "int").type(), typeid(int));
}

} // namespace
