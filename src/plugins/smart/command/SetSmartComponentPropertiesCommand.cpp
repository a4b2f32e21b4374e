/*
 * Writes a set of property values to a smart component and can write the earlier ones back. The
 * constructor reads the component's current values, so it must run before the new ones are
 * applied. Redo and undo then differ only in the map they pass to Apply.
 */
#include "plugins/smart/command/SetSmartComponentPropertiesCommand.h"

#include "sdformat/SdfManager.h"
#include "smartcomp/Property.h"
#include "smartcomp/SmartComponent.h"

#include <stdexcept>
#include <string>

namespace plugin::smart {

namespace {

// Throws for an id that names no smart component, so callers need no null test.
vtl::smartcomp::SmartComponent* propertiesComponentOf(unsigned id)
{
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(id);
    if (!component)
        throw std::invalid_argument("object " + std::to_string(id) + " is no smart component");
    return component;
}

} // namespace

SetSmartComponentPropertiesCommand::SetSmartComponentPropertiesCommand(unsigned componentId, QVariantMap values)
    : m_componentId(componentId), m_newValues(std::move(values))
{
    for (const auto& [id, property] : propertiesComponentOf(componentId)->getProperties())
        m_oldValues.insert(QString::number(id), QString::fromStdString(property->value()));
}

SetSmartComponentPropertiesCommand::~SetSmartComponentPropertiesCommand() = default;

void SetSmartComponentPropertiesCommand::Apply(unsigned componentId, const QVariantMap& values)
{
    vtl::smartcomp::SmartComponent* component = propertiesComponentOf(componentId);
    // Keys sort as text, so property "10" is written before "2". A key that is no number turns
    // into id 0.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        component->setPropertyValue(it.key().toUInt(), it.value().toString().toStdString());
}

void SetSmartComponentPropertiesCommand::undo()
{
    Apply(m_componentId, m_oldValues);
}

void SetSmartComponentPropertiesCommand::redo()
{
    Apply(m_componentId, m_newValues);
}

} // namespace plugin::smart
