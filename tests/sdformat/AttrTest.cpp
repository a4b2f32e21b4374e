/*
 * Checks that an attribute keeps its label, type, value, required flag and set flag consistent
 * while it is built, written, cloned, copied and moved. Values go in as text through fromString or
 * as a std::any through set, and come back as text through asString or as the stored std::any.
 * AttrAccess forwards to members that ordinary callers can't reach. Each test builds its own
 * attributes, so the tests can run in any order.
 */
#include "sdformat/Attr.h"

#include "rob/Pose.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace sdf {

// The element-only members of an attribute, opened for these tests.
struct AttrAccess
{
    static Attr empty() { return Attr(); }
    static std::shared_ptr<Attr> clone(const Attr& attr) { return attr.clone(); }
    static void set(Attr& attr, const std::any& value) { attr.set(value); }
    static std::any value(const Attr& attr) { return attr.value(); }
    static const std::string& Type(const std::type_info& type) { return Attr::Type(type); }
};

} // namespace sdf

namespace {

using sdf::Attr;
using sdf::AttrAccess;

TEST(Attr, MadeFromATemplateHoldsItsDefaultAndIsUnset)
{
    // The default is written 7u because any_cast matches the exact type: a plain 7 would hold an
    // int and make the casts below throw.
    const sdf::AttrTemplate idTemplate{"id", "unsigned int", std::any(7u), true};
    Attr attr(idTemplate);
    EXPECT_EQ(attr.label(), "id");
    EXPECT_EQ(attr.type(), "unsigned int");
    EXPECT_TRUE(attr.isRequired());
    EXPECT_FALSE(attr.isSet());
    EXPECT_EQ(attr.asString(), "7");

    attr.fromString("12");
    EXPECT_TRUE(attr.isSet());
    EXPECT_EQ(std::any_cast<unsigned int>(AttrAccess::value(attr)), 12u);
    // The template keeps its own default, so writing 12 to one attribute must not change what the
    // next one made from it starts with.
    EXPECT_EQ(std::any_cast<unsigned int>(idTemplate._default), 7u);
}

TEST(Attr, FromStringWithAnUnregisteredTypeChangesNothing)
{
    // The declared type can't be read from text, but the held double can still be printed. This is
    // how the test sees that the failed call left 1.5 in place.
    Attr attr("value", "annotated", std::any(1.5), false);
    EXPECT_THROW(attr.fromString("2"), std::out_of_range);
    EXPECT_FALSE(attr.isSet());
    EXPECT_EQ(attr.asString(), "1.5");
}

TEST(Attr, SetStoresValuesWithoutTextConversion)
{
    struct Case
    {
        const char* name;
        std::any given;
        std::string printed;
        // A type_info can't be copied into a table row, so the row holds a type_index.
        std::type_index stored;
    };
    const char* text = "12";
    const std::vector<Case> cases = {
        // Text stays text whatever the declared type.
        {"C string", std::any(text), "12", typeid(std::string)},
        {"mutable C string", std::any(const_cast<char*>("34")), "34", typeid(std::string)},
        {"string view", std::any(std::string_view("x y")), "x y", typeid(std::string)},
        // A signed int given to an unsigned int wraps around.
        {"int -1", std::any(-1), "4294967295", typeid(unsigned int)},
        // Anything else is stored as given, its type unchecked.
        {"double", std::any(2.5), "2.5", typeid(double)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attr attr("count", "unsigned int", std::any(0u), false);
        AttrAccess::set(attr, c.given);
        EXPECT_TRUE(attr.isSet());
        EXPECT_EQ(attr.asString(), c.printed);
        // The printed text alone can't tell a string "12" from a number 12, so the stored type is
        // compared as well.
        EXPECT_EQ(std::type_index(AttrAccess::value(attr).type()), c.stored);
    }

    // The same -1 stays negative here, so the wrap to 4294967295 above comes from the declared
    // type.
    Attr signedAttr("offset", "int", std::any(0), false);
    AttrAccess::set(signedAttr, std::any(-1));
    EXPECT_EQ(signedAttr.asString(), "-1");

    // A value of an unregistered type is stored but cannot be printed.
    Attr odd("odd", "double", std::any(0.0), false);
    AttrAccess::set(odd, std::any(1.5f));
    EXPECT_THROW(odd.asString(), std::out_of_range);
    EXPECT_THROW(AttrAccess::empty().asString(), std::out_of_range);
}

TEST(Attr, CloneStartsUnsetWhileCopiesKeepBothFlags)
{
    Attr attr("pose", "pose", std::any(vtl::rob::PoseTemplate<double>()), true);
    attr.fromString("1 2 3 1 0 0 0");

    // A clone takes the current value rather than the default, and drops just the set flag.
    const auto clone = AttrAccess::clone(attr);
    EXPECT_FALSE(clone->isSet());
    EXPECT_TRUE(clone->isRequired());
    EXPECT_EQ(clone->label(), "pose");
    EXPECT_EQ(clone->type(), "pose");
    EXPECT_EQ(clone->asString(), "1 2 3 1 0 0 0");

    const Attr copy(attr);
    EXPECT_TRUE(copy.isSet());
    EXPECT_TRUE(copy.isRequired());
    Attr assigned("other", "int", std::any(0), false);
    assigned = attr;
    EXPECT_TRUE(assigned.isSet());
    EXPECT_EQ(assigned.label(), "pose");
    Attr moved(std::move(assigned));
    EXPECT_TRUE(moved.isSet());
    EXPECT_EQ(moved.asString(), "1 2 3 1 0 0 0");

    // The clone owns its value.
    clone->fromString("");
    EXPECT_EQ(attr.asString(), "1 2 3 1 0 0 0");
}

TEST(Attr, TypeNamesTheRegisteredValueTypes)
{
    EXPECT_EQ(AttrAccess::Type(typeid(vtl::rob::PoseTemplate<double>)), "pose");
    EXPECT_EQ(AttrAccess::Type(typeid(std::string)), "string");
    // Lookup goes by exact type: float is refused even though double values print.
    EXPECT_THROW(AttrAccess::Type(typeid(float)), std::out_of_range);
}

} // namespace
