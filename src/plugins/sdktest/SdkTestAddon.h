#pragma once

#include "esys/IPlugin.h"

#include <QLibrary>
#include <QString>

struct QMetaObject;

namespace plugin::sdktest {

// With the option "--sdktest LIB" it loads a test library written against
// the SDK and, a second after the application's first activation on the Home
// page, runs its Qt Test class; the count of failures becomes the program's
// exit code. It never ends the program itself.
class SdkTestAddon : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "sdktest.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    SdkTestAddon();
    ~SdkTestAddon() override;

    bool initialize() override;
    void extensionsInitialized() override;

public slots:
    void onApplicationStateChanged(Qt::ApplicationState state);

private:
    void runTest();

    QString dllPath;
    // Never unloaded: the test's code may still be referenced (its meta-object).
    QLibrary library;
    const QMetaObject* testMetaObject = nullptr;
};

}  // namespace plugin::sdktest
