/*
 * Read access to the fields PluginManager fills in as a friend.
 */
#include "esys/PluginSpec.h"

#include <QPluginLoader>

namespace vtl {

PluginSpec::PluginSpec() = default;
// Defined here because destroying m_loader needs the complete QPluginLoader, which the header only
// forward-declares.
PluginSpec::~PluginSpec() = default;

bool PluginSpec::hasError() const { return !m_error.isEmpty(); }
QString PluginSpec::errorString() const { return m_error; }
QString PluginSpec::name() const { return m_name; }
QString PluginSpec::id() const { return m_id; }
QString PluginSpec::version() const { return m_version; }
QString PluginSpec::filePath() const { return m_filePath; }
QStringList PluginSpec::dependencies() const { return m_dependencies; }
IPlugin* PluginSpec::plugin() const { return m_plugin; }

}  // namespace vtl
