// The graphics plug-in in the real main window: its tool group, its
// view-point pane and the Collision Viewer, driven by clicks and keys.
#include "support/CameraFlight.h"
#include "support/MadeComponent.h"
#include "support/MainWindowDriver.h"
#include "support/MenuUnderDialog.h"
#include "support/SceneLooks.h"

#include "app/vantrel/LibrarySeed.h"

#include "plugins/graphics/model/LightModel.h"
#include "plugins/graphics/model/MaterialModel.h"
#include "plugins/graphics/model/MechanismMaterialModel.h"

#include "collision/CollisionSystem.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Body.h"
#include "layout/Part.h"
#include "qmlgui/CameraAnimator.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/StationLogic.h"
#include "sdformat/SdfObject.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "visual/Camera.h"
#include "visual/Scene.h"
#include "visual/Visual.h"
#include "visual/VisualType.h"
#include "visual/VisualStateManager.h"

#include <OgreAxisAlignedBox.h>
#include <OgreCamera.h>
#include <OgreGpuProgramParams.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

#include "qmlgui/model/TreeItemType.h"

#include <gtest/gtest.h>

namespace {

namespace drive = korvelle::test;

// The plug-in's models are its own (the plug-in carries its copy of them):
// the test reads what the panes show and what the collision service holds.
int shownRows(const char* list)
{
    QQuickItem* view = drive::FindByObjectName(QString::fromLatin1(list));
    if (!view)
        return -1;
    return view->property("count").isValid() ? view->property("count").toInt() : view->property("rows").toInt();
}

const std::vector<vtl::collision::CollisionSet>& sets()
{
    return vtl::collision::CollisionSystem::Get()->collisionSets;
}

class GraphicsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir library;
        qputenv("KORVELLE_LIBRARY", library.path().toUtf8());
        vtl::startup::SeedLibrary(std::filesystem::path(KORVELLE_BIN_DIR) / "library", library.path().toStdString());
        window = drive::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                       {QStringLiteral(CONTROLLER_PLUGIN_FILE), QStringLiteral(SIMULATION_PLUGIN_FILE),
                                        QStringLiteral(TASKDATA_PLUGIN_FILE), QStringLiteral(SMART_PLUGIN_FILE),
                                        QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(MODELING_PLUGIN_FILE),
                                        QStringLiteral(GRAPHICS_PLUGIN_FILE)});
        if (!window)
            return;
        static QTemporaryDir folder;
        opened = drive::NewStation(QStringLiteral("Cell"), folder.path());
    }
    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
    }
    void TearDown() override { EXPECT_EQ(drive::TakeQmlWarnings().join(QLatin1Char('\n')).toStdString(), ""); }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
};

TEST_F(GraphicsWindowTest, AViewPointIsCreatedFromThePaneAndDeletedWithUndo)
{
    ASSERT_TRUE(drive::ShowActivity(QStringLiteral("Graphics")));
    drive::Settle();
    ASSERT_TRUE(drive::FindByObjectName(QStringLiteral("graphicsPane")));
    const int before = shownRows("viewPoints");
    ASSERT_GE(before, 0);
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.createViewPoint"));
    drive::Settle();
    ASSERT_EQ(shownRows("viewPoints"), before + 1);
    drive::Screenshot(QStringLiteral("graphics-viewpoint"));
    QQuickItem* row = drive::FindByObjectName(QStringLiteral("viewPoint_%1").arg(before));
    ASSERT_TRUE(row);
    // The row's menu does not stay open over an action pane that comes forward.
    EXPECT_TRUE(drive::MenuClosesWhenAnActionPaneComesForward(row, QStringLiteral("Delete")));
    ASSERT_TRUE(drive::ClickItem(row, Qt::RightButton));
    ASSERT_TRUE(drive::ClickText(QStringLiteral("Delete")));
    drive::Settle();
    EXPECT_EQ(shownRows("viewPoints"), before);
    vtl::CommandManager::inst()->undo();
    drive::Settle();
    EXPECT_EQ(shownRows("viewPoints"), before + 1);
}

TEST_F(GraphicsWindowTest, ACollisionSetIsCreatedInTheViewerSwitchedOffAndRemovedWithUndo)
{
    QQuickItem* create = drive::FindByObjectName(QStringLiteral("createCollisionSet"));
    ASSERT_TRUE(create) << "the Collision Viewer shows";
    const int before = static_cast<int>(sets().size());
    ASSERT_TRUE(drive::ClickItem(create));
    QQuickItem* name = drive::FindByObjectName(QStringLiteral("collisionSetNameField"));
    ASSERT_TRUE(name);
    ASSERT_TRUE(drive::ClickItem(name));
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    for (const char c : std::string("welding cell"))
        QTest::keyClick(window, c);
    drive::Screenshot(QStringLiteral("graphics-collision-editor"));
    ASSERT_TRUE(drive::ClickText(QStringLiteral("OK")));
    drive::Settle();
    ASSERT_EQ(static_cast<int>(sets().size()), before + 1);
    EXPECT_EQ(sets().back().name, "welding cell");
    EXPECT_EQ(shownRows("collisionSetTable"), before + 1);

    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("collisionSetActive_%1").arg(before))));
    drive::Settle();
    EXPECT_FALSE(sets().back().active);
    drive::Screenshot(QStringLiteral("graphics-collision-viewer"));
    ASSERT_TRUE(drive::ClickWhenEnabled(QStringLiteral("deleteCollisionSet")));
    drive::Settle();
    EXPECT_EQ(static_cast<int>(sets().size()), before);
    vtl::CommandManager::inst()->undo();
    drive::Settle();
    ASSERT_EQ(static_cast<int>(sets().size()), before + 1);
    EXPECT_FALSE(sets().back().active) << "the set comes back switched off";
    EXPECT_EQ(shownRows("collisionSetTable"), before + 1);
}

// Delete and Modify wait only for a run to end: without a chosen set they
// stay on and do nothing.
TEST_F(GraphicsWindowTest, DeleteAndModifyStayOnWithoutAChosenSetAndDoNothing)
{
    QQuickItem* remove = drive::FindByObjectName(QStringLiteral("deleteCollisionSet"));
    QQuickItem* modify = drive::FindByObjectName(QStringLiteral("modifyCollisionSet"));
    ASSERT_TRUE(remove && modify) << "the Collision Viewer shows";
    ASSERT_EQ(drive::FindByObjectName(QStringLiteral("collisionViewerPane"))->property("currentRow").toInt(), -1);
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_TRUE(modify->isEnabled());
    drive::HoverAt(window, drive::Centre(remove));
    EXPECT_NE(drive::FindShownTip(QStringLiteral("Delete collision set")), nullptr);
    drive::HoverAt(window, drive::Centre(modify));
    EXPECT_NE(drive::FindShownTip(QStringLiteral("Modify collision set")), nullptr);

    const std::size_t before = sets().size();
    const int steps = vtl::CommandManager::inst()->index();
    ASSERT_TRUE(drive::ClickItem(remove));
    drive::Settle();
    EXPECT_EQ(sets().size(), before);
    EXPECT_EQ(vtl::CommandManager::inst()->index(), steps) << "Delete without a set pushes nothing";
    ASSERT_TRUE(drive::ClickItem(modify));
    drive::Settle();
    EXPECT_EQ(drive::FindByObjectNameNow(QStringLiteral("collisionSetNameField")), nullptr)
        << "Modify without a set opens no editor";
}

QQuickWindow* actionDialog()
{
    return drive::ActionDialog();
}

QQuickItem* paneOf(QQuickWindow* dialog)
{
    return dialog ? dialog->property("pane").value<QQuickItem*>() : nullptr;
}

// The pane of that object name once the action dialog shows it.
QQuickItem* shownPane(const char* objectName)
{
    QQuickWindow* dialog = actionDialog();
    const QString name = QString::fromLatin1(objectName);
    const bool shown = dialog && QTest::qWaitFor([&] {
        return dialog->isVisible() && paneOf(dialog) && paneOf(dialog)->objectName() == name;
    }, 5000);
    return shown ? paneOf(dialog) : nullptr;
}

