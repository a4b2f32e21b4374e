/*
 * Checks the text, type and storage rules of single properties and signals, without connections
 * between components. The fixture builds one component, and the tests append entries to its
 * element and wrap them with Property::Create or SCSignal::Create. They then read results both
 * through the wrapper and from the element beneath it, because the stored form is what a saved
 * station keeps.
 */
#include "SmartTestSupport.h"

using namespace smarttest;
using namespace vtl::smartcomp;

namespace {

class PropertySignalTest : public SmartStationTest
{
protected:
    void SetUp() override
    {
        SmartStationTest::SetUp();
        component = build("Holder");
        element = component->getElement();
    }

    // The C++ type of the value decides how the entry is stored, independently of the type text. A
    // Bool can so be stored as a bool or as the string "0", and a Double can hold unreadable text.
    // Ids count up from 30, clear of the default properties 11 and 12.
    template <typename T>
    Property* property(const std::string& type, const T& value, const std::string& unit = "")
    {
        const unsigned id = nextPropertyId++;
        return Property::Create(component, addProperty(element, id, "P" + std::to_string(id), type, value, unit));
    }

    TestComponent* component = nullptr;
    ElementPtr element;
    unsigned nextPropertyId = 30;
};

TEST_F(PropertySignalTest, DisplayValues)
{
    auto* named = own(new TestNode(station->appendObject("frame", sdf::SdfManager::GenerateNextId(), "Conveyor"),
                                   sdf::ObjectType::Frame));
    struct Case {
        Property* property;
        std::string shown;
    };
    // Entries 2 and 3 are read again by position after the loop, so their places must not shift.
    // An id of 0 and an unregistered id both show None. A vector shows no decimals if its numbers
    // are whole, but one fraction gives all three two decimals. An orientation is a quaternion
    // with the scalar first: 0.7071 with 0.7071 on z is 90 degrees about z.
    const Case cases[] = {
        {property("ObjectId", 0u), "None"},
        {property("ObjectId", 4000000u), "None"},
        {property("ObjectId", named->getId()), "Conveyor"},
        {property("Double", 12.5, "mm"), "12.50 mm"},
        {property("Double", 12.5), "12.50 "},
        {property("Vector3", vtl::rob::Vec3Template<double>(100, 0, -50)), "100, 0, -50 mm"},
        {property("Vector3", vtl::rob::Vec3Template<double>(100.5, 0, 0)), "100.50, 0.00, 0.00 mm"},
        {property("Orient", std::string("1 0 0 0")), "0, 0, 0 deg"},
        {property("Orient", std::string("0.7071067811865476 0 0 0.7071067811865476")), "0, 0, 90 deg"},
        {property("Bool", false), "False"},
        {property("Bool", true), "True"},
        {property("Bool", std::string("0")), "False"},
        {property("Bool", std::string("1")), "True"},
        {property("Int32", 42), "42"},
        {property("String", std::string("text")), "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property->type() + " " + c.property->value());
        EXPECT_EQ(c.property->getDisplayValue(), c.shown);
    }
    EXPECT_EQ(cases[2].property->getObjectId(), named->getId());
    EXPECT_EQ(cases[3].property->getObjectId(), 0u) << "only ObjectId properties refer to objects";
}

TEST_F(PropertySignalTest, DisplayOfUnreadableTextsThrowsTheStandardErrors)
{
    // The text is stored as it is and creating the property does not fail; the error comes when
    // the text is read as a number. 4294967296 is 2^32, one more than a 32-bit id can hold, and
    // must raise an error rather than wrap to 0.
    EXPECT_THROW(property("Double", std::string("abc"))->getDisplayValue(), std::invalid_argument);
    EXPECT_THROW(property("ObjectId", std::string("x1"))->getObjectId(), std::invalid_argument);
    EXPECT_THROW(property("ObjectId", std::string("4294967296"))->getObjectId(), std::out_of_range);
}

TEST_F(PropertySignalTest, SettersWriteTheirEntries)
{
    Property* length = component->getProperty(11);
    // The setters return the property, so they can be chained. The path "property/value" below
    // reaches the entry of Length because it is the first property of the element.
    length->setValue("7.25").setUnit("cm").setDescription("Travel").setReadOnly(true);
    EXPECT_EQ(element->get("property/value", ""), "7.25");
    EXPECT_EQ(length->getDisplayValue(), "7.25 cm");
    EXPECT_EQ(length->getElement()->get("unit", ""), "cm");
    EXPECT_EQ(length->getElement()->get("description", ""), "Travel");
    EXPECT_TRUE(length->getElement()->Get<bool>("read_only"));

    // An unchanged visibility writes nothing: the entry stays absent.
    length->setVisible(true);
    EXPECT_EQ(length->getElement()->get("uivisible"), nullptr);
    length->setVisible(false);
    EXPECT_FALSE(length->getElement()->Get<bool>("uivisible"));

    // The value keeps its stored type's own text form.
    Property* count = property("Int32", 3);
    // The text passes through the stored integer, which drops the leading blanks: "  17" is read
    // back as "17".
    count->setValue("  17");
    EXPECT_EQ(count->value(), "17");
    EXPECT_THROW(count->setType("Real"), std::invalid_argument);
    count->setType("Index");
    EXPECT_EQ(count->propertyType(), PropertyType::Index);
    EXPECT_EQ(count->getElement()->get("type", ""), "Index");
}

TEST_F(PropertySignalTest, SignalValuesAndTexts)
{
    // SignalValue compares equal only if both sides hold the same alternative, so SignalValue(6)
    // also proves that the group value is an int and not 6.0.
    auto* digital = SCSignal::Create(component, addSignal(element, 5, "Start", "DigitalOutput", 1));
    auto* analog = SCSignal::Create(component, addSignal(element, 6, "Speed", "AnalogInput", 2.5));
    auto* group = SCSignal::Create(component, addSignal(element, 7, "Code", "GroupOutput", 6));
    EXPECT_EQ(digital->getValue(), SignalValue(1));
    EXPECT_EQ(digital->getValueString(), "1");
    EXPECT_EQ(analog->getValue(), SignalValue(2.5));
    EXPECT_EQ(analog->getValueString(), "2.500000");
    EXPECT_EQ(group->getValue(), SignalValue(6)) << "group signals are integers";
    EXPECT_EQ(group->getValueString(), "6");
    EXPECT_TRUE(digital->isDigital() && digital->isOutput());
    EXPECT_TRUE(analog->isAnalog() && analog->isInput());
    // An analog value is not cut down to an integer; asking for it as digital is an error.
    EXPECT_THROW(analog->getDigitalValue(), std::logic_error);

    // Written back in the entry's own type: an integer into an analog entry
    // stays readable as a real number after a reload.
    analog->setValue(0);
    EXPECT_EQ(analog->getElement()->Get<double>("value"), 0.0);
    analog->setValue(std::string("3.25"));
    EXPECT_EQ(analog->getValue(), SignalValue(3.25));
    group->setValue(std::string("9"));
    EXPECT_EQ(group->getValue(), SignalValue(9));
    EXPECT_EQ(group->getElement()->Get<int>("value"), 9);
}

TEST_F(PropertySignalTest, SignalTypeNames)
{
    const char* names[] = {"AnalogInput", "AnalogOutput", "DigitalInput", "DigitalOutput", "GroupInput", "GroupOutput"};
    unsigned id = 40;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // The type name doubles as the signal's name. Each name must survive the way from text to
        // enum and back.
        auto* signal = SCSignal::Create(component, addSignal(element, id++, name, name));
        EXPECT_EQ(signal->getTypeString(), name);
        EXPECT_EQ(static_cast<int>(vtl::SignalTypeFromString(name)), static_cast<int>(signal->getType()));
    }
    EXPECT_THROW(vtl::SignalTypeFromString("Digital"), std::invalid_argument);
    // The two directions treat unknown input differently: an unknown name throws, an unknown enum
    // value gives an empty text.
    EXPECT_EQ(vtl::SignalTypeToString(static_cast<vtl::SignalType>(9)), "");
}

TEST_F(PropertySignalTest, SignalSettersOnMissingEntries)
{
    auto bare = element->append("signal");
    bare->setId(50);
    bare->Set("type", std::string("DigitalInput"));
    bare->remove("name");
    auto* signal = SCSignal::Create(component, bare);
    // setName changes an existing entry but does not create one, so the new name is lost here.
    // setVisible, in contrast, creates its missing entry.
    signal->setName("Renamed");
    EXPECT_EQ(signal->getName(), "") << "no name entry, no name";
    signal->setVisible(false);
    // The second call finds the value already stored and must leave it at false.
    signal->setVisible(false);
    EXPECT_FALSE(bare->Get<bool>("uivisible"));
    signal->setValue(std::string("1"));
    EXPECT_EQ(signal->getValue(), SignalValue(1));
}

} // namespace
