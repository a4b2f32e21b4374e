#pragma once

#include "sdformat/SdfObject.h"

#include <memory>
#include <string>

namespace vtl::smartcomp {

class SmartComponent;

// The type names, by position.
enum class PropertyType {
    ObjectId,
    Int32,
    Double,
    String,
    Bool,
    Vector3,
    Orient,
    ReferenceFrame,
    Index,
    Error,
};

// One typed, named value of a smart component, over a "property" child of
// its element. Every setter writes the entry at once. Its id is unique only
// within its component; it is not registered.
class Property : public sdf::SdfObject
{
public:
    // Enters the new property in the owner's table. std::invalid_argument for
    // a type outside the ten names, std::logic_error "object exists" for a
    // taken id.
    static Property* Create(SmartComponent* owner, std::shared_ptr<sdf::Element> element);

    ~Property() override;
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    const std::string& type() const { return typeName; }
    const std::string& value() const { return valueText; }
    const std::string& unit() const { return unitText; }
    const std::string& description() const { return descriptionText; }
    PropertyType propertyType() const { return kind; }
    bool isVisible() const { return visible; }
    bool isReadOnly() const { return readOnly; }
    bool isObjectId() const { return kind == PropertyType::ObjectId; }

    // The referenced object id of an "ObjectId" property, else 0.
    unsigned getObjectId() const;
    // The value as the property pane shows it.
    std::string getDisplayValue() const;

    Property& setVisible(bool value);
    Property& setReadOnly(bool value);
    Property& setDescription(const std::string& text);
    Property& setUnit(const std::string& text);
    // std::invalid_argument for a text outside the ten names. The stored
    // value keeps its own type.
    Property& setType(const std::string& text);
    // Parsed by the stored value's own type; value() then holds its text form.
    Property& setValue(const std::string& text);

    // std::invalid_argument for a text outside the ten names.
    static PropertyType TypeFromName(const std::string& name);

private:
    explicit Property(std::shared_ptr<sdf::Element> element);

    std::string displayDouble() const;
    static std::string displayBool(const std::string& text);
    static std::string displayVector3(const std::string& text);
    static std::string displayOrient(const std::string& text);
    static bool isInt(double value, double tolerance);

    std::string descriptionText;
    std::string typeName;
    std::string valueText;
    std::string unitText;
    PropertyType kind = PropertyType::String;
    bool visible = true;
    bool readOnly = false;
};

} // namespace vtl::smartcomp