// Clicks a tool of the Graphics tool group, and the menu entry it opens.
bool clickGraphicsTool(const char* tool, const char* entry = nullptr)
{
    if (!drive::ClickItem(drive::FindByObjectName(QStringLiteral("toolGroupTab_Graphics"))))
        return false;
    if (!drive::ScrollToolIntoView(QString::fromLatin1(tool)) || !drive::ClickWhenEnabled(QString::fromLatin1(tool)))
        return false;
    return !entry || drive::ClickText(QString::fromLatin1(entry));
}

// Drags a slider's handle of a pane to that fraction of its track, as a user sets it.
void setSlider(QQuickItem* pane, const char* objectName, double fraction)
{
    auto* slider = pane->findChild<QQuickItem*>(QString::fromLatin1(objectName));
    ASSERT_TRUE(slider) << objectName;
    auto* handle = slider->property("handle").value<QQuickItem*>();
    ASSERT_TRUE(handle);
    const double padding = slider->property("leftPadding").toDouble();
    const double track = slider->width() - padding - slider->property("rightPadding").toDouble();
    const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    const QPoint end = slider->mapToScene(QPointF(padding + fraction * track, slider->height() / 2)).toPoint();
    QQuickWindow* window = slider->window();
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(window, start + (end - start) * step / 10);
        QTest::qWait(20);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    drive::Settle();
}

// Picks the entry of a pane's list, as a user opens the list and clicks it.
void choose(QQuickItem* pane, const char* objectName, const QString& entry)
{
    auto* box = pane->findChild<QQuickItem*>(QString::fromLatin1(objectName));
    ASSERT_TRUE(box) << objectName;
    for (int attempt = 0; attempt < 3 && box->property("currentText").toString() != entry; ++attempt) {
        ASSERT_TRUE(drive::ClickItem(box));
        drive::Settle();
        static_cast<void>(drive::ClickText(entry));
        static_cast<void>(QTest::qWaitFor([&] { return box->property("currentText").toString() == entry; }, 2000));
    }
    ASSERT_EQ(box->property("currentText").toString(), entry);
}

// The mean grey of the 3D view in a grabbed frame, once the view has drawn
// what was asked of it.
double viewBrightness()
{
    drive::Settle(8);
    QQuickItem* view = drive::FindByObjectName(QStringLiteral("ogreItem"));
    if (!view)
        return -1;
    const QImage image = drive::MainWindow()->grabWindow();
    const qreal ratio = drive::MainWindow()->devicePixelRatio();
    const QRectF area = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
    const QRect pixels = QRect((area.topLeft() * ratio).toPoint(), (area.size() * ratio).toSize()) & image.rect();
    double sum = 0;
    int count = 0;
    for (int y = pixels.top(); y < pixels.bottom(); y += 3)
        for (int x = pixels.left(); x < pixels.right(); x += 3) {
            sum += qGray(image.pixel(x, y));
            ++count;
        }
    return count ? sum / count : -1;
}

// Reads the scene's render objects between two frames.
template <typename Read>
auto readScene(Read read)
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    const std::lock_guard lock(scene->mutex());
    return read(*scene->GetSceneManager());
}

vtl::rob::PosTemplate<float> cameraPosition()
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    const std::lock_guard lock(scene->mutex());
    return vtl::visual::Camera::Get()->getWorldPosition();
}

float distance(const vtl::rob::PosTemplate<float>& a, const vtl::rob::PosTemplate<float>& b)
{
    return QVector3D(a.x - b.x, a.y - b.y, a.z - b.z).length();
}

// The camera's position once a view animation has come to rest.
vtl::rob::PosTemplate<float> restingCamera()
{
    // The flight runs on the animator's clock, between frames.
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest()) << "the camera's flight ends";
    auto last = cameraPosition();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        drive::Settle(4);
        const auto now = cameraPosition();
        const bool resting = distance(now, last) < 0.01f;
        last = now;
        return resting;
    }, 5000)) << "the camera comes to rest";
    return last;
}

// View All, once the scene holds what was made: the visuals are built by
// the render thread's tasks and View All frames what the scene holds when
// it is called, so a task posted now, run after those, is waited for first.
void viewAllOfTheScene()
{
    const auto ran = std::make_shared<std::atomic<bool>>(false);
    vtl::visual::Scene::Get()->addRenderTask([ran] { *ran = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] {
        drive::Settle(1);
        return ran->load();
    }, 5000)) << "the scene runs its tasks";
    vtl::gui::StationDataModel* station = vtl::gui::StationDataModel::Get();
    station->viewAll();
    // The first step of the move may leave the camera where it was.
    EXPECT_TRUE(QTest::qWaitFor([station] { return !station->cameraAnimator()->isAnimating(); }, 5000))
        << "the view comes to rest";
    static_cast<void>(restingCamera());
}

// A box from the Modeling group's Create Solid menu, as a user makes one,
// placed where its pane is told.
bool addBox(const QVector3D& at = {})
{
    if (!drive::ClickText(QStringLiteral("Modeling")) ||
        !drive::ClickItem(drive::FindByObjectName(QStringLiteral("createSolid"))) ||
        !drive::ClickText(QStringLiteral("Box")))
        return false;
    QQuickItem* pose = drive::FindByObjectName(QStringLiteral("poseEditor"));
    if (!pose)
        return false;
    QMetaObject::invokeMethod(pose, "setPos", Q_ARG(QVariant, QVariant::fromValue(at)));
    return drive::ClickWhenEnabled(QStringLiteral("createButton")) &&
           QTest::qWaitFor([] { return !actionDialog()->isVisible(); }, 5000);
}

Ogre::Pass* bodyPass(const char* material)
{
    return Ogre::MaterialManager::getSingleton().getByName(material)->getTechnique(0)->getPass(0);
}

