/*
 * Runs a QTest class from a library named on the command line inside the live application.
 * Start-up loads the library and gets the class's meta object; the first activation of the
 * application then opens the Home page and, a second later, the test object is created, run and
 * destroyed. Failures at start-up request an exit with codes 1 to 3, while later results are
 * stored as a property of the application.
 */
#include "plugins/sdktest/SdkTestAddon.h"

#include "esys/ActionManager.h"
#include "esys/CommandLineParser.h"
#include "esys/StartupExit.h"

#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QMetaType>
#include <QTest>
#include <QTimer>

namespace plugin::sdktest {

namespace {

using MetaObjectFunction = const QMetaObject* (*)();

// Qt 6.4 has no QMetaType::isDefaultConstructible: the type's interface holds
// its default constructor when it has one.
bool defaultConstructible(const QMetaType& type)
{
    // An invalid type has no interface, so that pointer is tested first.
    return type.iface() && type.iface()->defaultCtr;
}

void storeExitCode(int code)
{
    qApp->setProperty("_vtl_exit_code", code);
}

}  // namespace

SdkTestAddon::SdkTestAddon() : vtl::IPlugin(nullptr) {}

SdkTestAddon::~SdkTestAddon() = default;

// Returns true on failure too; the exit request alone carries the error.
bool SdkTestAddon::initialize()
{
    if (!vtl::CommandLineParser::IsSet(QStringLiteral("sdktest")))
        return true;
    dllPath = vtl::CommandLineParser::GetValue(QStringLiteral("sdktest"));
    if (!QFile::exists(dllPath)) {
        qDebug() << "Dll '" << dllPath << "' does not exist.";
        vtl::RequestExitAtStart(1);
        return true;
    }
    library.setFileName(dllPath);
    if (!library.load()) {
        qDebug() << "Failed to load '" << dllPath << "'";
        vtl::RequestExitAtStart(2);
        return true;
    }
    // The cast can't check the signature: the export must take no arguments and return a meta
    // object pointer. That object lives in the library, which has to stay loaded until the test is
    // over.
    const auto function = reinterpret_cast<MetaObjectFunction>(library.resolve("vtl_sdktest_metaobj"));
    if (!function) {
        qDebug() << "Failed to resolve '" << dllPath << "' as a sdktest dll";
        vtl::RequestExitAtStart(3);
        return true;
    }
    testMetaObject = function();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &SdkTestAddon::onApplicationStateChanged);
    return true;
}

void SdkTestAddon::extensionsInitialized() {}

void SdkTestAddon::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        return;
    // Activation recurs whenever the window regains focus; disconnecting keeps the test to one
    // run.
    disconnect(qApp, &QGuiApplication::applicationStateChanged, this, &SdkTestAddon::onApplicationStateChanged);
    const QVariant shown =
        vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.switchToToolGroup"), {QString(), 1});
    if (!shown.toBool()) {
        qDebug() << "Failed to switch to the Home page";
        storeExitCode(4);
    }
    // With this as context, the call is dropped if the addon is destroyed within the second.
    QTimer::singleShot(1000, this, [this] { runTest(); });
}

void SdkTestAddon::runTest()
{
    // Without a meta object the type is invalid and ends in code 5.
    const QMetaType type = testMetaObject ? testMetaObject->metaType() : QMetaType();
    const char* className = testMetaObject ? testMetaObject->className() : "";
    if (!type.isValid() || !defaultConstructible(type)) {
        qDebug().noquote() << "Invalid meta type of '" << className << "'";
        storeExitCode(5);
        return;
    }
    void* object = type.create();
    if (!object) {
        qDebug().noquote() << "Failed to run sdk test: " << className;
        storeExitCode(6);
        return;
    }
    // The object comes as void*, so the cast holds only if QObject is the test class's first base.
    // The return value is 0 on success, otherwise the number of failed test functions.
    const int failures = QTest::qExec(static_cast<QObject*>(object), 0, nullptr);
    // Must go through the same meta type that created the object.
    type.destroy(object);
    storeExitCode(failures);
}

}  // namespace plugin::sdktest

#include "moc_SdkTestAddon.cpp"
