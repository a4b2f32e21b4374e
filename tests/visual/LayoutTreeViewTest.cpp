// The layout pane of the main window, driven as a user does: open a station
// through the File menu, open the pane, look, close, reopen.
#include "FixtureStation.h"
#include "MainWindow.h"
#include "StationTest.h"

#include "support/BodyFindings.h"
#include "support/StationXml.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeSelection.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "qmlgui/model/TreeStorage.h"

#include "common/ZipManager.h"
#include "layout/Body.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include <QQmlApplicationEngine>
#include <QSettings>
#include <QTimer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <BRepPrimAPI_MakeBox.hxx>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// The name is given by the caller, because the tests find a body's row in the tree by its text.
// Whatever the name, the shape is the one box.stl that writeLayoutStation puts in the data
// directory.
std::string bodyXml(unsigned id, const std::string& name)
{
    return "<body id=\"" + std::to_string(id) + "\"><name>" + name +
           "</name><geometry><file_type>stl</file_type><uri>station://data/box.stl</uri></geometry></body>";
}

// A parent of 0 stands for a part in no assembly. The bodies come as ready text, so a part can
// hold one or several, and the parts differ in x alone, which sets them side by side in the 3D
// view.
std::string partXml(unsigned id, const std::string& name, unsigned parent, const std::string& bodies, double x)
{
    return "<part id=\"" + std::to_string(id) + "\"><name>" + name + "</name><parent>" + std::to_string(parent) +
           "</parent>" + korvelle::test::PoseXml(x, 600, 0) + bodies + "</part>";
}

// Two robots, a tool on robot 1's wrist, an assembly of two parts, a free
// part with two bodies, a frame and a hidden part.
void writeLayoutStation(const std::filesystem::path& file)
{
    vtl::station::Create(file);
    std::filesystem::create_directories(vtl::GetDataDir());
    visualtest::WriteStlBox(vtl::GetDataDir() / "box.stl", 100, 100, 100);
    // The tool hangs on 120, the wrist of robot 100. Parts 410 and 420 are tied to assembly 400
    // from both ends, by its child entries and by their own parent, and the two have to agree when
    // ids are changed.
    korvelle::test::AppendToStation(
        "<frame id=\"600\"><name>Frame_1</name>" + korvelle::test::PoseXml(0, -600, 0) + "</frame>" +
        korvelle::test::LinkedRobotXml(100, "Robot_1") + korvelle::test::LinkedRobotXml(200, "Robot_2") +
        "<tool id=\"300\"><name>Gun</name><link id=\"301\"><name>Gun_link</name></link></tool>"
        "<attachment id=\"350\"><source_id>300</source_id><target_id>120</target_id>"
        "<pose>0 0 0 1 0 0 0</pose></attachment>"
        "<assembly id=\"400\"><name>Fixture</name><child>410</child><child>420</child></assembly>" +
        partXml(410, "Base", 400, bodyXml(411, "Base_body"), -400) +
        partXml(420, "Clamp", 400, bodyXml(421, "Clamp_body"), -200) +
        partXml(500, "Workpiece", 0, bodyXml(501, "Top") + bodyXml(502, "Bottom"), 200) +
        partXml(700, "Spare", 0, bodyXml(701, "Spare_body"), 400));
    // The ids listed under visibility are those of hidden objects, so this makes part 700, Spare,
    // the one whose row the test expects to be greyed.
    vtl::GetStationElem()->touch("visibility")->append("objectid")->Set(700u);
    vtl::station::Save();
    vtl::station::Close();
}