TEST_F(GraphicsWindowTest, LightMaterialAndDisplayChangesShowInTheDrawnFrame)
{
    // A box drawn with the shared body material fills most of the view.
    ASSERT_TRUE(addBox());
    drive::Settle(10);
    viewAllOfTheScene();
    const double plain = viewBrightness();
    ASSERT_GT(plain, 0);

    ASSERT_TRUE(clickGraphicsTool("lightSettings"));
    QQuickItem* lights = shownPane("lightSettingPane");
    ASSERT_TRUE(lights);
    EXPECT_EQ(actionDialog()->property("title").toString(), QStringLiteral("Light Setting"));
    // A second pane's model, made before the change, shows what the scene
    // draws with.
    plugin::graphics::LightModel second;
    setSlider(lights, "ambientSlider", 0.0);
    EXPECT_FLOAT_EQ(lights->findChild<QObject*>(QStringLiteral("lightModel"))->property("ambient").toFloat(), 0.0f);
    EXPECT_FLOAT_EQ(second.ambient(), 0.0f);
    const double unlit = viewBrightness();
    EXPECT_LT(unlit, plain - 3) << "without ambient light the box darkens";
    EXPECT_FLOAT_EQ(readScene([](Ogre::SceneManager& manager) { return manager.getAmbientLight().r; }), 0.0f);
    choose(lights, "lightIndexBox", QStringLiteral("3"));
    ASSERT_TRUE(drive::ClickItem(lights->findChild<QQuickItem*>(QStringLiteral("lightEnabled"))));
    drive::Settle();
    EXPECT_FALSE(readScene([](Ogre::SceneManager& manager) { return manager.getLight("light3")->getVisible(); }));
    EXPECT_TRUE(readScene([](Ogre::SceneManager& manager) { return manager.getLight("light1")->getVisible(); }));
    EXPECT_TRUE(second.enabled());
    second.setLightIndex(3);
    EXPECT_FALSE(second.enabled());
    // Each light has its own values, and a write reaches the light at once.
    second.setLightIndex(2);
    const float diffuse2 = second.diffuse();
    second.setDiffuse(0.7f);
    EXPECT_FLOAT_EQ(readScene([](Ogre::SceneManager& manager) { return manager.getLight("light2")->getDiffuseColour().r; }),
                    0.7f);
    second.setLightIndex(3);
    EXPECT_NE(second.diffuse(), 0.7f);
    second.setLightIndex(2);
    EXPECT_FLOAT_EQ(second.diffuse(), 0.7f);
    second.setDiffuse(diffuse2);
    second.setLightIndex(3);
    // Light 3 shines straight down once its direction is typed.
    for (const auto& [axis, text] : {std::pair{"x", "0"}, std::pair{"y", "0"}, std::pair{"z", "-1"}}) {
        QQuickItem* field = lights->findChild<QQuickItem*>(QStringLiteral("direction_") + QLatin1String(axis));
        ASSERT_TRUE(field && drive::ClickItem(field));
        QTest::keyClick(actionDialog(), Qt::Key_A, Qt::ControlModifier);
        for (const char* c = text; *c; ++c)
            QTest::keyClick(actionDialog(), *c);
        QTest::keyClick(actionDialog(), Qt::Key_Tab);
    }
    drive::Settle();
    const Ogre::Vector3 down = readScene([](Ogre::SceneManager& manager) {
        return manager.getLight("light3")->getParentSceneNode()->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    });
    EXPECT_NEAR(down.z, -1.0f, 1e-4f) << down.x << " " << down.y;
    EXPECT_NEAR(second.direction().z(), -1.0f, 1e-4f);
    drive::Screenshot(QStringLiteral("graphics-light-pane"), actionDialog());
    drive::Screenshot(QStringLiteral("graphics-light-dark"));
    ASSERT_TRUE(drive::ClickItem(lights->findChild<QQuickItem*>(QStringLiteral("lightEnabled"))));
    setSlider(lights, "ambientSlider", 0.3);
    drive::Settle();
    EXPECT_NEAR(readScene([](Ogre::SceneManager& manager) { return manager.getAmbientLight().r; }), 0.3f, 0.05f);
    QMetaObject::invokeMethod(actionDialog(), "close");

    ASSERT_TRUE(clickGraphicsTool("graphicsSettings", "Body Material"));
    QQuickItem* material = shownPane("graphicsSettingPane");
    ASSERT_TRUE(material);
    plugin::graphics::MaterialModel secondMaterial;
    const double unglowing = viewBrightness();
    setSlider(material, "materialEmissive", 1.0);
    EXPECT_GT(viewBrightness(), unglowing + 10) << "a self-lit body draws near white";
    drive::Screenshot(QStringLiteral("graphics-material-emissive"));
    setSlider(material, "materialEmissive", 0.0);
    const double diffuse = viewBrightness();
    setSlider(material, "materialDiffuse", 0.0);
    EXPECT_LT(viewBrightness(), diffuse - 3) << "without diffuse light the box darkens";
    EXPECT_FLOAT_EQ(secondMaterial.diffuse(), 0.0f);
    setSlider(material, "materialDiffuse", 1.0);
    choose(material, "materialCulling", QStringLiteral("CULL_CLOCKWISE"));
    drive::Settle();
    for (const char* name : {"Body", "BodySelected", "BodyHighlighted"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readScene([name](Ogre::SceneManager&) { return bodyPass(name)->getCullingMode(); }),
                  Ogre::CULL_CLOCKWISE);
    }
    EXPECT_EQ(secondMaterial.cullingMode(), int(Ogre::CULL_CLOCKWISE));
    drive::Screenshot(QStringLiteral("graphics-material-pane"), actionDialog());
    choose(material, "materialCulling", QStringLiteral("CULL_NONE"));
    QMetaObject::invokeMethod(actionDialog(), "close");

    // The mechanism materials' shader draws with none of the shading
    // parameters: the pane shows their defaults, its controls on (a write
    // then changes nothing); exposure waits for HDR.
    ASSERT_TRUE(clickGraphicsTool("graphicsSettings", "Mechanism Material"));
    QQuickItem* mechanism = shownPane("mechanismMaterialPane");
    ASSERT_TRUE(mechanism);
    EXPECT_EQ(actionDialog()->property("title").toString(), QStringLiteral("Mechanism Material"));
    QQuickItem* baseColour = mechanism->findChild<QQuickItem*>(QStringLiteral("baseColorButton"));
    ASSERT_TRUE(baseColour);
    EXPECT_TRUE(baseColour->isEnabled());
    EXPECT_TRUE(mechanism->findChild<QQuickItem*>(QStringLiteral("roughnessSlider"))->isEnabled());
    EXPECT_TRUE(mechanism->findChild<QQuickItem*>(QStringLiteral("emissiveButton"))->isEnabled());
    QQuickItem* hdr = mechanism->findChild<QQuickItem*>(QStringLiteral("hdrCheckBox"));
    QQuickItem* exposure = mechanism->findChild<QQuickItem*>(QStringLiteral("exposureSlider"));
    ASSERT_TRUE(hdr && exposure);
    EXPECT_TRUE(hdr->isEnabled());
    EXPECT_FALSE(hdr->property("checked").toBool());
    EXPECT_FALSE(exposure->isEnabled()) << "exposure only while HDR is on";
    // Its program has an alpha, which the model writes; the pane leaves the
    // control disabled, since the pass does not blend.
    plugin::graphics::MechanismMaterialModel secondMechanism;
    EXPECT_FALSE(secondMechanism.parameters().contains(QStringLiteral("alpha")));
    EXPECT_FALSE(mechanism->findChild<QQuickItem*>(QStringLiteral("alphaSlider"))->isEnabled());
    const auto alphaOfMechanism = [] {
        return readScene([](Ogre::SceneManager&) {
            const auto params = bodyPass("Mechanism")->getFragmentProgramParameters();
            return *params->getFloatPointer(params->_findNamedConstantDefinition("alpha")->physicalIndex);
        });
    };
    secondMechanism.setAlpha(0.5f);
    EXPECT_FLOAT_EQ(alphaOfMechanism(), 0.5f);
    EXPECT_FLOAT_EQ(secondMechanism.alpha(), 0.5f);
    secondMechanism.setAlpha(1.0f);
    EXPECT_FLOAT_EQ(alphaOfMechanism(), 1.0f);
    drive::Screenshot(QStringLiteral("graphics-mechanism-material"), actionDialog());
    QMetaObject::invokeMethod(actionDialog(), "close");

    ASSERT_TRUE(clickGraphicsTool("setDisplayStyle", "Display Mode"));
    QQuickItem* modes = shownPane("setDisplayModePane");
    ASSERT_TRUE(modes);
    const double shaded = viewBrightness();
    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("displayMode_2"))));
    const double wire = viewBrightness();
    EXPECT_GT(std::abs(wire - shaded), 3) << "a wire frame draws no faces";
    drive::Screenshot(QStringLiteral("graphics-wire-frame"));
    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("displayMode_0"))));
    EXPECT_NEAR(viewBrightness(), shaded, 3);
    QMetaObject::invokeMethod(actionDialog(), "close");
}

// The 3D view's part of a grabbed frame, once the view has drawn what was
// asked of it.
QImage viewPicture()
{
    drive::Settle(8);
    QQuickItem* view = drive::FindByObjectName(QStringLiteral("ogreItem"));
    if (!view)
        return {};
    const QImage image = drive::MainWindow()->grabWindow();
    const qreal ratio = drive::MainWindow()->devicePixelRatio();
    const QRectF area = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
    return image.copy(QRect((area.topLeft() * ratio).toPoint(), (area.size() * ratio).toSize()) & image.rect());
}

// The share of pixels (every second one each way) whose grey differs by
// more than a trace between two pictures of the view.
double changedShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1;
    int changed = 0;
    int count = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2) {
            changed += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 24;
            ++count;
        }
    return count ? double(changed) / count : 0;
}

