// A user component's visual in the real main window: its members are drawn
// inside it, a nested user component gets a visual of its own below it, and
// the local frame shows only while the outermost selected component is it.
#include "SmartSceneSupport.h"
#include "support/CameraFlight.h"

#include "plugins/home/command/ImportGeometryCommands.h"
#include "plugins/smart/component/UserComponentVisual.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfNode.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"
#include "station/Manager.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include <gtest/gtest.h>

#include <QQuaternion>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>

#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <atomic>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using vtl::visual::ContainerVisual;
using vtl::visual::Scene;

// The material and render queue group of the first drawn body under the
// object's visual.
std::pair<std::string, int> bodyLook(unsigned id)
{
    // The scene's mutex stays locked until the pair to return has been built, so name and queue
    // describe the same moment.
    const std::lock_guard lock(Scene::Get()->mutex());
    // Only objects attached to the scene node of a direct child are looked at, nothing deeper. The
    // visual found is used without a check, so callers wait until the id has one.
    for (vtl::visual::Visual* child : Scene::Get()->GetVisual(id)->getChildren()) {
        for (Ogre::MovableObject* object : child->getSceneNode()->getAttachedObjects())
            if (auto* entity = dynamic_cast<Ogre::Entity*>(object))
                return {entity->getSubEntity(0)->getMaterialName(), int(entity->getRenderQueueGroup())};
    }
    // With no drawn body the result is an empty name and queue 0. The test therefore first asserts
    // that the plain look has a name before it compares other looks with it.
    return {};
}

// True only for a container visual whose local frame is visible. The cast gives null for any other
// kind of visual, so false can mean a hidden frame as well as a visual that is no container.
bool frameShown(unsigned id)
{
    const std::lock_guard lock(Scene::Get()->mutex());
    auto* visual = dynamic_cast<ContainerVisual*>(Scene::Get()->GetVisual(id));
    return visual && visual->getLocalFrame()->isVisible();
}

class UserComponentVisualTest : public smartaddontest::WindowLeftAsShown {};

} // namespace

