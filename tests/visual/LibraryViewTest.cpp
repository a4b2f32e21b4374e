// The shipped model library in the real main window: a station made of its
// arms, gripper, positioner and track, saved and opened through the File menu.
#include "MainWindow.h"

#include "layout/Assembly.h"
#include "layout/Device.h"
#include "layout/Manipulator.h"
#include "layout/Part.h"
#include "layout/Tool.h"

#include "esys/ActionManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "support/OwnedObjects.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// All positions lie in the plane z = 0 with one shared orientation, so only x and y set the models
// apart.
vtl::rob::Pose at(double x, double y)
{
    return vtl::rob::Pose(vtl::rob::Pos(x, y, 0), vtl::rob::Orient(1, 0, 0, 0));
}

// Pixels within a small distance of the colour, shading left aside by
// comparing the hue-bearing ratios.
int near(const QImage& image, QColor colour)
{
    // Every second column of every second row is read, so the result is about a quarter of the
    // matching pixels: a count of 100 stands for roughly 400.
    int count = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            // Hue stays put when lighting darkens a face, so it decides the match, while the
            // saturation and value floors drop greys and near-black pixels whose hue means little.
            // #E06A1B has hue 24, so hues from 17 to 31 count. The difference does not wrap at
            // 360, which suits colours well away from red.
            if (std::abs(c.hsvHue() - colour.hsvHue()) < 8 && c.hsvSaturation() > 110 && c.value() > 60)
                ++count;
        }
    }
    return count;
}

TEST(LibraryView, ShippedModelsShowInTheirColoursAndSurviveSaveAndOpen)
{
    QQuickWindow* window = visualtest::MainWindow();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "drawing needs a display";
    // Without xcb the window is null by design and the test has already been skipped; a null here
    // means the window failed to come up.
    ASSERT_NE(window, nullptr);
    const fs::path library = fs::path(KORVELLE_BIN_DIR) / "library";
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "Library.msln";

    // Declared outside the block because the names must outlive the objects: they are compared
    // with what the reopened file yields.
    std::map<unsigned, std::string> names;
    {
        vtl::station::Create(file);
        std::vector<sdf::SdfObject*> owned;
        // Taken before anything is built, so an id at or above it marks an object made by the
        // calls below.
        const unsigned first = sdf::SdfManager::NextId();
        owned.push_back(vtl::layout::Manipulator::Build("Arm6_700", library / "robots/Arm6-700.vtlib", at(0, 0)));
        owned.push_back(vtl::layout::Manipulator::Build("Arm6_1400", library / "robots/Arm6-1400.vtlib", at(-1400, 600)));
        owned.push_back(vtl::layout::Manipulator::Build("ArmP_2000", library / "robots/ArmP-2000.vtlib", at(2200, -800)));
        owned.push_back(vtl::layout::Tool::Build("Gripper", library / "tools/Gripper-2F.vtlib", at(600, -300)));
        owned.push_back(
            vtl::layout::Device::Build("TiltRotate", library / "devices/positioners/TiltRotate-250.vtlib", at(-600, 2000)));
        owned.push_back(vtl::layout::Device::Build("Track", library / "devices/tracks/Track-3m.vtlib", at(-3200, -1500)));
        // Filled before the loop below adds more objects, so just the six models built by name are
        // checked after reopening.
        for (auto* object : owned)
            names[object->getId()] = object->getName();
        // Building a model can also put assemblies and parts into the station that are not
        // returned to the caller. They are found by their ids and join the list to be deleted.
        for (const auto& tag : {"assembly", "part"})
            for (const auto& e : vtl::GetStationElem()->children(tag))
                if (e->getId() >= first)
                    owned.push_back(sdf::SdfManager::Get(e->getId()));
        // Saving has to come before the deletion, while the station still holds the models. With
        // the objects deleted and the station closed, the lookups further down depend on what the
        // file brings back.
        vtl::station::Save();
        korvelle::test::DeleteOwnedObjects(owned);
        vtl::station::Close();
    }

    ASSERT_TRUE(visualtest::OpenThroughFileMenu(QString::fromStdString(file.string())));
    // The view item is looked up again on each poll, and a missing one counts as not ready yet.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return visualtest::ViewItem() && visualtest::ViewItem()->property("sceneReady").toBool(); }, 10000));
    for (const auto& [id, name] : names) {
        // The lookup uses the id from before saving, so the test requires ids as well as names to
        // survive the round trip.
        const sdf::SdfObject* object = sdf::SdfManager::Get(id);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->getName(), name);
    }
    const QImage image = visualtest::Settle();
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        image.save(QString::fromLocal8Bit(shots) + QStringLiteral("/library-station.png"));
    // These minimums are counts of sampled pixels, low enough to leave room for shading and for
    // models partly hiding each other.
    EXPECT_GT(near(image, QColor("#E06A1B")), 100) << "orange arm";
    EXPECT_GT(near(image, QColor("#2F7FC1")), 50) << "blue arm";
    EXPECT_GT(near(image, QColor("#7A4F9E")), 100) << "positioner";
    // The window is shared by the whole process, so the station is closed for the tests that
    // follow.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation"), {});
}

} // namespace
