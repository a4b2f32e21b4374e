#include "RecordingPlugin.h"

class NoDepPlugin : public RecordingPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "nodep.json")
    Q_INTERFACES(vtl::IPlugin)
public:
    NoDepPlugin() : RecordingPlugin(QStringLiteral("nodep")) {}
};

#include "NoDepPlugin.moc"
