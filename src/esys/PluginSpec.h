#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QPluginLoader;

namespace vtl {

class IPlugin;

// What the plug-in manager knows about one plug-in: its metadata, its object
// once loaded, and the error that stopped it, if any.
class PluginSpec {
public:
    ~PluginSpec();
    PluginSpec(const PluginSpec&) = delete;
    PluginSpec& operator=(const PluginSpec&) = delete;

    bool hasError() const;
    QString errorString() const;
    QString name() const;     // metadata "Name", e.g. "Core"
    QString id() const;       // metadata "Id", e.g. "core"
    QString version() const;  // metadata "Version"
    QString filePath() const;
    QStringList dependencies() const;  // the Ids of "Dependencies"
    IPlugin* plugin() const;           // null until loaded or after an error

private:
    friend class PluginManager;
    PluginSpec();

    QString m_name;
    QString m_id;
    QString m_version;
    QString m_filePath;
    QStringList m_dependencies;
    QString m_error;
    IPlugin* m_plugin = nullptr;
    std::unique_ptr<QPluginLoader> m_loader;
    bool m_initialized = false;
};

}  // namespace vtl
