// The tool, track and positioner galleries, the library data of an archive,
// and the pane models that the galleries open.
#include "HomeTestSupport.h"

#include "plugins/home/model/DeviceLibraryGridModel.h"
#include "plugins/home/model/HomeMenuBarModel.h"
#include "plugins/home/model/ImportPaneModels.h"
#include "plugins/home/model/SystemLibraryGridModel.h"

#include "qmlgui/SignalAssistant.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace hometest;
using plugin::home::Device;
using plugin::home::DeviceLibraryGridModel;
using plugin::home::HomeMenuBarModel;
using plugin::home::SystemLibraryGridModel;

// Reads one role from the first row to the last, so a whole gallery can be held against a list in
// one assertion, where order and repeats count. A row without a value for the role is not skipped
// but stands in the list as an empty text.
QStringList column(const QAbstractItemModel& model, int role)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.index(row, 0).data(role).toString();
    return result;
}

class GalleryTest : public LibraryTest {
protected:
    GalleryTest()
    {
        // The first three texts of a row are the file, the name and the family; the fourth is read
        // back below as the capacity and the fifth as the height. "750.5mm" and "x" stand in the
        // height column on purpose: the first must give 750.5 and the second 0.
        WriteResources(resources, {},
                       {{"Turn-1.vtlib", "Turn-1", "Turn", "500", "700", "1000", "0"},
                        {"Turn-2.vtlib", "Turn-2", "Turn", "800", "750.5mm", "1200", "0"},
                        {"Tilt-1.vtlib", "Tilt-1", "Tilt", "250", "x", "600", "1600"}});
    }
    // The config names the model after its whole relative path, such as "tools/Gripper.vtlib". A
    // gallery that shows "Gripper" therefore took the name from the file's stem and not from the
    // archive.
    void add(const std::string& file) { WriteArchive(library / file, {{"model.config", ModelConfig("Tool", file)}}); }
};

} // namespace

TEST_F(GalleryTest, ToolGalleryFindsLibraryFilesInSubfoldersSortedByPath)
{
    // All five files get the same kind of content, so only the ending can keep two of them out:
    // "Upper.VTLIB" shows that the match is case-sensitive.
    for (const char* file : {"tools/z/Welder.vtlib", "tools/Gripper.vtlib", "tools/b/Camera.vtlib",
                             "tools/Upper.VTLIB", "tools/notes.txt"})
        add(file);
    SystemLibraryGridModel tools(QStringLiteral("tools"));
    // The order is that of the paths, with upper case before lower: "tools/Gripper" comes before
    // "tools/b/Camera", and "tools/z/Welder" is last. Sorting by the shown name would put Camera
    // first.
    EXPECT_EQ(column(tools, Qt::DisplayRole), (QStringList{"Gripper", "Camera", "Welder"}));
    EXPECT_EQ(column(tools, Qt::UserRole).front(), QString::fromStdString((library / "tools/Gripper.vtlib").generic_string()));
    EXPECT_EQ(tools.roleNames().value(Qt::UserRole), QByteArray("path"));
    // Three rows exist, so row 5 gives an invalid index, and its data must be an invalid variant
    // and not an empty text.
    EXPECT_FALSE(tools.index(5, 0).data(Qt::DisplayRole).isValid());
}

TEST_F(GalleryTest, AMissingFolderIsReportedAndLeavesTheGalleryEmpty)
{
    // The log must stand before the two models, or a report sent while they are built would be
    // lost.
    BrokerLog log;
    SystemLibraryGridModel tracks(QStringLiteral("devices/tracks"));
    DeviceLibraryGridModel positioners;
    EXPECT_EQ(tracks.rowCount(), 0);
    EXPECT_EQ(positioners.rowCount(), 0);
    // The whole list is compared, so each model reports its folder once, relative to the library
    // and in the order of construction, and asking for the row count adds no further event.
    EXPECT_EQ(log.events, (std::vector<std::vector<std::string>>{{"10016", "devices/tracks", "", ""},
                                                                  {"10016", "devices/positioners", "", ""}}));
}

