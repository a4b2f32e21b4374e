#pragma once

#include <QObject>

#include <variant>

namespace plugin::controller {

// Passes a controller output's new value on to the inputs wired to it in the
// station logic. The plug-in owns exactly one, so each announcement is routed
// once however many signal panes are open, and also when none is.
class ControllerSignalRouter : public QObject {
    Q_OBJECT

public:
    using Value = std::variant<int, double>;

    // Listens to the broker's propagated signal values.
    // When another router listens already (a second copy of the plug-in's
    // parts in one process), this one stays idle.
    explicit ControllerSignalRouter(QObject* parent = nullptr);
    ~ControllerSignalRouter() override;

    bool isActive() const { return active; }

    // Delivers the value along every station-logic connection from the
    // controller's signal, in firing order: to a smart component as a timed
    // input during a run (on the simulation thread, timed when it arrives)
    // or as a static value otherwise, to another controller as its signal
    // value. Without an open station nothing is routed. GUI thread.
    static void Route(unsigned controllerId, unsigned signalId, const Value& value, bool inSimulation);

private:
    bool active = false;
};

} // namespace plugin::controller