// A middle drag across the view's centre, as a user orbits.
void orbit(int dx)
{
    QQuickItem* view = drive::FindByObjectName(QStringLiteral("ogreItem"));
    ASSERT_TRUE(view);
    QQuickWindow* window = drive::MainWindow();
    const QPointF centre = view->mapToScene(QPointF(view->width() / 2, view->height() / 2));
    auto send = [window](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at) {
        QMouseEvent event(type, at, at, window->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QGuiApplication::sendEvent(window, &event);
        QTest::qWait(20);
    };
    send(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, centre);
    for (int step = 1; step <= 5; ++step)
        send(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, centre + QPointF(dx * step / 5.0, 0));
    send(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, centre + QPointF(dx, 0));
    static_cast<void>(restingCamera());
}

// Triangulation draws each triangle's edges in the body's colour where the
// wire frame draws the body's edges alone; the view goes on following the
// camera and the station in that mode.
TEST_F(GraphicsWindowTest, TriangulationDrawsTheTriangleEdgesOfTheMeshes)
{
    ASSERT_TRUE(addBox(QVector3D(0, 600, 0)));
    drive::Settle(10);
    viewAllOfTheScene();
    ASSERT_TRUE(clickGraphicsTool("setDisplayStyle", "Display Mode"));
    ASSERT_TRUE(shownPane("setDisplayModePane"));
    const QImage shadedPicture = viewPicture();
    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("displayMode_2"))));
    const QImage wirePicture = viewPicture();
    const double wire = viewBrightness();
    drive::Screenshot(QStringLiteral("graphics-mode-wire-frame"));
    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("displayMode_3"))));
    const QImage trianglesPicture = viewPicture();
    const double triangles = viewBrightness();
    drive::Screenshot(QStringLiteral("graphics-mode-triangulation"));
    EXPECT_GT(triangles, wire + 0.2) << "the triangles' edges draw in the body's light colour";
    // The diagonals of the box's faces are lines of their own, drawn where
    // neither the wire frame nor the filled faces draw any.
    EXPECT_GT(changedShare(trianglesPicture, wirePicture), 0.002) << "the triangles' edges are drawn";
    EXPECT_GT(changedShare(trianglesPicture, shadedPicture), 0.02) << "the faces are not filled";
    QMetaObject::invokeMethod(actionDialog(), "close");

    // The picture follows an orbit of the camera in this mode.
    const auto eye = cameraPosition();
    ASSERT_NO_FATAL_FAILURE(orbit(160));
    EXPECT_GT(distance(cameraPosition(), eye), 1.0f) << "the camera orbits";
    const QImage orbited = viewPicture();
    drive::Screenshot(QStringLiteral("graphics-triangulation-orbited"));
    EXPECT_GT(changedShare(orbited, trianglesPicture), 0.004) << "the view draws the turned camera";

    // A new station after a close shows nothing of the old one: the same
    // view of an empty station as the shaded mode draws it.
    ASSERT_TRUE(drive::CloseStationUnsaved());
    static QTemporaryDir folder;
    ASSERT_TRUE(drive::NewStation(QStringLiteral("Next"), folder.path()));
    const QImage emptied = viewPicture();
    drive::Screenshot(QStringLiteral("graphics-triangulation-new-station"));
    EXPECT_GT(changedShare(emptied, orbited), 0.004) << "the old box is gone from the view";
    ASSERT_TRUE(clickGraphicsTool("setDisplayStyle", "Display Mode"));
    ASSERT_TRUE(shownPane("setDisplayModePane"));
    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("displayMode_0"))));
    QMetaObject::invokeMethod(actionDialog(), "close");
    EXPECT_LT(changedShare(viewPicture(), emptied), 0.002) << "an empty station draws alike in every mode";
}

// The camera's projection and its orthographic window's height, read
// between two frames.
std::pair<Ogre::ProjectionType, float> projection()
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    const std::lock_guard lock(scene->mutex());
    const Ogre::Camera* camera = vtl::visual::Camera::Get()->ogreCamera();
    return {camera->getProjectionType(), camera->getOrthoWindowHeight()};
}

TEST_F(GraphicsWindowTest, AnOrthographicViewShowsTheBoxAndZoomsWithTheWheel)
{
    ASSERT_TRUE(addBox());
    drive::Settle(10);
    viewAllOfTheScene();
    const double perspective = viewBrightness();

    ASSERT_TRUE(clickGraphicsTool("setDisplayStyle", "Projection"));
    QQuickItem* pane = shownPane("setProjectionPane");
    ASSERT_TRUE(pane);
    EXPECT_TRUE(drive::FindByObjectName(QStringLiteral("projectionPerspective"))->property("checked").toBool());
    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("projectionOrthographic"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return projection().first == Ogre::PT_ORTHOGRAPHIC; }, 5000));
    const double orthographic = viewBrightness();
    // The view keeps the box about its size at the focal point: what is
    // drawn changes a little, not to an empty floor.
    EXPECT_NEAR(orthographic, perspective, 25);
    drive::Screenshot(QStringLiteral("graphics-orthographic"));

    // A turn of the wheel over the view moves the eye, and the window follows.
    const float before = projection().second;
    QQuickItem* view = drive::FindByObjectName(QStringLiteral("ogreItem"));
    ASSERT_TRUE(view);
    const QPointF centre = view->mapToScene(QPointF(view->width() / 2, view->height() / 2));
    QWheelEvent wheel(centre, drive::MainWindow()->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(drive::MainWindow(), &wheel);
    static_cast<void>(restingCamera());
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(projection().second - before) > 1e-3f * before; }, 5000))
        << "orthographic height " << before;

    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("projectionPerspective"))));
    EXPECT_TRUE(QTest::qWaitFor([] { return projection().first == Ogre::PT_PERSPECTIVE; }, 5000));
    QMetaObject::invokeMethod(actionDialog(), "close");
}

TEST_F(GraphicsWindowTest, StatisticsShowTheTotalsOfTheDrawnParts)
{
    ASSERT_TRUE(addBox());
    ASSERT_TRUE(addBox());
    ASSERT_TRUE(clickGraphicsTool("graphicsStatistics"));
    QQuickItem* pane = shownPane("graphicsStatisticsPane");
    ASSERT_TRUE(pane);
    drive::Settle();
    auto cell = [](int row, const char* role) {
        QQuickItem* item = drive::FindByObjectName(QStringLiteral("statisticsCell_%1_%2").arg(row).arg(QLatin1String(role)));
        return item ? item->property("text").toString() : QString();
    };
    // Each box has one body of six faces: half of the totals.
    EXPECT_EQ(cell(0, "name"), QStringLiteral("Total: %1 parts").arg(shownRows("statisticsList") - 1));
    const int boxes = shownRows("statisticsList") - 1;
    ASSERT_GE(boxes, 2);
    EXPECT_EQ(cell(0, "faces"), QString::number(6 * boxes));
    const QString share = QString::number(100.0 / boxes, 'f', 1);
    EXPECT_EQ(cell(1, "bodies"), QStringLiteral("1(%1%)").arg(share));
    EXPECT_EQ(cell(boxes, "faces"), QStringLiteral("6(%1%)").arg(share));
    drive::Screenshot(QStringLiteral("graphics-statistics"), actionDialog());
    QMetaObject::invokeMethod(actionDialog(), "close");
}

// The plug-in's own view-point model, as the window's QML sees it.
QObject* viewPointModel()
{
    QQmlEngine* engine = qmlEngine(drive::MainWindow()->contentItem());
    return engine ? engine->rootContext()->contextProperty(QStringLiteral("graphicsModel")).value<QObject*>() : nullptr;
}

