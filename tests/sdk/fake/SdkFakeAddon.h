#pragma once

#include "esys/IPlugin.h"
#include "sdk/SdkMetaTypes.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace sdktest {

// A plug-in reached by name from the SDK's tests: it keeps what its
// invokables were given (as the properties "kind", "poses", "comments" and
// "id") and answers in the named return types the SDK asks for.
class SdkFakeAddon : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "sdkfake.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    SdkFakeAddon();

    bool initialize() override { return true; }
    void extensionsInitialized() override {}

    Q_INVOKABLE void take(int kind, const std::vector<vtl::rob::Pose>& poses, const QStringList& comments, uint id);
    Q_INVOKABLE unsigned nextId(uint id);
    Q_INVOKABLE std::vector<std::string> names();
    Q_INVOKABLE std::optional<std::vector<vtl::NamePath>> models(bool any);
};

} // namespace sdktest
