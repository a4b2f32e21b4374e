#pragma once

#include "esys/ActionCommand.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sdf {
class Element;
}

namespace plugin::smart {

// The dynamic properties and signals of a user component, added, changed
// and deleted as undo steps. Ids are taken at construction, so undo and
// redo bring back the same ones; deleting takes the component's own wires
// to the item with it.

// Arguments: map (name, description, type, value, isReadOnly, isHidden),
// component id.
class AddPropertyCommand : public vtl::ActionCommand
{
public:
    explicit AddPropertyCommand(const QVariantList& args);
    void undo() override;
    void redo() override;
    unsigned propertyId() const { return m_propertyId; }

private:
    unsigned m_componentId = 0;
    unsigned m_propertyId = 0;
    std::string m_name, m_description, m_type, m_value;
    bool m_readOnly = false;
    bool m_hidden = false;
};

// Arguments: map (as for adding), component id, property id.
class ModifyPropertyCommand : public vtl::ActionCommand
{
public:
    explicit ModifyPropertyCommand(const QVariantList& args);
    void undo() override;
    void redo() override;

    struct Record {
        std::string name, description, type, value;
        bool readOnly = false;
        bool hidden = false;
    };

private:
    void apply(const Record& record);

    unsigned m_componentId = 0;
    unsigned m_propertyId = 0;
    Record m_new, m_old;
};

// Arguments: property id, component id.
class DeletePropertyCommand : public vtl::ActionCommand
{
public:
    explicit DeletePropertyCommand(const QVariantList& args);
    void undo() override;
    void redo() override;

private:
    unsigned m_componentId = 0;
    unsigned m_propertyId = 0;
    std::shared_ptr<sdf::Element> m_element;
    std::map<unsigned, std::shared_ptr<sdf::Element>> m_bindings;
};

// Arguments: map (number, startIndex, step, baseName, description, type,
// autoReset, uiVisible, value), component id. More than one signal are
// named baseName followed by startIndex + i * step.
class AddSignalCommand : public vtl::ActionCommand
{
public:
    explicit AddSignalCommand(const QVariantList& args);
    void undo() override;
    void redo() override;

private:
    unsigned m_componentId = 0;
    std::map<unsigned, std::shared_ptr<sdf::Element>> m_signals;
};

// Arguments: map (name, description, autoReset, uiVisible, value),
// component id, signal id.
class ModifySignalCommand : public vtl::ActionCommand
{
public:
    explicit ModifySignalCommand(const QVariantList& args);
    void undo() override;
    void redo() override;

    struct Record {
        std::string name, description;
        bool autoReset = false;
        bool visible = false;
        int value = 0;
    };

private:
    void apply(const Record& to, const Record& from);

    unsigned m_componentId = 0;
    unsigned m_signalId = 0;
    Record m_new, m_old;
};

// Arguments: signal id, component id.
class DeleteSignalCommand : public vtl::ActionCommand
{
public:
    explicit DeleteSignalCommand(const QVariantList& args);
    void undo() override;
    void redo() override;

private:
    unsigned m_componentId = 0;
    unsigned m_signalId = 0;
    std::shared_ptr<sdf::Element> m_element;
    std::vector<std::pair<unsigned, std::shared_ptr<sdf::Element>>> m_connections;
};

} // namespace plugin::smart
