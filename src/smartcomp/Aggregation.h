#pragma once

#include "smartcomp/SmartComponent.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vtl::smartcomp {

class Connection;

// A smart component made of others: the user components of the component
// editor and the station logic. It owns the signal connections (in firing
// order) and property bindings between its children and itself, and the
// children's places in the editor's diagram; the children themselves are
// registered components it knows by id.
class Aggregation : public SmartComponent
{
public:
    using ConnectionTable = std::unordered_map<unsigned, std::unique_ptr<Connection>>;
    using Position = std::pair<int, int>;

    ~Aggregation() override;

    vtl::rob::PoseTemplate<double> getPose() const override;
    // Writes "pose"; an aggregation is moved as a whole, never through an
    // attachment.
    void setPose(const vtl::rob::PoseTemplate<double>& pose) override;
    bool canAttachTo(const sdf::SdfNode* target) const override;
    bool hasVisual() const override;
    bool isMovable() const override;
    void setPropertyValue(unsigned id, const std::string& text) override;
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    bool isObjectUsed(unsigned objectId) const override;
    void readPropertyValues() override;
    bool checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const override;

    // Records the child with its "child" entry; a position is kept only when
    // the child has none yet.
    void addChildComponent(unsigned id, const std::optional<Position>& position = std::nullopt);
    // The child's "xy" entry stays.
    void removeChildComponent(unsigned id);
    void setChildXY(unsigned id, int x, int y);
    std::optional<Position> getChildXY(unsigned id) const;

    unsigned getRoleObject() const { return roleObject; }
    void setRoleObject(unsigned id);

    unsigned getNextPropertyId() const;
    unsigned getNextSignalId() const;
    unsigned getNextSgConnId() const;

    const ConnectionTable& connectionTable() const { return table; }
    // Table order, not firing order.
    std::vector<Connection*> connections() const;
    std::vector<Connection*> bindings() const;
    // Position i holds the id of the signal connection with index i.
    const std::vector<unsigned>& signalConnectionOrder() const { return order; }
    // Null when the id names a binding; std::out_of_range for an unknown id.
    Connection* getConnection(unsigned id) const;
    // Null when the id names a signal connection; std::out_of_range for an unknown id.
    Connection* getBinding(unsigned id) const;
    // The later signal connections move down by one. The caller detaches the
    // connection's entry.
    void deleteConnection(unsigned id);
    void deleteBinding(unsigned id) { deleteConnection(id); }
    // Swap with the neighbour before (forward) or after (backward);
    // std::out_of_range, changing nothing, when there is none.
    void moveSgConnOrderForward(unsigned id);
    void moveSgConnOrderBackward(unsigned id);

    // Signal connections from (componentId, signalId), in firing order.
    std::vector<Connection*> connectionsFrom(unsigned componentId, unsigned signalId) const;
    // Delivers the value along every signal connection from (componentId,
    // signalId) in firing order, then 0 after it when autoReset is set.
    void fireStatic(unsigned componentId, unsigned signalId, SignalValue value, bool autoReset) const;
    void fireDynamic(unsigned componentId, unsigned signalId, int value, bool autoReset, std::int64_t time) const;
    // Bindings from (componentId, propertyId), in table order.
    std::vector<Connection*> bindingsFrom(unsigned componentId, unsigned propertyId) const;

protected:
    Aggregation(std::shared_ptr<sdf::Element> element, sdf::ObjectType type);

    void setStaticInputSignal(unsigned id, SignalValue value) override;

private:
    friend class Connection;

    Connection* enterConnection(std::unique_ptr<Connection> connection);
    void placeSignalConnection(Connection* connection);
    // Indices 0 to n - 1 by stored index, then document order, whatever the
    // document held (gaps, repeats, values beyond the end).
    void renumberSignalConnections();
    void swapOrder(std::size_t first, std::size_t second);
    void writeXY(unsigned id, const Position& position);

    void propagateStaticInputSignal(unsigned id, const SignalValue& value);
    void propagateDynamicInputSignal(unsigned id, int value, std::int64_t time);

    unsigned roleObject = 0;
    std::unordered_map<unsigned, Position> positions;
    ConnectionTable table;
    std::vector<unsigned> order;
};

} // namespace vtl::smartcomp
