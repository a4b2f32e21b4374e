// Station documents from elsewhere, opened through the File menu as a user
// does: what cannot be drawn or moved is left out and named in the window,
// the rest of the station is drawn, and the window goes on answering.
#include "FixtureStation.h"
#include "MainWindow.h"

#include "support/StationXml.h"

#include "sdformat/Element.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "visual/Scene.h"
#include "visual/Visual.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The body's name follows from its id, so 501 becomes Body_501. The uri points at the box.stl that
// createStation writes, so such a body can be loaded from a station made by that helper.
std::string bodyXml(unsigned id)
{
    return "<body id=\"" + std::to_string(id) + "\"><name>Body_" + std::to_string(id) +
           "</name><geometry><file_type>stl</file_type><uri>station://data/box.stl</uri></geometry></body>";
}

// The body inside takes the id after the part's, so part 500 also uses 501 and the ids given to
// parts need a gap of at least two. The pose is pasted in as text, position first and then the
// quaternion, which lets a test write values such as 1e308 or a quaternion of four zeros.
std::string partXml(unsigned id, const std::string& name, const std::string& pose)
{
    return "<part id=\"" + std::to_string(id) + "\"><name>" + name + "</name><pose>" + pose + "</pose>" +
           bodyXml(id + 1) + "</part>";
}

// A new open station in dir with a box shape its bodies can use.
std::filesystem::path createStation(const QTemporaryDir& dir, const std::string& name)
{
    // The station stays open on return, because the tests go on to append their elements to it.
    // The caller has to save and close it before opening the file through the menu.
    const auto file = std::filesystem::path(dir.path().toStdString()) / (name + ".msln");
    vtl::station::Create(file);
    std::filesystem::create_directories(vtl::GetDataDir());
    visualtest::WriteStlBox(vtl::GetDataDir() / "box.stl", 100, 100, 100);
    return file;
}

// The clicks run in order and the first that fails ends the chain with false. The station may
// still be open when the second click returns, so its closing is waited for, up to 5 seconds.
bool closeThroughFileMenu()
{
    return visualtest::ClickText(QStringLiteral("File")) && visualtest::ClickText(QStringLiteral("Close station")) &&
           QTest::qWaitFor([] { return !vtl::station::IsOpen(); }, 5000);
}

// Looks the dialog up afresh on each call and gives null when the window has no object of that
// name. The tests use the result unchecked only after errorShown has returned true.
QObject* errorDialog(QQuickWindow* window)
{
    return window->findChild<QObject*>(QStringLiteral("stationErrorDialog"));
}

// Waits for both properties because a popup is visible from the start of its opening transition
// but opened only once that has ended. A click on OK or a screenshot taken earlier could meet a
// box still on its way in.
bool errorShown(QQuickWindow* window)
{
    return QTest::qWaitFor([&] {
        QObject* dialog = errorDialog(window);
        return dialog && dialog->property("visible").toBool() && dialog->property("opened").toBool();
    });
}