// Searches depth first through the visual children and returns the first match. These are not the
// same as QObject children, in which items made by a view's delegates need not appear. Null goes
// in and comes out unharmed, so calls can be nested and the result handed straight to clickItem.
QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (!item || item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

// The shown rows of the tree, top to bottom: their name labels.
QList<QQuickItem*> shownRows(QQuickItem* tree)
{
    QList<QQuickItem*> labels;
    // A std::function and not a plain auto lambda, because the walk calls itself through the
    // captured name.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        // An item that is not visible ends the walk for everything below it, so rows under a
        // closed pane are not counted.
        if (!item->isVisible())
            return;
        const QVariant text = item->property("text");
        // A label is known by having both a text and a textFormat, which a plain Text item has and
        // a button has not. Texts of one character are passed over, so an object in a test station
        // needs a name of at least two to be found here.
        if (text.isValid() && item->property("textFormat").isValid() && !text.toString().isEmpty() &&
            text.toString().size() > 1)
            labels << item;
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(tree);
    // The order of the child items says nothing about their place on the screen, since a view
    // creates and reuses its rows as it needs them. Sorting by y in the tree's own coordinates
    // gives the order a user sees.
    std::sort(labels.begin(), labels.end(), [tree](QQuickItem* a, QQuickItem* b) {
        return a->mapToItem(tree, QPointF()).y() < b->mapToItem(tree, QPointF()).y();
    });
    return labels;
}

QStringList texts(const QList<QQuickItem*>& labels)
{
    QStringList result;
    for (QQuickItem* label : labels)
        result << label->property("text").toString();
    return result;
}

// Returns false for null, so that a search that found nothing becomes a failed ASSERT and not a
// crash. The click goes to the window at the item's centre, as a real one would, and so reaches
// whatever lies on top there.
bool clickItem(QQuickItem* item)
{
    if (!item)
        return false;
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre);
    return true;
}

