// A plug-in that drives the program from the environment, for the program's tests:
//   KORVELLE_TEST_EXIT_CODE       "int:<n>" or "text:<s>": the "_vtl_exit_code" to set
//   KORVELLE_TEST_LOOP_RESULT     the code to leave the event loop with
//   KORVELLE_TEST_WAIT_INTERRUPT  "1": print "ready" and wait for SIGINT instead
// It prints which application properties it found at initialisation.
#include "esys/IPlugin.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVariant>

#include <cstdio>

class KorvelleTestPlugin : public vtl::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.stavrin.KorvellePlugin" FILE "TestPlugin.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    bool initialize() override
    {
        QCoreApplication* app = QCoreApplication::instance();
        const bool hook = app->property("vtlhook").isValid() && app->property("vtlhook").value<QObject*>();
        const bool engine = app->property("qmlengine").isValid() && app->property("qmlengine").value<QObject*>();
        std::printf("vtlhook=%d qmlengine=%d\n", hook ? 1 : 0, engine ? 1 : 0);
        std::fflush(stdout);
        return true;
    }

    void extensionsInitialized() override
    {
        // Runs once the event loop has started.
        QTimer::singleShot(0, this, [] {
            QCoreApplication* app = QCoreApplication::instance();
            if (qgetenv("KORVELLE_TEST_WAIT_INTERRUPT") == "1") {
                std::printf("ready\n");
                std::fflush(stdout);
                return;
            }
            const QString code = qEnvironmentVariable("KORVELLE_TEST_EXIT_CODE");
            if (code.startsWith("int:"))
                app->setProperty("_vtl_exit_code", code.mid(4).toInt());
            else if (code.startsWith("text:"))
                app->setProperty("_vtl_exit_code", code.mid(5));
            QCoreApplication::exit(qEnvironmentVariableIntValue("KORVELLE_TEST_LOOP_RESULT"));
        });
    }
};

#include "TestPlugin.moc"
