#pragma once

#include "rob/Pose.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QTimer;

namespace vtl::gui {

// Glides the 3D view's camera from where it is to a target pose: an eased
// screw motion (position and orientation along the constant-twist path
// between the two poses), one pose handed to the scene every 16 ms. GUI
// thread only.
class CameraAnimator : public QObject
{
    Q_OBJECT
public:
    using Pose = rob::PoseTemplate<float>;
    using PoseSource = std::function<Pose()>;
    using PoseSink = std::function<void(const Pose&)>;

    // Drives the scene's camera.
    explicit CameraAnimator(QObject* parent = nullptr);
    // Drives whatever `camera` reads and `apply` moves.
    CameraAnimator(PoseSource camera, PoseSink apply, QObject* parent = nullptr);

    // Starts (or restarts, from the camera's pose now) an animation to
    // `target`. A duration of 0 or less hands `target` over at once.
    // Virtual so a test can record the moves it is asked for.
    virtual void animateTo(const Pose& target, int durationMs);
    // The camera stays where the last step put it.
    void stop();
    bool isAnimating() const;
    // The pending target while animating, else the camera's pose: relative
    // moves chain on where a running animation will end.
    virtual Pose targetPose() const;

    // Smoothstep: zero slope at both ends; t in [0, 1].
    static float EasedProgress(float t);
    // The pose at s along the screw motion from `start` to `target`.
    static Pose Interpolate(const Pose& start, const Pose& target, double s);

private slots:
    void onTick();

private:
    QTimer* timer;
    QElapsedTimer clock;
    Pose startPose;
    Pose target;
    int duration = 0;
    PoseSource camera;
    PoseSink apply;
};

} // namespace vtl::gui