TEST_F(GraphicsWindowTest, TheViewPointToolsMoveToAndUpdateThePickedViewPoint)
{
    QObject* tree = viewPointModel();
    ASSERT_TRUE(tree);
    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("toolGroupTab_Graphics"))));
    drive::Settle();
    QQuickItem* moveTo = drive::FindByObjectName(QStringLiteral("movetoViewpoint"));
    QQuickItem* update = drive::FindByObjectName(QStringLiteral("updateViewpoint"));
    ASSERT_TRUE(moveTo && update);
    tree->setProperty("viewpointSelected", false);
    drive::Settle();
    EXPECT_FALSE(moveTo->isEnabled()) << "no view point is picked";
    EXPECT_FALSE(update->isEnabled());

    ASSERT_TRUE(drive::ShowActivity(QStringLiteral("Graphics")));
    drive::Settle();
    const int before = shownRows("viewPoints");
    const auto saved = cameraPosition();
    ASSERT_TRUE(drive::ClickWhenEnabled(QStringLiteral("createViewpoint")));
    drive::Settle();
    ASSERT_EQ(shownRows("viewPoints"), before + 1) << "the tool creates a view point";
    auto* items = qobject_cast<QAbstractItemModel*>(tree);
    ASSERT_TRUE(items);
    const QString created = items->index(items->rowCount() - 1, 0).data(Qt::DisplayRole).toString();
    EXPECT_TRUE(created.startsWith(QStringLiteral("Viewpoint_"))) << created.toStdString();
    QQuickItem* row = drive::FindShown(created);
    ASSERT_TRUE(row) << created.toStdString();
    ASSERT_TRUE(drive::ClickItem(row));
    drive::Settle();
    ASSERT_TRUE(tree->property("viewpointSelected").toBool());
    EXPECT_TRUE(moveTo->isEnabled());
    // The picked view point is the system-wide tree selection, which the
    // menus and the Delete key act on.
    {
        QQmlEngine* engine = qmlEngine(drive::MainWindow()->contentItem());
        QObject* hub = engine->rootContext()->contextProperty(QStringLiteral("treeSelectionModel")).value<QObject*>();
        ASSERT_TRUE(hub);
        bool single = false;
        vtl::gui::TreeItemType type{};
        uint id = 0;
        QMetaObject::invokeMethod(hub, "hasSingleSelection", Q_RETURN_ARG(bool, single));
        ASSERT_TRUE(single);
        QMetaObject::invokeMethod(hub, "getSelectedType", Q_RETURN_ARG(vtl::gui::TreeItemType, type));
        QMetaObject::invokeMethod(hub, "getSelectedId", Q_RETURN_ARG(uint, id));
        EXPECT_EQ(type, vtl::gui::TreeItemType::ViewPoint);
        EXPECT_EQ(id, items->index(items->rowCount() - 1, 0).data(Qt::UserRole).toUInt());
        EXPECT_EQ(tree->property("activeViewpointId").toUInt(), id);
    }
    drive::Screenshot(QStringLiteral("graphics-viewpoint-picked"));

    // Turned away, Move to brings the camera back to the view point.
    vtl::gui::StationDataModel::Get()->viewTop();
    const auto top = restingCamera();
    ASSERT_GT(distance(top, saved), 1);
    const int steps = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(drive::ClickWhenEnabled(QStringLiteral("movetoViewpoint")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return distance(cameraPosition(), saved) < 1; }, 5000))
        << "the camera is back at the view point";
    EXPECT_EQ(vtl::CommandManager::inst()->count(), steps + 1);
    drive::Screenshot(QStringLiteral("graphics-moved-to-viewpoint"));

    // Update gives the view point the camera's pose of now: the top view.
    // (A view is framed from where the camera is when it is asked for: the
    // flight back ends first.)
    static_cast<void>(restingCamera());
    vtl::gui::StationDataModel::Get()->viewTop();
    ASSERT_LT(distance(restingCamera(), top), 1);
    ASSERT_TRUE(drive::ClickWhenEnabled(QStringLiteral("updateViewpoint")));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), steps + 2) << "the update is one undo step";
    vtl::gui::StationDataModel::Get()->viewFront();
    ASSERT_GT(distance(restingCamera(), top), 1);
    ASSERT_TRUE(drive::ClickWhenEnabled(QStringLiteral("movetoViewpoint")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return distance(cameraPosition(), top) < 1; }, 5000))
        << "the view point now holds the top view";
}

// Where the camera looks, in world coordinates.
vtl::rob::Vec3f viewDirection()
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    const std::lock_guard lock(scene->mutex());
    return vtl::visual::Camera::Get()->getWorldRotation() * vtl::rob::Vec3f(0, 0, -1);
}

TEST_F(GraphicsWindowTest, TheStandardViewToolsTurnTheCameraAndViewAllBringsItBack)
{
    const struct {
        const char* tool;
        vtl::rob::Vec3f direction;
    } views[] = {{"viewTop", {0, 0, -1}},   {"viewBottom", {0, 0, 1}}, {"viewFront", {-1, 0, 0}},
                 {"viewBack", {1, 0, 0}},   {"viewLeft", {0, 1, 0}},   {"viewRight", {0, -1, 0}},
                 {"viewIsometric", vtl::rob::Vec3f(-1, -1, -1) * (1 / std::sqrt(3.0f))}};
    for (const auto& view : views) {
        SCOPED_TRACE(view.tool);
        ASSERT_TRUE(clickGraphicsTool(view.tool));
        static_cast<void>(restingCamera());
        const vtl::rob::Vec3f seen = viewDirection();
        EXPECT_GT(seen.dot(view.direction), 0.999f) << seen.x << " " << seen.y << " " << seen.z;
    }
    drive::Screenshot(QStringLiteral("graphics-view-isometric"));

    // Flown far off, View All comes back to the view of the station.
    const auto target = vtl::visual::Scene::Get()->getViewAllPose().pos;
    auto away = vtl::gui::StationDataModel::Get()->cameraAnimator()->targetPose();
    away.pos = away.pos + vtl::rob::PosTemplate<float>(20000, 20000, 20000).toVec3();
    vtl::gui::StationDataModel::Get()->animateCameraTo(away);
    ASSERT_GT(distance(restingCamera(), target), 1000);
    ASSERT_TRUE(clickGraphicsTool("viewAll"));
    EXPECT_LT(distance(restingCamera(), target), 1);
    drive::Screenshot(QStringLiteral("graphics-view-all"));
}

TEST_F(GraphicsWindowTest, TheOptionsPageSetsTheFloorNormalAndShowsTheFrameTime)
{
    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("optionsButton"))));
    ASSERT_TRUE(drive::ClickText(QStringLiteral("Graphics Options")));
    drive::Settle();
    QQuickItem* page = drive::FindByObjectName(QStringLiteral("graphicsOptionPage"));
    ASSERT_TRUE(page);
    QQuickItem* floor = drive::FindByObjectName(QStringLiteral("floorNormalDirection"));
    ASSERT_TRUE(floor);
    QQuickItem* view = drive::FindByObjectName(QStringLiteral("ogreItem"));
    EXPECT_EQ(floor->property("currentText").toString(),
              QStringList({"X", "Y", "Z"}).value(view->property("gridNormalDir").toInt()));
    QQuickItem* frameTime = drive::FindByObjectName(QStringLiteral("showFrameTime"));
    ASSERT_TRUE(frameTime);
    EXPECT_FALSE(frameTime->property("checked").toBool());
    ASSERT_TRUE(drive::ClickItem(frameTime));
    drive::Settle(8);
    QQuickItem* text = drive::FindByObjectName(QStringLiteral("frameTimeText"));
    ASSERT_TRUE(text) << "the frame time shows over the 3D view";
    EXPECT_TRUE(text->property("text").toString().startsWith(QStringLiteral("frame time: ")));
    EXPECT_TRUE(text->property("text").toString().endsWith(QStringLiteral(" ms")));
    drive::Screenshot(QStringLiteral("graphics-options"));
    // It stays over the view, in sight, once the dialog is closed, and
    // beside an activity's pane.
    ASSERT_TRUE(drive::ClickText(QStringLiteral("Close")));
    ASSERT_TRUE(drive::ShowLayoutTree());
    drive::Settle(8);
    const QRectF shown = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
    const QRectF drawn = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
    EXPECT_TRUE(drawn.contains(shown));
    // Over the view's lower left corner, in white: found in the drawn frame.
    EXPECT_EQ(text->parentItem(), view);
    const qreal ratio = drive::MainWindow()->devicePixelRatio();
    EXPECT_EQ(text->x(), 5);
    EXPECT_EQ(text->y(), (view->height() - 20) * ratio);
    const QImage picture = viewPicture();
    const QRect corner = QRectF(QPointF(5, (view->height() - 20) * ratio) * ratio,
                                QSizeF(text->width(), text->height()) * ratio).toRect() & picture.rect();
    const auto isWhite = [](QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200; };
    int white = 0;
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x)
            white += isWhite(picture.pixel(x, y));
    EXPECT_GT(white, 40) << "the text is drawn at the lower left";
    QQuickItem* side = drive::FindByObjectNameNow(QStringLiteral("sidePane"));
    ASSERT_TRUE(side && side->isVisible());
    EXPECT_FALSE(side->mapRectToScene(QRectF(0, 0, side->width(), side->height())).intersects(shown))
        << "the activity pane does not hide it";
    drive::Screenshot(QStringLiteral("graphics-frame-time"));
    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("activityButton_core.layout"))));
    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("optionsButton"))));
    drive::Settle();
    ASSERT_TRUE(drive::ClickItem(frameTime));
    drive::Settle();
    EXPECT_FALSE(drive::FindByObjectNameNow(QStringLiteral("frameTimeText")));
    ASSERT_TRUE(drive::ClickText(QStringLiteral("Close")));
}

