#pragma once

// What every component type of the plug-in shares: its registry name, the
// declaration of its default properties and signals, and its registration
// with the smart-component core.

#include "smartcomp/Manager.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/SmartComponent.h"

#include "rob/Orient.h"
#include "sdformat/Element.h"
#include "sdformat/ObjectType.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>

namespace plugin::smart {

// The text after the last "::" of a class name, or all of it without one.
// std::logic_error for an empty result.
std::string TypeNameOf(std::string_view className);

// A component text translated in the type's context, as UTF-8.
std::string Translated(const char* context, const char* text);

// Appends a "property" child (type, uivisible, read_only, value) to the
// component's element and enters the property. T is the stored value type:
// unsigned for "ObjectId", bool for "Bool", int for "Int32"/"Index", double,
// a vector for "Vector3", an orientation for "Orient", text otherwise.
// Moves the named children of the element, in the order given, behind the
// others, so that a declaration stores them in its own order whichever of
// them the format's template made first.
void ArrangeLast(const std::shared_ptr<sdf::Element>& element, std::initializer_list<const char*> tags);

template <typename T>
vtl::smartcomp::Property* declareProperty(vtl::smartcomp::SmartComponent* component, unsigned id,
                                          const std::string& name, const std::string& type, const T& value,
                                          bool uiVisible, bool readOnly)
{
    const auto element = component->getElement()->appendObject("property", id, name);
    element->Set("type", type);
    element->Set("uivisible", uiVisible);
    element->Set("read_only", readOnly);
    if constexpr (std::is_convertible_v<const T&, std::string_view>)
        element->Set("value", std::string(std::string_view(value)));
    else
        element->Set("value", value);
    ArrangeLast(element, {"name", "type", "uivisible", "read_only", "value", "description"});
    return vtl::smartcomp::Property::Create(component, element);
}

// Gives a declared property its unit, stored between its value and its
// description.
vtl::smartcomp::Property& WithUnit(vtl::smartcomp::Property* property, const std::string& unit);

// Appends a "signal" child (type, auto_reset, uivisible, value) and enters
// the signal. Auto-reset comes before UI visibility, unlike the property.
vtl::smartcomp::SCSignal* declareSignal(vtl::smartcomp::SmartComponent* component, unsigned id,
                                        const std::string& name, const std::string& type, int value, bool autoReset,
                                        bool uiVisible);

// Registers type T under the name taken from T::ClassName: the create
// function reads a stored component, the build function declares T's
// defaults with T::Declare on the fresh element.
template <typename T>
void RegisterComponentType()
{
    using ElementPtr = std::shared_ptr<sdf::Element>;
    vtl::smartcomp::Manager::inst()->registerType(
        TypeNameOf(T::ClassName), [](ElementPtr element) -> vtl::smartcomp::SmartComponent* {
            return new T(std::move(element));
        },
        [](ElementPtr element) -> vtl::smartcomp::SmartComponent* {
            auto component = std::make_unique<T>(std::move(element));
            T::Declare(component.get());
            return component.release();
        },
        [] {
            // A few types keep their texts in a shared context.
            if constexpr (requires { T::Context; })
                return QCoreApplication::translate(T::Context, T::Description);
            else
                return QCoreApplication::translate(T::ClassName, T::Description);
        });
}

// The int alternative of a signal value; 0 for a real number.
inline int IntOf(const vtl::smartcomp::SignalValue& value)
{
    const int* number = std::get_if<int>(&value);
    return number ? *number : 0;
}

// The kinds that an attachment may move: the station, assemblies, parts,
// tools, devices and user components.
bool IsMovableKind(sdf::ObjectType kind);

// Parses a stored bool text: "true"/"1" and "false"/"0"; anything else is
// std::runtime_error "Invalid boolean value: <text>".
bool ParseBoolText(const std::string& text);

// A "Bool" property's value as the station document reads its text (only
// "", "0" and "false" are false). A component takes its flag from here
// after every write, whatever spelling the writer used (an editor's "1",
// undo's stored "true", a binding's copy), so that it acts as the saved and
// reopened station will.
bool StoredBool(const vtl::smartcomp::SmartComponent& component, unsigned propertyId);

// A stored orientation text "w x y z"; missing numbers keep the identity's.
vtl::rob::OrientTemplate<double> ParseOrientText(const std::string& text);

// The object id that values hold under key (the text of a property being
// edited), when it names a registered object with a pose.
std::optional<unsigned> PosedObjectIn(const std::unordered_map<unsigned, std::string>& values, unsigned key);

// A property change of a component that the simulation thread steps: at
// once outside a run, and during one as a job of that thread, between two
// steps, so that a step never reads a member half written by the GUI thread.
// The change finds its component again by id: it may be gone by then.
void ApplyBetweenSteps(const std::function<void()>& change);

} // namespace plugin::smart
