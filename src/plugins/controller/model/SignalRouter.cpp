#include "plugins/controller/model/SignalRouter.h"

#include "plugins/controller/Guarded.h"

#include "broker/SignalBrokerPrivate.h"
#include "controller/ControllerInterface.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/StationLogic.h"
#include "station/Manager.h"

#include <QVariant>

#include <vector>

namespace plugin::controller {

namespace {

// Marks the listening router on the broker's one object, which every copy of
// these parts in the process shares.
constexpr char kRouterProperty[] = "controllerSignalRouter";

} // namespace

ControllerSignalRouter::ControllerSignalRouter(QObject* parent) : QObject(parent)
{
    using B = vtl::broker::SignalBrokerPrivate;
    if (qvariant_cast<QObject*>(B::inst()->property(kRouterProperty)))
        return;
    B::inst()->setProperty(kRouterProperty, QVariant::fromValue<QObject*>(this));
    active = true;
    // Automatic: a value set by a simulation job is routed on this thread.
    connect(B::inst(), &B::propagateSignal, this, [](uint c, uint s, vtl::signal_value_t value, bool inSimulation) {
        Guarded("routing a signal value", [&] { Route(c, s, value, inSimulation); });
    });
}

ControllerSignalRouter::~ControllerSignalRouter()
{
    using B = vtl::broker::SignalBrokerPrivate;
    if (active)
        B::inst()->setProperty(kRouterProperty, QVariant());
}

void ControllerSignalRouter::Route(unsigned controllerId, unsigned signalId, const Value& value, bool inSimulation)
{
    if (!vtl::station::IsOpen())
        return;
    auto* logic = vtl::smartcomp::StationLogic::inst();
    // A copy: a delivery may change the station logic's wiring.
    const std::vector<unsigned> order = logic->signalConnectionOrder();
    for (const unsigned id : order) {
        if (!logic->connectionTable().count(id))
            continue;
        const vtl::smartcomp::Connection* connection = logic->getConnection(id);
        if (!connection || !connection->matchSrc(controllerId, signalId))
            continue;
        const unsigned component = connection->getDstComponentId();
        const unsigned input = connection->getDstSignalId();
        if (!sdf::SdfManager::Exists(component))
            continue;
        if (inSimulation) {
            // The simulation thread runs the components during a run; the
            // destination takes the value in its own type.
            vtl::simulation::Simulation::inst()->signalChange(component, input, value);
        } else if (auto* smart = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(component)) {
            smart->setStaticSignalValue(input, value);
        } else if (auto* controller = sdf::SdfManager::Get<vtl::ControllerInterface>(component)) {
            controller->setSignalValue(input, value, false);
        }
    }
}

} // namespace plugin::controller

#include "moc_SignalRouter.cpp"
