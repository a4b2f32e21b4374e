/*
 * Before each test, sets up a station whose logic holds one user component, kept both as an id and
 * as a pointer. Derived tests change the station through create and invoke, which take the
 * action's or type's name as plain text.
 */
#pragma once

// Shared by the editor's command, table and state tests: a station with one
// user component.
#include "SmartAddonTestSupport.h"

#include "esys/ActionManager.h"
#include "smartcomp/Aggregation.h"

namespace smartaddontest {

class EditorStation : public SmartStation {
protected:
    void SetUp() override
    {
        // The base has to run first, because the component is created under the station's logic.
        SmartStation::SetUp();
        userId = create(logic(), "UserComponent");
        user = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(userId);
    }
    static unsigned create(unsigned parent, const char* type)
    {
        return korvelle::test::InvokeAndFindComponent(QStringLiteral("createSmartComponent"),
                                                      {parent, QString::fromLatin1(type)});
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

} // namespace smartaddontest
