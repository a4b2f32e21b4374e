// The library and tree tools in the real main window with the shipped
// gripper: saved as a user library from the tree's menu and imported again
// into a new station through the "Import User Library" tool; its parts
// refuse to move; rows dragged in the tree move only where the tree allows.
#include "TreeDrag.h"
#include "support/CameraFlight.h"
#include "support/MainWindowDriver.h"
#include "support/QuickItems.h"

#include "app/vantrel/LibrarySeed.h"
#include "common/ZipManager.h"
#include "esys/CommandManager.h"
#include "layout/Tool.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVector3D>

#include <filesystem>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace library_window_test {

namespace {

namespace fs = std::filesystem;
using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::FindByObjectName;
using korvelle::test::FindByObjectNameNow;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using korvelle::test::Settle;

std::vector<std::pair<unsigned, sdf::SdfObject*>> objects(sdf::ObjectType type)
{
    return sdf::SdfManager::inst()->getObjects(type);
}

unsigned idNamed(sdf::ObjectType type, const std::string& name)
{
    for (const auto& [id, object] : objects(type))
        if (object->getName() == name)
            return id;
    return 0;
}

void closePane()
{
    QObject* dialog = korvelle::test::MainWindow()->findChild<QObject*>(QStringLiteral("actionDialog"));
    emit vtl::gui::SignalAssistant::Get()->closeActionDialog();
    EXPECT_TRUE(QTest::qWaitFor([dialog] { return !dialog || !dialog->property("visible").toBool(); }, 5000))
        << "the action dialog closed";
}

class LibraryWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir library;
        static QTemporaryDir work;
        qputenv("KORVELLE_LIBRARY", library.path().toUtf8());
        vtl::startup::SeedLibrary(fs::path(KORVELLE_BIN_DIR) / "library", library.path().toStdString());
        workFolder = work.path();
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(HOME_PLUGIN_FILE),
                                                 QStringLiteral(CONTROLLER_PLUGIN_FILE),
                                                 QStringLiteral(MODELING_PLUGIN_FILE)});
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000));
    }

    static bool newStation(const QString& name)
    {
        if (!ClickItem(FindByObjectName(QStringLiteral("fileMenuButton"))) ||
            !korvelle::test::ClickText(QStringLiteral("Create new station")))
            return false;
        // An open station with changes asks first: they are not kept. One
        // without changes, or none, shows the new station's dialog at once.
        QQuickItem* discard = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            discard = FindByObjectNameNow(QStringLiteral("closeStationDiscardButton"));
            return discard || FindByObjectNameNow(QStringLiteral("stationNameInput"));
        }, 8000));
        if (discard)
            ClickWhenEnabled(QStringLiteral("closeStationDiscardButton"));
        QQuickItem* nameInput = FindByObjectName(QStringLiteral("stationNameInput"));
        QQuickItem* folderInput = FindByObjectName(QStringLiteral("workspacePathInput"));
        if (!nameInput || !folderInput)
            return false;
        folderInput->setProperty("text", workFolder);
        return korvelle::test::TypeInto(nameInput, name) && ClickWhenEnabled(QStringLiteral("createButton")) &&
               QTest::qWaitFor([name] { return vtl::GetStationElem() != nullptr &&
                                               vtl::GetStationFile().string().find(name.toStdString()) !=
                                                   std::string::npos; }, 8000);
    }

    static bool importGripper(const QVector3D& at)
    {
        if (!ClickWhenEnabled(QStringLiteral("importTool")))
            return false;
        // The gallery lays its tiles out as it opens: the tile is clicked at rest.
        if (!ClickWhenEnabled(QStringLiteral("galleryTile_Gripper-2F")))
            return false;
        QQuickItem* pose = FindByObjectName(QStringLiteral("toolPoseEditor"));
        if (!pose)
            return false;
        QMetaObject::invokeMethod(pose, "setPos", Q_ARG(QVariant, QVariant::fromValue(at)));
        return ClickWhenEnabled(QStringLiteral("importToolButton"));
    }

    static bool fromTreeMenu(const QString& row, const QString& entry)
    {
        return ClickText(row, Qt::RightButton) && ClickWhenEnabled(QStringLiteral("layoutMenu_") + entry);
    }

    static void viewAll()
    {
        vtl::gui::StationDataModel::Get()->viewAll();
        EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
        Settle(10);
    }

    static inline QQuickWindow* window = nullptr;
    static inline QString workFolder;
};

} // namespace