TEST_F(GalleryTest, PositionersGroupByFamilyInTheOrderTheWalkMeetsThem)
{
    // "Unknown" has no row in the resource table written by the fixture, so it has no family and
    // must not show up in the gallery.
    for (const char* file : {"devices/positioners/Tilt-1.vtlib", "devices/positioners/Turn-1.vtlib",
                             "devices/positioners/a/Turn-2.vtlib", "devices/positioners/Unknown.vtlib"})
        add(file);
    // The families and their previews follow the folder walk, not the path order.
    QStringList families;
    QString turnPreview;
    // The order of a directory walk is not specified by the standard. The test therefore walks the
    // folder itself and derives the expected order, which holds as long as nothing is written
    // there before the model makes its own walk.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(library / "devices/positioners")) {
        if (!entry.is_regular_file() || entry.path().stem() == "Unknown")
            continue;
        const QString family = entry.path().stem().string().starts_with("Turn") ? "Turn" : "Tilt";
        if (!families.contains(family))
            families << family;
        if (family == "Turn" && turnPreview.isEmpty())
            turnPreview = QString::fromStdString(entry.path().generic_string());
    }
    DeviceLibraryGridModel positioners;
    EXPECT_EQ(column(positioners, Qt::DisplayRole), families);
    // The rows were just found equal to the families, so the place of "Turn" in the list is also
    // its row in the model.
    EXPECT_EQ(column(positioners, Qt::UserRole).at(families.indexOf("Turn")), turnPreview)
        << "the preview is the family's first file met";
    const auto turn = positioners.getDevicesFromFamily(QStringLiteral("Turn"));
    ASSERT_EQ(turn.size(), 2);
    // Either Turn device may come first, so the one with the known capacity and height is picked
    // by its name.
    const Device* second = turn[0]->name() == QStringLiteral("Turn-2") ? turn[0] : turn[1];
    // Both sides must agree: if the preview is the file of Turn-2, that device is also the first
    // of its family, and otherwise Turn-1 is.
    EXPECT_EQ(turnPreview.endsWith("Turn-2.vtlib"), turn[0] == second) << "devices keep the walk order";
    EXPECT_DOUBLE_EQ(second->capacity(), 800);
    EXPECT_DOUBLE_EQ(second->height(), 750.5) << "the leading number of the text";
    // The height text of Tilt-1 is "x", which has no leading number and so counts as 0.
    EXPECT_DOUBLE_EQ(positioners.getDevicesFromFamily(QStringLiteral("Tilt"))[0]->height(), 0);
    // Family names match by exact case, and a family that is not known gives an empty list.
    EXPECT_TRUE(positioners.getDevicesFromFamily(QStringLiteral("turn")).isEmpty());
}

