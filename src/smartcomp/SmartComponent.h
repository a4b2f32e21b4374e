#pragma once

#include "controller/ControllerInterface.h"

#include "layout/AttachableNode.h"
#include "rob/Vec3.h"
#include "rob/XYZ.h"

#include <any>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace vtl::smartcomp {

class Aggregation;
class Property;
class SCSignal;

using SignalValue = std::variant<int, double>;

// A load error that names the component it belongs to.
inline std::runtime_error ComponentError(const std::string& name, unsigned id, const std::string& what)
{
    return std::runtime_error("smart component '" + name + "' (" + std::to_string(id) + "): " + what);
}

// A station object with typed properties and I/O signals that reacts to
// them: the base of every component type, a view over one "smart_component"
// element of the station. Types come from the smart-component plug-in, which
// registers them with the Manager.
class SmartComponent : public vtl::layout::AttachableNode
{
public:
    using PropertyTable = std::unordered_map<unsigned, std::unique_ptr<Property>>;
    using SignalTable = std::unordered_map<unsigned, std::unique_ptr<SCSignal>>;

    ~SmartComponent() override;

    SmartComponent(const SmartComponent&) = delete;
    SmartComponent& operator=(const SmartComponent&) = delete;

    bool canAttachTo(const sdf::SdfNode* target) const override;
    // User components and the station logic.
    virtual bool isUser() const;
    virtual bool hasVisual() const;
    virtual bool isMovable() const;
    virtual std::any getPropertyValueImpl(unsigned id);
    virtual void setPropertyValue(unsigned id, const std::string& text);
    virtual void handleInputSignal(unsigned id, int value, std::int64_t time) = 0;
    virtual void execute(std::int64_t time) = 0;
    virtual bool isActivated() const;
    virtual void start(std::int64_t time);
    virtual void initialize();
    virtual void stop();
    virtual bool isObjectUsed(unsigned objectId) const;
    virtual bool validatePropertyValue(unsigned id, const std::string& text) const;
    virtual void readPropertyValues() = 0;
    virtual bool checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const;
    virtual std::vector<std::string> getEnumPropertyList(unsigned propertyId, const std::string& text);
    virtual unsigned getDependentPropId(unsigned propertyId) const;
    virtual vtl::rob::Vec3Template<double> getDisplayVec3(unsigned propertyId,
                                                          const std::unordered_map<unsigned, std::string>& values,
                                                          float a, float b, float c);
    virtual void reset();

    bool isStationLogic() const;
    bool isSensor() const;
    // Whether the station logic is the parent. Hides the object base's test,
    // which asks for no parent at all.
    bool isTopLevel() const;

    const PropertyTable& getProperties() const { return propertyTable; }
    const SignalTable& getSignals() const { return signalTable; }
    // std::out_of_range for an id not in the table.
    Property* getProperty(unsigned id) const;
    vtl::SignalInterface* getSignal(unsigned id) const;
    SCSignal* getComponentSignal(unsigned id) const;
    bool hasProperty(unsigned id) const { return propertyTable.contains(id); }
    bool hasSignal(unsigned id) const { return signalTable.contains(id); }
    // The property's element stays where it is: the caller detaches it.
    // Both throw std::out_of_range for an id the component does not have.
    void deleteProperty(unsigned id);
    // Also detaches the signal's element.
    void deleteSignal(unsigned id);

    void getPropertyDouble(unsigned id, double& out) const;
    void getPropertyXYZ(unsigned id, vtl::rob::XYZTemplate<double>& out) const;

    void notifyPropertyValueChanged(unsigned propertyId);
    void notifySignalValueChanged(unsigned signalId);
    void updateModel();

    // The "type" entry of the registered object's element (std::out_of_range
    // for an unregistered id); empty when it has none.
    static std::string GetTypeName(unsigned objectId);

    // Static path: an input is stored, an output is set and passed on; no
    // component logic runs.
    void setStaticSignalValue(unsigned id, SignalValue value);
    // Dynamic path: an input reaches the type's handleInputSignal, an output
    // is set and passed on as an event.
    void handleSignalValue(unsigned id, int value, std::int64_t time);

protected:
    SmartComponent(std::shared_ptr<sdf::Element> element, sdf::ObjectType type);

    virtual void setStaticInputSignal(unsigned id, SignalValue value);
    void setStaticOutputSignal(unsigned id, SignalValue value);
    void handleOutputSignal(unsigned id, int value, std::int64_t time);
    // To a smart component or else to a controller, on the static path.
    static void setDstSignalValue(unsigned componentId, unsigned signalId, SignalValue value);
    // The same on the dynamic path.
    static void handleDstSignalValue(unsigned componentId, unsigned signalId, int value, std::int64_t time);
    // True when the signal is already being set, so that this set must stop;
    // a different value is reported as "10008" and dropped.
    bool checkSignalIsSet(unsigned id, SignalValue value);
    void endSetSignalValue(unsigned id);
    // False for an unchanged value and for a property already being set (a
    // different value is then reported as "10007").
    bool shouldSetProperty(unsigned id, const std::string& text);
    void endSetPropertyValue(unsigned id);

    static bool objectIsInvalid(unsigned objectId);

    // Records that a set is in progress; false when it was recorded already.
    bool beginSetSignalValue(unsigned id, SignalValue value);
    bool beginSetPropertyValue(unsigned id, const std::string& text);

    std::unordered_map<unsigned, std::string> propertiesBeingSet;
    std::unordered_map<unsigned, SignalValue> signalsBeingSet;

private:
    friend class Property;
    friend class SCSignal;
    friend struct ComponentRelease;

    void addProperty(Property* property);
    void addSignal(SCSignal* signal);

    Aggregation* signalParent() const;
    void propagateStaticOutputSignal(unsigned id, SignalValue value);
    void propagateDynamicOutputSignal(unsigned id, int value, std::int64_t time);
    void propagateProperty(unsigned id, const std::string& text);

    PropertyTable propertyTable;
    SignalTable signalTable;
    // Set when the component is let go without touching the document (a
    // failed create, a closed station).
    bool keepElement = false;
};

// Ends a set record on every way out of a scope, exceptions included, so that
// a failed propagation does not block later sets.
class SetRecordGuard
{
public:
    SetRecordGuard(std::unordered_map<unsigned, SignalValue>& records, unsigned id) : signalRecords(&records), id(id) {}
    SetRecordGuard(std::unordered_map<unsigned, std::string>& records, unsigned id) : propertyRecords(&records), id(id) {}
    ~SetRecordGuard()
    {
        if (signalRecords)
            signalRecords->erase(id);
        if (propertyRecords)
            propertyRecords->erase(id);
    }
    SetRecordGuard(const SetRecordGuard&) = delete;
    SetRecordGuard& operator=(const SetRecordGuard&) = delete;

private:
    std::unordered_map<unsigned, SignalValue>* signalRecords = nullptr;
    std::unordered_map<unsigned, std::string>* propertyRecords = nullptr;
    unsigned id;
};

} // namespace vtl::smartcomp
