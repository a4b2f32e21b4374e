#include "Screenshots.h"
#include "plugins/core/Theme.h"
#include "qmlgui/Init.h"
#include "qmlgui/model/NameManager.h"
#include "support/Display.h"

#include <QFont>
#include <QGuiApplication>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

// Gives every test file the module's import folder, the host's theme `ui`
// and `screenshots`, whose path(name) names the file a grab is saved to.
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
        // The host's pixel font, which text heights are measured in.
        QFont font = QGuiApplication::font();
        font.setPixelSize(theme.fontSize);
        QGuiApplication::setFont(font);
        // The components' icons are the GUI library's resources.
        (void)vtl::gui::IsInitialized();
        // The name checks' verdicts, which the text input reads, as the GUI library registers them.
        static const int nameManager = qmlRegisterType<vtl::gui::NameManager>("vantrel", 1, 0, "NameManager");
        (void)nameManager;
    }

private:
    plugin::core::Theme theme;
};

int main(int argc, char** argv)
{
    testsupport::UseDisplayOrOffscreen(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "vtlgui_module", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "qmltests.moc"
