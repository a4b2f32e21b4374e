#include "qmlgui/OgreItem.h"

#include "qmlgui/OgreNode.h"

#include "selection/UpdateThread.h"
#include "selection/VisualSelection.h"

#include "visual/Camera.h"
#include "visual/Init.h"
#include "visual/OgreStateReset.h"
#include "visual/Scene.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "common/Format.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSettings>
#include <QVector2D>
#include <QVector3D>

#include <mutex>

namespace vtl::gui {

namespace {

template <typename T>
T ReadSettingWithDefault(const char* key, const T& fallback)
{
    QSettings settings;
    const QVariant value = settings.value(QString::fromLatin1(key));
    if (value.isNull()) {
        settings.setValue(QString::fromLatin1(key), QVariant::fromValue(fallback));
        return fallback;
    }
    return value.value<T>();
}

bool platformDraws()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

OgreItem::OgreItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    frameSize = ReadSettingWithDefault("frame_size", 40);
    wobjSize = ReadSettingWithDefault("wobj_size", 80);
    targetSize = ReadSettingWithDefault("target_size", 50);
    jointtargetSize = ReadSettingWithDefault("jointtarget_size", 50);
    tcpSize = ReadSettingWithDefault("tcp_size", 50);
    pathArrowSizeLevel = ReadSettingWithDefault("arrow_size_level", 5);
    drawSegVisual = ReadSettingWithDefault("draw_seg_visual", true);
    drawPathArrow = ReadSettingWithDefault("draw_path_arrow", true);
    drawTargetZAxisOnly = ReadSettingWithDefault("draw_target_zaxix_only", false);
    drawTargetVisual = ReadSettingWithDefault("draw_target_visual", true);
    gridNormalDir = ReadSettingWithDefault("grid_normal_direction", 2);
    handleScale = ReadSettingWithDefault("handle_scale", 1.0f);

    connect(this, &OgreItem::frameSizeChanged, this, [this] { storeSetting("frame_size", frameSize); });
    connect(this, &OgreItem::wobjSizeChanged, this, [this] { storeSetting("wobj_size", wobjSize); });
    connect(this, &OgreItem::targetSizeChanged, this, [this] { storeSetting("target_size", targetSize); });
    connect(this, &OgreItem::jointtargetSizeChanged, this,
            [this] { storeSetting("jointtarget_size", jointtargetSize); });
    connect(this, &OgreItem::tcpSizeChanged, this, [this] { storeSetting("tcp_size", tcpSize); });
    connect(this, &OgreItem::pathArrowSizeLevelChanged, this,
            [this] { storeSetting("arrow_size_level", pathArrowSizeLevel); });
    connect(this, &OgreItem::drawSegVisualChanged, this, [this] { storeSetting("draw_seg_visual", drawSegVisual); });
    connect(this, &OgreItem::drawPathArrowChanged, this, [this] { storeSetting("draw_path_arrow", drawPathArrow); });
    connect(this, &OgreItem::drawTargetZAxisOnlyChanged, this,
            [this] { storeSetting("draw_target_zaxix_only", drawTargetZAxisOnly); });
    connect(this, &OgreItem::drawTargetVisualChanged, this,
            [this] { storeSetting("draw_target_visual", drawTargetVisual); });
    connect(this, &OgreItem::gridNormalDirChanged, this,
            [this] { storeSetting("grid_normal_direction", gridNormalDir); });
    connect(this, &OgreItem::handleScaleChanged, this, [this] { storeSetting("handle_scale", handleScale); });

    auto* broker = broker::SignalBrokerPrivate::inst();
    connect(broker, &broker::SignalBrokerPrivate::updateScene, this, &QQuickItem::update);
    connect(broker, &broker::SignalBrokerPrivate::stationLoaded, this, &OgreItem::loadStation);

