#include "RecordingPlugin.h"

class NoDepPlugin : public RecordingPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "nodep.json")
    Q_INTERFACES(vtl::IPlugin)
public:
    NoDepPlugin() : RecordingPlugin(QStringLiteral("nodep")) {}
};

#include "NoDepPlugin.moc"
// The meta-object of the header this file already reads compiles here, not
// in a unit of its own that would read the header again.
#include "moc_RecordingPlugin.cpp"
