#include "qmlgui/OgreItem.h"

#include "qmlgui/FramePacer.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/OgreNode.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/VantrelSettings.h"

#include "selection/VisualSelection.h"

#include "visual/Camera.h"
#include "visual/Init.h"
#include "visual/OgreStateReset.h"
#include "visual/Scene.h"
#include "visual/VisualType.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "common/Format.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QThread>
#include <QVector2D>
#include <QVector3D>

#include <mutex>

namespace vtl::gui {

namespace {

bool platformDraws()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

OgreItem::OgreItem(QQuickItem* parent)
    : QQuickItem(parent), snapshot(std::make_shared<ViewCameraSnapshot>()), frames(std::make_shared<FrameLog>()),
      pacer(std::make_shared<FramePacer>()), frameState(std::make_shared<ViewFrameState>())
{
    setFlag(ItemHasContents, true);
    pacedFrame.setSingleShot(true);
    pacedFrame.setTimerType(Qt::PreciseTimer);
    connect(&pacedFrame, &QTimer::timeout, this, [this] {
        // Still waiting: no frame of the window took it along (nor reported
        // reaching the screen); the frame asked for now does (and clears it).
        afterShown = false;
        if (frameState->sceneWaiting.load())
            update();
    });
    gOgreItem = this;
    // Panes of the plug-ins reach the view settings as "ogreitem".
    auto* engine = qvariant_cast<QQmlEngine*>(QCoreApplication::instance()->property("qmlengine"));
    if (!engine)
        engine = gQmlEngine;
    if (engine)
        engine->rootContext()->setContextProperty(QStringLiteral("ogreitem"), this);
    frameSize = ReadSettingWithDefault(QStringLiteral("frame_size"), 40);
    wobjSize = ReadSettingWithDefault(QStringLiteral("wobj_size"), 80);
    targetSize = ReadSettingWithDefault(QStringLiteral("target_size"), 50);
    jointtargetSize = ReadSettingWithDefault(QStringLiteral("jointtarget_size"), 50);
    tcpSize = ReadSettingWithDefault(QStringLiteral("tcp_size"), 50);
    pathArrowSizeLevel = ReadSettingWithDefault(QStringLiteral("arrow_size_level"), 5);
    drawSegVisual = ReadSettingWithDefault(QStringLiteral("draw_seg_visual"), true);
    drawPathArrow = ReadSettingWithDefault(QStringLiteral("draw_path_arrow"), true);
    drawTargetZAxisOnly = ReadSettingWithDefault(QStringLiteral("draw_target_zaxix_only"), false);
    drawTargetVisual = ReadSettingWithDefault(QStringLiteral("draw_target_visual"), true);
    gridNormalDir = ReadSettingWithDefault(QStringLiteral("grid_normal_direction"), 2);
    handleScale = ReadSettingWithDefault(QStringLiteral("handle_scale"), 1.0f);

    // Each change is stored and, once the scene exists, drawn (the scene
    // posts the work to the render thread).
    auto react = [this](auto signal, const char* key, auto field, auto forward) {
        connect(this, signal, this, [this, key, field, forward] {
            VantrelSettings().setValue(QString::fromLatin1(key), QVariant::fromValue(this->*field));
            if (auto* scene = ready ? visual::Scene::Get() : nullptr)
                forward(scene, this->*field);
        });
    };
    auto frames = [](VisualType type) {
        return [type](visual::Scene* scene, int size) { scene->setFrameSize(std::uint32_t(size), type); };
    };
    react(&OgreItem::frameSizeChanged, "frame_size", &OgreItem::frameSize, frames(VisualType::Frame));
    react(&OgreItem::wobjSizeChanged, "wobj_size", &OgreItem::wobjSize, frames(VisualType::WObj));
    react(&OgreItem::targetSizeChanged, "target_size", &OgreItem::targetSize, frames(VisualType::RobTarget));
    react(&OgreItem::jointtargetSizeChanged, "jointtarget_size", &OgreItem::jointtargetSize,
          frames(VisualType::JointTarget));
    react(&OgreItem::tcpSizeChanged, "tcp_size", &OgreItem::tcpSize, frames(VisualType::Tcp));
    react(&OgreItem::pathArrowSizeLevelChanged, "arrow_size_level", &OgreItem::pathArrowSizeLevel,
          [](visual::Scene* scene, int level) { scene->setArrowSizeLevel(unsigned(level)); });
    react(&OgreItem::drawSegVisualChanged, "draw_seg_visual", &OgreItem::drawSegVisual,
          [](visual::Scene* scene, bool on) { scene->setDrawSegVisual(on); });
    react(&OgreItem::drawPathArrowChanged, "draw_path_arrow", &OgreItem::drawPathArrow,
          [](visual::Scene* scene, bool on) { scene->setDrawPathArrow(on); });
    react(&OgreItem::drawTargetZAxisOnlyChanged, "draw_target_zaxix_only", &OgreItem::drawTargetZAxisOnly,
          [](visual::Scene* scene, bool on) { scene->setDrawTargetZAxisOnly(on); });
    react(&OgreItem::drawTargetVisualChanged, "draw_target_visual", &OgreItem::drawTargetVisual,
          [](visual::Scene* scene, bool on) { scene->setDrawTargetVisual(on); });
    react(&OgreItem::gridNormalDirChanged, "grid_normal_direction", &OgreItem::gridNormalDir,
          [](visual::Scene* scene, int dir) { scene->setGridNormalDir(dir); });
    react(&OgreItem::handleScaleChanged, "handle_scale", &OgreItem::handleScale,
          [](visual::Scene* scene, float scale) { scene->setHandleScale(scale); });

    connect(MouseHandler::Get(), &MouseHandler::snappedPositionClicked, this, [this](float x, float y, float z) {
        int px = 0, py = 0;
        mouseScreenPos = worldToScreen(x, y, z, &px, &py) ? QPoint(px, py) : QPoint();
    });

    auto* broker = broker::SignalBrokerPrivate::inst();
    connect(broker, &broker::SignalBrokerPrivate::updateScene, this, &OgreItem::sceneChanged);
    connect(broker, &broker::SignalBrokerPrivate::stationLoaded, this, &OgreItem::loadStation);

    if (!platformDraws()) {
        failed = true;
        error = tr("The 3D view needs a display with OpenGL");
    }
    visual::SetStarter([this] { return startNow(); });
}

OgreItem::~OgreItem()
{
    disconnect(frameBegan);
    disconnect(frameShown);
    disconnect(frameOut);
    if (gOgreItem == this) {
        gOgreItem = nullptr;
        gMouseArea = nullptr;
        visual::SetStarter({});
    }
    // The scene outlives the view; the station's visuals go with it.
    if (loaded && visual::Scene::Get())
        visual::Scene::Get()->closeStation();
}

template <typename T>
void OgreItem::assign(T& field, T value, void (OgreItem::*changed)())
{
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

void OgreItem::setFrameSize(int value) { assign(frameSize, value, &OgreItem::frameSizeChanged); }
void OgreItem::setWobjSize(int value) { assign(wobjSize, value, &OgreItem::wobjSizeChanged); }
void OgreItem::setTargetSize(int value) { assign(targetSize, value, &OgreItem::targetSizeChanged); }
void OgreItem::setJointtargetSize(int value) { assign(jointtargetSize, value, &OgreItem::jointtargetSizeChanged); }
void OgreItem::setTcpSize(int value) { assign(tcpSize, value, &OgreItem::tcpSizeChanged); }
void OgreItem::setPathArrowSizeLevel(int value)
{
    assign(pathArrowSizeLevel, value, &OgreItem::pathArrowSizeLevelChanged);
}
void OgreItem::setDrawSegVisual(bool value) { assign(drawSegVisual, value, &OgreItem::drawSegVisualChanged); }
void OgreItem::setDrawPathArrow(bool value) { assign(drawPathArrow, value, &OgreItem::drawPathArrowChanged); }
void OgreItem::setDrawTargetZAxisOnly(bool value)
{
    assign(drawTargetZAxisOnly, value, &OgreItem::drawTargetZAxisOnlyChanged);
}
void OgreItem::setDrawTargetVisual(bool value)
{
    assign(drawTargetVisual, value, &OgreItem::drawTargetVisualChanged);
}
void OgreItem::setGridNormalDir(int value) { assign(gridNormalDir, value, &OgreItem::gridNormalDirChanged); }
void OgreItem::setHandleScale(float value) { assign(handleScale, value, &OgreItem::handleScaleChanged); }

void OgreItem::resetFrameStyle()
{
    frameSize = 40;
    wobjSize = 80;
    targetSize = 50;
    jointtargetSize = 50;
    tcpSize = 50;
    emit frameSizeChanged();
    emit wobjSizeChanged();
    emit targetSizeChanged();
    emit jointtargetSizeChanged();
    emit tcpSizeChanged();
}

bool OgreItem::worldToScreen(float x, float y, float z, int* px, int* py) const
{
    return snapshot->project(x, y, z, px, py);
}

double OgreItem::EffectiveRatio(double windowRatio)
{
    return std::abs(windowRatio - 1) > 0.05 ? windowRatio : 1.0;
}

QSize OgreItem::TexturePixels(const QSizeF& itemSize, double ratio)
{
    return {int(itemSize.width() * ratio), int(itemSize.height() * ratio)};
}

OgreItem* gOgreItem = nullptr;

bool WorldToScreen(float x, float y, float z, int* px, int* py)
{
    return gOgreItem && gOgreItem->worldToScreen(x, y, z, px, py);
}

void OgreItem::loadStation()
{
    // Built now, while the station is exactly as it opened: a change made
    // right after (a path, a component) posts its own scene work, which must
    // come after the station's visuals, neither before them (finding no
    // parent) nor twice (the load drawing it again). Only a view that has no
    // scene yet waits for its first frame.
    if (auto* scene = ready ? visual::Scene::Get() : nullptr) {
        loadPending = false;
        showStation(*scene);
    } else {
        loadPending = true;
    }
    update();
}

void OgreItem::showStation(visual::Scene& scene)
{
    if (loaded)
        scene.closeStation();
    try {
        scene.LoadStation();
        loaded = true;
    } catch (const std::exception& failure) {
        AppLogger::inst().error(std::string("The station cannot be shown: ") + failure.what());
    }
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

bool OgreItem::startNow()
{
    QQuickWindow* shown = window();
    if (ready)
        return true;
    // Only the GUI thread may draw the window.
    if (QThread::currentThread() != thread())
        return false;
    // A window that is not on screen would be drawn into another context.
    if (failed || !shown || !shown->isVisible() || !shown->isExposed() || width() <= 0 || height() <= 0)
        return false;
    startAsked = true;
    update();
    (void)shown->grabWindow();
    return ready;
}

void OgreItem::sceneChanged()
{
    if (pacedFrame.isActive() || afterShown) {
        frameState->sceneWaiting = true;
        return;
    }
    // Hidden, the view only runs the scene's tasks (those who wait for them
    // still get their answer), seldom, and draws once shown again.
    const bool shown = isVisible();
    if (!shown)
        framePending = true;
    const std::int64_t now = FramePacer::clockNs();
    if (shown && pacer->inFlight(now)) {
        // Asked for once the frame is out (frameDone); the timer only
        // guards against a frame that never reports.
        frameState->sceneWaiting = true;
        afterShown = true;
        pacedFrame.start(int(FramePacer::MaxIntervalNs / 1'000'000));
        return;
    }
    const std::int64_t wait = shown ? pacer->delay(now, displayInterval()) : FramePacer::MaxIntervalNs;
    if (wait <= 0) {
        update();
        return;
    }
    frameState->sceneWaiting = true;
    pacedFrame.start(int((wait + 999'999) / 1'000'000));
}

void OgreItem::frameDone()
{
    if (!afterShown)
        return;
    afterShown = false;
    pacedFrame.stop();
    // A window frame may already have taken the change along.
    if (frameState->sceneWaiting.exchange(false))
        sceneChanged();
}

bool OgreItem::frameWaiting() const
{
    return frameState->sceneWaiting.load() || pacedFrame.isActive() || afterShown;
}

std::int64_t OgreItem::displayInterval() const
{
    const QScreen* screen = window() ? window()->screen() : nullptr;
    const qreal rate = screen ? screen->refreshRate() : 0;
    return rate > 1 ? std::int64_t(1e9 / rate) : 0;
}

void OgreItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange) {
        disconnect(frameBegan);
        disconnect(frameShown);
        disconnect(frameOut);
        // Whole window frames, on the render thread; the window outlives
        // the connections, the pacer outlives the item if need be.
        if (QQuickWindow* shown = value.window) {
            frameBegan = connect(shown, &QQuickWindow::beforeSynchronizing, shown,
                                 [pacer = pacer] { pacer->frameBegan(FramePacer::clockNs()); }, Qt::DirectConnection);
            frameShown = connect(shown, &QQuickWindow::frameSwapped, shown,
                                 [pacer = pacer] { pacer->frameShown(FramePacer::clockNs()); }, Qt::DirectConnection);
            // Queued to this item, after the pacer has seen the frame out.
            frameOut = connect(shown, &QQuickWindow::frameSwapped, this, &OgreItem::frameDone, Qt::QueuedConnection);
        }
    }
    // What changed while hidden behind an editor is drawn once shown.
    if (change == ItemVisibleHasChanged) {
        frameState->shown = value.boolValue;
        if (value.boolValue && framePending.exchange(false))
            update();
    }
    QQuickItem::itemChange(change, value);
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
        // The item keeps its size and scale, so its mouse area covers the
        // whole picture; only the texture follows the display's pixels.
        pixelRatio = EffectiveRatio(window()->devicePixelRatio());
        pixelRatioKnown = true;
        AppLogger::inst().debug(common::format("device pixel ratio: {}\n", window()->devicePixelRatio()));
    }
    const QSize pixels = TexturePixels(size(), pixelRatio);
    const int pw = pixels.width();
    const int ph = pixels.height();

    // The window's first frame goes out without the scene: the engine and
    // its resources start in the next synchronisation, asked for here and
    // not by a swap (a grab or an unchanged frame swaps nothing). A station
    // already waiting to be shown starts it at once.
    if (!ready && !startAsked && !loadPending) {
        startAsked = true;
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
        return oldNode;
    }
    if (!ready) {
        visual::SceneSettings settings;
        settings.frameSize = std::uint32_t(frameSize);
        settings.wobjFrameSize = std::uint32_t(wobjSize);
        settings.instanceFrameSize = std::uint32_t(targetSize);
        settings.jointTargetFrameSize = std::uint32_t(jointtargetSize);
        settings.tcpFrameSize = std::uint32_t(tcpSize);
        settings.arrowSizeLevel = std::uint32_t(pathArrowSizeLevel);
        const auto target = ReadSettingWithDefault(QStringLiteral("camera_target_pos"), QVector3D(0, 0, 0));
        const auto from = ReadSettingWithDefault(QStringLiteral("camera_from_pos"), QVector3D(2000, -2000, 2000));
        const auto clip = ReadSettingWithDefault(QStringLiteral("camera_clip_dist"), QVector2D(1, 100000));
        settings.cameraTargetPos[0] = target.x();
        settings.cameraTargetPos[1] = target.y();
        settings.cameraTargetPos[2] = target.z();
        settings.cameraFromPos[0] = from.x();
        settings.cameraFromPos[1] = from.y();
        settings.cameraFromPos[2] = from.z();
        settings.cameraClipDist[0] = clip.x();
        settings.cameraClipDist[1] = clip.y();
        settings.cameraMaxAmount = ReadSettingWithDefault(QStringLiteral("camera_max_amount"), 2000.0f);
        settings.cameraMinDistance = ReadSettingWithDefault(QStringLiteral("camera_min_distance"), 10.0f);
        settings.cameraFixedZoomDistance = ReadSettingWithDefault(QStringLiteral("camera_fixed_zoom_distance"), 160.0f);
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
        // The GUI thread waits here, so its object tree may be searched.
        gMouseArea = findChild<QObject*>(QStringLiteral("ogreitemMouseArea"), Qt::FindChildrenRecursively);
        ready = true;
        sceneContext = QOpenGLContext::currentContext();
        QMetaObject::invokeMethod(this, [this] { emit sceneReadyChanged(); }, Qt::QueuedConnection);
    }

    // Only the node's size is settled here, while the GUI thread waits; the
    // frame itself runs in the window's beforeRendering (OgreNode::render).
    auto* node = static_cast<OgreNode*>(oldNode);
    const bool created = !node;
    if (created)
        node = new OgreNode(window(), snapshot, frames, frameState);
    visual::Scene* scene = visual::Scene::Get();
    {
        std::lock_guard lock(scene->mutex());
        window()->beginExternalCommands();
        visual::ResetOgreGlState();
        const bool prepared = node->prepare(pixels, QRectF(0, 0, width(), height()));
        window()->endExternalCommands();
        if (!prepared) {
            if (created)
                delete node;
            return created ? nullptr : oldNode;
        }
    }
    // The GUI thread waits here, so the station may be read; its visuals are
    // built by the render tasks of the next frame.
    if (loadPending.exchange(false))
        showStation(*scene);
    frameState->shown = isVisible();
    if (!isVisible())
        framePending = true;
    node->requestFrame();
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

} // namespace vtl::gui

#include "moc_OgreItem.cpp"
