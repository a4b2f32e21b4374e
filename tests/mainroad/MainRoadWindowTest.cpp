// A robot programmer's whole road in one process and one real main window,
// with every plug-in loaded, done as a user does it with clicks and keys:
// a new station, a library arm, a torch on its wrist, a work object, a block
// with an edge path on its top, one more taught move, the program
// synchronised and run with the robot moving, the task exported in every
// language, saved, closed, a second station with a robot again, and the
// window closed. On the way: a refused delete told in a box, a collision set,
// the program debugged to a breakpoint and its print in the Output panel,
// the path played in the Path Editor before the run, and a second station
// that starts with empty collision lists.
#include "support/CameraFlight.h"
#include "support/EditorDriver.h"
#include "support/EveryPluginWindow.h"
#include "support/MainWindowDriver.h"

#include "broker/SignalBrokerPrivate.h"
#include "editor/ScintillaItem.h"
#include "editor/ScintillaQtQuick.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/AttachmentManager.h"
#include "layout/Body.h"
#include "layout/Manipulator.h"
#include "layout/Part.h"
#include "qmlgui/model/StationDataModel.h"
#include "layout/Wrist.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "physics/World.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVector3D>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using korvelle::test::ClickItem;
using korvelle::test::clickBreakpointMargin;
using korvelle::test::ClickText;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::markerLine;
using korvelle::test::Screenshot;
using korvelle::test::sendTo;
using korvelle::test::Settle;
using korvelle::test::textOf;

QQuickWindow* actionDialog()
{
    return korvelle::test::ActionDialog();
}

// Picks an entry of a pane's list box by its text.
bool choose(const QString& box, const QString& text)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        QQuickItem* list = FindByObjectName(box);
        if (!list || !ClickItem(list))
            return false;
        QTest::qWait(150);
        QQuickItem* entry = FindShown(text, QStringLiteral("listBox_Item"));
        if (entry && ClickItem(entry) && QTest::qWaitFor([list, text] {
                return list->property("displayText").toString() == text;
            }, 2000))
            return true;
    }
    return false;
}

void placeAt(const QString& editor, const QVector3D& position)
{
    QQuickItem* item = FindByObjectName(editor);
    ASSERT_NE(item, nullptr) << editor.toStdString();
    QMetaObject::invokeMethod(item, "setPos", Q_ARG(QVariant, QVariant::fromValue(position)));
}

bool openFromGallery(const QString& tool, const QString& tile)
{
    if (!ClickWhenEnabled(tool))
        return false;
    QQuickItem* item = FindByObjectName(QStringLiteral("galleryTile_") + tile);
    if (!item)
        return false;
    QTest::qWait(100);
    return ClickItem(item);
}

bool shown(unsigned id)
{
    return QTest::qWaitFor([id] { return vtl::visual::Scene::Get() && vtl::visual::Scene::Get()->HasVisual(id); },
                           10000);
}

template <typename T>
std::vector<T*> objects(sdf::ObjectType type)
{
    std::vector<T*> found;
    for (const auto& [id, object] : sdf::SdfManager::inst()->getObjects(type))
        if (auto* each = dynamic_cast<T*>(object))
            found.push_back(each);
    return found;
}

// Picks an entry of a process page's list by its text.
bool chooseIn(const QString& listName, const QString& entry)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        QQuickItem* list = FindByObjectName(listName);
        if (!list || !ClickItem(list))
            return false;
        if (ClickText(entry) &&
            QTest::qWaitFor([&] { return list->property("currentText").toString() == entry; }, 2000))
            return true;
    }
    return false;
}

void setNumber(const QString& objectName, double value)
{
    QQuickItem* input = FindByObjectName(objectName);
    ASSERT_NE(input, nullptr) << objectName.toStdString();
    input->setProperty("value", value);
}

unsigned partNamed(const QString& name)
{
    for (auto* part : objects<vtl::layout::Part>(sdf::ObjectType::Part))
        if (QString::fromStdString(part->getName()) == name)
            return part->getId();
    return 0;
}

// Opens a pane from the menu of a Modeling button.
bool openModelingPane(const QString& button, const QString& entry)
{
    if (!ClickItem(FindByObjectName(button)) || !ClickText(entry))
        return false;
    QQuickWindow* dialog = actionDialog();
    return dialog && QTest::qWaitFor([&] { return dialog->isVisible() && dialog->property("pane").value<QQuickItem*>(); },
                                     5000);
}

double distance(const vtl::rob::Pose& a, const vtl::rob::Pose& b)
{
    return std::hypot(a.pos.x - b.pos.x, a.pos.y - b.pos.y, a.pos.z - b.pos.z);
}

QObject* rootObject(const char* name)
{
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    return engine ? qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QString::fromLatin1(name))) : nullptr;
}

double simulationTime()
{
    QObject* model = rootObject("simulationControlModel");
    return model ? model->property("simulationTime").toDouble() : 0.0;
}