// The window is left to settle even when no directory for screenshots is set, so a test takes the
// same steps either way and only the writing of the file is left out.
void screenshot(const QString& name)
{
    const QImage image = visualtest::Settle();
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        image.save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The scene is asked on the render thread, and the answer comes back through a local variable
// captured by reference. This relies on OnRenderThread returning after the lambda has run.
bool hasVisual(unsigned id)
{
    bool found = false;
    visualtest::OnRenderThread([&] { found = vtl::visual::Scene::Get()->HasVisual(id); });
    return found;
}

TEST(HostileStation, WhatCannotBeDrawnIsNamedOnceAndTheRestIsDrawn)
{
    QQuickWindow* window = visualtest::MainWindow();
    if (!window)
        GTEST_SKIP() << "drawing needs a display";
    // The directory is deleted when dir goes out of scope, so the station inside it is closed
    // first, by the last step of the test.
    QTemporaryDir dir;
    const auto file = createStation(dir, "Hostile");
    // Keeper and robot 100 are sound and must come through. The refused ones are parts 510 and
    // 520, the part with id 0, the cloud's uri, robot 200 and both attachments. These seven and
    // the camera pose below make the 8 that the message counts. 1e308 still fits a double, so it
    // survives being written and read as a number, but it is far beyond what a float holds.
    korvelle::test::AppendToStation(
        partXml(500, "Keeper", "0 600 0 1 0 0 0") + partXml(510, "Far", "1e308 0 0 1 0 0 0") +
        partXml(520, "Flat", "0 0 0 0 0 0 0") + "<part id=\"0\"><name>Nought</name></part>" +
        "<pointcloud id=\"530\"><name>Endless</name><geometry><file_type>pcd</file_type>"
        "<uri>file:///dev/zero</uri></geometry></pointcloud>" +
        korvelle::test::LinkedRobotXml(100, "Robot") +
        korvelle::test::LinkedRobotXml(200, "Robot", {"", "", "<value>1e308</value>"}) +
        "<attachment id=\"540\"><source_id>100</source_id><target_id>120</target_id></attachment>"
        "<attachment id=\"541\"><source_id>500</source_id><target_id>500</target_id></attachment>");
    // The camera pose belongs to the station's own element and not to an object in it, so it is
    // set there directly. It is the eighth refused item.
    vtl::GetStationElem()->Set("last_viewpoint_pose", vtl::rob::PoseTemplate<double>(vtl::rob::PosTemplate<double>(
                                                          1e308, 0, 0)));
    // Saved and closed, so that what is tested is the reading of the document from disk and not
    // the objects already in memory.
    vtl::station::Save();
    vtl::station::Close();

    ASSERT_TRUE(visualtest::OpenThroughFileMenu(QString::fromStdString(file.string())));
    ASSERT_TRUE(errorShown(window));
    const QString message = errorDialog(window)->property("message").toString();
    // The first piece fixes the count, the other eight name one item apiece, and their order in
    // the message is left open. The literals hold a ± sign, which takes two bytes in UTF-8, hence
    // fromUtf8 for the comparison.
    for (const char* piece :
         {"Station Hostile is open; 8 items of the station could not be loaded:",
          "part 'Far' (id 510): pose position x is 1e+308, beyond ±1e9 mm; the part was not loaded",
          "part 'Flat' (id 520): pose orientation (0, 0, 0, 0) has no length to normalise",
          "part 'Nought': its id is 0, which names no object",
          "point cloud 'Endless' (id 530): uri 'file:///dev/zero' names /dev/zero, which is a character device, not a regular file; the point cloud was loaded without points",
          "robot 'Robot' (id 200): joint 'Joint_3' (id 213) value is 1e+308",
          "robot 'Robot' (id 100) cannot be attached to wrist 'Wrist' (id 120)",
          "part 'Keeper' (id 500) cannot be attached to itself",
          "the saved camera pose (last_viewpoint_pose): position x is 1e+308"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(piece))) << piece << "\nin\n" << message.toStdString();
    screenshot(QStringLiteral("hostile-station-refusals"));
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("OK")));
    // The click only starts the closing of the dialog. Waiting for it to vanish keeps the box out
    // of the screenshot of the drawn station.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errorDialog(window)->property("visible").toBool(); }));

    // The rest of the station is drawn; what was left out is not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasVisual(500) && hasVisual(100); }, 5000));
    // Robot 200 is absent as a whole although just one joint value is bad. Cloud 530 is not in
    // this list because its refusal concerns the points alone: the message says that the cloud
    // itself was loaded.
    for (const unsigned id : {510u, 520u, 200u})
        EXPECT_FALSE(hasVisual(id)) << id;
    screenshot(QStringLiteral("hostile-station-drawn"));

    // Whatever road a pose takes to the scene (a typed value, an automation
    // request, a program), what OGRE cannot draw is not handed to it: the
    // visual stays where it was, and the window goes on drawing.
    const double huge = 1e30;
    // The two values fail in different ways. 1e30 is finite even as a float, whose largest value
    // is about 3.4e38, so a test for infinity would let it through; NaN compares false with
    // everything, so a plain range comparison can miss it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    visualtest::OnRenderThread([&] {
        vtl::visual::Scene* scene = vtl::visual::Scene::Get();
        vtl::visual::Visual* keeper = scene->GetVisual(500);
        // Taken once, before the five setters, and compared after the last of them, so a single
        // bad pose that got through would show up as a difference.
        const auto before = keeper->getPose();
        vtl::rob::PoseTemplate<float> noRotation;
        // Clearing q1 alone gives a quaternion without length as long as the other three
        // components start at zero. Such a quaternion cannot be normalised to a rotation.
        noRotation.orient.q1 = 0;
        keeper->setPose(noRotation);
        keeper->setPosition(vtl::rob::PosTemplate<float>(nan, 0, 0));
        keeper->setWorldPosition(vtl::rob::PosTemplate<float>(float(huge), 0, 0));
        vtl::rob::OrientTemplate<double> zero;
        zero.q1 = 0;
        keeper->setOrientation(zero);
        keeper->setScale(huge, 1, 1);
        EXPECT_TRUE(keeper->getPose().isApprox(before));
        // A visual for no object, and a visual hung below itself.
        EXPECT_THROW(vtl::visual::Visual(0u, scene->GetWorldVisual()), std::invalid_argument);
        vtl::visual::Visual* robot = scene->GetVisual(100);
        vtl::visual::Visual* link = scene->GetVisual(101);
        // An ASSERT in a lambda returns from the lambda and not from the test. It keeps the next
        // line from using a null link, while the steps after OnRenderThread still run.
        ASSERT_NE(link, nullptr);
        // Link 101 hangs below robot 100, so hanging the robot on the link would close a loop in
        // the tree of visuals. The call has to throw before it changes the tree.
        EXPECT_THROW(link->attachVisual(robot), std::invalid_argument);
    });
    // One more image is drawn after the refused calls, since a bad value that had reached the
    // scene could do its harm at the next frame and not in the setter.
    EXPECT_FALSE(visualtest::Settle().isNull());

    // The window answers: the station closes through the File menu.
    ASSERT_TRUE(closeThroughFileMenu());
}

