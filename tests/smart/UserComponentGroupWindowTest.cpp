// A user component holding a crate and a line sensor in the real main
// window: picked by its row in the object tree it selects as one group, its
// members drawn selected and its local frame shown, while the sensor inside
// it still senses the crate; in its editor the crate's row menu closes when
// an action pane comes forward.
#include "EditorWindowSupport.h"
#include "SmartSceneSupport.h"
#include "support/CameraFlight.h"
#include "support/MenuUnderDialog.h"

#include "plugins/home/command/ImportGeometryCommands.h"
#include "plugins/smart/component/LineSensor.h"
#include "plugins/smart/component/SensorVisual.h"

#include "broker/SignalBroker.h"
#include "esys/CommandManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Property.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include <gtest/gtest.h>

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <QQuaternion>
#include <QQuickItem>
#include <QTest>
#include <QVector3D>

#include <filesystem>
#include <string>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace user_component_group_window_test {

namespace {

namespace fs = std::filesystem;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using vtl::visual::Scene;

bool frameShown(unsigned id)
{
    const std::lock_guard lock(Scene::Get()->mutex());
    vtl::visual::Visual* visual = Scene::Get()->GetVisual(id);
    if (auto* group = dynamic_cast<vtl::visual::ContainerVisual*>(visual))
        return group->getLocalFrame()->isVisible();
    if (auto* sensor = dynamic_cast<plugin::smart::SensorVisual*>(visual))
        return sensor->localFrame() && sensor->localFrame()->isVisible();
    return false;
}

// The render queue group of the first drawn body under the object's visual:
// 51 while it is drawn selected.
int bodyQueue(unsigned id)
{
    const std::lock_guard lock(Scene::Get()->mutex());
    for (vtl::visual::Visual* child : Scene::Get()->GetVisual(id)->getChildren())
        for (Ogre::MovableObject* object : child->getSceneNode()->getAttachedObjects())
            if (auto* entity = dynamic_cast<Ogre::Entity*>(object))
                return int(entity->getRenderQueueGroup());
    return -1;
}

class UserComponentGroupWindowTest : public smartaddontest::SmartCellFixture {};

} // namespace

TEST_F(UserComponentGroupWindowTest, AComponentWithACrateAndASensorSelectsAsOneGroupAndShowsItsFrame)
{
    // The crate spans x 200..500, y -100..100, z 0..150, clear of the
    // component's frame at the origin.
    auto* stl = new plugin::home::ImportSTLCommand(
        nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()),
        QVector3D(200, -100, 0), QQuaternion());
    const unsigned crate = stl->partId();
    vtl::CommandManager::inst()->pushInternal(stl);
    ASSERT_TRUE(QTest::qWaitFor([crate] { return Scene::Get() && Scene::Get()->HasVisual(crate); }, 10000));

    // Made as a loaded station brings it: the component, the sensor inside
    // it and the crate taken into it, then entered in the object tree.
    const unsigned logic = vtl::smartcomp::StationLogic::inst()->getId();
    const unsigned groupId = sdf::SdfManager::GenerateNextId();
    auto* group = vtl::smartcomp::Build("UserComponent", groupId, "Cell", logic);
    const unsigned sensorId = sdf::SdfManager::GenerateNextId();
    auto* sensor = dynamic_cast<plugin::smart::LineSensor*>(
        vtl::smartcomp::Build("LineSensor", sensorId, "CellSensor", groupId));
    ASSERT_TRUE(group && sensor);
    EXPECT_EQ(sensor->getObjParentId(), groupId);
    sensor->setPropertyValue(1, "350 0 350");
    sensor->setPropertyValue(2, "350 0 -50");
    Scene::Get()->removeVisual(crate);
    vtl::broker::SignalBroker::layoutObjectRemoved(crate, 0);
    auto* node = sdf::SdfManager::Get<sdf::SdfNode>(crate);
    if (const unsigned was = node->getObjParentId(); was != 0 && sdf::SdfManager::ExistsAs<sdf::SdfContainer>(was))
        sdf::SdfManager::Get<sdf::SdfContainer>(was)->removeObjChild(crate);
    node->setVisAndObjParent(groupId);
    dynamic_cast<vtl::smartcomp::Aggregation*>(group)->addObjChild(crate);
    Scene::Get()->buildVisual(group);
    vtl::broker::SignalBroker::layoutObjectAdded(groupId, 0);
    ASSERT_TRUE(smartaddontest::RenderDrained());
    {
        const std::lock_guard lock(Scene::Get()->mutex());
        ASSERT_TRUE(Scene::Get()->HasVisual(groupId) && Scene::Get()->HasVisual(crate) &&
                    Scene::Get()->HasVisual(sensorId));
        EXPECT_EQ(Scene::Get()->GetVisual(crate)->getParent(), Scene::Get()->GetVisual(groupId));
        EXPECT_EQ(Scene::Get()->GetVisual(sensorId)->getParent(), Scene::Get()->GetVisual(groupId));
    }
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
    EXPECT_FALSE(frameShown(groupId));
    const int plain = bodyQueue(crate);
    EXPECT_NE(plain, 51);
    // The sensor in the group senses the crate in the group.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sensor->detect(); }, 10000));
    EXPECT_NE(sensor->getProperty(4)->value(), "0");
    Screenshot(QStringLiteral("user_group_unselected"));

    // Picked by its row in the object tree.
    if (!korvelle::test::FindShownNow(QStringLiteral("Cell")))
        ASSERT_TRUE(korvelle::test::ClickItem(korvelle::test::FindByObjectName(QStringLiteral("activityButton_core.layout"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return korvelle::test::FindShown(QStringLiteral("Cell")); }, 3000));
    Settle(4);
    Screenshot(QStringLiteral("user_group_tree"));
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Cell")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            smartaddontest::RenderDrained();
            return frameShown(groupId);
        },
        5000))
        << "the group's local frame";
    EXPECT_EQ(bodyQueue(crate), 51) << "the crate is drawn selected with its group";
    EXPECT_FALSE(frameShown(crate));
    EXPECT_FALSE(frameShown(sensorId)) << "one frame: the group's";
    Settle(8);
    Screenshot(QStringLiteral("user_group_selected"));

    Scene::Get()->clearSelections();
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_FALSE(frameShown(groupId));
    EXPECT_EQ(bodyQueue(crate), plain);

    // The component's editor lists the crate under its other objects; the
    // row's menu does not stay open over an action pane that comes forward.
    QObject* core = vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
    QMetaObject::invokeMethod(core, "addEditor", Q_ARG(QString, QStringLiteral("Cell")),
                              Q_ARG(QString, QStringLiteral("qrc:/smart/EditSmartComponentPane.qml")),
                              Q_ARG(QVariantMap, (QVariantMap{{"name", "Cell"}, {"componentId", groupId}})));
    QQuickItem* crateRow = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto rows = smartaddontest::shownNamed(QStringLiteral("childObjectRow"));
            crateRow = rows.isEmpty() ? nullptr : rows.front();
            return crateRow != nullptr;
        },
        5000));
    EXPECT_TRUE(korvelle::test::MenuClosesWhenAnActionPaneComesForward(crateRow, QStringLiteral("Set as Role")));
    QMetaObject::invokeMethod(core, "removeEditor", Q_ARG(QString, QStringLiteral("Cell")));
}

} // namespace user_component_group_window_test