TEST_F(LibraryWindowTest, TheGripperIsSavedAsALibraryAndImportedIntoANewStationAndItsPartsStayPut)
{
    ASSERT_TRUE(newStation(QStringLiteral("LibraryCell")));
    ASSERT_TRUE(ClickText(QStringLiteral("Home")));
    ASSERT_TRUE(importGripper({600, 0, 0}));
    ASSERT_TRUE(QTest::qWaitFor([] { return objects(sdf::ObjectType::Tool).size() == 1; }, 5000));
    const unsigned toolId = objects(sdf::ObjectType::Tool).front().first;
    const QString toolName = QString::fromStdString(objects(sdf::ObjectType::Tool).front().second->getName());
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    viewAll();

    // "Save As Library" from the gripper's row: the pane proposes its name.
    ASSERT_TRUE(fromTreeMenu(toolName, QStringLiteral("saveAsLibrary")));
    QQuickItem* nameInput = FindByObjectName(QStringLiteral("libraryNameInput"));
    ASSERT_NE(nameInput, nullptr);
    EXPECT_EQ(nameInput->property("text").toString(), QString(toolName).replace(QLatin1Char('-'), QLatin1Char('_')));
    const QString folder = workFolder + QStringLiteral("/mylib");
    fs::create_directories(folder.toStdString());
    FindByObjectName(QStringLiteral("libraryPathInput"))->setProperty("text", folder);
    // Without a name, Save is off and says why.
    QQuickItem* saveButton = FindByObjectName(QStringLiteral("saveLibraryButton"));
    EXPECT_EQ(testsupport::TipWhileEmpty(nameInput, saveButton,
                                         [&] { Screenshot(QStringLiteral("library_save_unnamed"), saveButton->window()); }),
              QStringLiteral("The name is empty, not valid or taken."));
    // "Browse" opens in the documents folder whatever the input holds (the
    // dialog falls back to the working folder where there is none).
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("libraryBrowseButton")));
    QObject* folderDialog = window->findChild<QObject*>(QStringLiteral("libraryFolderDialog"));
    ASSERT_NE(folderDialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([folderDialog] { return folderDialog->property("visible").toBool(); }, 3000));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QUrl startsIn = folderDialog->property("currentFolder").toUrl();
    EXPECT_NE(startsIn, QUrl::fromLocalFile(folder)) << startsIn.toString().toStdString();
    if (fs::is_directory(documents.toStdString()))
        EXPECT_EQ(startsIn, QUrl::fromLocalFile(documents)) << startsIn.toString().toStdString();
    QMetaObject::invokeMethod(folderDialog, "reject");
    ASSERT_TRUE(QTest::qWaitFor([folderDialog] { return !folderDialog->property("visible").toBool(); }, 3000));
    EXPECT_EQ(FindByObjectName(QStringLiteral("libraryPathInput"))->property("text").toString(), folder);
    Settle(6);
    Screenshot(QStringLiteral("library_save_pane"), hometest::PaneWindow(QStringLiteral("saveAsLibraryPane")));
    const fs::path file = fs::path(folder.toStdString()) / (nameInput->property("text").toString() + ".vtlib").toStdString();
    const int steps = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("saveLibraryButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(file); }, 5000));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), steps + 1);
    EXPECT_EQ(vtl::common::ZipManager::EntryNames(file).front(), "model.config");
    EXPECT_EQ(sdf::SdfManager::Get(toolId)->getElement()->get("document_type", ""), "UserLibrary");
    EXPECT_EQ(FindByObjectNameNow(QStringLiteral("saveAsLibraryPane")), nullptr) << "the pane closed";

    // The gripper's parts hang on its links, which the tree lists without
    // them. A part's move pane (as a script opens it) says why it is off.
    const unsigned housing = idNamed(sdf::ObjectType::Part, "Housing");
    ASSERT_NE(housing, 0u);
    emit vtl::gui::SignalAssistant::Get()->openActionDialog1(QStringLiteral("qrc:/home/MoveObjectPane.qml"),
                                                             {housing});
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("moveSourceWarning")) != nullptr; }, 5000));
    EXPECT_TRUE(FindByObjectName(QStringLiteral("moveSourceWarning"))->isVisible());
    EXPECT_FALSE(FindByObjectName(QStringLiteral("moveOkButton"))->isEnabled());
    EXPECT_EQ(testsupport::TipOver(FindByObjectName(QStringLiteral("moveOkButton"))),
              QStringLiteral("A subobject of a library-connected object stays where it is"));
    Settle(6);
    Screenshot(QStringLiteral("library_move_refused"), hometest::PaneWindow(QStringLiteral("moveObjectPane")));
    closePane();
    // A link of the connected gripper does not even start a drag.
    ASSERT_TRUE(korvelle::test::ExpandTreeRow(toolName));
    ASSERT_NE(FindShown(QStringLiteral("Link_0")), nullptr) << "the gripper's row shows its links";
    EXPECT_TRUE(hometest::DragRow(QStringLiteral("Link_0"), QStringLiteral("LibraryCell"), QStringLiteral("library_drag_link"))
                    .isEmpty());
    // The gripper itself is at the top level already: dropping it on the station is refused.
    EXPECT_EQ(hometest::DragRow(toolName, QStringLiteral("LibraryCell"), QStringLiteral("library_drag_refused")),
              QStringLiteral("Cannot move to LibraryCell"));
    EXPECT_EQ(sdf::SdfManager::Get(toolId)->getObjParentId(), 0u);
    EXPECT_EQ(vtl::CommandManager::inst()->count(), steps + 1) << "nothing was pushed";

    // A new station; the library comes in through the "Import User Library" tool.
    ASSERT_TRUE(newStation(QStringLiteral("SecondCell")));
    ASSERT_TRUE(objects(sdf::ObjectType::Tool).empty());
    ASSERT_TRUE(ClickText(QStringLiteral("Home")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importUserLibrary")));
    QObject* dialog = window->findChild<QObject*>(QStringLiteral("userLibraryDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 3000));
    Settle(6);
    Screenshot(QStringLiteral("library_import_dialog"));
    // It starts in the folder the library went to: the user picks the file and opens it.
    const QString fileName = QString::fromStdString(file.filename().string());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(fileName) != nullptr; }, 3000));
    ASSERT_TRUE(ClickItem(FindShown(fileName)));
    ASSERT_TRUE(ClickText(QStringLiteral("Open")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("importUserLibraryPane")) != nullptr; },
                                5000));
    QQuickItem* objectName = FindByObjectName(QStringLiteral("userLibraryNameInput"));
    ASSERT_NE(objectName, nullptr);
    EXPECT_TRUE(objectName->property("text").toString().startsWith(QStringLiteral("Gripper_2F_1")));
    // The pose editor's X field has the keys when the pane opens.
    QQuickItem* poseEditor = FindByObjectName(QStringLiteral("userLibraryPoseEditor"));
    ASSERT_NE(poseEditor, nullptr);
    auto* xField = poseEditor->findChild<QQuickItem*>(QStringLiteral("xBox"));
    ASSERT_NE(xField, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([xField] {
        QQuickItem* focused = xField->window() ? xField->window()->activeFocusItem() : nullptr;
        return focused && (focused == xField || xField->isAncestorOf(focused));
    }, 3000)) << "focus on " << (xField->window() && xField->window()->activeFocusItem()
                                    ? xField->window()->activeFocusItem()->objectName().toStdString() : "nothing");
    // An empty name is no clash: Import stays on, and imports the object
    // under that name.
    QQuickItem* importButton = FindByObjectName(QStringLiteral("importUserLibraryButton"));
    ASSERT_TRUE(testsupport::EnabledWhileEmpty(objectName, importButton, [&] {
        EXPECT_TRUE(objectName->property("warningText").isValid());
        EXPECT_EQ(objectName->property("warningText").toString(), QString());
        Screenshot(QStringLiteral("library_import_unnamed"), importButton->window());
    }));
    objectName->setProperty("text", QString());
    QMetaObject::invokeMethod(FindByObjectName(QStringLiteral("userLibraryPoseEditor")), "setPos",
                              Q_ARG(QVariant, QVariant::fromValue(QVector3D(0, 500, 0))));
    Settle(6);
    Screenshot(QStringLiteral("library_import_pane"), hometest::PaneWindow(QStringLiteral("importUserLibraryPane")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importUserLibraryButton")));
    ASSERT_TRUE(QTest::qWaitFor([] { return objects(sdf::ObjectType::Tool).size() == 1; }, 5000));
    auto* imported = dynamic_cast<vtl::layout::Tool*>(objects(sdf::ObjectType::Tool).front().second);
    ASSERT_NE(imported, nullptr);
    EXPECT_NEAR(imported->getPose().pos.y, 500, 1e-6);
    EXPECT_EQ(imported->getElement()->get("document_type", ""), "UserLibrary");
    EXPECT_EQ(imported->getName(), "");
    EXPECT_NE(idNamed(sdf::ObjectType::Part, "FingerA"), 0u) << "its parts came along";
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    viewAll();
    Screenshot(QStringLiteral("library_imported"));
}

} // namespace library_window_test