TEST(LayoutPane, ShowsTheOpenStation_EmptiesOnCloseAndRefillsOnReopen)
{
    QQuickWindow* window = visualtest::MainWindow();
    if (!window)
        GTEST_SKIP() << "drawing needs a display";
    QTemporaryDir dir;
    const auto file = std::filesystem::path(dir.path().toStdString()) / "Cell.msln";
    writeLayoutStation(file);
    ASSERT_TRUE(visualtest::OpenThroughFileMenu(QString::fromStdString(file.string())));

    // The same button is clicked again as the last step of the test. The next test starts with a
    // click meant to open the pane, so the pane has to be left closed.
    ASSERT_TRUE(clickItem(findItem(window->contentItem(), QStringLiteral("activityButton_core.layout"))));
    QQuickItem* tree = findItem(window->contentItem(), QStringLiteral("layoutTree"));
    ASSERT_NE(tree, nullptr);
    // The rows fill in after the pane has opened. Link_6 stands far down in a robot, so once it
    // shows, the rows above it can be compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts(shownRows(tree)).contains("Link_6"); }, 5000))
        << texts(shownRows(tree)).join(", ").toStdString();
    QStringList rows = texts(shownRows(tree));
    // The names must come in this order, but other rows may lie between them. The tool shows as
    // <Gun> below the wrist it hangs on, apart from its own row Gun, which is looked for further
    // down.
    const QStringList top{"Cell", "Frame_1", "Robot_1", "Link_0", "Link_6", "<Gun>", "Robot_2"};
    int at = -1;
    for (const QString& expected : top) {
        const int found = rows.indexOf(expected, at + 1);
        // A name that is not found gives -1, which fails here and also sets at back to -1, so the
        // search for the next name starts again from the top.
        EXPECT_GT(found, at) << expected.toStdString() << " in " << rows.join(", ").toStdString();
        at = found;
    }

    // Robot 2 folded up by a click on its expander, the rest comes into view.
    const auto labelOf = [&](const QString& text) {
        for (QQuickItem* label : shownRows(tree))
            if (label->property("text").toString() == text)
                return label;
        // Both returns of the lambda must have the same type, and a bare nullptr would not match
        // the QQuickItem* above.
        return static_cast<QQuickItem*>(nullptr);
    };
    ASSERT_NE(labelOf("Robot_2"), nullptr);
    // The label sits two levels below the row's delegate, and the expander is looked for from that
    // delegate, so the click folds this robot and not the first.
    ASSERT_TRUE(clickItem(findItem(labelOf("Robot_2")->parentItem()->parentItem(), QStringLiteral("expander"))));
    // The name Link_0 occurs in both robots. One occurrence left means that the links of robot 2
    // have gone and those of robot 1 still show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts(shownRows(tree)).count("Link_0") == 1; }, 5000))
        << texts(shownRows(tree)).join(", ").toStdString();
    rows = texts(shownRows(tree));
    const int robot2 = rows.indexOf("Robot_2");
    // Nine rows from Robot_2 on, with no links after it now. The bodies of Base and Clamp are not
    // among the rows, while those of Workpiece and Spare are.
    EXPECT_EQ(rows.mid(robot2, 9), (QStringList{"Robot_2", "Fixture", "Base", "Clamp", "Workpiece", "Top", "Bottom",
                                                "Spare", "Spare_body"}));
    // The tool's own row follows directly after these nine, hence the offset of 9. The search
    // starts at Robot_2 and matches the whole text, so <Gun> higher up cannot be taken for it.
    EXPECT_EQ(rows.indexOf("Gun", robot2), robot2 + 9);
    // A lower qGray is a darker colour. The comparison supposes light text on a dark ground; with
    // dark text, greying would raise the value instead.
    EXPECT_LT(qGray(labelOf("Spare")->property("color").value<QColor>().rgb()),
              qGray(labelOf("Workpiece")->property("color").value<QColor>().rgb()))
        << "a hidden object's row is greyed";

    const QImage image = visualtest::Settle();
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        image.save(QString::fromLocal8Bit(shots) + QStringLiteral("/layout-tree.png"));

    // A click on robot 2 selects it for every pane and marks it in the 3D view.
    auto* hub = vtl::gui::TreeSelectionModel::Get();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(clickItem(labelOf("Robot_2")));
    auto* selection = hub->property("selection").value<vtl::gui::TreeSelection*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection->getCount() == 1; }, 5000));
    EXPECT_EQ(selection->getType().value<vtl::gui::TreeItemType>(), vtl::gui::TreeItemType::Manipulator);
    // The tree, the shared selection and the 3D view are checked one after the other, and 200 has
    // to be the id in each of them.
    EXPECT_EQ(hub->getSelectedId(), 200u);
    bool marked = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The scene is read on the render thread. HasVisual comes first, so that GetVisual is
            // not asked for an object that has no visual yet.
            visualtest::OnRenderThread([&] {
                auto* scene = vtl::visual::Scene::Get();
                marked = scene->HasVisual(200) && scene->isSelected(scene->GetVisual(200));
            });
            return marked;
        },
        5000));
    // Ctrl adds the workpiece, whose boxes show the mark.
    QQuickItem* workpiece = labelOf("Workpiece");
    ASSERT_NE(workpiece, nullptr);
    // Written out because clickItem sends no modifier, and without Ctrl the click would replace
    // the selection of the robot and not add to it.
    QTest::mouseClick(workpiece->window(), Qt::LeftButton, Qt::ControlModifier,
                      workpiece->mapToScene(QPointF(workpiece->width() / 2, workpiece->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection->getCount() == 2; }, 5000));
    EXPECT_FALSE(selection->getType().isValid()) << "a robot and a part have no common kind";
    EXPECT_EQ(hub->getSelectedIds(), (std::vector<unsigned>{200, 500}));
    const QImage selected = visualtest::Settle();
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        selected.save(QString::fromLocal8Bit(shots) + QStringLiteral("/layout-tree-selected.png"));
    // A click on nothing in the 3D view clears it again.
    emit vtl::gui::MouseHandler::Get()->nothingClicked(Qt::LeftButton, 0);
    // The signal is sent by hand, so the test need not find an empty spot in the 3D view. What is
    // checked is that the selection answers to it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection->getCount() == 0; }, 5000));

    auto* model = vtl::gui::LayoutModel::Get();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("File")));
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("Close station")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 0; }, 5000));
    // The model is empty at this point, but the view may drop its rows a little later. The short
    // wait runs the event loop before the rows are counted.
    QTest::qWait(100);
    EXPECT_TRUE(shownRows(tree).isEmpty()) << texts(shownRows(tree)).join(", ").toStdString();
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        visualtest::Settle().save(QString::fromLocal8Bit(shots) + QStringLiteral("/layout-tree-closed.png"));

    ASSERT_TRUE(visualtest::OpenThroughFileMenu(QString::fromStdString(file.string())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts(shownRows(tree)).contains("<Gun>"); }, 5000));
    // Opening the file a second time must give the same 30 items. Items left over from the first
    // opening would make the number larger.
    EXPECT_EQ(model->storage().getAllItems().size(), 30u) << "each object once";
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("File")));
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("Close station")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 0; }, 5000));
    ASSERT_TRUE(clickItem(findItem(window->contentItem(), QStringLiteral("activityButton_core.layout"))));
}