// The other rows of the hostile documents: a cloud far away and one without
// an id, a robot whose link has no rotation and one whose joint has no id, a
// tool whose TCP is not a number, and a part and a cloud hung on each other.
TEST(HostileStation, CloudsRobotsToolsAndLoopsAreNamedToo)
{
    QQuickWindow* window = visualtest::MainWindow();
    if (!window)
        GTEST_SKIP() << "drawing needs a display";
    QTemporaryDir dir;
    const auto file = createStation(dir, "Others");
    std::string flatLink = korvelle::test::LinkedRobotXml(300, "Flat");
    // Swaps the rotation of one link for four zeros. If LinkedRobotXml no longer wrote exactly
    // this pose, find would return npos and replace would throw, so the test cannot go on
    // unnoticed with a sound robot.
    flatLink.replace(flatLink.find("<pose>0.000000 0.000000 110.000000 1 0 0 0</pose>"),
                     std::string("<pose>0.000000 0.000000 110.000000 1 0 0 0</pose>").size(), "<pose>0 0 110 0 0 0 0</pose>");
    std::string noJointId = korvelle::test::LinkedRobotXml(400, "Nameless");
    // Joint 412 is the robot's id 400 plus 12. Only the id in the opening tag is changed, so the
    // joint keeps the name Joint_2, by which the message must name it.
    noJointId.replace(noJointId.find("<joint id=\"412\">"), std::string("<joint id=\"412\">").size(), "<joint id=\"0\">");
    // The order of the two attachments decides which is refused: 540 hangs part 500 on cloud 531
    // and is accepted, then 541 asks for the reverse and would close the loop. With the two
    // clouds, the two robots and the tool that makes 6 items. In the tooldata the nan is the third
    // number after the leading true, the z of the position.
    korvelle::test::AppendToStation(
        partXml(500, "Keeper", "0 600 0 1 0 0 0") +
        "<pointcloud id=\"530\"><name>Far</name><pose>0 1e308 0 1 0 0 0</pose></pointcloud>"
        "<pointcloud id=\"0\"><name>Nought</name></pointcloud>"
        "<pointcloud id=\"531\"><name>Scan</name></pointcloud>" +
        flatLink + noJointId +
        "<tool id=\"600\"><name>Gun</name><link id=\"601\"><name>Gun_link</name></link><tooldata id=\"602\">"
        "<name>tip</name><value>true 0 0 nan 1 0 0 0 1 0 0 0 1 0 0 0 0 0 0</value></tooldata></tool>"
        "<attachment id=\"540\"><source_id>500</source_id><target_id>531</target_id></attachment>"
        "<attachment id=\"541\"><source_id>531</source_id><target_id>500</target_id></attachment>");
    vtl::station::Save();
    vtl::station::Close();

    ASSERT_TRUE(visualtest::OpenThroughFileMenu(QString::fromStdString(file.string())));
    ASSERT_TRUE(errorShown(window));
    const QString message = errorDialog(window)->property("message").toString();
    for (const char* piece :
         {"Station Others is open; 6 items of the station could not be loaded:",
          "point cloud 'Far' (id 530): pose position y is 1e+308, beyond ±1e9 mm; the point cloud was not loaded",
          "point cloud 'Nought': its id is 0, which names no object",
          "robot 'Flat' (id 300): link 'Link_1' (id 302) pose orientation (0, 0, 0, 0) has no length to normalise",
          "robot 'Nameless' (id 400): its joint 'Joint_2' has the id 0, which names no object",
          "tool 'Gun' (id 600): tooldata 'tip' (id 602) value tool frame position z is not a number",
          "point cloud 'Scan' (id 531) cannot be attached to part 'Keeper' (id 500): that hangs on it already"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(piece))) << piece << "\nin\n" << message.toStdString();
    screenshot(QStringLiteral("hostile-station-others"));
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("OK")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasVisual(500); }, 5000));
    // Cloud 531 is not in this list, since only its attachment is refused. Cloud 530 is, because a
    // pose that cannot be used leaves out the whole cloud, and tool 600 goes in the same way for
    // one bad tooldata.
    for (const unsigned id : {530u, 300u, 400u, 600u})
        EXPECT_FALSE(hasVisual(id)) << id;
    ASSERT_TRUE(closeThroughFileMenu());
}

