#include "qmlgui/Init.h"
#include "qmlgui/ProgramFont.h"
#include "support/Display.h"

#include "esys/ActionManager.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

// Runs the controls on the Flat style as the program does: the style chosen
// before the first Controls import, the pixel-sized application font, the
// GUI library's images, and `screenshots.path(name)` for grabs to look at.
class Setup : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString path(const QString& name) const
    {
        const QDir folder(QStringLiteral(KORVELLE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        return folder.filePath(name + QStringLiteral(".png"));
    }
    // True when this program draws offscreen: the calling test skips itself
    // ("drawing needs a display"), and the program says so in its exit code.
    Q_INVOKABLE bool lacksDisplay()
    {
        skippedForDisplay = skippedForDisplay || testsupport::DrawsOffscreen();
        return testsupport::DrawsOffscreen();
    }

    bool skippedForDisplay = false;

public slots:
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Flat"));
        vtl::gui::UseProgramFont(14);
        (void)vtl::gui::IsInitialized();
        (void)vtl::ActionManager::inst();
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral(KORVELLE_QML_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("screenshots"), this);
    }
};

int main(int argc, char** argv)
{
    testsupport::UseDisplayOrOffscreen(argc, argv);
    Setup setup;
    const int result = quick_test_main_with_setup(argc, argv, "vantrel_flatstyle", nullptr, &setup);
    return testsupport::QuickTestExitCode(result, setup.skippedForDisplay);
}

#include "qmltests.moc"
