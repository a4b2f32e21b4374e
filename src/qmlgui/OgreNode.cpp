#include "qmlgui/OgreNode.h"

#include "qmlgui/Environment.h"
#include "qmlgui/FramePacer.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometryToolsModel.h"

#include "selection/UpdateThread.h"
#include "selection/VisualSelection.h"
#include "simulation/Simulation.h"
#include "visual/Camera.h"
#include "visual/OgreStateReset.h"
#include "visual/Scene.h"

#include "common/AppLogger.h"

#include <QQuickWindow>
#include <QSGTexture>
#include <QVector4D>
#include <qsgtexture_platform.h>

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreTextureManager.h>

#include <exception>
#include <mutex>

namespace vtl::gui {

namespace {

const char* const TextureName = "RttTex";
std::atomic<int> texturesMade{0};

// Holds the render status at "rendering" for the frame; back to idle, the
// simulation woken, whatever the frame throws.
class FrameHandshake
{
public:
    FrameHandshake() { simulation::Simulation::inst()->beginFrame(); }
    ~FrameHandshake() { simulation::Simulation::inst()->endFrame(); }
    FrameHandshake(const FrameHandshake&) = delete;
    FrameHandshake& operator=(const FrameHandshake&) = delete;
};

} // namespace

void ViewCameraSnapshot::take(const QSize& size)
{
    Ogre::Camera* camera = visual::Camera::Get()->ogreCamera();
    const Ogre::Matrix4 vp = camera->getProjectionMatrix() * camera->getViewMatrix();
    QMatrix4x4 matrix;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            matrix(row, column) = float(vp[row][column]);
    std::lock_guard lock(mutex);
    viewProjection = matrix;
    pixels = size;
}

bool ViewCameraSnapshot::project(float x, float y, float z, int* px, int* py) const
{
    QMatrix4x4 matrix;
    QSize size;
    {
        std::lock_guard lock(mutex);
        matrix = viewProjection;
        size = pixels;
    }
    if (size.isEmpty())
        return false;
    const QVector4D clip = matrix * QVector4D(x, y, z, 1);
    if (clip.w() <= 0)
        return false;
    const float sx = clip.x() / clip.w() * 0.5f + 0.5f;
    const float sy = clip.y() / clip.w() * 0.5f + 0.5f;
    *px = int(sx * float(size.width()));
    *py = int((1 - sy) * float(size.height()));
    return true;
}

void FrameLog::add(const FrameTiming& timing)
{
    {
        std::lock_guard lock(mutex);
        if (timings.size() >= 10000)
            timings.erase(timings.begin());
        timings.push_back(timing);
    }
    ++frames;
}

std::vector<FrameTiming> FrameLog::take()
{
    std::lock_guard lock(mutex);
    return std::exchange(timings, {});
}

OgreNode::OgreNode(QQuickWindow* w, std::shared_ptr<ViewCameraSnapshot> cameraSnapshot, std::shared_ptr<FrameLog> frames,
                   std::shared_ptr<ViewFrameState> frameState)
    : window(w), snapshot(std::move(cameraSnapshot)), log(std::move(frames)), state(std::move(frameState))
{
    setTextureCoordinatesTransform(QSGSimpleTextureNode::NoTransform);
    setOwnsTexture(true);
    connect(window, &QQuickWindow::beforeRendering, this, &OgreNode::render, Qt::DirectConnection);
}

// "RttTex" stays with OGRE: the camera keeps its viewport on it until a new
// node makes the next one.
OgreNode::~OgreNode() = default;

int OgreNode::TexturesMade() { return texturesMade.load(); }

bool OgreNode::prepare(const QSize& pixels, const QRectF& rect)
{
    if (rect != this->rect())
        setRect(rect);
    if (pixels == size && renderTarget)
        return true;
    size = pixels;
    bool made = false;
    try {
        made = createRenderTexture();
    } catch (const std::exception& error) {
        AppLogger::inst().error(std::string("The 3D view's texture cannot be made: ") + error.what());
    }
    if (!made) {
        // The next frame tries again, even with the same size.
        size = QSize(0, 0);
        renderTarget = nullptr;
        return false;
    }
    // The picture's size changed under the cursor: the geometry tools' info
    // boxes, then the listeners on the GUI thread (markers), place
    // themselves again; both reach the GUI thread in that order.
    if (GeometryToolsModel* tools = GeometryToolsModel::Get())
        tools->updateInfoBoxPos();
    QMetaObject::invokeMethod(MouseHandler::Get(), &MouseHandler::notifyCameraMoved, Qt::QueuedConnection);
    frameWanted = true;
    return true;
}

bool OgreNode::createRenderTexture()
{
    auto& textures = Ogre::TextureManager::getSingleton();
    // One texture of that name exists at a time: an earlier node's, or this
    // node's of the old size, goes first.
    if (textures.resourceExists(TextureName, Ogre::RGN_DEFAULT))
        textures.remove(TextureName, Ogre::RGN_DEFAULT);
    renderTarget = nullptr;
    // Four samples a pixel: edges of bodies and grid lines are drawn smooth;
    // OGRE resolves the samples into the texture at the end of each frame.
    Ogre::TexturePtr texture = textures.createManual(
        TextureName, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, unsigned(size.width()), unsigned(size.height()), 0,
        Ogre::PF_X8B8G8R8, Ogre::TU_RENDERTARGET, nullptr, false, ViewAntialiasing, Ogre::BLANKSTRING);
    if (!texture)
        return false;
    Ogre::RenderTexture* target = texture->getBuffer()->getRenderTarget();
    if (!target)
        return false;
    ++texturesMade;
    target->setAutoUpdated(false);
    visual::Camera::Get()->setRenderTarget(target);
    renderTarget = target;

    unsigned glId = 0;
    texture->getCustomAttribute("GLID", &glId);
    QSGTexture* wrapped =
        QNativeInterface::QSGOpenGLTexture::fromNative(glId, window, size, QQuickWindow::CreateTextureOptions());
    setTexture(wrapped);
    markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
    return true;
}

void OgreNode::render()
{
    if (!renderTarget)
        return;
    // A frame of the window that comes anyway takes the waiting scene change along.
    if (state->sceneWaiting.exchange(false))
        frameWanted = true;
    if (!frameWanted)
        return;
    // The application shell may hold the drawing back (the frame stays wanted).
    if (const Environment* environment = Environment::Get(); environment && environment->renderSuspended.load())
        return;
    frameWanted = false;
    visual::Scene* scene = visual::Scene::Get();
    FrameTiming timing;
    const std::int64_t start = FramePacer::clockNs();
    timing.began = start;
    window->beginExternalCommands();
    try {
        FrameHandshake handshake;
        timing.wait = FramePacer::clockNs() - start;
        std::lock_guard lock(scene->mutex());
        visual::ResetOgreGlState();
        const std::int64_t tasks = FramePacer::clockNs();
        scene->processMsgs();
        timing.processMsgs = FramePacer::clockNs() - tasks;
        if (!state->shown.load()) {
            window->endExternalCommands();
            return;
        }
        // Queries of other threads see the camera this frame draws with.
        selection::VisualSelection::Get()->takeCameraSnapshot();
        snapshot->take(size);
        const std::int64_t draw = FramePacer::clockNs();
        Ogre::Root& root = Ogre::Root::getSingleton();
        root._fireFrameStarted();
        static_cast<Ogre::RenderTexture*>(renderTarget)->update();
        root._fireFrameRenderingQueued();
        root._fireFrameEnded();
        timing.render = FramePacer::clockNs() - draw;
        // The picking trees follow every frame on the simulation thread.
        simulation::Simulation::inst()->addJob([] { selection::UpdatePicking(); });
    } catch (const std::exception& error) {
        AppLogger::inst().error(std::string("3D view frame failed: ") + error.what());
    }
    window->endExternalCommands();
    timing.frame = FramePacer::clockNs() - start;
    log->add(timing);
}

} // namespace vtl::gui

#include "moc_OgreNode.cpp"
