/*
 * Mirrors a property's document entry in members and turns its value text into display text. The
 * constructor reads the entry; after that the getters use the members, and the setters bring entry
 * and member to the new value together. getDisplayValue picks a formatter by kind, which
 * TypeFromName derives from the type name.
 */
#include "smartcomp/Property.h"

#include "smartcomp/SmartComponent.h"
#include "smartcomp/ValueText.h"

#include "rob/Rotation.h"
#include "rob/Vec3.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace vtl::smartcomp {

namespace {

// The order must match PropertyType, because TypeFromName casts the position to the enumerator:
// "Double" stands at 2 and PropertyType::Double is 2.
constexpr std::array<const char*, 10> typeNames = {"ObjectId",     "Int32",  "Double",         "String", "Bool",
                                                   "Vector3",      "Orient", "ReferenceFrame", "Index",  "Error"};

std::string valueTextOf(sdf::Element& element)
{
    // A missing value entry reads as empty text, so a property without a value can still be
    // constructed.
    const auto value = element.get("value");
    if (!value)
        return {};
    try {
        return value->getStringFromValue();
    } catch (const std::logic_error&) {
        return {}; // an entry whose value type was never fixed
    }
}

} // namespace

PropertyType Property::TypeFromName(const std::string& name)
{
    for (std::size_t i = 0; i < typeNames.size(); ++i) {
        if (name == typeNames[i])
            return static_cast<PropertyType>(i);
    }
    throw std::invalid_argument("unknown property type '" + name + "'");
}

Property::Property(std::shared_ptr<sdf::Element> element)
    : SdfObject(std::move(element), sdf::ObjectType::None)
{
    sdf::Element& entry = *this->element;
    typeName = entry.get("type", "");
    visible = entry.Get<bool>("uivisible", true);
    readOnly = entry.Get<bool>("read_only", false);
    descriptionText = entry.get("description", "");
    valueText = valueTextOf(entry);
    unitText = entry.get("unit", "");
    // An unknown type name throws here, out of the constructor, so Create does not reach
    // addProperty.
    kind = TypeFromName(typeName);
}

Property::~Property() = default;

Property* Property::Create(SmartComponent* owner, std::shared_ptr<sdf::Element> element)
{
    auto* property = new Property(std::move(element));
    owner->addProperty(property);
    return property;
}

unsigned Property::getObjectId() const
{
    return isObjectId() ? parseObjectId(valueText) : 0;
}

std::string Property::getDisplayValue() const
{
    switch (kind) {
    case PropertyType::ObjectId: {
        // An id with no registered object shows as "None", just like id 0; the check comes before
        // Get.
        const unsigned objectId = parseObjectId(valueText);
        if (objectId != 0 && sdf::SdfManager::ExistsAs(objectId))
            return sdf::SdfManager::Get(objectId)->getName();
        return "None";
    }
    case PropertyType::Double: return displayDouble();
    case PropertyType::Bool: return displayBool(valueText);
    case PropertyType::Vector3: return displayVector3(valueText);
    case PropertyType::Orient: return displayOrient(valueText);
    // Int32, String, ReferenceFrame, Index and Error show the stored text unchanged.
    default: return valueText;
    }
}

std::string Property::displayDouble() const
{
    return formatFixed(parseDouble(valueText), 2) + " " + unitText;
}

std::string Property::displayBool(const std::string& text)
{
    // The document writes boolean values as "true" and "false"; its reading
    // of a boolean text holds here too.
    return text.empty() || text == "0" || text == "false" ? "False" : "True";
}

std::string Property::displayVector3(const std::string& text)
{
    double v[3] = {0, 0, 0};
    auto in = numberStream(text);
    in >> v[0] >> v[1] >> v[2];
    // One fractional component puts all three at two decimals: with 1, 2.5 and 3 the test fails on
    // 2.5, so the precision is 2. Tolerance 0 accepts exact whole numbers only.
    const bool whole = isInt(v[0], 0) && isInt(v[1], 0) && isInt(v[2], 0);
    const int precision = whole ? 0 : 2;
    return formatFixed(v[0], precision) + ", " + formatFixed(v[1], precision) + ", " + formatFixed(v[2], precision)
           + " mm";
}

std::string Property::displayOrient(const std::string& text)
{
    // Text that ends early leaves the remaining components at these starting values.
    double q[4] = {1, 0, 0, 0};
    auto in = numberStream(text);
    in >> q[0] >> q[1] >> q[2] >> q[3];
    vtl::rob::Vec3Template<double> angles = vtl::rob::RotationTemplate<double>(q[0], q[1], q[2], q[3]).toEulerDegree();
    // The tolerance absorbs rounding in the conversion from quaternion to angles: 89.9996 is
    // 0.0004 from 90 and counts as whole, while 89.99 does not and gives all three angles two
    // decimals.
    const bool whole = isInt(angles.x, 0.001) && isInt(angles.y, 0.001) && isInt(angles.z, 0.001);
    const int precision = whole ? 0 : 2;
    for (double* angle : {&angles.x, &angles.y, &angles.z}) {
        if (std::abs(*angle) <= 0.001)
            *angle = 0; // no "-0"
    }
    return formatFixed(angles.x, precision) + ", " + formatFixed(angles.y, precision) + ", "
           + formatFixed(angles.z, precision) + " deg";
}

bool Property::isInt(double value, double tolerance)
{
    return std::abs(value - std::round(value)) <= tolerance;
}

Property& Property::setVisible(bool value)
{
    // Setting the current value again writes nothing to the document.
    if (value != visible) {
        element->Set("uivisible", value);
        visible = value;
    }
    return *this;
}

Property& Property::setReadOnly(bool value)
{
    if (value != readOnly) {
        element->Set("read_only", value);
        readOnly = value;
    }
    return *this;
}

Property& Property::setDescription(const std::string& text)
{
    element->Set("description", text);
    descriptionText = text;
    return *this;
}

Property& Property::setUnit(const std::string& text)
{
    if (text != unitText) {
        element->Set("unit", text);
        unitText = text;
    }
    return *this;
}

Property& Property::setType(const std::string& text)
{
    // Converted before the first write, so an unknown name throws with entry and members
    // unchanged.
    const PropertyType newKind = TypeFromName(text);
    element->Set("type", text);
    typeName = text;
    kind = newKind;
    return *this;
}

Property& Property::setValue(const std::string& text)
{
    const auto entry = element->touch("value");
    entry->setValueFromString(text);
    // Read back from the entry instead of copied from the argument, so value() matches what the
    // constructor would read from the same entry.
    valueText = entry->getStringFromValue();
    return *this;
}

} // namespace vtl::smartcomp
