#pragma once

// A station of motiontest's arms, each given its controller through the
// controller plug-in's creation path, with the scenarios loaded.
#include "motion/ControllerCell.h"
#include "simulation/SimTestSupport.h"

#include "plugins/controller/ControllerAddon.h"
#include "plugins/controller/ControllerLifecycle.h"
#include "plugins/controller/model/ControllerModel.h"
#include "plugins/controller/model/OpenedDocsModel.h"

#include "controller/Controller.h"
#include "controller/Manager.h"
#include "esys/CommandManager.h"
#include "layout/Manipulator.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"
#include "sdformat/SdfManager.h"
#include "simulation/Manager.h"
#include "smartcomp/SmartComponentApi.h"
#include "task/Task.h"

#include <vector>

namespace {

using plugin::controller::ControllerLifecycle;
using plugin::controller::ControllerModel;
using vtl::gui::TreeItem;

class ControllerAddonTest : public motiontest::ControllerCell {
protected:
    void SetUp() override
    {
        ControllerCell::SetUp();
        vtl::simulation::Load();
        model()->clearControllers();
    }

    void TearDown() override
    {
        // Commands point at what the station holds.
        vtl::CommandManager::inst()->clear();
        vtl::controller::StopAll();
        model()->clearControllers();
        ControllerLifecycle::inst().dropKept(true);
        for (const unsigned task : tasks())
            if (sdf::SdfManager::ExistsAs<vtl::task::Task>(task)) {
                auto* object = sdf::SdfManager::Get<vtl::task::Task>(task);
                sdf::SdfManager::Remove(task);
                delete object;
            }
        vtl::simulation::Clear();
        // The station logic the controllers were added to.
        vtl::smartcomp::ResetSmartComponents();
        ControllerCell::TearDown();
    }

    static ControllerModel* model() { return ControllerModel::inst(); }

    vtl::layout::Manipulator* robot()
    {
        static unsigned nextBase = 120000;
        base = nextBase;
        nextBase += 200;
        auto* arm = manipulator(armXml(base));
        ControllerCell::model(arm);
        return arm;
    }

    std::vector<unsigned> tasks()
    {
        std::vector<unsigned> ids;
        sdf::SdfManager::ForEach(sdf::ObjectType::Task, [&](unsigned id, sdf::SdfObject*) { ids.push_back(id); });
        return ids;
    }

    static unsigned robotTaskOf(vtl::controller::Controller* controller)
    {
        return controller->getRobotTask(controller->getId())->getId();
    }

    TreeItem* item(unsigned id) { return model()->storage().findById(id); }

    // The plug-in's actions on `receiver`, their documents going with it as
    // the plug-in's do.
    static plugin::controller::OpenedDocsModel* registerActions(QObject& receiver)
    {
        auto* docs = new plugin::controller::OpenedDocsModel(nullptr, &receiver);
        plugin::controller::ControllerAddon::RegisterActions(&receiver, nullptr, docs);
        return docs;
    }
};

// One robot of the cell with its controller made by the plug-in, and the
// plug-in's actions registered.
class RobotControllerTest : public ControllerAddonTest {
protected:
    void SetUp() override
    {
        ControllerAddonTest::SetUp();
        docs = registerActions(receiver);
        arm = robot();
        controller = ControllerLifecycle::inst().create(arm);
        ctrl = controller->getId();
    }

    QObject receiver;
    plugin::controller::OpenedDocsModel* docs = nullptr;
    vtl::layout::Manipulator* arm = nullptr;
    vtl::controller::Controller* controller = nullptr;
    unsigned ctrl = 0;
};

} // namespace