// The options page built before the 3D view exists keeps its controls on;
// a choice then has no view to go to and changes nothing.
TEST_F(GraphicsWindowTest, TheOptionsPageBuiltBeforeTheViewKeepsItsControlsOn)
{
    QQmlEngine* engine = qmlEngine(drive::MainWindow()->contentItem());
    ASSERT_TRUE(engine);
    QQmlContext context(engine->rootContext());
    context.setContextProperty(QStringLiteral("ogreitem"), QVariant::fromValue<QObject*>(nullptr));
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/graphics/GraphicsOptionPage.qml")));
    std::unique_ptr<QObject> page(component.create(&context));
    ASSERT_TRUE(page) << component.errorString().toStdString();
    auto* floor = page->findChild<QQuickItem*>(QStringLiteral("floorNormalDirection"));
    auto* frameTime = page->findChild<QQuickItem*>(QStringLiteral("showFrameTime"));
    ASSERT_TRUE(floor && frameTime);
    EXPECT_TRUE(floor->isEnabled());
    EXPECT_TRUE(frameTime->isEnabled());
    QMetaObject::invokeMethod(floor, "activated", Q_ARG(int, 0));
    frameTime->setProperty("checked", true);
    frameTime->setProperty("checked", false);
}

TEST_F(GraphicsWindowTest, TheStylePaneResetsTheFrameSizes)
{
    ASSERT_TRUE(clickGraphicsTool("editStyle"));
    QQuickItem* pane = shownPane("editObjectStyle");
    ASSERT_TRUE(pane);
    EXPECT_EQ(actionDialog()->property("title").toString(), QStringLiteral("Edit Object Style"));
    QQuickItem* view = drive::FindByObjectName(QStringLiteral("ogreItem"));
    const int defaultSize = view->property("frameSize").toInt();
    choose(pane, "styleSize_frameSize", QStringLiteral("100"));
    EXPECT_EQ(view->property("frameSize").toInt(), 100);
    drive::Screenshot(QStringLiteral("graphics-style-pane"), actionDialog());
    ASSERT_TRUE(drive::ClickItem(pane->findChild<QQuickItem*>(QStringLiteral("resetFrameStyle"))));
    drive::Settle();
    EXPECT_EQ(view->property("frameSize").toInt(), defaultSize);
    EXPECT_EQ(pane->findChild<QQuickItem*>(QStringLiteral("styleSize_frameSize"))->property("currentText").toString(),
              QString::number(defaultSize));
    QMetaObject::invokeMethod(actionDialog(), "close");
}

// The id of the station object of that name; 0 for none.
unsigned objectNamed(const std::string& name)
{
    unsigned found = 0;
    sdf::SdfManager::ForEach([&](unsigned id, sdf::SdfObject* object) {
        if (object->getName() == name)
            found = id;
    });
    return found;
}

// Types into the focused field of the main window, over what it held.
void retype(const std::string& text)
{
    QTest::keyClick(drive::MainWindow(), Qt::Key_A, Qt::ControlModifier);
    for (const char c : text)
        QTest::keyClick(drive::MainWindow(), c);
}

// Picks a station object in the layout tree while the set editor is open
// and adds it to the editor's group.
bool pickIntoGroup(const QString& name, int group)
{
    return drive::ClickItem(drive::FindByObjectName(QStringLiteral("collisionGroup_%1").arg(group))) &&
           drive::ShowLayoutTree() && drive::ClickItem(drive::FindShown(name, QStringLiteral("nodeText"))) &&
           drive::ClickWhenEnabled(QStringLiteral("pickObject"));
}

TEST_F(GraphicsWindowTest, ACollisionSetIsRenamedModifiedAndKeptThroughSaveAndReload)
{
    ASSERT_TRUE(addBox());
    ASSERT_TRUE(addBox());
    const unsigned first = objectNamed("Part_1");
    const unsigned second = objectNamed("Part_2");
    ASSERT_TRUE(first && second);
    auto* commands = vtl::CommandManager::inst();
    const int before = static_cast<int>(sets().size());

    ASSERT_TRUE(drive::ClickWhenEnabled(QStringLiteral("createCollisionSet")));
    ASSERT_TRUE(pickIntoGroup(QStringLiteral("Part_1"), 0));
    ASSERT_TRUE(pickIntoGroup(QStringLiteral("Part_2"), 1));
    QQuickItem* field = drive::FindByObjectName(QStringLiteral("collisionSetNameField"));
    // The editor is a window of its own: the keys go to it once it has the
    // focus.
    ASSERT_TRUE(drive::TypeInto(field, QStringLiteral("cell guard")));
    ASSERT_EQ(field->property("text").toString(), QStringLiteral("cell guard"));
    drive::Screenshot(QStringLiteral("graphics-collision-groups"));
    ASSERT_TRUE(drive::ClickText(QStringLiteral("OK")));
    drive::Settle();
    ASSERT_EQ(static_cast<int>(sets().size()), before + 1);
    EXPECT_EQ(sets().back().name, "cell guard");
    EXPECT_EQ(sets().back().groups[0], std::vector<std::uint32_t>{first});
    EXPECT_EQ(sets().back().groups[1], std::vector<std::uint32_t>{second});

    // Switching off and renaming in place take no undo step.
    const int steps = commands->count();
    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("collisionSetActive_%1").arg(before))));
    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("collisionSetName_%1").arg(before))));
    retype("guarded cell");
    QTest::keyClick(drive::MainWindow(), Qt::Key_Return);
    drive::Settle();
    EXPECT_FALSE(sets().back().active);
    EXPECT_EQ(sets().back().name, "guarded cell");
    EXPECT_EQ(commands->count(), steps);

    // Modify keeps the set switched off.
    ASSERT_TRUE(drive::ClickWhenEnabled(QStringLiteral("modifyCollisionSet")));
    QQuickItem* name = drive::FindByObjectName(QStringLiteral("collisionSetNameField"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("guarded cell"));
    ASSERT_TRUE(drive::TypeInto(name, QStringLiteral("guarded cell 2")));
    ASSERT_TRUE(drive::ClickText(QStringLiteral("OK")));
    drive::Settle();
    ASSERT_EQ(static_cast<int>(sets().size()), before + 1);
    EXPECT_EQ(sets().back().name, "guarded cell 2");
    EXPECT_TRUE(sets().back().active) << "a modified set comes back switched on";
    QQuickItem* box = drive::FindByObjectName(QStringLiteral("collisionSetActive_%1").arg(before));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->property("checked").toBool());
    EXPECT_EQ(sets().back().groups[1], std::vector<std::uint32_t>{second});
    EXPECT_EQ(commands->count(), steps + 1);

    // Saved, closed and opened again, the set is there as it was left.
    ASSERT_TRUE(drive::ClickWhenEnabled(QStringLiteral("saveStationButton")));
    const QString file = QString::fromStdString(vtl::GetStationFile().string());
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation")), QVariant(true));
    drive::Settle(6);
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"), {file, false}), QVariant(true));
    drive::Settle(10);
    ASSERT_EQ(static_cast<int>(sets().size()), before + 1);
    EXPECT_EQ(sets().back().name, "guarded cell 2");
    EXPECT_TRUE(sets().back().active);
    EXPECT_EQ(sets().back().groups[0], std::vector<std::uint32_t>{first});
    EXPECT_EQ(sets().back().groups[1], std::vector<std::uint32_t>{second});
    QQuickItem* shown = drive::FindByObjectName(QStringLiteral("collisionSetName_%1").arg(before));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->property("text").toString(), QStringLiteral("guarded cell 2"));
    drive::Screenshot(QStringLiteral("graphics-collision-reloaded"));
}

