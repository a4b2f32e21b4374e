#include "RecordingPlugin.h"

class OtherIidPlugin : public RecordingPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.stavrin.OtherPlugin" FILE "otheriid.json")
    Q_INTERFACES(vtl::IPlugin)
public:
    OtherIidPlugin() : RecordingPlugin(QStringLiteral("otheriid")) {}
};

#include "OtherIidPlugin.moc"
