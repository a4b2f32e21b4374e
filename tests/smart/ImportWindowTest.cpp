// A smart component from a library archive imported into the real main
// window twice: its part is drawn from the archive's mesh at each pose, and
// the toolbar's Undo and Redo take the second one away and bring it back.
#include "SmartSceneSupport.h"
#include "support/CameraFlight.h"
#include "support/MainWindowDriver.h"

#include "plugins/smart/component/UserComponent.h"

#include "common/ZipManager.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "physics/World.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"
#include "station/Manager.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QQuaternion>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using korvelle::test::Screenshot;
using korvelle::test::Settle;

// An archive whose component holds one part with the crate's mesh; the
// component's element is that of a user component made here and let go.
fs::path crateLibrary(const fs::path& folder)
{
    // The id is drawn first because it goes into three places: the built component, the removal
    // and the text of the archive, where both the part's parent and the mesh uri must name the
    // same number.
    const unsigned id = sdf::SdfManager::GenerateNextId();
    auto* user = vtl::smartcomp::Build("UserComponent", id, "Crates", vtl::smartcomp::StationLogic::inst()->getId());
    // The element is copied while the component still exists; after the removal below neither user
    // nor its element is touched.
    auto top = user->getElement()->clone();
    vtl::smartcomp::RemoveSmartComponent(id);
    // The copy leaves the station logic it was built under and names part 8001 as its child. The
    // part names the component as its parent in the text below, so the two agree in both
    // directions.
    top->Set("parent", 0u);
    top->append("child")->Set(8001u);
    const std::string uid = std::to_string(id);
    const fs::path source = folder / "crates";
    fs::create_directories(source / "meshes");
    // The stream is a temporary, destroyed at the end of this statement. The file is therefore
    // flushed and closed before Pack reads the folder.
    std::ofstream(source / "smart_component.sdf")
        << "<?xml version='1.0'?>\n<sdf version=\"1.0\"><station><part id=\"8001\"><name>Crate</name><parent>" << uid
        << "</parent><pose>0 0 0 1 0 0 0</pose><body id=\"8002\"><name>Crate_body</name><geometry>"
           "<file_type>stl</file_type><uri>vtlib://"
        << uid << ":meshes/crate.stl</uri></geometry></body></part>" << top->toXMLString() << "</station></sdf>\n";
    // The target must match the relative path in the part's uri, meshes/crate.stl. A plain
    // copy_file throws if the target already exists, so the function can run once per folder.
    fs::copy_file(fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl", source / "meshes" / "crate.stl");
    const fs::path archive = folder / "crates.vtlib";
    vtl::common::ZipManager::Pack(source, archive);
    return archive;
}

unsigned importAt(const fs::path& archive, const QString& name, const QVector3D& position)
{
    // Both imports get the same quarter turn about z, so they differ in name and position alone.
    // The test takes a result of 0 as a failed import.
    return korvelle::test::InvokeAndFindComponent(QStringLiteral("vtl.importSmartComponent"),
                                                  {name, QString::fromStdString(archive.string()), position,
                                                   QQuaternion::fromAxisAndAngle(0, 0, 1, 90)});
}

unsigned partOf(unsigned componentId)
{
    // The part is found through its component, not by the archive's number 8001, which is the same
    // for both imports. The id passed in must belong to an existing component, as the result of
    // Get is used at once.
    for (const unsigned child : sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(componentId)->getObjChildren())
        if (sdf::SdfManager::IsA(child, sdf::ObjectType::Part))
            return child;
    // No object has the id 0 here, so the caller can test the result as a truth value.
    return 0;
}

class ImportWindowTest : public smartaddontest::WindowLeftAsShown {};

} // namespace

TEST_F(ImportWindowTest, ImportedComponentsDrawTheArchivesMeshAndUndoRedoFromTheToolbar)
{
    QQuickWindow* window = korvelle::test::OpenMainWindow(
        QStringLiteral(CORE_PLUGIN_FILE), {QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(SMART_PLUGIN_FILE)});
    if (!window)
        GTEST_SKIP() << "no X display";
    // Static, so that the folder with the station and the archive outlasts the test body and goes
    // away only when the process ends.
    static QTemporaryDir work;
    // A station that is already open is used as it is; a new one is made only when there is none.
    if (!vtl::station::IsOpen())
        ASSERT_TRUE(korvelle::test::NewStation(QStringLiteral("ImportCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));

    const fs::path archive = crateLibrary(fs::path(work.path().toStdString()));
    const unsigned first = importAt(archive, QStringLiteral("Crates A"), QVector3D(0, 0, 0));
    // This must be the last command before the toolbar's Undo, which is expected to take away this
    // component and leave the first.
    const unsigned second = importAt(archive, QStringLiteral("Crates B"), QVector3D(900, 0, 0));
    // Both ids are checked before partOf, which needs existing components.
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    const unsigned partA = partOf(first);
    const unsigned partB = partOf(second);
    ASSERT_TRUE(partA && partB);
    auto* scene = vtl::visual::Scene::Get();
    // Visuals may appear after the import has returned, so they are polled for up to 10 s while
    // events go on being handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene->HasVisual(partA) && scene->HasVisual(partB); }, 10000));
    // The part lies at its component's origin, so the quarter turn does not shift it and x is the
    // 900 of the import.
    EXPECT_NEAR(vtl::physics::GetWorldPose(partB).pos.x, 900, 1e-6);
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
    Screenshot(QStringLiteral("import_two_components"));

    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Undo")));
    // From here on the second component and its part are named by id alone, since undo deletes the
    // objects and a pointer would not outlive that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::ExistsAs(second); }, 5000));
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(partB));
    Settle(8);
    Screenshot(QStringLiteral("import_second_undone"));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Redo")));
    // Redo has to restore both objects under their former ids, or this wait runs out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sdf::SdfManager::ExistsAs(second) && sdf::SdfManager::ExistsAs(partB); },
                                5000));
    // The object's return and its drawing are awaited separately, because the visual may follow
    // later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene->HasVisual(partB); }, 10000));
    Settle(8);
    Screenshot(QStringLiteral("import_second_redone"));
}