// A body whose file lies outside the station's folder is not read and is
// named with the other items left out, as is a part whose name is a
// megabyte long, in a line that quotes only the name's beginning.
TEST(HostileStation, ABodyOutsideTheFolderAndAnOverlongNameAreNamedInTheWindow)
{
    QQuickWindow* window = visualtest::MainWindow();
    if (!window)
        GTEST_SKIP() << "drawing needs a display";
    QTemporaryDir dir;
    const auto file = createStation(dir, "Seams");
    // 1024 * 1024 is 1048576 bytes, the number the message must give, and 16 times the 65536 that
    // a field may hold.
    const std::string longName(1024 * 1024, 'q');
    // The two refusals are of different kinds. The uri climbs out of the folder and costs part 520
    // its body, while the long name costs part 530 its place in the station.
    korvelle::test::AppendToStation(
        partXml(500, "Keeper", "0 600 0 1 0 0 0") +
        "<part id=\"520\"><name>Escaping</name><body id=\"521\"><name>Body_521</name><geometry>"
        "<file_type>brep</file_type><uri>station://../../../x.brep</uri></geometry></body></part>" +
        partXml(530, longName, "0 0 0 1 0 0 0"));
    vtl::station::Save();
    vtl::station::Close();

    ASSERT_TRUE(visualtest::OpenThroughFileMenu(QString::fromStdString(file.string())));
    ASSERT_TRUE(errorShown(window));
    const QString message = errorDialog(window)->property("message").toString();
    // Bodies and other items are counted apart, 1 and 1, in one message. Only the first 40
    // characters of the name are quoted, followed by an ellipsis, and the id tells which part is
    // meant.
    for (const std::string& piece :
         {std::string("Station Seams is open; 1 body could not be loaded: Body_521: uri 'station://../../../x.brep' "
                      "leaves its folder; 1 item of the station could not be loaded:"),
          "station.sdf: part '" + longName.substr(0, 40) + "…' (id 530): name holds 1048576 bytes of text, beyond the "
                                                           "65536 a field may hold; the part was not loaded"})
        EXPECT_TRUE(message.contains(QString::fromStdString(piece))) << piece << "\nin\n" << message.left(2000).toStdString();
    // A message that quoted the whole name would be over a million characters long. For the same
    // reason the failure text above prints no more than the first 2000.
    EXPECT_LT(message.size(), 1000);
    screenshot(QStringLiteral("hostile-station-seams"));
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("OK")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errorDialog(window)->property("visible").toBool(); }));
    // Part 520 has a visual although its only body was refused: a body that is left out does not
    // take its part with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasVisual(500) && hasVisual(520); }, 5000));
    EXPECT_FALSE(hasVisual(521));
    EXPECT_FALSE(hasVisual(530));
    ASSERT_TRUE(closeThroughFileMenu());
}

