#pragma once

#include <QPoint>
#include <QQuickItem>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <QVector3D>

#include <atomic>
#include <cstdint>
#include <memory>

namespace vtl::visual {
class Scene;
}

namespace vtl::gui {

class FrameLog;
class FramePacer;
class ViewCameraSnapshot;
struct ViewFrameState;

// The 3D view. Creates the scene on its first frame with a size, runs the
// scene's render tasks once per frame and shows OGRE's picture. The mouse
// area over it ("ogreitemMouseArea") calls the view gestures. Scene changes
// ask for frames spaced by a FramePacer; a hidden view (behind an editor)
// only runs the scene's render tasks, a few times a second, and draws again
// once shown.
class OgreItem : public QQuickItem
{
    Q_OBJECT
    // Where the last snapped position shows in the view; (0, 0) when it
    // does not.
    Q_PROPERTY(QPoint mouseScreenPos READ getMouseScreenPos NOTIFY mouseScreenPosChanged)
    Q_PROPERTY(int frameSize READ frameSizeValue WRITE setFrameSize NOTIFY frameSizeChanged)
    Q_PROPERTY(int wobjSize READ wobjSizeValue WRITE setWobjSize NOTIFY wobjSizeChanged)
    Q_PROPERTY(int targetSize READ targetSizeValue WRITE setTargetSize NOTIFY targetSizeChanged)
    Q_PROPERTY(int jointtargetSize READ jointtargetSizeValue WRITE setJointtargetSize NOTIFY jointtargetSizeChanged)
    Q_PROPERTY(int tcpSize READ tcpSizeValue WRITE setTcpSize NOTIFY tcpSizeChanged)
    Q_PROPERTY(int pathArrowSizeLevel READ pathArrowSizeLevelValue WRITE setPathArrowSizeLevel NOTIFY pathArrowSizeLevelChanged)
    Q_PROPERTY(bool drawSegVisual READ drawSegVisualValue WRITE setDrawSegVisual NOTIFY drawSegVisualChanged)
    Q_PROPERTY(bool drawPathArrow READ drawPathArrowValue WRITE setDrawPathArrow NOTIFY drawPathArrowChanged)
    Q_PROPERTY(bool drawTargetZAxisOnly READ drawTargetZAxisOnlyValue WRITE setDrawTargetZAxisOnly NOTIFY drawTargetZAxisOnlyChanged)
    Q_PROPERTY(bool drawTargetVisual READ drawTargetVisualValue WRITE setDrawTargetVisual NOTIFY drawTargetVisualChanged)
    Q_PROPERTY(int gridNormalDir READ gridNormalDirValue WRITE setGridNormalDir NOTIFY gridNormalDirChanged)
    Q_PROPERTY(float handleScale READ handleScaleValue WRITE setHandleScale NOTIFY handleScaleChanged)
    // Why the view shows no scene; empty while it does.
    Q_PROPERTY(QString startError READ startError NOTIFY startErrorChanged)
    // True once the scene exists.
    Q_PROPERTY(bool sceneReady READ sceneReady NOTIFY sceneReadyChanged)

public:
    explicit OgreItem(QQuickItem* parent = nullptr);
    ~OgreItem() override;

    QString startError() const { return error; }
    QPoint getMouseScreenPos() const { return mouseScreenPos; }
    bool sceneReady() const { return ready; }

    int frameSizeValue() const { return frameSize; }
    int wobjSizeValue() const { return wobjSize; }
    int targetSizeValue() const { return targetSize; }
    int jointtargetSizeValue() const { return jointtargetSize; }
    int tcpSizeValue() const { return tcpSize; }
    int pathArrowSizeLevelValue() const { return pathArrowSizeLevel; }
    bool drawSegVisualValue() const { return drawSegVisual; }
    bool drawPathArrowValue() const { return drawPathArrow; }
    bool drawTargetZAxisOnlyValue() const { return drawTargetZAxisOnly; }
    bool drawTargetVisualValue() const { return drawTargetVisual; }
    int gridNormalDirValue() const { return gridNormalDir; }
    float handleScaleValue() const { return handleScale; }
    // Writes of the value already held are ignored.
    void setFrameSize(int value);
    void setWobjSize(int value);
    void setTargetSize(int value);
    void setJointtargetSize(int value);
    void setTcpSize(int value);
    void setPathArrowSizeLevel(int value);
    void setDrawSegVisual(bool value);
    void setDrawPathArrow(bool value);
    void setDrawTargetZAxisOnly(bool value);
    void setDrawTargetVisual(bool value);
    void setGridNormalDir(int value);
    void setHandleScale(float value);

    // Sets the five frame sizes to their defaults and announces each, changed
    // or not, so that they are stored and redrawn.
    Q_INVOKABLE void resetFrameStyle();
    // A scene change waits for its paced frame (tests draw it at once).
    Q_INVOKABLE bool frameWaiting() const;

