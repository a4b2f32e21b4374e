#include "RecordingPlugin.h"

int preloadGone();

// Needs a library that the dynamic linker cannot find: it never loads.
class BrokenPlugin : public RecordingPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "broken.json")
    Q_INTERFACES(vtl::IPlugin)
public:
    BrokenPlugin() : RecordingPlugin(QStringLiteral("broken")) { preloadGone(); }
};

#include "BrokenPlugin.moc"
#include "moc_RecordingPlugin.cpp"
