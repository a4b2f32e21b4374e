#pragma once

#include "esys/IPlugin.h"

#include <QPointer>

namespace plugin::modeling {

// The "Modeling" tool group: part primitives and mechanisms. The plug-in
// object itself imports, deletes and dismantles robots; everything else it
// offers goes through undo commands.
class ModelingAddon : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "modeling.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    ModelingAddon();
    ~ModelingAddon() override;

    bool initialize() override;
    void extensionsInitialized() override;

    // Registers the QML types under "plugin.modeling" 1.0.
    static void RegisterQmlTypes();

    // "vtl.importManipulator": name, model library file, base pose; returns
    // the new robot's id. Changes the station directly (no undo step).
    void importManipulator();
    // "vtl.deleteManipulator": the robot and the parts and assemblies on its
    // links; what its wrist holds is detached and stays where it is.
    void deleteManipulator();
    // "vtl.dismantleMechanism": a robot directly, a tool or device as one
    // undo step.
    void dismantleMechanism();

private:
    QPointer<QObject> m_core;
};

}  // namespace plugin::modeling