    // Projects a world point to view pixels with the camera of the last
    // frame; false before the first frame or for a point behind the camera.
    bool worldToScreen(float x, float y, float z, int* px, int* py) const;

    // The window's device pixel ratio as the view uses it: ratios within 0.05
    // of 1 count as 1, so such a display gets no blurred resampling.
    static double EffectiveRatio(double windowRatio);
    // The render texture's size for an item of that size.
    static QSize TexturePixels(const QSizeF& itemSize, double ratio);
    // The ratio taken at the first frame; 0 before.
    double devicePixelRatio() const { return pixelRatio; }
    // OGRE frames drawn and their timings (render thread writes, any reads).
    const std::shared_ptr<FrameLog>& frameLog() const { return frames; }

    // View gestures, in item coordinates.
    Q_INVOKABLE void startRotating(qreal x, qreal y);
    Q_INVOKABLE void rotateScene(qreal dx, qreal dy);
    Q_INVOKABLE void translateScene(qreal x, qreal y, qreal dx, qreal dy);
    Q_INVOKABLE void zoom(qreal x, qreal y, qreal deltaX, qreal deltaY);
    // The camera's eye distance to the origin (for tests and the status line).
    Q_INVOKABLE double eyeDistance() const;
    Q_INVOKABLE QVector3D eyePosition() const;
    // Builds the open station's visuals (after the scene exists).
    Q_INVOKABLE void loadStation();
    // Removes the closed station's visuals.
    Q_INVOKABLE void closeStation();

signals:
    void sceneShouldUpdate();
    void mouseScreenPosChanged();
    void frameSizeChanged();
    void wobjSizeChanged();
    void targetSizeChanged();
    void jointtargetSizeChanged();
    void tcpSizeChanged();
    void pathArrowSizeLevelChanged();
    void drawSegVisualChanged();
    // Not in the order of the properties: the view's interface lists it here.
    void drawTargetZAxisOnlyChanged();
    void drawTargetVisualChanged();
    void gridNormalDirChanged();
    void drawPathArrowChanged();
    void handleScaleChanged();
    void startErrorChanged();
    void sceneReadyChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    template <typename T>
    void assign(T& field, T value, void (OgreItem::*changed)());
    float ratio() const { return pixelRatio > 0 ? float(pixelRatio) : 1.0f; }
    // Replaces the drawn station by the open one; on the GUI thread or while
    // it waits for the render thread.
    void showStation(visual::Scene& scene);
    // A scene change: a frame now, later (paced), after the frame being
    // drawn, or once shown again.
    void sceneChanged();
    // A window frame reached the screen (GUI thread).
    void frameDone();
    // The window's refresh interval in nanoseconds; 0 when unknown.
    std::int64_t displayInterval() const;
    // Starts the scene now, with a frame of the window drawn at once (the
    // render thread starts it while this thread waits); false when the view
    // cannot (not shown, failed).
    bool startNow();

    double pixelRatio = 0;
    QPoint mouseScreenPos;
    bool pixelRatioKnown = false;
    std::atomic<bool> ready{false};
    // Whether the scene's start has been put off once, to the frame after
    // the window's first, or is asked for at once.
    std::atomic<bool> startAsked{false};
    bool failed = false;
    QString error;
    std::atomic<bool> loadPending{false};
    std::atomic<bool> loaded{false};
    int frameSize;
    int wobjSize;
    int targetSize;
    int jointtargetSize;
    int tcpSize;
    int pathArrowSizeLevel;
    bool drawSegVisual;
    bool drawPathArrow;
    bool drawTargetZAxisOnly;
    bool drawTargetVisual;
    int gridNormalDir;
    float handleScale;
    // Shared with the render node, which may outlive the item.
    std::shared_ptr<ViewCameraSnapshot> snapshot;
    std::shared_ptr<FrameLog> frames;
    std::shared_ptr<FramePacer> pacer;
    QTimer pacedFrame;
    // Shared with the render node, like the snapshot.
    std::shared_ptr<ViewFrameState> frameState;
    QMetaObject::Connection frameBegan;
    QMetaObject::Connection frameShown;
    QMetaObject::Connection frameOut;
    // A scene change waits for the frame in flight to reach the screen.
    bool afterShown = false;
    // A scene change waits for the view to be shown (GUI thread, or the
    // render thread while the GUI thread waits).
    std::atomic<bool> framePending{false};
};

// The one 3D view item while it exists; null otherwise.
extern OgreItem* gOgreItem;

// Projects a world point to the 3D view's pixels; false without a view.
bool WorldToScreen(float x, float y, float z, int* px, int* py);

} // namespace vtl::gui