// The rows of the Collision Viewer's message list, as "part | with part".
QStringList messageRows()
{
    QStringList rows;
    QQuickItem* list = drive::FindByObjectNameNow(QStringLiteral("collisionMessages"));
    auto* model = list ? list->property("model").value<QAbstractItemModel*>() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString() + QStringLiteral(" | ") + model->index(row, 1).data().toString();
    return rows;
}

// The ids of the bodies named "Body" in the station.
std::vector<unsigned> bodies()
{
    std::vector<unsigned> ids;
    sdf::SdfManager::ForEach([&](unsigned id, sdf::SdfObject* object) {
        if (object->getName() == "Body")
            ids.push_back(id);
    });
    return ids;
}

// Whether a body's faces and its wire frame are drawn, read between two frames.
std::pair<bool, bool> bodyDrawn(unsigned bodyId)
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    const std::lock_guard lock(scene->mutex());
    if (!scene->HasVisual(bodyId))
        return {false, false};
    vtl::visual::Visual* solid = scene->GetVisual(bodyId);
    bool wire = false;
    for (vtl::visual::Visual* child : solid->getChildren())
        if (child->isType(vtl::VisualType::WireFrame))
            wire = child->isVisible();
    return {solid->isVisible(), wire};
}

// The eye of a row of the Layout tree.
QQuickItem* eyeOfRow(const QString& text)
{
    for (QQuickItem* item = drive::FindShown(text); item; item = item->parentItem())
        if (auto* eye = item->findChild<QQuickItem*>(QStringLiteral("visibleCheckBox")))
            return eye;
    return nullptr;
}

// The image the eye shows: its box's indicator.
QString eyeImage(QQuickItem* eye)
{
    auto* image = eye->property("indicator").value<QQuickItem*>();
    return image ? image->property("source").toString() : QString();
}

// The display style pane, opened from the Graphics tools.
QQuickItem* openDisplayModes()
{
    return clickGraphicsTool("setDisplayStyle", "Display Mode") ? shownPane("setDisplayModePane") : nullptr;
}

bool modeChecked(int mode)
{
    QQuickItem* button = drive::FindByObjectName(QStringLiteral("displayMode_%1").arg(mode));
    return button && button->property("checked").toBool();
}

// A part hidden with its eye in the Layout tree stays hidden whatever the
// display mode; shown again, it is drawn as the mode draws bodies. The
// display style pane opens with the current mode chosen.
TEST_F(GraphicsWindowTest, ADisplayModeKeepsHiddenPartsHiddenAndThePaneShowsTheCurrentMode)
{
    ASSERT_TRUE(addBox());
    ASSERT_TRUE(addBox(QVector3D(400, 0, 0)));
    const unsigned hiddenBody = sdf::SdfManager::Get<vtl::layout::Part>(objectNamed("Part_1"))->getBodies().front()->getId();
    const unsigned shownBody = sdf::SdfManager::Get<vtl::layout::Part>(objectNamed("Part_2"))->getBodies().front()->getId();
    drive::Settle(10);
    viewAllOfTheScene();
    ASSERT_TRUE(drive::ShowLayoutTree());
    drive::Settle(4);
    QQuickItem* eye = eyeOfRow(QStringLiteral("Part_1"));
    ASSERT_TRUE(eye);
    ASSERT_TRUE(drive::ClickItem(eye));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bodyDrawn(hiddenBody).first; }, 5000));
    EXPECT_TRUE(eyeImage(eye).endsWith(QStringLiteral("invisible.svg")));

    ASSERT_TRUE(openDisplayModes());
    EXPECT_TRUE(modeChecked(0)) << "the pane shows Shading, the mode the view draws in";
    struct Mode {
        int mode;
        bool faces;
        bool edges;
    };
    for (const Mode& m : {Mode{3, true, false}, Mode{1, true, true}, Mode{2, false, true}, Mode{0, true, false}}) {
        SCOPED_TRACE(m.mode);
        ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("displayMode_%1").arg(m.mode))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return bodyDrawn(shownBody) == std::pair(m.faces, m.edges); }, 5000));
        drive::Settle(4);
        EXPECT_EQ(bodyDrawn(hiddenBody), std::pair(false, false)) << "the hidden part stays hidden";
        QMetaObject::invokeMethod(actionDialog(), "close");
        // Opened again, the pane shows the mode just chosen.
        ASSERT_TRUE(openDisplayModes());
        EXPECT_TRUE(modeChecked(m.mode));
    }
    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("displayMode_2"))));
    QMetaObject::invokeMethod(actionDialog(), "close");
    drive::Screenshot(QStringLiteral("graphics-wire-frame-with-a-hidden-part"));
    EXPECT_TRUE(eyeImage(eye).endsWith(QStringLiteral("invisible.svg")));

    // Shown again in the wire frame: its edges, not its faces.
    ASSERT_TRUE(drive::ClickItem(eyeOfRow(QStringLiteral("Part_1"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bodyDrawn(hiddenBody) == std::pair(false, true); }, 5000))
        << bodyDrawn(hiddenBody).first << bodyDrawn(hiddenBody).second;
    ASSERT_TRUE(openDisplayModes());
    ASSERT_TRUE(drive::ClickItem(drive::FindByObjectName(QStringLiteral("displayMode_0"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bodyDrawn(hiddenBody) == std::pair(true, false); }, 5000));
    QMetaObject::invokeMethod(actionDialog(), "close");
}

TEST_F(GraphicsWindowTest, APartDrivenIntoAFixtureIsReportedHighlightedAndPausesTheRun)
{
    ASSERT_TRUE(addBox());
    ASSERT_TRUE(addBox(QVector3D(400, 0, 0)));
    const unsigned part = objectNamed("Part_1");
    const unsigned fixture = objectNamed("Part_2");
    ASSERT_TRUE(part && fixture);

    // A mover drives the first box along x into the second.
    const unsigned moverId = korvelle::test::InvokeAndFindComponent(
        QStringLiteral("vtl.createSmartComponent"),
        {vtl::smartcomp::StationLogic::inst()->getId(), QStringLiteral("LinearMover")});
    auto* mover = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(moverId);
    ASSERT_TRUE(mover);
    mover->setPropertyValue(1, std::to_string(part));
    mover->setPropertyValue(3, "400");
    mover->setStaticSignalValue(11, 1);

    // The pair as a collision set, and stop on collision, through the viewer.
    ASSERT_TRUE(drive::ClickWhenEnabled(QStringLiteral("createCollisionSet")));
    ASSERT_TRUE(pickIntoGroup(QStringLiteral("Part_1"), 0));
    ASSERT_TRUE(pickIntoGroup(QStringLiteral("Part_2"), 1));
    ASSERT_TRUE(drive::ClickText(QStringLiteral("OK")));
    ASSERT_TRUE(drive::ClickWhenEnabled(QStringLiteral("collisionOptions")));
    QQuickItem* stop = drive::FindByObjectName(QStringLiteral("stopOnCollision"));
    ASSERT_TRUE(stop);
    if (!stop->property("checked").toBool())
        ASSERT_TRUE(drive::ClickItem(stop));
    ASSERT_TRUE(drive::ClickText(QStringLiteral("OK")));
    drive::Settle();
    viewAllOfTheScene();

    ASSERT_TRUE(drive::ClickText(QStringLiteral("Simulation")));
    ASSERT_TRUE(drive::ClickWhenEnabled(QStringLiteral("startSimulation")));
    ASSERT_TRUE(QTest::qWaitFor([] { return !messageRows().isEmpty(); }, 20000)) << "the boxes meet";
    EXPECT_EQ(messageRows().front(), QStringLiteral("Part_1 | Part_2")) << messageRows().join("; ").toStdString();
    QQuickItem* status = drive::FindShownStartingWith(QStringLiteral("Motion Status: "));
    ASSERT_TRUE(status);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->property("text").toString() == "Motion Status: Paused"; }, 10000))
        << status->property("text").toString().toStdString();
    // Once paused, the run waits: the mover's box stays where the contact stopped it.
    drive::Settle(4);
    const auto paused = vtl::simulation::Simulation::inst()->getElapsedMs();
    // Long enough for a run that went on to advance by several steps.
    QTest::qWait(250);
    EXPECT_EQ(vtl::simulation::Simulation::inst()->getElapsedMs(), paused) << "the run waits";
    const std::vector<unsigned> boxBodies = bodies();
    ASSERT_EQ(boxBodies.size(), 2u);
    // The contact's look is posted to the view after the contact is reported.
    for (const unsigned body : boxBodies)
        EXPECT_TRUE(QTest::qWaitFor([body] { return drive::InContactLook(body); }, 5000))
            << "both boxes are drawn in contact";
    drive::Screenshot(QStringLiteral("graphics-collision-run"));
    // One row a checked frame while the boxes touch, each naming the pair.
    for (const QString& row : messageRows())
        EXPECT_EQ(row, QStringLiteral("Part_1 | Part_2"));
    ASSERT_TRUE(drive::ClickWhenEnabled(QStringLiteral("stopSimulation")));
    EXPECT_TRUE(QTest::qWaitFor([] { return !vtl::simulation::Simulation::inst()->isInSimulation(); }, 10000));
}

