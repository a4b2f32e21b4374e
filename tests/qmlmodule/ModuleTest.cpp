/*
 * Checks a QML module from the side of a program that imports it: that the import resolves, which
 * types it gives, what its qmldir lists, and that its translations and icons can be read from
 * resources. The import tests build a fresh QQmlEngine that searches one folder only, then hand
 * short QML sources to create, which returns the root object, or null with the errors. The qmldir
 * tests read the definition through lines, from resources and from disk, and compare both. Tests
 * that instantiate native types start the GUI library first if it isn't running, so each of them
 * can run alone or after the other.
 */
#include "qmlgui/Init.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTranslator>

#include <cstdlib>
#include <memory>

namespace {

// Yields the non-empty lines of a file or resource. One that can't be opened gives an empty list,
// just like an empty one, so callers have to check size or content to notice it. Skipping empty
// parts also drops the piece after the last newline: "a\nb\n" gives two entries, not three.
QStringList lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A program's engine: nothing on its import path but the program's qml folder.
std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& source, QString* errors)
{
    // The component dies on return while the object lives on. The object still needs the engine,
    // so callers declare the engine before the pointer that holds the result.
    QQmlComponent component(&engine);
    // No file has to exist at this URL; it gives the inline source a base for relative names and a
    // place to show in errors.
    component.setData(source, QUrl(QStringLiteral("file:///module-test/Probe.qml")));
    // The caller owns the result. It is null when the source doesn't compile, and the error text
    // is overwritten on each call, so one variable serves several probes.
    std::unique_ptr<QObject> object(component.create());
    *errors = component.errorString();
    return object;
}

} // namespace

TEST(Module, PlainImport_FromTheProgramsQmlFolderAlone_GivesTheNativeTypes)
{
    // The host starts the GUI library, whose models share the URI at 1.0.
    if (!vtl::gui::IsInitialized())
        vtl::gui::Init();
    QQmlEngine engine;
    // Replaces the engine's default import paths instead of adding to them, so a copy of vantrel
    // installed elsewhere can't satisfy the import.
    engine.setImportPathList({QStringLiteral(KORVELLE_QML_DIR)});
    QString errors;
    const auto object = create(engine,
                               "import QtQuick\n"
                               "import vantrel\n"
                               "Item {\n"
                               "    property var spinBox: TSpinBoxWrapper { value: 2.5; Item { objectName: \"input\"; property real editingValue } }\n"
                               "    property var tree: TreeModel {}\n"
                               "}\n",
                               &errors);
    ASSERT_NE(object, nullptr) << errors.toStdString();
    // The objects are reached through the meta-object system alone, without the headers of their
    // classes. The qualified class name proves the type is native: a QML document's type would
    // carry a generated name.
    auto* spinBox = object->property("spinBox").value<QObject*>();
    ASSERT_NE(spinBox, nullptr);
    EXPECT_STREQ(spinBox->metaObject()->className(), "vtl::gui::TSpinBoxWrapper");
    EXPECT_DOUBLE_EQ(spinBox->property("value").toDouble(), 2.5);
    auto* tree = object->property("tree").value<QObject*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_STREQ(tree->metaObject()->className(), "vtl::gui::TreeModel");

    // This spin box has no "input" child, so creation has to succeed without one too.
    const auto versioned = create(engine, "import vantrel 254.0\nTSpinBoxWrapper {}\n", &errors);
    EXPECT_NE(versioned, nullptr) << errors.toStdString();
}

