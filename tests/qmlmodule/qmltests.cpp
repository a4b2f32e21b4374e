#include "JogModelFake.h"
#include "PanelFakes.h"
#include "RecordingModels.h"
#include "FakeTreeModel.h"
#include "Screenshots.h"
#include "TaskFixture.h"
#include "plugins/core/SignalBridge.h"
#include "plugins/core/Theme.h"
#include "qmlgui/Init.h"
#include "qmlgui/ProgramFont.h"
#include "qmlgui/model/EdgeArrowModel.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/PointSelectionModel.h"
#include "qmlgui/model/SelectReferenceFrameModel.h"
#include "qmlgui/model/TaskListModel.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/NumberInputModel.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/MotionTypesModel.h"
#include "qmlgui/model/NameManager.h"
#include "qmlgui/model/SpeeddataModel.h"
#include "qmlgui/model/ZonedataModel.h"
#include "support/Display.h"

#include <QFont>
#include <QGuiApplication>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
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
// relay `signalBridge` and options `optionsModel`, `screenshots`, whose
// path(name) names the file a grab is saved to, `frames`, whose shown(item)
// tells whether the item's window is on the screen (a dialog's own window is
// mapped later than it is made visible), and `tasks`, which builds a robot task.
class Setup : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString path(const QString& name) const { return moduletest::ScreenshotPath(name); }
    Q_INVOKABLE bool shown(QQuickItem* item) const { return item && item->window() && item->window()->isExposed(); }
    // True when this program draws offscreen: the calling test skips itself
    // ("drawing needs a display"), and the program says so in its exit code.
    Q_INVOKABLE bool lacksDisplay()
    {
        skippedForDisplay = skippedForDisplay || testsupport::DrawsOffscreen();
        return testsupport::DrawsOffscreen();
    }

    bool skippedForDisplay = false;