QString statusText()
{
    QQuickItem* text = FindByObjectName(QStringLiteral("motionStatusText"));
    return text ? text->property("text").toString() : QString();
}

bool waitForStatus(const QString& status, int ms = 30000)
{
    return QTest::qWaitFor([&] { return statusText() == QStringLiteral("Motion Status: ") + status; }, ms);
}

// The tool frame the path's moves name.
unsigned pathToolId(vtl::task::Path* path)
{
    for (unsigned i = 0; i < path->size(); ++i)
        if (auto* move = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(i)))
            return move->getToolItemId();
    return 0;
}

QStringList filesIn(const QString& folder, const char* ending)
{
    QStringList found;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files))
        if (info.fileName().endsWith(QString::fromLatin1(ending)))
            found << info.filePath();
    return found;
}

// Closes any message box the last step left open.
void closeMessages()
{
    for (QWindow* each : QGuiApplication::topLevelWindows())
        if (each->objectName() == QLatin1String("messageBox") && each->isVisible())
            QMetaObject::invokeMethod(each, "close");
}

// Opens a tree row by its expand image, as a click there does.
bool expandRow(const QString& text)
{
    for (QQuickItem* item = FindShown(text); item; item = item->parentItem()) {
        if (auto* expander = item->findChild<QQuickItem*>(QStringLiteral("expander")))
            return ClickItem(expander);
    }
    return false;
}

// Turns the mouse wheel over the tree holding the row until the row shows
// whole inside it.
bool scrollIntoView(const QString& text)
{
    for (int turn = 0; turn < 40; ++turn) {
        QQuickItem* row = FindShown(text);
        if (!row)
            return false;
        QQuickItem* view = row;
        while (view && !view->inherits("QQuickFlickable"))
            view = view->parentItem();
        if (!view)
            return true;
        const QRectF box = row->mapRectToItem(view, QRectF(0, 0, row->width(), row->height()));
        if (box.top() >= 0 && box.bottom() <= view->height())
            return true;
        const QPointF at = view->mapToScene(QPointF(view->width() / 2, view->height() / 2));
        const int delta = box.top() < 0 ? 120 : -120;
        QWheelEvent wheel(at, view->window()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(view->window(), &wheel);
        QTest::qWait(60);
    }
    return false;
}

// The layout tree, shown.
void showLayout()
{
    korvelle::test::ShowLayoutTree();
    Settle(6);
}

// Opens a panel of the window's bottom area by its tab.
bool showPanel(const QString& title)
{
    return ClickText(title);
}

// Deleting a tool on the wrist is refused, and the refusal reaches the user
// in a box over the window; the tool stays where it is.
void deleteIsRefusedWhileAttached(const QString& toolName, unsigned toolId)
{
    showLayout();
    ASSERT_TRUE(ClickText(toolName, Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_delete")));
    QPointer<QQuickWindow> box = korvelle::test::WaitForMessageBox();
    ASSERT_TRUE(box) << "the refusal is shown";
    EXPECT_EQ(box->property("text").toString(),
              QStringLiteral("It is not allowed to delete an object with attachments."));
    Screenshot(QStringLiteral("mainroad_02_delete_refused"));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("messageBoxButton_Ok"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box || !box->isVisible(); }, 5000));
    EXPECT_TRUE(sdf::SdfManager::Exists(toolId));
    EXPECT_TRUE(vtl::layout::AttachmentManager::inst()->isAttached(toolId));
    korvelle::test::MainWindow()->requestActivate();
    EXPECT_TRUE(QTest::qWaitFor([] { return korvelle::test::MainWindow()->isActive(); }, 3000));
}

// A collision set made in the Collision Viewer: the first group holds
// `first`, the second `second`, each picked in the layout tree.
void makeCollisionSet(const QString& first, const QStringList& second)
{
    ASSERT_TRUE(showPanel(QStringLiteral("Collision Viewer")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createCollisionSet")));
    QQuickItem* nameField = FindByObjectName(QStringLiteral("collisionSetNameField"));
    ASSERT_NE(nameField, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameField->isVisible(); }, 5000));
    showLayout();
    ASSERT_TRUE(ClickText(first));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("pickObject")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("collisionGroup_1"))));
    for (const QString& each : second) {
        ASSERT_TRUE(ClickText(each));
        ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("pickObject")));
    }
    Settle(4);
    Screenshot(QStringLiteral("mainroad_05_collision_set_editor"));
    auto* sets = qobject_cast<QAbstractItemModel*>(FindByObjectName(QStringLiteral("collisionSetTable"))
                                                       ->property("model").value<QObject*>());
    ASSERT_NE(sets, nullptr);
    const int before = sets->rowCount();
    ASSERT_TRUE(ClickText(QStringLiteral("OK")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sets->rowCount() == before + 1; }, 5000));
}