// A close followed at once by an open, in one handler: the clearing that the
// close queued must not wipe the trees the open has just filled.
TEST(LayoutPane, CloseAndReopenInOneHandlerLeavesTheReopenedStationShown)
{
    QQuickWindow* window = visualtest::MainWindow();
    if (!window)
        GTEST_SKIP() << "drawing needs a display";
    QTemporaryDir dir;
    const auto file = std::filesystem::path(dir.path().toStdString()) / "Cell.msln";
    writeLayoutStation(file);
    ASSERT_TRUE(visualtest::OpenThroughFileMenu(QString::fromStdString(file.string())));
    ASSERT_TRUE(clickItem(findItem(window->contentItem(), QStringLiteral("activityButton_core.layout"))));
    QQuickItem* tree = findItem(window->contentItem(), QStringLiteral("layoutTree"));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts(shownRows(tree)).contains("Robot_2"); }, 5000));

    auto* layout = vtl::gui::LayoutModel::Get();
    auto* data = vtl::gui::StationDataModel::Get();
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(data, nullptr);
    QObject* station = qmlContext(window)->engine()->rootContext()->contextProperty("vtlstation").value<QObject*>();
    ASSERT_NE(station, nullptr);
    bool closed = false, opened = false;
    // Both calls run directly on this thread, and the test does not return to its event loop
    // between them. What the close has queued is therefore still waiting when the open begins,
    // which is the case to be tested.
    QMetaObject::invokeMethod(station, "closeStation", Q_RETURN_ARG(bool, closed));
    QMetaObject::invokeMethod(station, "openStation", Q_RETURN_ARG(bool, opened),
                              Q_ARG(QVariant, QString::fromStdString(file.string())), Q_ARG(bool, false));
    ASSERT_TRUE(closed);
    ASSERT_TRUE(opened);
    // What both trees hold once the open has returned.
    const auto layoutRows = layout->storage().getAllItems().size();
    const int dataRows = data->rowCount();
    // The row count alone could hide a tree that was wiped and filled again with as many rows, so
    // the resets of the model are counted too.
    int dataResets = 0;
    // Scoped: the counter lives on this test's stack, the model and the
    // window outlive it when suites share a process.
    struct Disconnect {
        QMetaObject::Connection connection;
        // Ends the connection when the test is left in any way, a failed ASSERT included. Without
        // it a later reset of the model would write to a counter that no longer exists.
        ~Disconnect() { QObject::disconnect(connection); }
    } const counting{QObject::connect(data, &QAbstractItemModel::modelReset, window, [&] { ++dataResets; })};
    EXPECT_EQ(layoutRows, 30u);

    // Runs the event loop, so that a queued clearing gets its turn. The time is fixed because the
    // test expects nothing to happen, and there is no event to wait for.
    QTest::qWait(300);
    EXPECT_EQ(layout->storage().getAllItems().size(), layoutRows) << "the queued clear wiped the reopened layout tree";
    EXPECT_EQ(data->rowCount(), dataRows);
    EXPECT_EQ(dataResets, 0) << "the queued clear wiped the reopened station data tree";
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts(shownRows(tree)).contains("Robot_2"); }, 5000))
        << texts(shownRows(tree)).join(", ").toStdString();
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        visualtest::Settle().save(QString::fromLocal8Bit(shots) + QStringLiteral("/layout-tree-reopened.png"));
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("File")));
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("Close station")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return layout->rowCount() == 0; }, 5000));
    ASSERT_TRUE(clickItem(findItem(window->contentItem(), QStringLiteral("activityButton_core.layout"))));
}

