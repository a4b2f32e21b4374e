#pragma once

// Shared by the editor's command, table and state tests: a station with one
// user component, and a registered stand-in controller.
#include "SmartAddonTestSupport.h"

#include "support/ControllerStub.h"

#include "esys/ActionManager.h"
#include "smartcomp/Aggregation.h"

#include <memory>
#include <string>

namespace smartaddontest {

class EditorStation : public SmartStation {
protected:
    void SetUp() override
    {
        SmartStation::SetUp();
        userId = create(logic(), "UserComponent");
        user = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(userId);
    }
    static unsigned create(unsigned parent, const char* type)
    {
        return vtl::ActionManager::inst()
            ->invokeAction(QStringLiteral("createSmartComponent"), {parent, QString::fromLatin1(type)})
            .toUInt();
    }
    static void invoke(const char* action, const QVariantList& args)
    {
        vtl::ActionManager::inst()->invokeAction(QString::fromLatin1(action), args);
    }
    static unsigned logic() { return vtl::smartcomp::StationLogic::inst()->getId(); }
    static vtl::CommandManager* commands() { return vtl::CommandManager::inst(); }

    unsigned userId = 0;
    vtl::smartcomp::Aggregation* user = nullptr;
};

// A signal of a stand-in controller: a name and a kind, its value always 0.
class ControllerSignal : public vtl::SignalInterface {
public:
    explicit ControllerSignal(std::string name, vtl::SignalType type = vtl::SignalType::DigitalOutput)
        : name(std::move(name)), type(type)
    {
    }
    void setName(std::string text) override { name = std::move(text); }
    const std::string& getName() const override { return name; }
    vtl::SignalType getType() const override { return type; }
    void setValue(Value) override {}
    void setValue(const std::string&) override {}
    Value getValue() const override { return 0; }
    int getDigitalValue() const override { return 0; }
    std::string getValueString() const override { return "0"; }

private:
    std::string name;
    vtl::SignalType type;
};

// A controller the registry finds by id, with a name and signals of its own.
class FakeController : public sdf::SdfObject, public testsupport::ControllerStub {
public:
    FakeController(unsigned id, std::string name)
        : SdfObject(std::make_shared<sdf::Element>()->setId(id), sdf::ObjectType::Controller), label(std::move(name))
    {
    }
    unsigned getId() const override { return SdfObject::getId(); }
    const std::string& getName() const override { return label; }
    vtl::SignalInterface* getSignal(unsigned id) const override
    {
        const auto found = signalMap.find(id);
        return found == signalMap.end() ? nullptr : found->second;
    }

private:
    std::string label;
};

} // namespace smartaddontest