TEST_F(UserComponentVisualTest, MembersSitInsideANestedComponentHasItsOwnVisualAndOnlyTheOuterShowsItsFrame)
{
    QQuickWindow* window = smartaddontest::OpenSmartWindow();
    if (!window)
        GTEST_SKIP() << "no X display";
    // Static, so that the directory lasts until the process ends and is not deleted on leaving the
    // test while the station in it is still open.
    static QTemporaryDir work;
    ASSERT_TRUE(smartaddontest::FreshStation(QStringLiteral("GroupCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));

    // A crate taken into an outer component, which holds an inner one.
    auto* stl = new plugin::home::ImportSTLCommand(
        nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()),
        QVector3D(0, 0, 0), QQuaternion());
    // The id is read before the command is handed over. From here on the test refers to the crate
    // by id alone.
    const unsigned crate = stl->partId();
    vtl::CommandManager::inst()->pushInternal(stl);
    ASSERT_TRUE(QTest::qWaitFor([crate] { return Scene::Get()->HasVisual(crate); }, 10000));
    const unsigned logic = vtl::smartcomp::StationLogic::inst()->getId();
    const unsigned outerId = sdf::SdfManager::GenerateNextId();
    auto* outer = vtl::smartcomp::Build("UserComponent", outerId, "Cell", logic);
    const unsigned innerId = sdf::SdfManager::GenerateNextId();
    vtl::smartcomp::Build("UserComponent", innerId, "Inner", outerId);
    // The crate changes parents by hand: its old visual goes first, then the former container lets
    // go of it, and then both sides of the new link are set, the node's parent and the component's
    // child list.
    Scene::Get()->removeVisual(crate);
    auto* node = sdf::SdfManager::Get<sdf::SdfNode>(crate);
    // Parent 0 means there is none, and a parent that is no container has no child list to clean
    // up. In both cases this step is skipped.
    if (const unsigned was = node->getObjParentId(); was != 0 && sdf::SdfManager::ExistsAs<sdf::SdfContainer>(was))
        sdf::SdfManager::Get<sdf::SdfContainer>(was)->removeObjChild(crate);
    node->setVisAndObjParent(outerId);
    dynamic_cast<vtl::smartcomp::Aggregation*>(outer)->addObjChild(crate);
    // One build of the outer component is enough: the checks below find visuals for the crate and
    // the inner component as well, both hanging under the outer one.
    Scene::Get()->buildVisual(outer);
    ASSERT_TRUE(smartaddontest::RenderDrained());
    {
        // The block gives the lock back before frameShown and bodyLook, which lock the same mutex
        // themselves.
        const std::lock_guard lock(Scene::Get()->mutex());
        ASSERT_TRUE(Scene::Get()->HasVisual(outerId) && Scene::Get()->HasVisual(innerId) &&
                    Scene::Get()->HasVisual(crate));
        EXPECT_EQ(Scene::Get()->GetVisual(innerId)->getParent(), Scene::Get()->GetVisual(outerId));
        EXPECT_EQ(Scene::Get()->GetVisual(crate)->getParent(), Scene::Get()->GetVisual(outerId));
        EXPECT_TRUE(Scene::Get()->GetVisual(innerId)->isType(vtl::VisualType::UserComponent));
        EXPECT_NE(dynamic_cast<plugin::smart::UserComponentVisual*>(Scene::Get()->GetVisual(innerId)), nullptr)
            << "built through the registered builder";
    }
    EXPECT_FALSE(frameShown(outerId));
    // The look of the crate with nothing selected or highlighted is the baseline for every
    // comparison that follows.
    const auto plain = bodyLook(crate);
    ASSERT_FALSE(plain.first.empty());

    // Highlighted, the component passes the look on to its members...
    Scene::Get()->setVisualHighlighted(outerId);
    // Each change of highlight or selection is drained before the look is read, otherwise the old
    // look could still be seen.
    ASSERT_TRUE(smartaddontest::RenderDrained());
    const auto highlighted = bodyLook(crate);
    EXPECT_NE(highlighted.first, plain.first);
    Scene::Get()->clearHighlightedVisual();
    ASSERT_TRUE(smartaddontest::RenderDrained());
    // ...but not to a member that is selected.
    Scene::Get()->setVisualSelected(crate);
    ASSERT_TRUE(smartaddontest::RenderDrained());
    const auto selected = bodyLook(crate);
    EXPECT_EQ(selected.second, 51);
    Scene::Get()->setVisualHighlighted(outerId);
    ASSERT_TRUE(smartaddontest::RenderDrained());
    // Selection wins over a highlight coming from the parent: the material is still the one the
    // crate had when it was only selected.
    EXPECT_EQ(bodyLook(crate).first, selected.first);
    Scene::Get()->clearHighlightedVisual();
    Scene::Get()->clearSelections();
    ASSERT_TRUE(smartaddontest::RenderDrained());
    // Compares the whole pair, so neither the material nor the queue may keep a trace of the
    // highlight or the selection.
    EXPECT_EQ(bodyLook(crate), plain);

    Scene::Get()->setVisualSelected(outerId);
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_TRUE(frameShown(outerId)) << "selected at top level";
    EXPECT_FALSE(frameShown(innerId)) << "inside a selected component";
    EXPECT_FALSE(frameShown(crate)) << "a member shows no frame of its own";
    EXPECT_EQ(bodyLook(crate).second, 51) << "members are drawn selected";
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
    Screenshot(QStringLiteral("user_component_selected"));

    Scene::Get()->clearSelections();
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_FALSE(frameShown(outerId));
    // Selected alone, the inner one is the outermost selected component.
    Scene::Get()->setVisualSelected(innerId);
    // With the outer one unselected, nothing above the inner component is selected, so the frame
    // that was suppressed a moment ago now shows.
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_TRUE(frameShown(innerId));
    EXPECT_FALSE(frameShown(outerId));
    Scene::Get()->clearSelections();
    ASSERT_TRUE(smartaddontest::RenderDrained());
}
