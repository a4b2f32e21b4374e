#include "RecordingPlugin.h"

class ADepPlugin : public RecordingPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "adep.json")
    Q_INTERFACES(vtl::IPlugin)
public:
    ADepPlugin() : RecordingPlugin(QStringLiteral("adep")) {}
};

#include "ADepPlugin.moc"
// The meta-object of the header this file already reads compiles here, not
// in a unit of its own that would read the header again.
#include "moc_RecordingPlugin.cpp"