// A station opened again with File, "Open station", its file picked in
// Qt's dialog and "Open".
void openFromFileMenu(const QString& fileName)
{
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("fileMenuButton"))));
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("Open station"), QStringLiteral("fileMenuPane_MenuItem"))));
    QObject* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        dialog = korvelle::test::MainWindow()->findChild<QObject*>(QStringLiteral("openStationDialog"));
        return dialog && dialog->property("visible").toBool();
    }, 10000));
    ASSERT_NE(FindShown(fileName), nullptr) << fileName.toStdString();
    Settle(4);
    // The folder view reads the folder on a thread of its own and may build
    // its rows again while it settles: the row is looked up once it has.
    QQuickItem* entry = FindShown(fileName);
    ASSERT_NE(entry, nullptr) << fileName.toStdString();
    ASSERT_TRUE(ClickItem(entry));
    Settle(2);
    Screenshot(QStringLiteral("mainroad_13_open_dialog"));
    ASSERT_TRUE(ClickText(QStringLiteral("Open")));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 20000));
}

int listCount(const char* name)
{
    QQuickItem* list = FindByObjectName(QString::fromLatin1(name));
    return list ? list->property("count").toInt() : -1;
}

// The program as synchronised in this station, debugged without saving and
// reopening it: main's Print made to print "world" and a call of the
// synchronised path added with keys, saved with Ctrl+S; a breakpoint clicked
// onto the Print halts the task there, a step over prints, and the text shows
// in the Output panel.
void debugTheProgramAndSeeItsPrint(const std::string& path)
{
    using Scintilla::Message;
    using vtl::editor::ScintillaItem;
    QQuickWindow* main = korvelle::test::MainWindow();
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("Controller")));
    Settle(6);
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("program.u"))));
    auto* editor = qobject_cast<ScintillaItem*>(FindByObjectName(QStringLiteral("ulvarDocEditor_0")));
    ASSERT_NE(editor, nullptr);
    Settle(6);
    ASSERT_TRUE(ClickItem(editor));
    main->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isActive(); }, 3000));
    editor->forceActiveFocus();

    const std::string hello = "Print(\"hello\");";
    const std::string text = textOf(editor);
    const std::size_t at = text.find(hello);
    ASSERT_NE(at, std::string::npos) << text;
    const int line = int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n')) + 1;
    const auto word = Scintilla::sptr_t(at + hello.find("hello"));
    sendTo(editor, Message::SetSel, Scintilla::uptr_t(word), word + 5);
    for (const char c : std::string("world"))
        QTest::keyClick(main, c);
    // The synchronisation leaves main as it was: the path runs once main calls it.
    const std::string synchronised = textOf(editor);
    const std::string mainRoutine = synchronised.substr(synchronised.find("VOID main()"));
    ASSERT_EQ(mainRoutine.find(path + "();"), std::string::npos) << synchronised;
    ASSERT_TRUE(korvelle::test::typeCallAndSave(editor, "main", path)) << synchronised;
    ASSERT_NE(textOf(editor).find("Print(\"world\");"), std::string::npos) << textOf(editor);
    ASSERT_NE(textOf(editor).find("    " + path + "();\nEND"), std::string::npos) << textOf(editor);

    // The task compiled with the station built in this run: the debugger is there.
    QQuickItem* start = FindByObjectName(QStringLiteral("debugStartButton"));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->isVisible() && start->isEnabled(); }, 10000))
        << start->property("why").toString().toStdString();
    EXPECT_TRUE(FindByObjectName(QStringLiteral("debugRunToCursorButton"))->isEnabled());

    QObject* model = rootObject("controllerModel");
    ASSERT_NE(model, nullptr);
    auto statusIs = [model](int status) {
        return QTest::qWaitFor([&] { return model->property("debugStatus").toInt() == status; }, 15000);
    };
    const int stopped = 0, breakHit = 3;
    clickBreakpointMargin(editor, line);
    ASSERT_TRUE(QTest::qWaitFor([&] { return markerLine(editor, ScintillaItem::BreakpointMarker) == line; }, 3000));
    ASSERT_TRUE(ClickItem(start));
    ASSERT_TRUE(statusIs(breakHit)) << model->property("debugStatus").toInt();
    ASSERT_TRUE(QTest::qWaitFor([&] { return markerLine(editor, ScintillaItem::ProgramPointerMarker) == line; }, 5000));
    Settle(6);
    Screenshot(QStringLiteral("mainroad_09_breakpoint_hit"));

    // Over the Print: its text reaches the Output panel.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("debugStepOverButton")));
    ASSERT_TRUE(statusIs(breakHit));
    ASSERT_TRUE(showPanel(QStringLiteral("Output")));
    ASSERT_TRUE(QTest::qWaitFor([] { return korvelle::test::FindShownNow(QStringLiteral("world")) != nullptr; }, 10000))
        << "the program's output is shown";
    Settle(6);
    Screenshot(QStringLiteral("mainroad_09_program_output"));

    // The debugging ends, and the breakpoint goes: the run plays through.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("debugStopButton")));
    ASSERT_TRUE(statusIs(stopped));
    clickBreakpointMargin(editor, line);
    ASSERT_TRUE(QTest::qWaitFor([&] { return markerLine(editor, ScintillaItem::BreakpointMarker) == 0; }, 3000));
}

class MainRoadWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir library;
        static QTemporaryDir work;
        workFolder = work.path();
        window = korvelle::test::OpenMainWindowWithEveryPlugin(library);
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000));
    }

    // A new station with the library's six-axis arm at `at`, once its task is there.
    static vtl::layout::Manipulator* stationWithArm(const QString& name, const QVector3D& at)
    {
        vtl::layout::Manipulator* robot = nullptr;
        [&] {
            ASSERT_TRUE(korvelle::test::NewStation(name, workFolder));
            ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
            ASSERT_TRUE(ClickText(QStringLiteral("Home")));
            ASSERT_TRUE(openFromGallery(QStringLiteral("importRobot"), QStringLiteral("Arm6")));
            ASSERT_TRUE(choose(QStringLiteral("robotBox"), QStringLiteral("Arm6-1400")));
            placeAt(QStringLiteral("robotPoseEditor"), at);
            ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importRobotButton")));
            auto robots = [] { return objects<vtl::layout::Manipulator>(sdf::ObjectType::Manipulator); };
            ASSERT_TRUE(QTest::qWaitFor([&] { return robots().size() == 1; }, 5000)) << robots().size();
            robot = robots().front();
            ASSERT_TRUE(QTest::qWaitFor([&] { return robot->getWrist()->getTask() != nullptr; }, 5000));
            ASSERT_TRUE(shown(robot->getId()));
        }();
        return robot;
    }

    static inline QQuickWindow* window = nullptr;
    static inline QString workFolder;
};

} // namespace

