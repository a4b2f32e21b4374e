#include "RecordingPlugin.h"

class ADepPlugin : public RecordingPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "adep.json")
    Q_INTERFACES(vtl::IPlugin)
public:
    ADepPlugin() : RecordingPlugin(QStringLiteral("adep")) {}
};

#include "ADepPlugin.moc"
