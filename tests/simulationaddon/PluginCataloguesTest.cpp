/*
 * Checks the Chinese catalogues that the plug-ins carry in their resources, and that the installed
 * translations follow the language of the options. Each test first opens the main window with the
 * plug-ins loaded and is skipped if that fails. The application's objects are then reached through
 * the QML engine, which is stored as a property of qApp, and its root context. One test compares
 * texts, one checks that certain translations share their start, and one switches language while
 * the window is open. The language and the default locale belong to the whole process, so tests
 * that change them set them back at the end.
 */
#include "support/MainWindowDriver.h"

#include "esys/IPlugin.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTranslator>

#include <string>
#include <utility>

namespace {

// The main window with every plug-in that brings a catalogue, each copied
// alone into the plug-in folder: nothing beside a plug-in file, so what
// reads in Chinese came out of the plug-in's own resources.
QQuickWindow* OpenWindowWithEveryCatalogue()
{
    // The core plug-in is passed apart from the nine others. The result is null without an X
    // display, which the tests turn into a skip.
    return korvelle::test::OpenMainWindow(
        QStringLiteral(CORE_PLUGIN_FILE),
        {QStringLiteral(CONTROLLER_PLUGIN_FILE), QStringLiteral(SIMULATION_PLUGIN_FILE),
         QStringLiteral(TASKDATA_PLUGIN_FILE), QStringLiteral(SMART_PLUGIN_FILE), QStringLiteral(HOME_PLUGIN_FILE),
         QStringLiteral(EXPORTER_PLUGIN_FILE), QStringLiteral(MODELING_PLUGIN_FILE),
         QStringLiteral(PROCESS_PLUGIN_FILE), QStringLiteral(GRAPHICS_PLUGIN_FILE)});
}

// Null when the engine or the context property is missing, because qvariant_cast gives null for an
// unset value. Call it after the window is open and check the result.
QObject* OptionsModel()
{
    auto* engine = qvariant_cast<QQmlEngine*>(qApp->property("qmlengine"));
    return engine ? qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QStringLiteral("optionsModel")))
                  : nullptr;
}

// "homeaddon_zh_CN" becomes ":/i18n/homeaddon_zh_CN.qm". The ":/" start names a Qt resource, so
// the file is found only while the plug-in that holds it is loaded.
QString Catalogue(const char* name)
{
    return QStringLiteral(":/i18n/%1.qm").arg(QString::fromLatin1(name));
}