TEST_F(MainRoadWindowTest, ARobotProgrammerGoesFromANewStationToExportedProgramsAndASecondStation)
{
    // What the window's own QML says on standard error along the road.
    korvelle::test::QrcLines qrcLines;
    // A new station and the arm.
    vtl::layout::Manipulator* robot = nullptr;
    ASSERT_NO_FATAL_FAILURE(robot = stationWithArm(QStringLiteral("RoadCell"), {-800, 0, 0}));
    vtl::task::Task* task = robot->getWrist()->getTask();
    ASSERT_NE(task, nullptr);
    Settle(10);
    Screenshot(QStringLiteral("mainroad_01_robot"));

    // The torch from the tool gallery, put on the wrist through the tree's "Attach".
    ASSERT_TRUE(openFromGallery(QStringLiteral("importTool"), QStringLiteral("Torch-W22")));
    placeAt(QStringLiteral("toolPoseEditor"), {0, 800, 0});
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importToolButton")));
    auto tools = [] { return sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Tool); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools().size() == 1; }, 5000));
    const unsigned toolId = tools().front().first;
    const QString toolName = QString::fromStdString(tools().front().second->getName());
    ASSERT_TRUE(shown(toolId));
    showLayout();
    ASSERT_TRUE(ClickText(toolName, Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_attach")));
    ASSERT_NE(FindByObjectName(QStringLiteral("attachObjectPane")), nullptr);
    QTest::qWait(200);
    ASSERT_TRUE(ClickText(QString::fromStdString(robot->getName())));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("attachCandidate_tool0")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("attachOkButton")));
    auto& attachments = *vtl::layout::AttachmentManager::inst();
    ASSERT_TRUE(QTest::qWaitFor([&] { return attachments.isAttached(toolId); }, 5000));
    Settle(10);
    Screenshot(QStringLiteral("mainroad_02_torch_attached"));
    ASSERT_NO_FATAL_FAILURE(deleteIsRefusedWhileAttached(toolName, toolId));

    // A work object from the Home tools.
    ASSERT_TRUE(ClickText(QStringLiteral("Home")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createWobjdata")));
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    QQuickItem* wobjName = FindByObjectName(QStringLiteral("wobjNameInput"));
    ASSERT_NE(wobjName, nullptr);
    const QString wobj = wobjName->property("text").toString();
    Screenshot(QStringLiteral("mainroad_03_wobj_pane"), dialog);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createWobjButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (auto* item : task->getDataItems())
            if (QString::fromStdString(item->getName()) == wobj)
                return true;
        return false;
    }, 5000)) << wobj.toStdString();

    Screenshot(QStringLiteral("mainroad_04_wobj_created"));

    // A block from the Modeling tools, and a rectangle on its top face.
    ASSERT_TRUE(ClickText(QStringLiteral("Modeling")));
    ASSERT_TRUE(openModelingPane(QStringLiteral("createSolid"), QStringLiteral("Box")));
    placeAt(QStringLiteral("poseEditor"), {0, -100, 0});
    setNumber(QStringLiteral("lengthInput"), 200);
    setNumber(QStringLiteral("widthInput"), 200);
    setNumber(QStringLiteral("heightInput"), 100);
    const QString blockName = FindByObjectName(QStringLiteral("partNameInput"))->property("text").toString();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return partNamed(blockName) != 0; }, 5000)) << blockName.toStdString();
    ASSERT_TRUE(openModelingPane(QStringLiteral("createCurve"), QStringLiteral("Rectangle")));
    placeAt(QStringLiteral("startPoint"), {20, -80, 100});
    setNumber(QStringLiteral("lengthInput"), 160);
    setNumber(QStringLiteral("widthInput"), 160);
    const QString seamName = FindByObjectName(QStringLiteral("partNameInput"))->property("text").toString();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return partNamed(seamName) != 0; }, 5000)) << seamName.toStdString();
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
    Screenshot(QStringLiteral("mainroad_05_block"));
    // The torch against the block and the arm that holds it, checked during the run.
    ASSERT_NO_FATAL_FAILURE(makeCollisionSet(toolName, {blockName, QString::fromStdString(robot->getName())}));

    // An edge path along the rectangle: Process, "Edge Operation", "Curve".
    ASSERT_TRUE(ClickText(QStringLiteral("Process")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("edgeOperation")));
    ASSERT_TRUE(ClickText(QStringLiteral("Curve")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    // The path takes the torch and the new work object.
    QString torchData;
    for (auto* item : task->getDataItems())
        if (item->getType() == sdf::ObjectType::ToolDataItem && item->getName() != "tool0")
            torchData = QString::fromStdString(item->getName());
    ASSERT_FALSE(torchData.isEmpty());
    ASSERT_TRUE(choose(QStringLiteral("wobjId"), wobj));
    ASSERT_TRUE(choose(QStringLiteral("tooldataId"), torchData));
    // The run plays in real time: a brisk speed along the seam keeps it short.
    ASSERT_TRUE(choose(QStringLiteral("speedList"), QStringLiteral("v300")));
    Settle(6);
    Screenshot(QStringLiteral("mainroad_06_operation_pane"), dialog);
    ASSERT_TRUE(ClickText(QStringLiteral("Mfg")));
    ASSERT_NE(FindByObjectName(QStringLiteral("createCurveMfgPane")), nullptr);
    // The page picks curves as soon as it shows.
    QQuickItem* curves = FindByObjectName(QStringLiteral("curveSelection"));
    ASSERT_NE(curves, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([curves] { return curves->property("checked").toBool(); }, 3000));
    showLayout();
    // The list takes the curve body's own row, beneath its part.
    const auto* seam = sdf::SdfManager::Get<vtl::layout::Part>(partNamed(seamName));
    ASSERT_EQ(seam->getBodies().size(), 1u);
    const QString seamBody = QString::fromStdString(seam->getBodies().front()->getName());
    if (!QTest::qWaitFor([&] { return korvelle::test::FindShownNow(seamBody) != nullptr; }, 500))
        ASSERT_TRUE(expandRow(seamName));
    ASSERT_TRUE(ClickText(seamBody)) << seamBody.toStdString();
    ASSERT_TRUE(chooseIn(QStringLiteral("referencePlaneList"), QStringLiteral("XY Plane")));
    Settle(6);
    Screenshot(QStringLiteral("mainroad_06_edge_pane"), dialog);
    const std::size_t operationsBefore = task->getOperations().size();
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("generateButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return task->getOperations().size() == operationsBefore + 1; }, 20000));
    Settle(10);
    Screenshot(QStringLiteral("mainroad_07_edge_path"));
    vtl::task::Operation* operation = task->getOperations().back();
    auto* pathOperation = dynamic_cast<vtl::task::PathOperation*>(operation);
    ASSERT_NE(pathOperation, nullptr);
    ASSERT_TRUE(pathOperation->hasPath());
    vtl::task::Path* path = pathOperation->getPath();
    const std::size_t generated = path->size();
    ASSERT_GE(generated, 4u);
    const QString operationName = QString::fromStdString(operation->getName());

    // The targets' configurations, as the robot reaches them from the path's start.
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    if (!QTest::qWaitFor([&] { return korvelle::test::FindShownNow(operationName) != nullptr; }, 1000))
        ASSERT_TRUE(expandRow(QStringLiteral("Operations")));
    ASSERT_TRUE(ClickItem(FindShown(operationName), Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Calculate Target Configurations")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("calculateButton")));
    // The first target's configurations are listed once the calculation is done.
    ASSERT_TRUE(QTest::qWaitFor([] {
        QQuickItem* fold = FindByObjectName(QStringLiteral("firstTargetFold"));
        return fold && fold->isVisible();
    }, 5000));
    Settle(6);
    Screenshot(QStringLiteral("mainroad_08_configurations"), dialog);
    QMetaObject::invokeMethod(dialog, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));

    // The tree marks the operation as configured.
    const QString configuredName = QStringLiteral("(Configured) ") + operationName;
    // One more move taught after the last, 20 mm up from where the path ends:
    // the last move's "Teach Instruction".
    auto* lastMove = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(generated - 1));
    ASSERT_NE(lastMove, nullptr);
    const QString lastRow = QStringLiteral("movel ") + QString::fromStdString(lastMove->getTargetItem()->getName());
    ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
    if (!QTest::qWaitFor([&] { return korvelle::test::FindShownNow(configuredName) != nullptr; }, 1000))
        ASSERT_TRUE(expandRow(QStringLiteral("Operations")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(configuredName) != nullptr; }, 5000));
    if (!QTest::qWaitFor([&] { return korvelle::test::FindShownNow(lastRow) != nullptr; }, 1000))
        ASSERT_TRUE(expandRow(configuredName));
    ASSERT_TRUE(scrollIntoView(lastRow));
    ASSERT_TRUE(ClickItem(FindShown(lastRow), Qt::RightButton)) << lastRow.toStdString();
    Settle(4);
    Screenshot(QStringLiteral("mainroad_08_move_menu"));
    ASSERT_TRUE(ClickText(QStringLiteral("Teach Instruction")));
    QQuickItem* teachPane = FindByObjectName(QStringLiteral("teachInstructionPane"));
    ASSERT_NE(teachPane, nullptr);
    QObject* teach = teachPane->property("model").value<QObject*>();
    ASSERT_NE(teach, nullptr);
    auto teachClick = [&](const char* name) {
        return ClickWhenEnabled(QString::fromLatin1(name)) &&
               QTest::qWaitFor([&] { return !teach->property("pending").toBool(); }, 5000);
    };
    // Back along the torch, away from the surface.
    ASSERT_TRUE(teachClick("teachAxisZ"));
    ASSERT_TRUE(teachClick("teachBackward"));
    Settle(6);
    Screenshot(QStringLiteral("mainroad_08_teach_pane"), dialog);
    ASSERT_TRUE(teachClick("teachAfter"));
    ASSERT_EQ(path->size(), generated + 1);
    QMetaObject::invokeMethod(dialog, "close");
    void MainRoadJogRefusedStep(vtl::layout::Manipulator*, const QString&);
    ASSERT_NO_FATAL_FAILURE(MainRoadJogRefusedStep(robot, torchData));

    // The task's program takes the path: "Synchronize Task Data".
    ASSERT_TRUE(ClickText(QStringLiteral("Home")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("synchronizeTaskData")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(configuredName) != nullptr; }, 5000));
    Settle(6);
    Screenshot(QStringLiteral("mainroad_09_synchronize"), dialog);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("syncOkButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(debugTheProgramAndSeeItsPrint(operation->getName()));
    // The path played in the Path Editor first: the run starts from there.
    void MainRoadPathEditorPlaybackStep(const QString&, const QString&);
    auto* secondMove = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(1));
    ASSERT_NE(secondMove, nullptr);
    ASSERT_NO_FATAL_FAILURE(MainRoadPathEditorPlaybackStep(
        configuredName, QStringLiteral("movel ") + QString::fromStdString(secondMove->getTargetItem()->getName())));

    // The run: the time goes on and the torch's tip passes the path's targets.
    std::vector<vtl::rob::Pose> targets;
    for (unsigned i = 0; i < path->size(); ++i)
        if (auto* move = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(i)))
            targets.push_back(vtl::physics::GetWorldPose(move->getTargetItemId()));
    ASSERT_EQ(targets.size(), path->size());
    const unsigned tcpId = pathToolId(path);
    ASSERT_NE(tcpId, 0u);
    std::vector<double> nearest(targets.size(), 1e9);
    // Sampled at each joint change where it is made, not only when the window
    // polls: under load a poll can miss the pass by a target.
    std::mutex sampleMutex;
    auto sample = [&] {
        const vtl::rob::Pose tcp = vtl::physics::GetWorldPose(tcpId);
        const std::lock_guard lock(sampleMutex);
        for (std::size_t i = 0; i < targets.size(); ++i)
            nearest[i] = std::min(nearest[i], distance(tcp, targets[i]));
    };
    // Let go of however the run ends, before what the samples refer to goes.
    struct Sampling {
        QMetaObject::Connection connection;
        ~Sampling() { QObject::disconnect(connection); }
    } sampling{QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                &vtl::broker::SignalBrokerPrivate::jointValueChanged, [&](uint) { sample(); })};
    ASSERT_TRUE(ClickText(QStringLiteral("Simulation")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("startSimulation")));
    ASSERT_TRUE(waitForStatus(QStringLiteral("InMotion"))) << statusText().toStdString();
    EXPECT_TRUE(ClickWhenEnabled(QStringLiteral("pauseSimulation")) ||
                vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.stopSimulation")));
    if (vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.resumeSimulation")))
        ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("resumeSimulation")));
    bool shotInMotion = false;
    // The clock shows the Path Editor's playback time until the run's first step.
    bool runClock = false;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        sample();
        runClock = runClock || simulationTime() < 1.0;
        if (!shotInMotion && runClock && simulationTime() > 1.0) {
            shotInMotion = true;
            Screenshot(QStringLiteral("mainroad_10_robot_moving"));
        }
        return statusText() == QStringLiteral("Motion Status: Finished") ||
               statusText() == QStringLiteral("Motion Status: Error");
    }, 120000)) << statusText().toStdString();
    QObject::disconnect(sampling.connection);
    EXPECT_EQ(statusText(), QStringLiteral("Motion Status: Finished"));
    EXPECT_GT(simulationTime(), 0.5);
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_LT(nearest[i], 15.0) << "target " << i;
    Screenshot(QStringLiteral("mainroad_11_run_finished"));
    ASSERT_TRUE(showPanel(QStringLiteral("Collision Viewer")));
    Settle(4);
    Screenshot(QStringLiteral("mainroad_11_collisions"));
    EXPECT_EQ(listCount("collisionSetTable"), 1);
    EXPECT_GT(listCount("collisionMessages"), 0) << "the torch touches the arm that holds it";
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.restoreStationState")); }, 5000));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("restoreStationState")));
    void MainRoadControllerSignalStep(vtl::layout::Manipulator*);
    ASSERT_NO_FATAL_FAILURE(MainRoadControllerSignalStep(robot));

    // Every language into a folder of its own, made first: the settings
    // refuse a folder that does not exist.
    const QString programs = workFolder + QStringLiteral("/programs");
    struct Language { const char* tool; const char* file; };
    const Language languages[] = {{"exportToRAPID", "rapid.mod"}, {"exportToKRL", ".src"}, {"exportToUlvar", ".u"},
                                  {"exportToGSK", ".PRL"}, {"exportToFanuc", ".LS"}};
    ASSERT_TRUE(ClickText(QStringLiteral("Exporter")));
    for (const Language& language : languages) {
        SCOPED_TRACE(language.tool);
        const QString folder = programs + QLatin1Char('/') + QString::fromLatin1(language.tool);
        ASSERT_TRUE(ClickWhenEnabled(QString::fromLatin1(language.tool)));
        QQuickItem* pane = FindByObjectName(QStringLiteral("exporterConfig"));
        ASSERT_NE(pane, nullptr);
        QQuickItem* savePath = FindByObjectName(QStringLiteral("exportSavePath"));
        ASSERT_NE(savePath, nullptr);
        ASSERT_TRUE(QDir().mkpath(folder));
        savePath->setProperty("text", folder);
        Settle(4);
        ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("exportOk")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !filesIn(folder, language.file).isEmpty(); }, 10000));
        Settle(6);
        Screenshot(QStringLiteral("mainroad_12_export_") + QString::fromLatin1(language.tool));
        for (const QString& file : filesIn(folder, language.file))
            EXPECT_GT(QFileInfo(file).size(), 0) << file.toStdString();
        closeMessages();
    }

    // Another run, stopped once the torch touches the arm: the station is
    // closed with its collisions listed.
    ASSERT_TRUE(showPanel(QStringLiteral("Collision Viewer")));
    ASSERT_TRUE(ClickText(QStringLiteral("Simulation")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("startSimulation")));
    ASSERT_TRUE(QTest::qWaitFor([] { return listCount("collisionMessages") > 0; }, 30000));
    if (vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.stopSimulation")))
        ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("stopSimulation")));
    ASSERT_TRUE(waitForStatus(QStringLiteral("Finished"))) << statusText().toStdString();
    const int collisionMessages = listCount("collisionMessages");
    ASSERT_GT(collisionMessages, 0);

    // Saved, closed, and a second station with a robot again.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("saveStationButton")));
    const fs::path file = vtl::GetStationFile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(file); }, 5000));
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation")), QVariant(true));
    Settle(10);
    Screenshot(QStringLiteral("mainroad_13_closed"));
    // Nothing of the closed station's collisions is left on show, and no set
    // can be made without a station.
    ASSERT_TRUE(showPanel(QStringLiteral("Collision Viewer")));
    EXPECT_TRUE(QTest::qWaitFor([] { return listCount("collisionSetTable") == 0; }, 5000));
    EXPECT_EQ(listCount("collisionMessages"), 0) << collisionMessages << " after the run";
    QQuickItem* createSet = FindByObjectName(QStringLiteral("createCollisionSet"));
    ASSERT_NE(createSet, nullptr);
    EXPECT_FALSE(createSet->isEnabled());
    korvelle::test::HoverAt(window, korvelle::test::Centre(createSet));
    EXPECT_NE(FindShown(QStringLiteral("Open or create a station first")), nullptr);
    Screenshot(QStringLiteral("mainroad_13_no_collision_set_without_station"));
    QTest::mouseMove(window, QPoint(window->width() / 2, window->height() / 2));

    // Opened again: its collision set still reports the torch's rows in a
    // run, and the run, with the gate in its station logic, ends when the
    // program ends, telling so in the event log.
    ASSERT_NO_FATAL_FAILURE(openFromFileMenu(QString::fromStdString(file.filename().string())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools().size() == 1 && shown(tools().front().first); }, 20000));
    Settle(10);
    ASSERT_TRUE(showPanel(QStringLiteral("Collision Viewer")));
    EXPECT_TRUE(QTest::qWaitFor([] { return listCount("collisionSetTable") == 1; }, 5000));
    EXPECT_EQ(listCount("collisionMessages"), 0);
    const int endedBefore = int(korvelle::test::EventTitles().count(QStringLiteral("Simulation ended")));
    ASSERT_TRUE(ClickText(QStringLiteral("Simulation")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("startSimulation")));
    ASSERT_TRUE(waitForStatus(QStringLiteral("InMotion"))) << statusText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return listCount("collisionMessages") > 0; }, 60000))
        << "the reopened station's collision set reports the torch";
    ASSERT_TRUE(QTest::qWaitFor([] {
        return statusText() == QStringLiteral("Motion Status: Finished") ||
               statusText() == QStringLiteral("Motion Status: Error");
    }, 120000)) << "the run ends with its program: " << statusText().toStdString();
    EXPECT_EQ(statusText(), QStringLiteral("Motion Status: Finished"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return korvelle::test::EventTitles().count(QStringLiteral("Simulation ended")) == endedBefore + 1;
    }, 5000)) << korvelle::test::EventTitles().join(QStringLiteral("; ")).toStdString();
    const QStringList titles = korvelle::test::EventTitles();
    EXPECT_TRUE(std::any_of(titles.cbegin(), titles.cend(),
                            [](const QString& t) { return t.startsWith(QStringLiteral("Collision: ")); }))
        << titles.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(korvelle::test::WaitForMessageBox(500), nullptr) << "no check failed";
    Settle(6);
    Screenshot(QStringLiteral("mainroad_13_reopened_run_collisions"));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.restoreStationState")); }, 5000));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("restoreStationState")));
    Settle(4);
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation")), QVariant(true));
    Settle(6);
    vtl::layout::Manipulator* second = nullptr;
    ASSERT_NO_FATAL_FAILURE(second = stationWithArm(QStringLiteral("SecondCell"), {0, 0, 0}));
    ASSERT_NE(second->getWrist()->getTask(), nullptr);
    EXPECT_TRUE(second->getWrist()->getTask()->getOperations().empty()) << "nothing of the first station is left";
    Settle(10);
    Screenshot(QStringLiteral("mainroad_14_second_station"));
    ASSERT_TRUE(showPanel(QStringLiteral("Collision Viewer")));
    EXPECT_EQ(listCount("collisionSetTable"), 0) << "the second station starts with empty collision lists";
    EXPECT_EQ(listCount("collisionMessages"), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return createSet->isEnabled(); }, 5000));
    void MainRoadTeachToolZeroStep(vtl::layout::Manipulator*);
    ASSERT_NO_FATAL_FAILURE(MainRoadTeachToolZeroStep(second));

    // The Path Editor panel, first shown now with a station open, comes up
    // with its tools.
    ASSERT_TRUE(ClickText(QStringLiteral("Path Editor")));
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            QQuickItem* tools = FindByObjectName(QStringLiteral("pathEditorTools"));
            return tools && tools->isVisible();
        },
        5000));
    Settle(4);
    Screenshot(QStringLiteral("mainroad_14_path_editor"));

    {
        const QStringList lines = qrcLines.take();
        EXPECT_TRUE(lines.isEmpty()) << lines.size() << " lines, the first: " << lines.value(0).toStdString();
    }

    // The window closed: the application is asked to quit.
    window->close();
    // The station holds a robot not saved yet: the window asks first.
    QQuickItem* discard = FindByObjectName(QStringLiteral("closeStationDiscardButton"));
    ASSERT_NE(discard, nullptr) << "the window asks about the unsaved station";
    Screenshot(QStringLiteral("mainroad_15_close_question"));
    ASSERT_TRUE(ClickItem(discard));
    // No window is left shown, so the program ends (the program's own test
    // sees the process exit; here no event loop of its own runs).
    EXPECT_TRUE(QTest::qWaitFor([] {
        for (QWindow* each : QGuiApplication::topLevelWindows())
            if (each->isVisible())
                return false;
        return true;
    }, 5000));
}
