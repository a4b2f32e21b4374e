// A user component's visual in the real main window: its members are drawn
// inside it, a nested user component gets a visual of its own below it, and
// the local frame shows only while the outermost selected component is it.
#include "SmartSceneSupport.h"

#include "plugins/home/command/ImportGeometryCommands.h"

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

#include <atomic>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using vtl::visual::ContainerVisual;
using vtl::visual::Scene;

bool frameShown(unsigned id)
{
    const std::lock_guard lock(Scene::Get()->mutex());
    auto* visual = dynamic_cast<ContainerVisual*>(Scene::Get()->GetVisual(id));
    return visual && visual->getLocalFrame()->isVisible();
}

} // namespace

TEST(UserComponentVisualTest, MembersSitInsideANestedComponentHasItsOwnVisualAndOnlyTheOuterShowsItsFrame)
{
    QQuickWindow* window = smartaddontest::OpenSmartWindow();
    if (!window)
        GTEST_SKIP() << "no X display";
    static QTemporaryDir work;
    ASSERT_TRUE(smartaddontest::FreshStation(QStringLiteral("GroupCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));

    // A crate taken into an outer component, which holds an inner one.
    auto* stl = new plugin::home::ImportSTLCommand(
        nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()),
        QVector3D(0, 0, 0), QQuaternion());
    const unsigned crate = stl->partId();
    vtl::CommandManager::inst()->pushInternal(stl);
    ASSERT_TRUE(QTest::qWaitFor([crate] { return Scene::Get()->HasVisual(crate); }, 10000));
    const unsigned logic = vtl::smartcomp::StationLogic::inst()->getId();
    const unsigned outerId = sdf::SdfManager::GenerateNextId();
    auto* outer = vtl::smartcomp::Build("UserComponent", outerId, "Cell", logic);
    const unsigned innerId = sdf::SdfManager::GenerateNextId();
    vtl::smartcomp::Build("UserComponent", innerId, "Inner", outerId);
    Scene::Get()->removeVisual(crate);
    auto* node = sdf::SdfManager::Get<sdf::SdfNode>(crate);
    if (auto* station = sdf::SdfManager::Get<sdf::SdfContainer>(node->getObjParentId()))
        station->removeObjChild(crate);
    node->setVisAndObjParent(outerId);
    dynamic_cast<vtl::smartcomp::Aggregation*>(outer)->addObjChild(crate);
    Scene::Get()->buildVisual(outer);
    ASSERT_TRUE(smartaddontest::RenderDrained());
    {
        const std::lock_guard lock(Scene::Get()->mutex());
        ASSERT_TRUE(Scene::Get()->HasVisual(outerId) && Scene::Get()->HasVisual(innerId) &&
                    Scene::Get()->HasVisual(crate));
        EXPECT_EQ(Scene::Get()->GetVisual(innerId)->getParent(), Scene::Get()->GetVisual(outerId));
        EXPECT_EQ(Scene::Get()->GetVisual(crate)->getParent(), Scene::Get()->GetVisual(outerId));
        EXPECT_TRUE(Scene::Get()->GetVisual(innerId)->isType(vtl::VisualType::UserComponent));
    }
    EXPECT_FALSE(frameShown(outerId));

    Scene::Get()->setVisualSelected(outerId);
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_TRUE(frameShown(outerId)) << "selected at top level";
    EXPECT_FALSE(frameShown(innerId)) << "inside a selected component";
    EXPECT_FALSE(frameShown(crate)) << "a member shows no frame of its own";
    vtl::gui::StationDataModel::Get()->viewAll();
    QTest::qWait(900);
    Settle(10);
    Screenshot(QStringLiteral("user_component_selected"));

    Scene::Get()->clearSelections();
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_FALSE(frameShown(outerId));
    // Selected alone, the inner one is the outermost selected component.
    Scene::Get()->setVisualSelected(innerId);
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_TRUE(frameShown(innerId));
    EXPECT_FALSE(frameShown(outerId));
    Scene::Get()->clearSelections();
    ASSERT_TRUE(smartaddontest::RenderDrained());
}