// A catalogue whose contexts miss the classes' namespaces loads fine and
// translates nothing, so each is checked on a text its plug-in shows.
TEST(PluginCatalogues, TranslateTheirPluginsTitlesInChineseFromThePluginsOwnResources)
{
    if (!OpenWindowWithEveryCatalogue())
        GTEST_SKIP() << "no X display";
    QObject* options = OptionsModel();
    ASSERT_NE(options, nullptr);
    struct Case {
        const char* catalogue;
        // Qt looks texts up by context and source together, and both must match exactly. For tr()
        // the context is the class name with its namespaces, for qsTr() the name of the QML file,
        // which is why both forms appear below.
        const char* context;
        const char* source;
        const char* chinese;
        int n = -1;  // the count of a plural text
    };
    // Sources repeat the text in the code to the letter, with line breaks and placeholders such as
    // %1. Rows without a last number keep n at -1, Qt's value for a text without a count.
    const Case cases[] = {
        {"controlleraddon_zh_CN", "plugin::controller::ControllerAddon", "Controller", "控制器"},
        {"controlleraddon_zh_CN", "MechanicalUnitPane", "Mechanical Unit Name", "机械单元名称"},
        {"simulationaddon_zh_CN", "plugin::simulation::SimulationAddon", "Simulation Setup", "仿真设置"},
        {"simulationaddon_zh_CN", "SimulationStatusBar", "Simulation Time:", "仿真时间："},
        {"simulationaddon_zh_CN", "SimulationStatusBar", "Finished", "已完成"},
        {"simulationaddon_zh_CN", "plugin::simulation::SimulationAddon", "Signal Analyzer", "信号分析器"},
        {"simulationaddon_zh_CN", "plugin::simulation::IOSimulatorModel", "I/O Simulator", "I/O 仿真器"},
        {"simulationaddon_zh_CN", "SignalHistoryPane", "Analyze", "分析"},
        {"exporteraddon_zh_CN", "plugin::exporter::ExporterAddon", "Exporter", "导出"},
        {"exporteraddon_zh_CN", "ExporterConfig", "Generate New Files", "生成新文件"},
        {"coreaddon_zh_CN", "plugin::core::StationCommands", "Station %1 is open", "工作站 %1 已打开"},
        {"coreaddon_zh_CN", "LayoutMenu", "Jog Joint", "关节点动"},
        {"coreaddon_zh_CN", "ToolGroupDialogs", "New Tool Group...", "新建工具组..."},
        {"coreaddon_zh_CN", "StationDataActions", "Create Point Cloud", "创建点云"},
        {"coreaddon_zh_CN", "plugin::core::SimulationActions", "No simulation is running.", "没有正在运行的仿真。"},
        {"controlleraddon_zh_CN", "DebugView", "Start Debugging", "开始调试"},
        {"controlleraddon_zh_CN", "plugin::controller::ControllerModel", "Line %1 holds no statement to stop at.",
         "第 %1 行没有可停靠的语句。"},
        {"taskdataaddon_zh_CN", "plugin::taskdata::TeachInstructionModel",
         "The path of the teach pane no longer exists.", "示教窗格的路径已不存在。"},
        {"taskdataaddon_zh_CN", "TeachInstructionModel", "%1 must be a number.", "%1必须是数字。"},
        {"modelingaddon_zh_CN", "CreateMechanismPane", "Compile Mechanism", "编译机构"},
        {"modelingaddon_zh_CN", "CreateMechanismPane", "There has to be at least two links available to\ncreate a joint",
         "至少需要两个连杆\n才能创建关节"},
        {"modelingaddon_zh_CN", "plugin::modeling::CreateJointModel", "The joint cannot be created: %1",
         "无法创建关节：%1"},
        {"modelingaddon_zh_CN", "BooleanSubtractPane", "Keep Source Bodies", "保留源实体"},
        {"modelingaddon_zh_CN", "plugin::modeling::CreateSectionCurveModel", "Cannot compute the section curves: %1",
         "无法计算截面曲线：%1"},
        {"homeaddon_zh_CN", "SaveAsLibraryPane", "Save Path", "保存路径"},
        {"homeaddon_zh_CN", "plugin::home::ShowWorkEnvelopeModel", "Work Envelope - ", "工作范围 - "},
        {"graphicsaddon_zh_CN", "LightSettingPane", "Direction", "方向"},
        {"graphicsaddon_zh_CN", "plugin::graphics::GraphicsAddon", "Graphics Options", "图形选项"},
        {"processaddon_zh_CN", "CreateCurveOffsetMfg", "Spacing (mm)", "间距 (mm)"},
        {"processaddon_zh_CN", "plugin::process::OperationPaneModel", "No targets could be generated for %n of the paths.",
         "有 %n 条路径无法生成目标。", 3},
        {"smartaddon_zh_CN", "plugin::smart::SetParent", "Set the parent of an object", "设置对象的父对象"},
    };
    // Has to come before the loop: the second check of each row asks the application, which
    // answers in Chinese only once this language is set.
    options->setProperty("language", QStringLiteral("zh_CN"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catalogue);
        // Loaded straight from the resource and never installed, so the first check tests the
        // catalogue itself and the second what the plug-in installed from it.
        QTranslator translator;
        ASSERT_TRUE(translator.load(Catalogue(c.catalogue)));
        const QString chinese = QString::fromUtf8(c.chinese);
        // The translator picks the plural form but leaves %n in the text;
        // QCoreApplication::translate puts the number in. With n = 3 the first gives "有 %n 条…" and
        // the second "有 3 条…".
        EXPECT_EQ(translator.translate(c.context, c.source, nullptr, c.n), chinese) << c.source;
        // What the plug-in installed for the options' language, counts filled in.
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source, nullptr, c.n),
                  c.n < 0 ? chinese : QString(chinese).replace(QLatin1String("%n"), QString::number(c.n)))
            << c.source;
    }
    options->setProperty("language", QStringLiteral("en_US"));
}

// The joint pane clears its warning when the text starts with a shorter
// text of its own, so each language must keep the pair's start in common.
TEST(PluginCatalogues, KeepTheStartsThatTheJointPaneClearsItsWarningsBy)
{
    if (!OpenWindowWithEveryCatalogue())
        GTEST_SKIP() << "no X display";
    // Reads the catalogue directly, so this test needs no change of language.
    QTranslator translator;
    ASSERT_TRUE(translator.load(Catalogue("modelingaddon_zh_CN")));
    // Each pair holds the short start and then the full warning. They are separate entries in the
    // catalogue, so a translator can change one without the other and break the match.
    const std::pair<const char*, const char*> pairs[] = {
        {"Active joint", "Active joint %1 already exists!"},
        {"The limit", "The limit should be within %1 to %2"},
        {"The minimum", "The minimum limit cannot be greater than the maximum limit"},
    };
    for (const auto& [start, warning] : pairs) {
        const QString shortText = translator.translate("CreateJointPane", start);
        // Every string starts with the empty string, so without this check a missing translation
        // of the short text would pass below.
        ASSERT_FALSE(shortText.isEmpty()) << start;
        EXPECT_TRUE(translator.translate("CreateJointPane", warning).startsWith(shortText)) << warning;
    }
}

// A plug-in that starts while the window is open, under whatever locale.
class LatePlugin : public vtl::IPlugin {
public:
    // Hands back the result of the install, which the test expects to be true under Chinese
    // options and false under English ones.
    bool initialize() override { return installPluginTranslator(QStringLiteral("exporteraddon")); }
    void extensionsInitialized() override {}
};