// A station whose block body's shape file would freeze or exhaust the load
// (each finding of an audit with crafted files), opened through the File
// menu: the window answers while the bodies are checked, says once which
// body was not loaded and why, draws the other body, greys the refused row
// with the reason as its tip, and a save keeps the refused file as it was.
TEST(LayoutPane, ABodyThatWouldFreezeTheLoad_IsNamedAndGreyedWhileTheOtherIsDrawn)
{
    QQuickWindow* window = visualtest::MainWindow();
    if (!window)
        GTEST_SKIP() << "drawing needs a display";
    QTemporaryDir dir;
    const char* cacheBefore = std::getenv("KORVELLE_CACHE_DIR");
    // Copied to a string before setenv is called, since the pointer from getenv may no longer hold
    // the old value afterwards. An empty optional stands for a variable that was not set, which
    // differs from one set to nothing.
    const std::optional<std::string> keptCache = cacheBefore ? std::optional<std::string>(cacheBefore) : std::nullopt;
    ::setenv("KORVELLE_CACHE_DIR", (dir.path() + QStringLiteral("/cache")).toLocal8Bit().constData(), 1);
    QSettings settings;
    // The 2 seconds here and the 1024 megabytes below come back word for word in the reasons
    // expected further down, so they have to be changed together.
    settings.setValue(QStringLiteral("core/bodyCheckSeconds"), 2);
    settings.setValue(QStringLiteral("core/bodyCheckMegabytes"), 1024);
    // Undoes the settings and the environment when the test ends, also by a failed ASSERT, because
    // other tests may run in the same process. It is declared after dir and so runs before the
    // directory with the cache is deleted.
    struct Restore {
        std::optional<std::string> cache;
        ~Restore()
        {
            QSettings settings;
            settings.remove(QStringLiteral("core/bodyCheckSeconds"));
            settings.remove(QStringLiteral("core/bodyCheckMegabytes"));
            // A variable that was not set before is removed again and not left behind empty.
            if (cache)
                ::setenv("KORVELLE_CACHE_DIR", cache->c_str(), 1);
            else
                ::unsetenv("KORVELLE_CACHE_DIR");
        }
    } const restore{keptCache};

    auto* engine = qvariant_cast<QQmlApplicationEngine*>(qApp->property("qmlengine"));
    QObject* station = engine->rootContext()->contextProperty(QStringLiteral("vtlstation")).value<QObject*>();
    ASSERT_NE(station, nullptr);
    // A sound box, written once and used in all the rounds as the body that must still load beside
    // the refused one.
    const std::string pillar = korvelle::test::WrittenShape(BRepPrimAPI_MakeBox(50, 50, 400).Shape());
    const struct
    {
        const char* name;
        std::string bytes;
        // Where two reasons are listed, the time and the memory limit are both within reach, and
        // which is met first depends on the machine.
        QStringList reasons; // one of them
        bool child = true;   // refused by the child, not by the count check before it
    } findings[] = {
        {"a periodic curve's range of 1e300", korvelle::test::PeriodicRangeFinding(),
         {QStringLiteral("loading it took more than 2 s of processor time")}},
        {"a face placed 7 million times", korvelle::test::PlacedFacesFinding(),
         {QStringLiteral("loading it took more than 2 s of processor time"),
          QStringLiteral("loading it needed more than 1024 MB of memory")}},
        {"998 million face occurrences", korvelle::test::RepeatedFacesFinding(),
         {QStringLiteral("the shape file is damaged: shape 4, counted with every repetition of its faces, has more "
                         "than 10000000 faces")},
         false},
        {"a mutated cylinder that the mesher never finishes", korvelle::test::MesherFinding(),
         {QStringLiteral("loading it took more than 2 s of processor time"),
          QStringLiteral("loading it needed more than 1024 MB of memory")}},
    };
    // These bodies differ from those of bodyXml in their type, brep, and in having a file of their
    // own, so that the good and the bad shape can lie in one station.
    const auto brepBody = [](unsigned id, const std::string& name, const std::string& file) {
        return "<body id=\"" + std::to_string(id) + "\"><name>" + name +
               "</name><geometry><file_type>brep</file_type><uri>station://data/" + file + "</uri></geometry></body>";
    };
    bool first = true;
    // Each round writes the same Cell.msln anew and opens it from the start. That works because a
    // round ends with the station and the pane closed again.
    for (const auto& finding : findings) {
        SCOPED_TRACE(finding.name);
        const auto file = std::filesystem::path(dir.path().toStdString()) / "Cell.msln";
        vtl::station::Create(file);
        std::filesystem::create_directories(vtl::GetDataDir());
        // The stream is a temporary, so the file is written out and closed at the end of the
        // statement, before Save. Binary mode keeps the bytes as they are, which the comparison
        // after the save depends on.
        std::ofstream(vtl::GetDataDir() / "pillar.brep", std::ios::binary) << pillar;
        std::ofstream(vtl::GetDataDir() / "block.brep", std::ios::binary) << finding.bytes;
        korvelle::test::AppendToStation(partXml(500, "Pillar", 0, brepBody(501, "Pillar_body", "pillar.brep"), -300) +
                                        partXml(510, "Block", 0, brepBody(511, "Block_body", "block.brep"), 300));
        vtl::station::Save();
        vtl::station::Close();

        // The window's own timer goes on while the bodies are checked.
        int ticksWhileChecking = 0;
        // The timer ticks only while this thread's event loop runs, so a check that blocked the
        // window would leave the count at zero. Ticks are counted in phase 1 of the opening alone,
        // and not while the rest of the station loads.
        QTimer clock;
        clock.setInterval(20);
        QObject::connect(&clock, &QTimer::timeout, [&] {
            if (station->property("opening").toBool() && station->property("openPhase").toInt() == 1)
                ++ticksWhileChecking;
        });
        clock.start();
        station->setProperty("workspaceFolder", dir.path());
        ASSERT_TRUE(visualtest::ClickText(QStringLiteral("File")));
        ASSERT_TRUE(visualtest::ClickText(QStringLiteral("Open station")));
        ASSERT_TRUE(visualtest::ClickText(QStringLiteral("Cell.msln"), true));
        QObject* dialog = nullptr;
        // Waits up to a minute, because the limit of 2 seconds is in processor time and a busy
        // machine can take much longer by the clock.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                dialog = window->findChild<QObject*>(QStringLiteral("stationErrorDialog"));
                return dialog && dialog->property("opened").toBool();
            },
            60000));
        clock.stop();
        // At 20 ms a tick, 2 seconds of checking leave room for about 100, so more than 5 is a low
        // bar even on a slow machine. A body refused by the count check is left out, as that may
        // be over before the timer has ticked.
        if (finding.child)
            EXPECT_GT(ticksWhileChecking, 5);
        const QString message = dialog->property("message").toString();
        QString reason;
        // The whole message is compared and not a part of it, so a second body or a repeated line
        // would fail. The reason that matched is kept, and the body, its row and its tip are held
        // against the same text below.
        for (const QString& candidate : finding.reasons)
            if (message == QStringLiteral("Station Cell is open; 1 body could not be loaded: Block_body: ") + candidate)
                reason = candidate;
        EXPECT_FALSE(reason.isEmpty()) << message.toStdString();

        // The other body is drawn; the refused one is not read.
        EXPECT_TRUE(QTest::qWaitFor([] { return vtl::visual::Scene::Get()->HasVisual(501); }, 10000));
        EXPECT_FALSE(vtl::visual::Scene::Get()->HasVisual(511));
        // The refused body still exists as an object and carries the reason itself, although it
        // has no visual. That is what lets its row appear in the tree.
        ASSERT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::Body>(511));
        EXPECT_EQ(QString::fromStdString(sdf::SdfManager::Get<vtl::layout::Body>(511)->getRefusal()), reason);
        if (first)
            if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
                visualtest::Settle().save(QString::fromLocal8Bit(shots) + QStringLiteral("/refused-body-message.png"));
        QMetaObject::invokeMethod(dialog, "close");

        ASSERT_TRUE(clickItem(findItem(window->contentItem(), QStringLiteral("activityButton_core.layout"))));
        QQuickItem* tree = findItem(window->contentItem(), QStringLiteral("layoutTree"));
        ASSERT_NE(tree, nullptr);
        QQuickItem* refused = nullptr;
        QQuickItem* loaded = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Both pointers are cleared on each try, since rows may be rebuilt between two
                // tries and one found earlier might no longer exist.
                refused = loaded = nullptr;
                for (QQuickItem* label : shownRows(tree)) {
                    if (label->property("text").toString() == QStringLiteral("Block_body"))
                        refused = label;
                    if (label->property("text").toString() == QStringLiteral("Pillar_body"))
                        loaded = label;
                }
                return refused && loaded;
            },
            5000))
            << texts(shownRows(tree)).join(", ").toStdString();
        // The rows: the name labels' delegates.
        QQuickItem* refusedRow = refused->parentItem()->parentItem();
        QQuickItem* loadedRow = loaded->parentItem()->parentItem();
        // The loaded row is checked beside the refused one: an empty refusal and no dimming there
        // show that the marking belongs to the one body and not to the tree.
        EXPECT_EQ(refusedRow->property("refusal").toString(), reason);
        EXPECT_TRUE(refusedRow->property("dimmed").toBool());
        EXPECT_EQ(loadedRow->property("refusal").toString(), QString());
        EXPECT_FALSE(loadedRow->property("dimmed").toBool());
        EXPECT_NE(refused->property("color"), loaded->property("color"));
        // The reason is the refused row's tip.
        QTest::mouseMove(window, refused->mapToScene(QPointF(refused->width() / 4, refused->height() / 2)).toPoint());
        QObject* tip = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The tip is looked for anew on each try, as it may come into being only after the
                // pointer has rested on the row.
                tip = refusedRow->findChild<QObject*>(QStringLiteral("refusalTip"));
                return tip && tip->property("visible").toBool();
            },
            5000));
        if (tip)
            EXPECT_EQ(tip->property("text").toString(), reason);
        if (first) {
            first = false;
            if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
                visualtest::Settle().save(QString::fromLocal8Bit(shots) + QStringLiteral("/layout-tree-refused-body.png"));
        }
        // Takes the pointer off the row, so that the tip does not stay up over the steps that
        // follow.
        QTest::mouseMove(window, QPoint(window->width() / 2, window->height() / 2));

        // Saved, the refused body's file is still the one that came.
        bool saved = false;
        QMetaObject::invokeMethod(station, "saveStation", Q_RETURN_ARG(bool, saved));
        EXPECT_TRUE(saved);
        // The station file is a zip archive, and the entry is read from the saved file itself.
        // Equal bytes mean that the save neither dropped the refused shape nor wrote it in another
        // form.
        EXPECT_EQ(vtl::common::ZipManager::Read(file, "data/block.brep").str(), finding.bytes);
        ASSERT_TRUE(visualtest::ClickText(QStringLiteral("File")));
        ASSERT_TRUE(visualtest::ClickText(QStringLiteral("Close station")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !station->property("stationOpen").toBool(); }, 5000));
        // Closes the pane, since the next round begins its look at the tree with a click that must
        // open it.
        ASSERT_TRUE(clickItem(findItem(window->contentItem(), QStringLiteral("activityButton_core.layout"))));
    }
}

