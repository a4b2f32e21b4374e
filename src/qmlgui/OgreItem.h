#pragma once

#include <QQuickItem>
#include <QString>
#include <QVector3D>

#include <atomic>
#include <memory>

namespace vtl::selection {
class UpdateThread;
}

namespace vtl::gui {

// The 3D view. Creates the scene on its first frame with a size, runs the
// scene's render tasks once per frame and shows OGRE's picture. The mouse
// area over it ("ogreitemMouseArea") calls the view gestures.
class OgreItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(int frameSize MEMBER frameSize NOTIFY frameSizeChanged)
    Q_PROPERTY(int wobjSize MEMBER wobjSize NOTIFY wobjSizeChanged)
    Q_PROPERTY(int targetSize MEMBER targetSize NOTIFY targetSizeChanged)
    Q_PROPERTY(int jointtargetSize MEMBER jointtargetSize NOTIFY jointtargetSizeChanged)
    Q_PROPERTY(int tcpSize MEMBER tcpSize NOTIFY tcpSizeChanged)
    Q_PROPERTY(int pathArrowSizeLevel MEMBER pathArrowSizeLevel NOTIFY pathArrowSizeLevelChanged)
    Q_PROPERTY(bool drawSegVisual MEMBER drawSegVisual NOTIFY drawSegVisualChanged)
    Q_PROPERTY(bool drawPathArrow MEMBER drawPathArrow NOTIFY drawPathArrowChanged)
    Q_PROPERTY(bool drawTargetZAxisOnly MEMBER drawTargetZAxisOnly NOTIFY drawTargetZAxisOnlyChanged)
    Q_PROPERTY(bool drawTargetVisual MEMBER drawTargetVisual NOTIFY drawTargetVisualChanged)
    Q_PROPERTY(int gridNormalDir MEMBER gridNormalDir NOTIFY gridNormalDirChanged)
    Q_PROPERTY(float handleScale MEMBER handleScale NOTIFY handleScaleChanged)
    // Why the view shows no scene; empty while it does.
    Q_PROPERTY(QString startError READ startError NOTIFY startErrorChanged)
    // True once the scene exists.
    Q_PROPERTY(bool sceneReady READ sceneReady NOTIFY sceneReadyChanged)

public:
    explicit OgreItem(QQuickItem* parent = nullptr);
    ~OgreItem() override;

    QString startError() const { return error; }
    bool sceneReady() const { return ready; }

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
    void frameSizeChanged();
    void wobjSizeChanged();
    void targetSizeChanged();
    void jointtargetSizeChanged();
    void tcpSizeChanged();
    void pathArrowSizeLevelChanged();
    void drawSegVisualChanged();
    void drawPathArrowChanged();
    void drawTargetZAxisOnlyChanged();
    void drawTargetVisualChanged();
    void gridNormalDirChanged();
    void handleScaleChanged();
    void startErrorChanged();
    void sceneReadyChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    void storeSetting(const char* key, const QVariant& value);
    float ratio() const { return pixelRatio > 0 ? float(pixelRatio) : 1.0f; }

    double pixelRatio = 0;
    bool pixelRatioKnown = false;
    std::atomic<bool> ready{false};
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
    // Rebuilds the picking trees after every frame, until the simulation's
    // job queue takes that over.
    std::unique_ptr<selection::UpdateThread> pickingUpdate;
};

} // namespace vtl::gui
