/*
 * Moves a camera step by step to a target pose, paced by a Qt timer. animateTo records start,
 * target and duration; each tick turns the elapsed time into eased progress and hands the matching
 * pose to the sink. The camera is read and moved through two functions given at construction,
 * which by default reach the scene. The timer's running state doubles as the animating flag.
 */
#include "qmlgui/CameraAnimator.h"

#include "visual/Camera.h"
#include "visual/Scene.h"

#include "rob/Transform.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vtl::gui {

namespace {

rob::Transform toTransform(const rob::PoseTemplate<double>& pose)
{
    return rob::Transform(pose.rotation(), pose.pos.toVec3());
}

CameraAnimator::Pose sceneCameraPose()
{
    const visual::Camera* camera = visual::Camera::Get();
    return camera ? camera->getWorldPose() : CameraAnimator::Pose();
}

void toSceneCamera(const CameraAnimator::Pose& pose)
{
    if (visual::Scene* scene = visual::Scene::Get())
        scene->setCameraPose(pose);
}

} // namespace

CameraAnimator::CameraAnimator(QObject* parent) : CameraAnimator(sceneCameraPose, toSceneCamera, parent) {}

CameraAnimator::CameraAnimator(PoseSource cameraSource, PoseSink applySink, QObject* parent)
    : QObject(parent), timer(new QTimer(this)), camera(std::move(cameraSource)), apply(std::move(applySink))
{
    timer->setInterval(16);
    connect(timer, &QTimer::timeout, this, &CameraAnimator::onTick);
}

void CameraAnimator::animateTo(const Pose& targetPose, int durationMs)
{
    // Read before the first step, so a restart in mid-flight sets off from where the camera is.
    startPose = camera();
    target = targetPose;
    duration = durationMs;
    clock.restart();
    if (!timer->isActive())
        timer->start();
    // Takes the first step without waiting for the timer; a duration of 0 applies the target here
    // and stops the timer again.
    onTick();
}

void CameraAnimator::stop() { timer->stop(); }

bool CameraAnimator::isAnimating() const { return timer->isActive(); }

CameraAnimator::Pose CameraAnimator::targetPose() const { return isAnimating() ? target : camera(); }

// For example 0.25 gives 0.0625 * 2.5 = 0.15625, and 0.5 gives 0.5.
float CameraAnimator::EasedProgress(float t) { return t * t * (3 - 2 * t); }

CameraAnimator::Pose CameraAnimator::Interpolate(const Pose& start, const Pose& end, double s)
{
    const rob::Transform t0 = toTransform(rob::PoseTemplate<double>(start));
    const rob::Transform t1 = toTransform(rob::PoseTemplate<double>(end));
    // The motion expressed in the start pose's frame, rotation first and translation last; hence
    // step multiplies t0 from the right.
    const rob::Vector6 twist = (t0.inverse() * t1).log();
    const rob::Vec3Template<double> w(twist(0), twist(1), twist(2));
    const rob::Vec3Template<double> v(twist(3), twist(4), twist(5));
    const double theta = w.length();
    rob::Transform step;
    // Without rotation there is no axis, and dividing by theta would fail, so the path is a
    // straight line. Otherwise a quarter turn at s = 0.5 turns by 45 degrees.
    if (theta < 1e-6)
        step = rob::Transform(rob::RotationTemplate<double>::Identity(), v * s);
    else
        step = rob::ScrewAxis(w * (1 / theta), v * (1 / theta)).T(theta * s);
    const rob::Transform result = t0 * step;
    return Pose(rob::PoseTemplate<double>(rob::PosTemplate<double>(result.translation),
                                          rob::OrientTemplate<double>(result.rotation)));
}

void CameraAnimator::onTick()
{
    // Follows the clock, not the tick count, so late ticks do not stretch the move: 800 of 1000 ms
    // is 0.8, eased to 0.896.
    const float t = duration <= 0 ? 1.0f : std::min(1.0f, float(clock.elapsed()) / float(duration));
    const float s = EasedProgress(t);
    if (s >= 1) {
        // Stopped before the sink runs, so an animateTo made from inside the sink keeps its timer.
        timer->stop();
        // The target itself, not a rounded copy of it.
        apply(target);
        return;
    }
    apply(Interpolate(startPose, target, s));
}

} // namespace vtl::gui

#include "moc_CameraAnimator.cpp"
