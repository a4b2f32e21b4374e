/*
 * Builds the stored elements behind properties and signals, turns stored text back into values and
 * brings property changes to the right moment of a run. A declaration fills its element first,
 * arranges the children next and creates the property or signal from it last. WithUnit arranges
 * once more, because the unit is added after that.
 */
#include "plugins/smart/component/Declare.h"

#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "simulation/Simulation.h"
#include "smartcomp/ValueText.h"

#include <stdexcept>

namespace plugin::smart {

std::string TypeNameOf(std::string_view className)
{
    // The last separator counts: "plugin::smart::Counter" gives "Counter". A text that ends in
    // "::" leaves nothing and throws.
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
    ArrangeLast(element, {"name", "type", "auto_reset", "uivisible", "value", "description"});
    return vtl::smartcomp::SCSignal::Create(component, element);
}

void ArrangeLast(const std::shared_ptr<sdf::Element>& element, std::initializer_list<const char*> tags)
{
    for (const char* tag : tags) {
        // Each tag found goes to the very end, so the last one listed ends up last. Children
        // value, other, name with the list name, value become other, name, value. Tags the element
        // lacks are skipped.
        if (const auto child = element->get(tag)) {
            element->remove(child);
            element->append(child);
        }
    }
}

vtl::smartcomp::Property& WithUnit(vtl::smartcomp::Property* property, const std::string& unit)
{
    property->setUnit(unit);
    // A description may be there already and would stand before the new unit, so both are moved.
    ArrangeLast(property->getElement(), {"unit", "description"});
    return *property;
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
    // The spelling must match exactly: "True" or " 1" throws.
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    throw std::runtime_error("Invalid boolean value: " + text);
}

bool StoredBool(const vtl::smartcomp::SmartComponent& component, unsigned propertyId)
{
    return component.getProperty(propertyId)->getElement()->asBool("value");
}

vtl::rob::OrientTemplate<double> ParseOrientText(const std::string& text)
{
    // Starting from the identity matters for short texts: "0.5 0.5" gives 0.5 0.5 0 0.
    vtl::rob::OrientTemplate<double> orient(1, 0, 0, 0);
    auto in = vtl::smartcomp::numberStream(text);
    in >> orient.q1 >> orient.q2 >> orient.q3 >> orient.q4;
    return orient;
}

std::optional<unsigned> PosedObjectIn(const std::unordered_map<unsigned, std::string>& values, unsigned key)
{
    const auto found = values.find(key);
    if (found == values.end())
        return std::nullopt;
    unsigned id = 0;
    try {
        id = vtl::smartcomp::parseObjectId(found->second);
    } catch (const std::exception&) {
        // An unreadable text counts as no object, like a missing key, id 0 or an object without a
        // pose, so callers have a single case to handle.
        return std::nullopt;
    }
    if (id == 0 || !sdf::SdfManager::ExistsAs<sdf::SdfNode>(id))
        return std::nullopt;
    return id;
}

void ApplyBetweenSteps(const std::function<void()>& change)
{
    auto* simulation = vtl::simulation::Simulation::inst();
    // During a run the change is only queued when this returns, so it must own what it captures;
    // references to the caller's locals would dangle. Outside a run it has already been carried
    // out.
    if (simulation->isInSimulation())
        simulation->addJob(std::function<void()>(change));
    else
        change();
}

} // namespace plugin::smart