// The robot of the library, imported from the Home group's gallery as a
// user imports it; its object id, 0 when the import fails.
unsigned importRobot()
{
    if (!drive::ClickText(QStringLiteral("Home")) || !drive::ClickWhenEnabled(QStringLiteral("importRobot")))
        return 0;
    QQuickItem* tile = drive::FindByObjectName(QStringLiteral("galleryTile_Arm6"));
    if (!tile)
        return 0;
    QTest::qWait(100);
    if (!drive::ClickItem(tile) || !drive::ClickWhenEnabled(QStringLiteral("importRobotButton")))
        return 0;
    unsigned id = 0;
    static_cast<void>(QTest::qWaitFor([&] {
        for (const auto& [each, object] : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Manipulator))
            id = each;
        return id != 0 && vtl::visual::Scene::Get()->HasVisual(id);
    }, 10000));
    return id;
}

// Where the visual's world box falls in a picture of the view, in its
// pixels, with the camera of the last drawn frame.
QRect screenBox(unsigned id, const QSize& picture)
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    const std::lock_guard lock(scene->mutex());
    const Ogre::AxisAlignedBox box = scene->GetVisual(id)->getSceneNode()->_getWorldAABB();
    const Ogre::Camera* camera = vtl::visual::Camera::Get()->ogreCamera();
    const Ogre::Matrix4 viewProjection = camera->getProjectionMatrix() * camera->getViewMatrix();
    QRect shown;
    for (const Ogre::Vector3& corner : box.getAllCorners()) {
        const Ogre::Vector4 clip = viewProjection * Ogre::Vector4(corner.x, corner.y, corner.z, 1);
        if (clip.w <= 0)
            return {};
        const QPoint at(int((clip.x / clip.w * 0.5 + 0.5) * picture.width()),
                        int((0.5 - clip.y / clip.w * 0.5) * picture.height()));
        shown = shown.isNull() ? QRect(at, QSize(1, 1)) : shown.united(QRect(at, QSize(1, 1)));
    }
    return shown & QRect(QPoint(0, 0), picture);
}

// Pixels in a colour of their own (the robot's paint, its selection),
// where the floor, its grid and the empty view are grey.
bool coloured(QRgb pixel)
{
    const auto [least, most] = std::minmax({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    return most - least > 60;
}

int colouredIn(const QImage& picture, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += coloured(picture.pixel(x, y));
    return count;
}

// Picks a display mode in the Display Style pane, as a user does, and
// closes the pane.
bool setDisplayMode(int mode)
{
    if (!openDisplayModes() || !drive::ClickItem(drive::FindByObjectName(QStringLiteral("displayMode_%1").arg(mode))))
        return false;
    QMetaObject::invokeMethod(actionDialog(), "close");
    return true;
}

// Triangulation of a selected robot: the selection's outline pass lays the
// picture over the view, and that too must reach the screen.
TEST_F(GraphicsWindowTest, TriangulationDrawsTheSelectedRobotsTrianglesAndThenTheNextStation)
{
    static QTemporaryDir folder;
    ASSERT_TRUE(drive::CloseStationUnsaved());
    ASSERT_TRUE(drive::NewStation(QStringLiteral("Robot"), folder.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
    const unsigned robot = importRobot();
    ASSERT_NE(robot, 0u);
    const QString name = QString::fromStdString(sdf::SdfManager::Get<sdf::SdfObject>(robot)->getName());
    ASSERT_TRUE(drive::ShowLayoutTree());
    ASSERT_TRUE(drive::ClickItem(drive::FindShown(name, QStringLiteral("nodeText"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return !vtl::visual::Scene::Get()->getSelectedVisuals().empty(); }, 5000))
        << "the robot is selected";
    viewAllOfTheScene();
    const QImage shaded = viewPicture();
    const QRect box = screenBox(robot, shaded.size());
    ASSERT_GT(box.width() * box.height(), shaded.width() * shaded.height() / 20) << "the robot fills the view";
    const int solid = colouredIn(shaded, box);
    ASSERT_GT(solid, box.width() * box.height() / 20) << "the shaded robot is drawn";

    ASSERT_TRUE(setDisplayMode(3));
    const QImage triangles = viewPicture();
    drive::Screenshot(QStringLiteral("graphics-triangulation-selected-robot"));
    // The triangles' edges in the robot's colours, within the robot's box
    // and nowhere else; between them the floor shows through.
    const int lines = colouredIn(triangles, box);
    EXPECT_GT(lines, solid / 10) << "the robot's triangles are drawn";
    EXPECT_LT(colouredIn(triangles, triangles.rect()) - lines, lines / 10) << "the lines are the robot's";
    EXPECT_GT(changedShare(triangles.copy(box), shaded.copy(box)), 0.015) << "its faces are not filled";
    // Shading fills them again: the picture it drew before.
    ASSERT_TRUE(setDisplayMode(0));
    EXPECT_LT(changedShare(viewPicture(), shaded), 0.002) << "the robot is shaded again";

    // A closed station and a new one: the view draws the empty floor, and
    // follows an orbit.
    ASSERT_TRUE(setDisplayMode(3));
    ASSERT_TRUE(drive::CloseStationUnsaved());
    static QTemporaryDir next;
    ASSERT_TRUE(drive::NewStation(QStringLiteral("Next"), next.path()));
    const QImage emptied = viewPicture();
    drive::Screenshot(QStringLiteral("graphics-triangulation-robot-gone"));
    EXPECT_LT(colouredIn(emptied, box), lines / 20) << "the old robot is gone from the view";
    ASSERT_NO_FATAL_FAILURE(orbit(160));
    EXPECT_GT(changedShare(viewPicture(), emptied), 0.004) << "the view draws the turned camera";
    ASSERT_TRUE(setDisplayMode(0));
}

} // namespace
