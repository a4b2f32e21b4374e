#include "Screenshots.h"
#include "plugins/core/SignalBridge.h"
#include "plugins/core/Theme.h"
#include "qmlgui/Init.h"
#include "support/Display.h"

#include <QFont>
#include <QGuiApplication>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

// The host's options as the components read them; tests set the language.
class Options : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString language MEMBER language NOTIFY languageChanged)
public:
    QString language = QStringLiteral("en_US");
signals:
    void languageChanged();
};

// Gives every test file the module's import folder, the host's theme `ui`,
// relay `signalBridge` and options `optionsModel`, and `screenshots`, whose
// path(name) names the file a grab is saved to.
class Setup : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString path(const QString& name) const { return moduletest::ScreenshotPath(name); }

public slots:
    // The components run on the program's controls style.
    void applicationAvailable() { QQuickStyle::setStyle(QStringLiteral("Flat")); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral(KORVELLE_QML_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("screenshots"), this);
        engine->rootContext()->setContextProperty(QStringLiteral("ui"), &theme);
        engine->rootContext()->setContextProperty(QStringLiteral("signalBridge"), &signalBridge);
        engine->rootContext()->setContextProperty(QStringLiteral("optionsModel"), &options);
        // The host's pixel font, which text heights are measured in.
        QFont font = QGuiApplication::font();
        font.setPixelSize(theme.fontSize);
        QGuiApplication::setFont(font);
        // The components' icons are the GUI library's resources.
        (void)vtl::gui::IsInitialized();
    }

private:
    plugin::core::Theme theme;
    plugin::core::SignalBridge signalBridge;
    Options options;
};

int main(int argc, char** argv)
{
    testsupport::UseDisplayOrOffscreen(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "vtlgui_module", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "qmltests.moc"
