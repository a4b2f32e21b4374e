#include "RecordingPlugin.h"

class OtherIidPlugin : public RecordingPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.stavrin.OtherPlugin" FILE "otheriid.json")
    Q_INTERFACES(vtl::IPlugin)
public:
    OtherIidPlugin() : RecordingPlugin(QStringLiteral("otheriid")) {}
};

#include "OtherIidPlugin.moc"
// The meta-object of the header this file already reads compiles here, not
// in a unit of its own that would read the header again.
#include "moc_RecordingPlugin.cpp"