public slots:
    // The components run on the program's controls style.
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Flat"));
        // The list models the pickers create, as the GUI library registers
        // them, over the instruction kinds the task library registers.
        vtl::task::Init();
        qmlRegisterType<vtl::gui::ZonedataModel>("vantrel", 1, 0, "ZonedataModel");
        qmlRegisterType<vtl::gui::SpeeddataModel>("vantrel", 1, 0, "SpeeddataModel");
        qmlRegisterType<vtl::gui::MotionTypesModel>("vantrel", 1, 0, "MotionTypesModel");
        // The jog panels' joint model, faked under the controller plug-in's import.
        qmlRegisterType<JogModelFake>("plugin.controller", 1, 0, "JogJointSliderModel");
        // The pick panels' models and select modes, and models that record what the panels do.
        qmlRegisterType<vtl::gui::FaceSelectionModel>("vantrel", 1, 0, "FaceSelectionModel");
        qmlRegisterType<vtl::gui::EdgeListModel>("vantrel", 1, 0, "EdgeListModel");
        qmlRegisterType<vtl::gui::EdgeArrowModel>("vantrel", 1, 0, "EdgeArrowModel");
        qmlRegisterType<vtl::gui::GeometrySelectModel>("vantrel", 1, 0, "GeometrySelect");
        qmlRegisterType<moduletest::RecordingFaceModel>("moduletest", 1, 0, "RecordingFaceModel");
        qmlRegisterType<moduletest::RecordingEdgeModel>("moduletest", 1, 0, "RecordingEdgeModel");
        qmlRegisterType<moduletest::RecordingCurveModel>("moduletest", 1, 0, "RecordingCurveModel");
        // The object kinds the context menus dispatch on.
        qmlRegisterType<vtl::gui::TreeModel>("vantrel", 1, 0, "TreeModel");
        // A small object tree the tree-view tests fill.
        qmlRegisterType<moduletest::FakeTreeModel>("vantrel.test", 1, 0, "FakeTreeModel");
        // The table cells' rows and the trim panel's models, recording and real.
        qmlRegisterType<moduletest::SignalTableFake>("moduletest", 1, 0, "SignalTableFake");
        qmlRegisterType<moduletest::RecordingTrimModel>("moduletest", 1, 0, "RecordingTrimModel");
        qmlRegisterType<vtl::gui::TrimBoundaryModel>("vantrel", 1, 0, "TrimBoundaryModel");
        // The task, frame and point pickers' models.
        qmlRegisterType<vtl::gui::TaskListModel>("vantrel", 1, 0, "TaskListModel");
        qmlRegisterType<vtl::gui::SelectReferenceFrameModel>("vantrel", 1, 0, "SelectReferenceFrameModel");
        qmlRegisterType<vtl::gui::PointSelectionModel>("vantrel", 1, 0, "PointSelectionModel");
        // The action dialog's frame casts its shadow on a transparent margin.
        QQuickWindow::setDefaultAlphaBuffer(true);
    }

    void cleanupTestCase()
    {
        ranges.release();
        tasks.release();
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral(KORVELLE_QML_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("screenshots"), this);
        engine->rootContext()->setContextProperty(QStringLiteral("frames"), this);
        engine->rootContext()->setContextProperty(QStringLiteral("ui"), &theme);
        engine->rootContext()->setContextProperty(QStringLiteral("signalBridge"), &signalBridge);
        engine->rootContext()->setContextProperty(QStringLiteral("optionsModel"), &options);
        engine->rootContext()->setContextProperty(QStringLiteral("tasks"), &tasks);
        engine->rootContext()->setContextProperty(QStringLiteral("ranges"), &ranges);
        engine->rootContext()->setContextProperty(QStringLiteral("numberInputModel"), &numberInputModel);
        engine->rootContext()->setContextProperty(QStringLiteral("geometryToolsModel"), &geometryTools);
        engine->rootContext()->setContextProperty(QStringLiteral("signalAssistant"), &signalAssistant);
        // The 3D view's clicks, which tests announce themselves.
        engine->rootContext()->setContextProperty(QStringLiteral("mouseHandler"), vtl::gui::MouseHandler::Get());
        engine->rootContext()->setContextProperty(QStringLiteral("jogFake"), &JogFakeRegistry::Get());
        // The host's pixel font, which text heights are measured in.
        vtl::gui::UseProgramFont(theme.fontSize);
        // The components' icons are the GUI library's resources.
        (void)vtl::gui::IsInitialized();
        // The name checks' verdicts, which the text input reads, as the GUI library registers them.
        static const int nameManager = qmlRegisterType<vtl::gui::NameManager>("vantrel", 1, 0, "NameManager");
        (void)nameManager;
    }

private:
    plugin::core::Theme theme;
    plugin::core::SignalBridge signalBridge;
    Options options;
    moduletest::TaskFixture tasks;
    moduletest::RangeFixture ranges;
    NumberInputModel numberInputModel;
    vtl::gui::GeometryToolsModel geometryTools;
    vtl::gui::SignalAssistant signalAssistant;
};

int main(int argc, char** argv)
{
    testsupport::UseDisplayOrOffscreen(argc, argv);
    Setup setup;
    const int result = quick_test_main_with_setup(argc, argv, "vtlgui_module", QUICK_TEST_SOURCE_DIR, &setup);
    return testsupport::QuickTestExitCode(result, setup.skippedForDisplay);
}

#include "qmltests.moc"
// The fakes' and the host objects' meta-objects compile here, beside the
// headers this file already reads, not in a unit that would read them again.
#include "moc_FakeTreeModel.cpp"
#include "moc_JogModelFake.cpp"
#include "moc_PanelFakes.cpp"
#include "moc_RecordingModels.cpp"
#include "plugins/core/moc_SignalBridge.cpp"
#include "moc_TaskFixture.cpp"
#include "plugins/core/moc_Theme.cpp"
