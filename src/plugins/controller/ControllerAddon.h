#pragma once

#include "esys/IPlugin.h"

#include <QPointer>

#include <memory>

class QSettings;

namespace vtl::motion {
struct Settings;
}

namespace sdf {
class Element;
}

namespace plugin::controller {

class ControllerModel;
class ControllerSignalRouter;
class OpenedDocsModel;
class ProgramOutputModel;

// The controller plug-in: the "Controller" pane, the motion layer's
// tolerances, the controllers' creation and removal with their manipulators,
// and the controller actions.
class ControllerAddon : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "controller.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    explicit ControllerAddon(QObject* parent = nullptr);
    ~ControllerAddon() override;

    bool initialize() override;
    void extensionsInitialized() override;

    // The motion settings from the store; a missing key gets its default,
    // which is written back.
    static vtl::motion::Settings ReadMotionSettings(QSettings& store);

    // What the plug-in takes from the store when it starts.
    static void ApplySettings(QSettings& store);

    // The controller of a robot imported into the station, made once the
    // import's event-loop turn is over: nothing when that station is no
    // longer the open one or the robot is gone.
    static void CreateQueuedController(unsigned manipulatorId, const std::weak_ptr<sdf::Element>& station);

    // The plug-in's QML types under "plugin.controller" 1.0, in the order
    // other plug-ins' panes have known them.
    static void RegisterQmlTypes();

    // The actions, for the plug-in and its tests; the document actions work
    // on `docs`, which must outlive `receiver`.
    static void RegisterActions(QObject* receiver, QObject* core, OpenedDocsModel* docs);

private:
    QPointer<QObject> core;
    ControllerModel* model;
    // The open program files; a child, so it goes after the actions that use it.
    OpenedDocsModel* docs = nullptr;
    // The one router of propagated signal values, whatever panes are open.
    ControllerSignalRouter* router;
    // What the robot programs print, for the output panel.
    ProgramOutputModel* output;
};

// The title of a controller's signal editor.
QString SignalEditorTitle(const QString& controllerName);

} // namespace plugin::controller
