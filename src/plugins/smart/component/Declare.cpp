#include "plugins/smart/component/Declare.h"

#include <stdexcept>

namespace plugin::smart {

std::string TypeNameOf(std::string_view className)
{
    const auto separator = className.rfind("::");
    const std::string_view name = separator == std::string_view::npos ? className : className.substr(separator + 2);
    if (name.empty())
        throw std::logic_error("a component class needs a name: '" + std::string(className) + "'");
    return std::string(name);
}

std::string Translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text).toStdString();
}

vtl::smartcomp::SCSignal* declareSignal(vtl::smartcomp::SmartComponent* component, unsigned id,
                                        const std::string& name, const std::string& type, int value, bool autoReset,
                                        bool uiVisible)
{
    const auto element = component->getElement()->appendObject("signal", id, name);
    element->Set("type", type);
    element->Set("auto_reset", autoReset);
    element->Set("uivisible", uiVisible);
    element->Set("value", value);
    return vtl::smartcomp::SCSignal::Create(component, element);
}

bool IsMovableKind(sdf::ObjectType kind)
{
    switch (kind) {
    case sdf::ObjectType::Station:
    case sdf::ObjectType::Assembly:
    case sdf::ObjectType::Part:
    case sdf::ObjectType::Tool:
    case sdf::ObjectType::Device:
    case sdf::ObjectType::UserComponent: return true;
    default: return false;
    }
}

bool ParseBoolText(const std::string& text)
{
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    throw std::runtime_error("Invalid boolean value: " + text);
}

} // namespace plugin::smart