TEST(Module, PlainImport_GivesTheComponentsAndFiveNativeTypes_ButNotTheirHelpers)
{
    // Another test in the same process may have started the library already.
    if (!vtl::gui::IsInitialized())
        vtl::gui::Init();
    QQmlEngine engine;
    engine.setImportPathList({QStringLiteral(KORVELLE_QML_DIR)});
    QString errors;
    // Only component lines have the version between two spaces; the module, plugin and depends
    // lines don't count. The expected number changes with each component added or removed.
    int typeLines = 0;
    for (const QString& line : lines(QStringLiteral(":/vantrel/qmldir")))
        if (line.contains(QStringLiteral(" 254.0 ")))
            ++typeLines;
    EXPECT_EQ(typeLines, 94);
    for (const char* native : {"AnchorInfoModel {}", "DockItem {}", "THotLoader {}", "TTableTitleModel {}",
                               "TSpinBoxWrapper { Item { objectName: \"input\"; property real editingValue } }"}) {
        SCOPED_TRACE(native);
        // Creates an instance instead of looking the name up, so a type that is registered but
        // can't be created fails here.
        EXPECT_NE(create(engine, QByteArray("import QtQuick\nimport vantrel\n") + native, &errors), nullptr)
            << errors.toStdString();
    }
    // Helpers of the module's own components are no types of it.
    for (const char* helper : {"InputNote", "PickListFrame", "FormulaValidator", "TTreeViewBase"}) {
        SCOPED_TRACE(helper);
        // An unknown type name stops compilation, hence the null. The imports are those of the
        // loop above, which shows that they aren't what fails.
        EXPECT_EQ(create(engine, QByteArray("import QtQuick\nimport vantrel\n") + helper + " {}", &errors), nullptr);
    }
    // Every minor version of the major resolves to the whole module.
    for (const char* version : {"254.0", "254.7", "254.254"}) {
        SCOPED_TRACE(version);
        // The minor 254 is the highest an import can name, since QTypeRevision keeps 255 for "no
        // version".
        EXPECT_NE(create(engine, QByteArray("import vantrel ") + version + "\nTTableTitleModel {}\n", &errors), nullptr)
            << errors.toStdString();
    }
}