// The layout model's point-cloud request reaches the cloud's visual on the
// render thread: the unselected points go, the selected ones stay.
using LayoutPaneStation = visualtest::StationTest;

TEST_F(LayoutPaneStation, HidingUnselectedPointsReachesTheCloudVisual)
{
    auto* model = vtl::gui::LayoutModel::Get();
    ASSERT_NE(model, nullptr);
    // Reads the flag on the render thread. If the id belongs to no point cloud, the cast gives
    // null and the ASSERT leaves the inner lambda alone; visible then stays false, and the failure
    // is recorded all the same.
    const auto shown = [] {
        bool visible = false;
        visualtest::OnRenderThread([&] {
            auto* cloud = dynamic_cast<vtl::visual::PointCloudVisual*>(
                vtl::visual::Scene::Get()->GetVisual(visualtest::FixtureIds::cloud));
            ASSERT_NE(cloud, nullptr);
            visible = cloud->isUnselectedVisible();
        });
        return visible;
    };
    // Fixes the starting state. Without it, the false expected after the first request could have
    // been there from the beginning.
    EXPECT_TRUE(shown());
    // The flag is read back directly afterwards with no wait, so the request must have reached the
    // visual by the time the reading runs on the render thread.
    model->setPointCloudUnselectedVisible(visualtest::FixtureIds::cloud, false);
    EXPECT_FALSE(shown());
    // The way back is tested too, so a request that could merely hide the points would not pass.
    model->setPointCloudUnselectedVisible(visualtest::FixtureIds::cloud, true);
    EXPECT_TRUE(shown());
}

} // namespace
