#pragma once

#include "esys/ActionCommand.h"

#include <memory>
#include <string>
#include <variant>

namespace sdf {
class Element;
}

namespace plugin::smart {

// Signal connections and property bindings of an aggregation (a user
// component or the station logic), made, changed, deleted and reordered as
// undo steps. Ids are taken at construction, so every redo brings back the
// same wire. Making or re-pointing a wire copies the source's value to the
// destination; undo puts the destination's earlier value back.

// The two ends of a wire: (object, signal or property) each.
struct WireEnds {
    unsigned srcObject = 0, srcId = 0, dstObject = 0, dstId = 0;
};

// Arguments: source object, source property, destination object,
// destination property, aggregation.
class CreateBindingCommand : public vtl::ActionCommand
{
public:
    explicit CreateBindingCommand(const QVariantList& args);
    ~CreateBindingCommand() override;
    void undo() override;
    void redo() override;
    unsigned bindingId() const { return m_bindingId; }

private:
    WireEnds m_ends;
    unsigned m_aggregationId = 0;
    unsigned m_bindingId = 0;
    std::string m_oldValue;
    std::shared_ptr<sdf::Element> m_element;
};

// Arguments: source object, source property, destination object,
// destination property, binding, aggregation.
class ModifyBindingCommand : public vtl::ActionCommand
{
public:
    explicit ModifyBindingCommand(const QVariantList& args);
    void undo() override;
    void redo() override;

private:
    WireEnds m_new, m_old;
    unsigned m_bindingId = 0;
    unsigned m_aggregationId = 0;
    std::string m_oldValue;
};

// Arguments: aggregation, binding. Property values stay as they are.
class DeleteBindingCommand : public vtl::ActionCommand
{
public:
    explicit DeleteBindingCommand(const QVariantList& args);
    void undo() override;
    void redo() override;

private:
    unsigned m_aggregationId = 0;
    unsigned m_bindingId = 0;
    std::shared_ptr<sdf::Element> m_element;
};

// Arguments: source object, source signal, destination object, destination
// signal, aggregation. The new connection fires last.
class CreateConnectionCommand : public vtl::ActionCommand
{
public:
    explicit CreateConnectionCommand(const QVariantList& args);
    ~CreateConnectionCommand() override;
    void undo() override;
    void redo() override;
    unsigned connectionId() const { return m_connectionId; }

private:
    WireEnds m_ends;
    unsigned m_aggregationId = 0;
    unsigned m_connectionId = 0;
    std::variant<int, double> m_oldValue;
    std::shared_ptr<sdf::Element> m_element;
};

// Arguments: source object, source signal, destination object, destination
// signal, connection, aggregation. The connection keeps its place.
class ModifyConnectionCommand : public vtl::ActionCommand
{
public:
    explicit ModifyConnectionCommand(const QVariantList& args);
    void undo() override;
    void redo() override;

private:
    WireEnds m_new, m_old;
    unsigned m_connectionId = 0;
    unsigned m_aggregationId = 0;
    std::variant<int, double> m_oldValue;
};

// Arguments: aggregation, connection. Signal values stay as they are.
class DeleteConnectionCommand : public vtl::ActionCommand
{
public:
    explicit DeleteConnectionCommand(const QVariantList& args);
    void undo() override;
    void redo() override;

private:
    unsigned m_aggregationId = 0;
    unsigned m_connectionId = 0;
    std::shared_ptr<sdf::Element> m_element;
};

// Arguments: aggregation, connection. The connection fires one place
// earlier; the first one has none to go to (std::out_of_range when built).
class MoveSignalConnectionForwardCommand : public vtl::ActionCommand
{
public:
    explicit MoveSignalConnectionForwardCommand(const QVariantList& args);
    void undo() override;
    void redo() override;

private:
    unsigned m_aggregationId = 0;
    unsigned m_connectionId = 0;
};

} // namespace plugin::smart