TEST(Module, Definition_HoldsItsLinesInOrder_OnDiskAndInResources)
{
    const QStringList expectedHead{
        QStringLiteral("module vantrel"),
        QStringLiteral("linktarget vtlgui_moduleplugin"),
        QStringLiteral("optional plugin vtlgui_moduleplugin"),
        QStringLiteral("classname vantrelPlugin"),
        QStringLiteral("typeinfo vtlgui_module.qmltypes"),
        QStringLiteral("prefer :/vantrel/"),
    };
    const QStringList resource = lines(QStringLiteral(":/vantrel/qmldir"));
    // Six head lines and the closing depends line make seven at least. Without this stop, last()
    // would be called on an empty list when the resource is missing.
    ASSERT_GE(resource.size(), expectedHead.size() + 1);
    EXPECT_EQ(resource.mid(0, expectedHead.size()), expectedHead);
    EXPECT_EQ(resource.last(), QStringLiteral("depends QtQuick"));
    // Between them, one "<Type> 254.0 <folder>/<Type>.qml" line per component.
    for (const QString& line : resource.mid(expectedHead.size(), resource.size() - expectedHead.size() - 1)) {
        // With 94 components the list has 101 lines, and mid(6, 94) yields those between head and
        // end.
        SCOPED_TRACE(line.toStdString());
        const QStringList parts = line.split(QLatin1Char(' '));
        // Must hold before the parts are indexed. "Foo 254.0 menu/Foo.qml" passes; a file named
        // differently from its type doesn't.
        ASSERT_EQ(parts.size(), 3);
        EXPECT_EQ(parts[1], QStringLiteral("254.0"));
        EXPECT_TRUE(parts[2] == QStringLiteral("widget/%1.qml").arg(parts[0])
                    || parts[2] == QStringLiteral("menu/%1.qml").arg(parts[0]));
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/vantrel/") + parts[2]));
    }
    EXPECT_EQ(lines(QStringLiteral(KORVELLE_QML_DIR "/vantrel/qmldir")), resource);
    for (const char* folder : {":/vantrel/widget/qmldir", ":/vantrel/menu/qmldir"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(lines(QString::fromLatin1(folder)), QStringList{QStringLiteral("prefer :/vantrel/")});
    }
    // The two folders hold the components' documents and their qmldir only;
    // helpers of the components live further down.
    for (const char* folder : {"widget", "menu"}) {
        for (const QString& file : QDir(QStringLiteral(":/vantrel/") + QLatin1String(folder)).entryList(QDir::Files)) {
            // The reverse of the check above: there each listed file had to exist, here each
            // existing file has to be listed. Foo.qml in menu gives "Foo 254.0 menu/Foo.qml".
            // Subfolders aren't entered.
            const QString listed = QStringLiteral("%1 254.0 %2/%3").arg(QFileInfo(file).completeBaseName(),
                                                                        QLatin1String(folder), file);
            EXPECT_TRUE(file == QLatin1String("qmldir") || resource.contains(listed)) << folder << "/" << file.toStdString();
        }
    }
}

TEST(Module, Catalogue_TranslatesTheModulesTexts)
{
    QTranslator catalogue;
    // The translator is asked directly and never installed, so the application's language plays no
    // part.
    ASSERT_TRUE(catalogue.load(QStringLiteral(":/i18n/vantrel_zh_CN.qm")));
    EXPECT_EQ(catalogue.language(), QStringLiteral("zh_CN"));
    struct Case {
        const char* context;
        const char* source;
        const char* translation;
    };
    // Contexts are component names for QML texts and the qualified class name for C++ ones.
    // Trailing spaces and %1 markers belong to the text and have to survive translation.
    const Case cases[] = {{"ActionDialog", "Close", "关闭"},
                          {"MachiningRange", "End Cut (mm)", "收刀点（mm）"},
                          {"FocusMenuItem", "Focus on Selected Object ", "聚焦所选对象 "},
                          {"PointSelection", "Point Coordinates X, Y, Z(mm)", "点坐标 X, Y, Z(mm)"},
                          {"SelectReferenceFrame", "Select Frame", "选择坐标系"},
                          {"SelectionInput", "Clear", "清除"},
                          {"TargetRangeSelection", "Mid Target %1:", "中间目标点 %1："},
                          {"TrimBoundary", "Trim Boundaries", "修剪边界"},
                          {"TaskSelection", "Task", "任务"},
                          {"TTextInput", "The input is a Ulvar keyword.", "输入的是 Ulvar 关键字。"},
                          {"vtl::gui::AnchorInfoModel", "View Object Anchor", "查看锚定对象"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(catalogue.translate(c.context, c.source), QString::fromUtf8(c.translation));
    }
    // A text of another context stays as it is.
    EXPECT_TRUE(catalogue.translate("TransformTitle", "Close").isEmpty());
}

TEST(Module, ComponentIcons_AreInTheGuiLibrarysResources_AtTheirSizes)
{
    (void)vtl::gui::IsInitialized();
    struct Icon {
        const char* path;
        QSize size;
    };
    const Icon icons[] = {{":/images/remove_scenario.svg", {20, 20}}, {":/images/reverse_curve.svg", {18, 18}},
                          {":/images/rename_scenario.svg", {20, 20}}, {":/images/selected.svg", {12, 8}},
                          {":/images/signal_0.svg", {14, 14}},        {":/images/signal_1.svg", {14, 14}},
                          {":/images/submenu_hovered.svg", {7, 12}},  {":/images/plugin_item.svg", {60, 60}},
                          {":/images/collapse_tree.svg", {8, 8}},     {":/images/expand_tree.svg", {8, 8}},
                          {":/images/warning_info.svg", {12, 12}},    {":/images/clear_input.svg", {12, 12}}};
    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.path);
        // No size is requested, so the SVG is rendered at its own default size, which is what the
        // table holds. An unreadable file gives a null image.
        const QImage image(QString::fromLatin1(icon.path));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), icon.size);
    }
    // The signal discs tell the two states apart by colour: grey for 0, blue for 1.
    const QColor off = QImage(QStringLiteral(":/images/signal_0.svg")).pixelColor(7, 1);
    const QColor on = QImage(QStringLiteral(":/images/signal_1.svg")).pixelColor(7, 1);
    EXPECT_LT(std::abs(off.red() - off.blue()), 10);
    EXPECT_GT(on.blue(), on.red() + 100);
}
