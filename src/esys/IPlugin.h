#pragma once

#include <QObject>
#include <QString>

namespace vtl {

// The interface every workstation plug-in implements. The plug-in manager
// calls the virtuals in this order: initialize (load order), then
// extensionsInitialized (reverse load order), then delayedInitialize (load
// order, once the event loop runs), and aboutToShutdown (reverse load order).
class IPlugin : public QObject {
    Q_OBJECT
public:
    enum ShutdownFlag { SynchronousShutdown, AsynchronousShutdown };
    Q_ENUM(ShutdownFlag)

    explicit IPlugin(QObject* parent = nullptr);
    ~IPlugin() override;

    // Returns false when the plug-in cannot work; the manager records an error.
    virtual bool initialize() = 0;
    virtual void extensionsInitialized() = 0;
    // Returns true when it did something worth the wait.
    virtual bool delayedInitialize();
    virtual ShutdownFlag aboutToShutdown();

protected:
    // Installs ":/i18n/<baseName>_<language>.qm" (e.g.
    // "processaddon_zh_CN.qm" in the plug-in's resources) for the options'
    // language (UiLanguage) and again whenever it changes. A missing
    // catalogue is not an error; returns whether one is installed now.
    bool installPluginTranslator(const QString& baseName);
};

}  // namespace vtl

#define VTL_PLUGIN_IID "io.stavrin.KorvellePlugin"
Q_DECLARE_INTERFACE(vtl::IPlugin, VTL_PLUGIN_IID)