TEST_F(GalleryTest, LibraryDataReadsKindAndNameAndEmptyTextsOtherwise)
{
    HomeMenuBarModel menu;
    WriteArchive(library / "a.vtlib", {{"model.config", ModelConfig("Tool", "Gripper")}});
    // A config without a name still gives its type; the name alone stays empty.
    WriteArchive(library / "b.vtlib", {{"model.config", "<model><type>Device</type></model>"}});
    // This config breaks off inside the type element. Although "Tool" can be seen in it, nothing
    // of a config that is cut short is used, so both texts stay empty.
    WriteArchive(library / "c.vtlib", {{"model.config", "<model><type>Tool"}});
    std::ofstream(library / "d.vtlib") << "no archive";
    const struct {
        const char* file;
        const char* type;
        const char* name;
    } cases[] = {{"a.vtlib", "Tool", "Gripper"}, {"b.vtlib", "Device", ""}, {"c.vtlib", "", ""},
                 {"d.vtlib", "", ""}, {"missing.vtlib", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The caller owns the returned object. The result is used without a null check because
        // even a missing file must give an object, one with empty texts.
        std::unique_ptr<plugin::home::LibraryData> data(
            menu.getLibraryData(QString::fromStdString((library / c.file).string())));
        EXPECT_EQ(data->type(), QString::fromLatin1(c.type));
        EXPECT_EQ(data->name(), QString::fromLatin1(c.name));
        // The path stays empty in every case, also for the archive that was read in full.
        EXPECT_EQ(data->path(), QString());
    }
    EXPECT_TRUE(menu.isValidLibraryType(QStringLiteral("Tool")));
    EXPECT_FALSE(menu.isValidLibraryType(QStringLiteral("tool")));
    EXPECT_FALSE(menu.isValidLibraryType(QStringLiteral("Positioner")));
    QSignalSpy changed(&menu, &HomeMenuBarModel::objectAtTargetChanged);
    // Two calls give one signal: 0 is the value already held, so only the step to 3 is a change.
    menu.setObjectAtTarget(0);
    menu.setObjectAtTarget(3);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(GalleryTest, PaneModelsTakeTheFirstOpeningOnly)
{
    // The pane models listen to one shared assistant. The test makes its own only when none exists
    // yet, and then keeps it alive to the end of the test.
    std::unique_ptr<vtl::gui::SignalAssistant> owned;
    if (!vtl::gui::SignalAssistant::Get())
        owned = std::make_unique<vtl::gui::SignalAssistant>();
    auto* assistant = vtl::gui::SignalAssistant::Get();
    // The spy starts before the models are built, so it counts the titles of both panes.
    QSignalSpy titles(assistant, &vtl::gui::SignalAssistant::setActionDialogTitle);

    plugin::home::ImportToolModel tool;
    emit assistant->paneOpened({QVariantMap{{"name", "Gripper"}, {"path", "/lib/tools/Gripper.vtlib"}}});
    // The tool model has had its opening, so this second one must not replace the name and path it
    // took from the first.
    emit assistant->paneOpened({QVariantMap{{"name", "Other"}, {"path", "/x"}}});
    EXPECT_EQ(tool.name(), QStringLiteral("Gripper"));
    EXPECT_EQ(tool.path(), QStringLiteral("/lib/tools/Gripper.vtlib"));

    plugin::home::ImportSysTrackModel track;
    // A text in place of a map leaves the track without a name. The tool model hears this opening
    // as well, but the title count of two shows that it does not answer again.
    emit assistant->paneOpened({QStringLiteral("not an object")});
    EXPECT_EQ(track.name(), QString());
    ASSERT_EQ(titles.count(), 2);
    EXPECT_EQ(titles.at(0).at(0).toString(), QStringLiteral("Import Tool"));
    EXPECT_EQ(titles.at(1).at(0).toString(), QStringLiteral("Import Device"));

    add("devices/positioners/Turn-1.vtlib");
    add("devices/positioners/Turn-2.vtlib");
    DeviceLibraryGridModel grid;
    // The engine is shared through a property of the application. One left by an earlier test is
    // used again, and otherwise the test publishes its own.
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    std::unique_ptr<QQmlEngine> ownEngine;
    if (!engine) {
        ownEngine = std::make_unique<QQmlEngine>();
        engine = ownEngine.get();
        qApp->setProperty("qmlengine", QVariant::fromValue<QObject*>(engine));
    }
    // The value published before is kept and put back after the opening, because the grid is a
    // local object and a shared engine would be left pointing at it after the test.
    const QVariant published = engine->rootContext()->contextProperty(QStringLiteral("systemPositionerModels"));
    engine->rootContext()->setContextProperty(QStringLiteral("systemPositionerModels"), &grid);
    plugin::home::ImportPositionerModel positioner;
    emit assistant->paneOpened({QStringLiteral("Turn")});
    engine->rootContext()->setContextProperty(QStringLiteral("systemPositionerModels"), published);
    // An engine made here dies with the test, so the property must not go on naming it.
    if (ownEngine)
        qApp->setProperty("qmlengine", QVariant());
    ASSERT_EQ(positioner.positioners().size(), 2);
    QSignalSpy names(&positioner, &plugin::home::ImportPositionerModel::nameChanged);
    // Two positioners give the valid rows 0 and 1. The rows just outside, -1 and 2, must change
    // nothing and send no signal.
    positioner.updatePositionerInfo(-1);
    positioner.updatePositionerInfo(2);
    EXPECT_EQ(names.count(), 0);
    positioner.updatePositionerInfo(1);
    EXPECT_EQ(positioner.name(), QStringLiteral("Turn-2"));
    EXPECT_DOUBLE_EQ(positioner.capacity(), 800);
    EXPECT_EQ(names.count(), 1);
}