    if (!platformDraws()) {
        failed = true;
        error = tr("The 3D view needs a display with OpenGL");
    }
}

OgreItem::~OgreItem()
{
    pickingUpdate.reset();
    // The scene outlives the view; the station's visuals go with it.
    if (loaded && visual::Scene::Get())
        visual::Scene::Get()->closeStation();
}

void OgreItem::storeSetting(const char* key, const QVariant& value)
{
    QSettings().setValue(QString::fromLatin1(key), value);
}

void OgreItem::loadStation()
{
    loadPending = true;
    update();
}

void OgreItem::closeStation()
{
    loadPending = false;
    if (auto* scene = ready ? visual::Scene::Get() : nullptr; scene && loaded) {
        scene->closeStation();
        loaded = false;
    }
    update();
}

void OgreItem::startRotating(qreal x, qreal y)
{
    if (auto* camera = ready ? visual::Camera::Get() : nullptr)
        camera->startRotating(float(x) * ratio(), float(y) * ratio());
}

void OgreItem::rotateScene(qreal dx, qreal dy)
{
    if (auto* camera = ready ? visual::Camera::Get() : nullptr)
        camera->rotateScene(float(dx) * ratio(), float(dy) * ratio());
}

void OgreItem::translateScene(qreal x, qreal y, qreal dx, qreal dy)
{
    if (auto* camera = ready ? visual::Camera::Get() : nullptr)
        camera->translateScene(float(x) * ratio(), float(y) * ratio(), float(dx) * ratio(), float(dy) * ratio());
}

void OgreItem::zoom(qreal x, qreal y, qreal deltaX, qreal deltaY)
{
    if (auto* camera = ready ? visual::Camera::Get() : nullptr)
        camera->zoom(float(x) * ratio(), float(y) * ratio(), float(deltaX), float(deltaY));
}

double OgreItem::eyeDistance() const
{
    visual::Scene* scene = visual::Scene::Get();
    if (!ready || !scene)
        return 0;
    std::lock_guard lock(scene->mutex());
    return double(visual::Camera::Get()->getWorldPosition().length());
}

QVector3D OgreItem::eyePosition() const
{
    visual::Scene* scene = visual::Scene::Get();
    if (!ready || !scene)
        return {};
    std::lock_guard lock(scene->mutex());
    const auto p = visual::Camera::Get()->getWorldPosition();
    return {p.x, p.y, p.z};
}

QSGNode* OgreItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    if (width() <= 0 || height() <= 0 || failed)
        return oldNode;
    if (window()->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) {
        failed = true;
        QMetaObject::invokeMethod(this, [this] {
            error = tr("The 3D view needs OpenGL");
            emit startErrorChanged();
        }, Qt::QueuedConnection);
        return oldNode;
    }
    // OGRE's objects live in the GL context of the window that first showed
    // the scene; another window cannot draw them.
    static QOpenGLContext* sceneContext = nullptr;
    if (sceneContext && sceneContext != QOpenGLContext::currentContext()) {
        failed = true;
        QMetaObject::invokeMethod(this, [this] {
            error = tr("The 3D view is shown in another window");
            emit startErrorChanged();
        }, Qt::QueuedConnection);
        return oldNode;
    }
    if (!pixelRatioKnown) {
        pixelRatio = window()->devicePixelRatio();
        pixelRatioKnown = true;
        AppLogger::inst().debug(common::format("device pixel ratio: {}\n", pixelRatio));
    }
    const int pw = int(width() * pixelRatio);
    const int ph = int(height() * pixelRatio);

    if (!ready) {
        visual::SceneSettings settings;
        settings.frameSize = std::uint32_t(frameSize);
        settings.wobjFrameSize = std::uint32_t(wobjSize);
        settings.instanceFrameSize = std::uint32_t(targetSize);
        settings.jointTargetFrameSize = std::uint32_t(jointtargetSize);
        settings.tcpFrameSize = std::uint32_t(tcpSize);
        settings.arrowSizeLevel = std::uint32_t(pathArrowSizeLevel);
        const auto target = ReadSettingWithDefault("camera_target_pos", QVector3D(0, 0, 0));
        const auto from = ReadSettingWithDefault("camera_from_pos", QVector3D(2000, -2000, 2000));
        const auto clip = ReadSettingWithDefault("camera_clip_dist", QVector2D(1, 100000));
        settings.cameraTargetPos[0] = target.x();
        settings.cameraTargetPos[1] = target.y();
        settings.cameraTargetPos[2] = target.z();
        settings.cameraFromPos[0] = from.x();
        settings.cameraFromPos[1] = from.y();
        settings.cameraFromPos[2] = from.z();
        settings.cameraClipDist[0] = clip.x();
        settings.cameraClipDist[1] = clip.y();
        settings.cameraMaxAmount = ReadSettingWithDefault("camera_max_amount", 2000.0f);
        settings.cameraMinDistance = ReadSettingWithDefault("camera_min_distance", 10.0f);
        settings.cameraFixedZoomDistance = ReadSettingWithDefault("camera_fixed_zoom_distance", 160.0f);
        settings.drawSegVisual = drawSegVisual;
        settings.drawPathArrow = drawPathArrow;
        settings.drawTargetZAxisOnly = drawTargetZAxisOnly;
        settings.drawTargetVisual = drawTargetVisual;
        settings.gridNormalDir = gridNormalDir;
        settings.handleScale = handleScale;
        std::string reason;
        window()->beginExternalCommands();
        const bool started = visual::Init(pw, ph, settings, &reason);
        window()->endExternalCommands();
        if (!started) {
            failed = true;
            QMetaObject::invokeMethod(this, [this, text = QString::fromStdString(reason)] {
                error = tr("The 3D view could not start: %1").arg(text);
                emit startErrorChanged();
            }, Qt::QueuedConnection);
            return oldNode;
        }
        ready = true;
        sceneContext = QOpenGLContext::currentContext();
        QMetaObject::invokeMethod(this, [this] { emit sceneReadyChanged(); }, Qt::QueuedConnection);
    }

    auto* node = static_cast<OgreNode*>(oldNode);
    const bool created = !node;
    if (created)
        node = new OgreNode(window());
    visual::Scene* scene = visual::Scene::Get();
    {
        std::lock_guard lock(scene->mutex());
        window()->beginExternalCommands();
        visual::ResetOgreGlState();
        const bool prepared = node->prepare(QSize(pw, ph));
        if (prepared) {
            // The GUI thread waits here, so the station may be read.
            if (loadPending.exchange(false)) {
                if (loaded)
                    scene->closeStation();
                try {
                    scene->LoadStation();
                    loaded = true;
                } catch (const std::exception& failure) {
                    AppLogger::inst().error(std::string("The station cannot be shown: ") + failure.what());
                }
            }
            scene->processMsgs();
            selection::VisualSelection::Get()->takeCameraSnapshot();
        }
        window()->endExternalCommands();
        if (!prepared) {
            if (created)
                delete node;
            return oldNode;
        }
    }
    if (!pickingUpdate)
        pickingUpdate = std::make_unique<selection::UpdateThread>(selection::UpdatePicking);
    pickingUpdate->request();
    node->requestFrame();
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

} // namespace vtl::gui
