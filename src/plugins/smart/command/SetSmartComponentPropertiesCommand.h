#pragma once

#include <QUndoCommand>
#include <QVariantMap>

namespace plugin::smart {

// Sets several property values of one smart component as one undo step.
// Keys are property ids in decimal text, values the value texts; both maps
// are applied in key order, and undo writes every property of the component
// back, not only the changed ones.
class SetSmartComponentPropertiesCommand : public QUndoCommand
{
public:
    SetSmartComponentPropertiesCommand(unsigned componentId, QVariantMap values);
    ~SetSmartComponentPropertiesCommand() override;

    void undo() override;
    void redo() override;

    // Writes the values to the component, in key order.
    static void Apply(unsigned componentId, const QVariantMap& values);

private:
    unsigned m_componentId = 0;
    QVariantMap m_newValues;
    QVariantMap m_oldValues;
};

} // namespace plugin::smart