TEST(HostileStation, ManyRefusalsKeepTheBoxShortAndTheLogWhole)
{
    QQuickWindow* window = visualtest::MainWindow();
    if (!window)
        GTEST_SKIP() << "drawing needs a display";
    QTemporaryDir dir;
    const auto file = createStation(dir, "Many");
    std::string parts;
    // Gives parts 600 to 613, named Far_0 to Far_13, with a z far beyond the limit. They need no
    // body, as the pose alone gets them refused.
    for (unsigned i = 0; i < 14; ++i)
        parts += "<part id=\"" + std::to_string(600 + i) + "\"><name>Far_" + std::to_string(i) +
                 "</name><pose>0 0 1e300 1 0 0 0</pose></part>";
    korvelle::test::AppendToStation(parts);
    vtl::station::Save();
    vtl::station::Close();

    ASSERT_TRUE(visualtest::OpenThroughFileMenu(QString::fromStdString(file.string())));
    ASSERT_TRUE(errorShown(window));
    const QString message = errorDialog(window)->property("message").toString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Station Many is open; 14 items of the station could not be loaded:")))
        << message.toStdString();
    // The box lists the first twelve, Far_0 to Far_11, and counts the rest: 14 - 12 = 2. Far_11
    // and Far_12 are on either side of the cut, and neither name is contained in another, so a
    // plain search is enough.
    EXPECT_TRUE(message.contains(QStringLiteral("Far_11")));
    EXPECT_FALSE(message.contains(QStringLiteral("Far_12")));
    EXPECT_TRUE(message.endsWith(QStringLiteral("and 2 more, listed in the log"))) << message.toStdString();
    screenshot(QStringLiteral("hostile-station-many"));
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("OK")));
    ASSERT_TRUE(closeThroughFileMenu());
}

TEST(HostileStation, ATaskValueThatCannotBeMovedRefusesTheStationInWords)
{
    QQuickWindow* window = visualtest::MainWindow();
    if (!window)
        GTEST_SKIP() << "drawing needs a display";
    QTemporaryDir dir;
    const auto file = createStation(dir, "Target");
    // Keeper is sound and the fault lies in the x of one robtarget. Unlike a bad part, which is
    // left out, a bad task value stops the opening of the whole station.
    korvelle::test::AppendToStation(partXml(500, "Keeper", "0 0 0 1 0 0 0") +
                                    "<vendor_data><vendor>Shop</vendor><entry><name>p10</name><value type=\"robtarget\">"
                                    "nan 0 0 1 0 0 0 0 0 0 0 9e9 9e9 9e9 9e9 9e9 9e9</value></entry></vendor_data>");
    vtl::station::Save();
    vtl::station::Close();

    // File, Open station, the file: the opening fails, so the window cannot
    // wait for the station to be open.
    auto* engine = qvariant_cast<QQmlApplicationEngine*>(qApp->property("qmlengine"));
    QObject* station = engine->rootContext()->contextProperty(QStringLiteral("vtlstation")).value<QObject*>();
    // The click on Target.msln below looks for the file by name, so the folder offered for opening
    // has to be the temporary one.
    station->setProperty("workspaceFolder", dir.path());
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("File")));
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("Open station")));
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("Target.msln"), true));
    // The click on the name may open the file or merely select it. If no error has come up within
    // 5 seconds, the Open button is pressed as well.
    if (!QTest::qWaitFor([&] { return errorDialog(window) && errorDialog(window)->property("visible").toBool(); }, 5000))
        ASSERT_TRUE(visualtest::ClickText(QStringLiteral("Open")));
    ASSERT_TRUE(errorShown(window));
    const QString message = errorDialog(window)->property("message").toString();
    EXPECT_TRUE(message.contains(QStringLiteral("entry 'p10' value position x is not a number; the station was not "
                                                "opened")))
        << message.toStdString();
    screenshot(QStringLiteral("hostile-station-refused"));
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("OK")));
    // The sound part does not keep the station open: after the refusal no station is open at all,
    // so this test has none to close at its end.
    EXPECT_FALSE(vtl::station::IsOpen());
    // The window answers: the File menu opens and closes.
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("File")));
    ASSERT_TRUE(visualtest::ClickText(QStringLiteral("Open station")));
    // Escape dismisses what Open station brought up, so that the window is not left with it
    // showing.
    QTest::keyClick(window, Qt::Key_Escape);
}

} // namespace
