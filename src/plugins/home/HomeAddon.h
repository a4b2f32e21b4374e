#pragma once

#include "esys/IPlugin.h"
#include "sdk/SdkMetaTypes.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace plugin::home {

class HomeMenuBarModel;
class UniquedFamilyRobotsModel;
class LogPaneModel;

// The home plug-in: the "Home" tool group, the "Event" panel and a status
// field; the library galleries and import panes; the import actions.
class HomeAddon : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "home.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    HomeAddon();
    ~HomeAddon() override;

    bool initialize() override;
    void extensionsInitialized() override;

    // Sets the used robot brands offered by the robot gallery.
    Q_INVOKABLE void setUsedRobotBrands(QStringList brands);
    Q_INVOKABLE std::vector<std::string> getRobotBrands();
    // (name, model file) of the library robots of a brand; no value when
    // the brand has none.
    Q_INVOKABLE std::optional<std::vector<vtl::NamePath>> getRobotList(std::string brand) const;
    Q_INVOKABLE uint addOperationMenu(QString name);
    // Attaches with the identity offset, as the attach pane does.
    Q_INVOKABLE void attach(uint sourceId, uint targetId, bool keepPos);
    // Moves an object (a robot with its task frame) as one undo step.
    Q_INVOKABLE void setWorldPose(uint objectId, vtl::rob::Pose pose);
    // Imports a STEP file as station geometry, one undo step; a file that
    // cannot be imported is reported as event "10009".
    Q_INVOKABLE void importStep(QString file, double linearDeflection, double angularDeflection,
                                vtl::rob::Pose pose, bool single);
    // A user event in the event log: code "00000", level "Info", category "Customer".
    Q_INVOKABLE void addEventLog(std::string title, std::string detail);

    // The object the by-name calls of initialize go to (the core plug-in).
    void setCore(QObject* core) { m_core = core; }
    HomeMenuBarModel* menuBarModel() const { return m_menuBar; }
    LogPaneModel* logPaneModel() const { return m_log; }

    // "vtl.canApplyCopyOrient": whether the text is a JSON object with type
    // "copy_orient" whose "src" is an item of the layout or station data tree.
    static bool CanApplyCopyOrient(const QVariantList& args);
    // Registers the QML types under "plugin.home" 1.0.
    static void RegisterQmlTypes();

private:
    // "vtl.deleteSelection": the objects selected in the trees.
    void deleteSelection();
    QPointer<QObject> m_core;
    HomeMenuBarModel* m_menuBar = nullptr;
    UniquedFamilyRobotsModel* m_families = nullptr;
    LogPaneModel* m_log = nullptr;
};

} // namespace plugin::home