// The options decide the language of every catalogue; the system locale,
// which plug-ins once followed, decides none.
TEST(PluginCatalogues, FollowTheOptionsLanguageWhicheverTheSystemLocale)
{
    if (!OpenWindowWithEveryCatalogue())
        GTEST_SKIP() << "no X display";
    auto* engine = qvariant_cast<QQmlEngine*>(qApp->property("qmlengine"));
    QObject* options = OptionsModel();
    ASSERT_NE(options, nullptr);
    // The engine needs no check of its own: OptionsModel() returns null without one, and the
    // assertion above has ruled that out.
    QObject* core = qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QStringLiteral("vtlcore")));
    ASSERT_NE(core, nullptr);
    // The title of the entry `id` of one of the window's lists.
    const auto titleOf = [&](const char* list, const char* id) {
        // Roles are found by name, since their numbers are the model's own affair. A missing model
        // or id gives the text "no entry …", which then shows in the failed comparison instead of
        // crashing.
        auto* model = qvariant_cast<QAbstractItemModel*>(core->property(list));
        const auto roles = model ? model->roleNames() : QHash<int, QByteArray>();
        for (int row = 0; model && row < model->rowCount(); ++row)
            if (model->index(row, 0).data(roles.key("id")).toString() == QLatin1String(id))
                return model->index(row, 0).data(roles.key("title")).toString().toStdString();
        return std::string("no entry ") + id;
    };
    // Read before the first switch and compared in each round, because renewing the titles must
    // not move the selection.
    const int currentGroup = core->property("currentToolGroup").toInt();
    // A default-constructed QLocale is a copy of the current default, kept here before
    // setDefault() replaces it.
    const QLocale systemLocale;

    struct Case {
        const char* system;
        const char* options;
        bool chinese;
    };
    // System and options disagree in each round, so a catalogue that followed the system would
    // show the wrong language. The third round repeats the first to prove that Chinese returns
    // after English.
    for (const Case& c : {Case{"en_US", "zh_CN", true}, Case{"zh_CN", "en_US", false}, Case{"en_US", "zh_CN", true}}) {
        SCOPED_TRACE(std::string("system ") + c.system + ", options " + c.options);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.system)));
        options->setProperty("language", QString::fromLatin1(c.options));
        // Created after the language is set, so it stands for a plug-in that starts late and must
        // pick up the current choice by itself.
        LatePlugin late;
        EXPECT_EQ(late.initialize(), c.chinese);
        const auto expect = [&](const char* context, const char* source, const char* chinese) {
            // Without a matching translation Qt returns the source text, so English rounds expect
            // the source itself. This also shows that the Chinese catalogues of the round before
            // no longer apply.
            EXPECT_EQ(QCoreApplication::translate(context, source).toStdString(), c.chinese ? chinese : source)
                << context;
        };
        expect("ActionDialog", "Close", "关闭");  // the widget module
        expect("plugin::controller::ControllerAddon", "Controller", "控制器");
        expect("plugin::exporter::ExporterAddon", "Exporter", "导出");
        // What the simulation plug-in's status bar shows follows at once.
        const QString shown = c.chinese ? QString::fromUtf8("仿真时间：") : QStringLiteral("Simulation Time:");
        // Only the start is matched, so whatever follows the label does not matter. The motion
        // status below is matched as a whole.
        EXPECT_NE(korvelle::test::FindShownStartingWith(shown), nullptr) << shown.toStdString();
        const QString status = c.chinese ? QString::fromUtf8("运动状态： 已完成") : QStringLiteral("Motion Status: Finished");
        EXPECT_NE(korvelle::test::FindShown(status), nullptr) << status.toStdString();
        // Titles the plug-ins hand the window ready-made are given again in
        // the new language; the chosen tool group stays chosen.
        EXPECT_EQ(titleOf("toolGroups", "Simulation"), c.chinese ? "仿真" : "Simulation");
        EXPECT_EQ(titleOf("activities", "Controller"), c.chinese ? "控制器" : "Controller");
        EXPECT_EQ(titleOf("activities", "core.layout"), c.chinese ? "布局" : "Layout");
        EXPECT_EQ(core->property("currentToolGroup").toInt(), currentGroup);
        const QString tab = c.chinese ? QString::fromUtf8("仿真") : QStringLiteral("Simulation");
        // The lists above prove that the models changed; this proves that the window shows the new
        // title too.
        EXPECT_NE(korvelle::test::FindShown(tab), nullptr) << "the tab reads " << tab.toStdString();
        if (c.chinese)
            korvelle::test::Screenshot(QStringLiteral("catalogues_chinese_titles"));
    }
    // Later tests in the process would otherwise inherit the last round, with Chinese options and
    // an en_US default locale.
    options->setProperty("language", QStringLiteral("en_US"));
    QLocale::setDefault(systemLocale);
}

}  // namespace
