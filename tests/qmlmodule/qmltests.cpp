#include "Screenshots.h"
#include "plugins/core/Theme.h"
#include "qmlgui/Init.h"
#include "support/Display.h"

#include <QFont>
#include <QGuiApplication>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Gives every test file the module's import folder, the host's theme `ui`
// and `screenshots`, whose path(name) names the file a grab is saved to.
class Setup : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString path(const QString& name) const { return moduletest::ScreenshotPath(name); }

public slots:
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
