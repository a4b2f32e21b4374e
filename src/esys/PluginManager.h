#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace vtl {

class PluginSpec;

// Finds, loads, initialises and shuts down the workstation's plug-ins.
class PluginManager : public QObject {
    Q_OBJECT
public:
    static PluginManager* inst();

    // Call before any Qt object exists: graphics API and default surface
    // format, Qt Quick Controls style, organisation and application names.
    static void ConfigApplication();

    static void SetIID(const QString& iid);
    static void SetPluginPaths(const QStringList& paths);

    // Loads the plug-in whose metadata Name is `name` (the core plug-in),
    // then every plug-in of the plug-in folders with the interface identifier
    // that depends on it. Returns false when `name` itself failed; the reason
    // is in Spec(name)->errorString().
    static bool LoadPlugin(const QString& name);

    // The spec of a loaded (or failed) plug-in by metadata Name; null otherwise.
    static PluginSpec* Spec(const QString& name);

public slots:
    // Asks every plug-in to shut down (reverse load order) and releases them.
    void shutdown();

private:
    PluginManager();
    ~PluginManager() override;

    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace vtl
