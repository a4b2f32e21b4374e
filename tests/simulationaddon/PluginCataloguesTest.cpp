#include <gtest/gtest.h>

#include <QString>
#include <QTranslator>

namespace {

// A catalogue whose contexts miss the classes' namespaces loads fine and
// translates nothing, so each is checked on a text its plug-in shows.
TEST(PluginCatalogues, TranslateTheirPluginsTitlesInChinese)
{
    struct Case {
        const char* catalogue;
        const char* context;
        const char* source;
        const char* chinese;
        int n = -1;  // the count of a plural text
    };
    const Case cases[] = {
        {"controlleraddon_zh_CN", "plugin::controller::ControllerAddon", "Controller", "控制器"},
        {"controlleraddon_zh_CN", "MechanicalUnitPane", "Mechanical Unit Name", "机械单元名称"},
        {"simulationaddon_zh_CN", "plugin::simulation::SimulationAddon", "Simulation Setup", "仿真设置"},
        {"simulationaddon_zh_CN", "SimulationStatusBar", "Simulation Time:", "仿真时间："},
        {"simulationaddon_zh_CN", "plugin::simulation::SimulationAddon", "Signal Analyzer", "信号分析器"},
        {"simulationaddon_zh_CN", "plugin::simulation::IOSimulatorModel", "I/O Simulator", "I/O 仿真器"},
        {"simulationaddon_zh_CN", "SignalHistoryPane", "Analyze", "分析"},
        {"exporteraddon_zh_CN", "plugin::exporter::ExporterAddon", "Exporter", "导出"},
        {"exporteraddon_zh_CN", "ExporterConfig", "Generate New Files", "生成新文件"},
        {"coreaddon_zh_CN", "plugin::core::StationCommands", "Station %1 is open", "工作站 %1 已打开"},
        {"coreaddon_zh_CN", "LayoutMenu", "Jog Joint", "关节点动"},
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catalogue);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString::fromLatin1(c.catalogue), QStringLiteral(PLUGIN_TRANSLATIONS_DIR)));
        EXPECT_EQ(translator.translate(c.context, c.source, nullptr, c.n), QString::fromUtf8(c.chinese)) << c.source;
    }
}

}  // namespace
