#include "support/RunFixtureStation.h"

#include "support/ControllerFixtureStation.h"
#include "support/WindowFixtureStation.h"

#include "controller/Controller.h"
#include "controller/Manager.h"
#include "simulation/Manager.h"
#include "simulation/SimulationObject.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"

#include <fstream>

namespace korvelle::test {

bool WriteRunFixtureStation(const std::filesystem::path& file, const std::string& program,
                            const std::function<void()>& addToStation)
{
    using Ids = WindowFixtureIds;
    OpenWindowFixtureStationWithController(file);
    if (addToStation)
        addToStation();
    std::ofstream(vtl::controller::GetModules(Ids::task).front() / "program.u") << program;
    const bool compiled = vtl::controller::CompileTask(Ids::task);
    // In the scenario and the station logic, as the controller plug-in puts it.
    vtl::simulation::Load();
    vtl::simulation::Controller::Build(Ids::controller, Ids::task);
    auto* logic = vtl::smartcomp::StationLogic::inst();
    logic->addController(Ids::controller);
    vtl::controller::GetAllControllers().front()->setObjParent(logic->getId());
    // The scenario and the station logic go with the station, as a close
    // lets them go.
    SaveAndCloseFixtureStation([] {
        vtl::simulation::Clear();
        vtl::smartcomp::ResetSmartComponents();
    });
    return compiled;
}

} // namespace korvelle::test
