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
