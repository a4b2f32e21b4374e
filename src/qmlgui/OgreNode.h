#pragma once

#include <QMatrix4x4>
#include <QObject>
#include <QSGSimpleTextureNode>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QQuickWindow;

namespace vtl::gui {

// The camera as the last frame drew it: the GUI thread projects with it while
// the render thread moves the live camera.
class ViewCameraSnapshot
{
public:
    // Render thread, with the scene held: copies the scene camera.
    void take(const QSize& pixels);
    // Texture pixels of a world point; false before the first frame or for a
    // point at or behind the camera plane, leaving the outputs alone.
    bool project(float x, float y, float z, int* px, int* py) const;

private:
    mutable std::mutex mutex;
    QMatrix4x4 viewProjection;
    QSize pixels;
};

// Where the time of each OGRE frame went, in nanoseconds: for the benchmark
// and for tests that count frames.
struct FrameTiming
{
    std::int64_t wait = 0;         // for the simulation to finish its update
    std::int64_t processMsgs = 0;  // the scene's render tasks
    std::int64_t render = 0;       // OGRE drawing the texture
    std::int64_t frame = 0;        // all of it, waiting included
    std::int64_t began = 0;        // when it began (steady clock), for the intervals between frames
};

// What the view item tells its node between frames (GUI thread writes,
// render thread reads).
struct ViewFrameState
{
    // A scene change waits for its paced frame: any window frame before it
    // takes it along.
    std::atomic<bool> sceneWaiting{false};
    // Shown, frames draw the scene; hidden, they only run its render tasks.
    std::atomic<bool> shown{true};
};

class FrameLog
{
public:
    void add(const FrameTiming& timing);
    // Frames drawn since the view started.
    int count() const { return frames.load(); }
    // The timings kept since the last call (at most the last 10 000).
    std::vector<FrameTiming> take();

private:
    std::atomic<int> frames{0};
    std::mutex mutex;
    std::vector<FrameTiming> timings;
};

// The scene graph node that shows OGRE's render texture "RttTex". The view
// item only sizes it in the synchronisation step; the frame itself (the
// handshake with the simulation, the scene's render tasks, OGRE's frame into
// the texture, the picking update) runs in the window's beforeRendering, so
// the GUI thread never waits for OGRE or the simulation.
class OgreNode : public QObject, public QSGSimpleTextureNode
{
    Q_OBJECT
public:
    OgreNode(QQuickWindow* window, std::shared_ptr<ViewCameraSnapshot> snapshot, std::shared_ptr<FrameLog> log,
             std::shared_ptr<ViewFrameState> state);
    ~OgreNode() override;

    // Render thread, in the synchronisation step: a texture of that pixel
    // size exists afterwards (true), made anew only when the size changed,
    // shown over `rect` in item coordinates. A rebuild announces a camera move
    // on the GUI thread.
    bool prepare(const QSize& pixels, const QRectF& rect);
    // Asks for one OGRE frame before the next Qt Quick frame.
    void requestFrame() { frameWanted = true; }
    // Samples a pixel of the view's texture.
    static constexpr unsigned ViewAntialiasing = 4;
    // Textures made by all nodes so far.
    static int TexturesMade();

public slots:
    void render();

private:
    bool createRenderTexture();

    QQuickWindow* window;
    std::shared_ptr<ViewCameraSnapshot> snapshot;
    std::shared_ptr<FrameLog> log;
    std::shared_ptr<ViewFrameState> state;
    QSize size{-1, -1};
    void* renderTarget = nullptr;
    bool frameWanted = true;
};

} // namespace vtl::gui
