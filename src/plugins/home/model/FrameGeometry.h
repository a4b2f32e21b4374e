#pragma once

#include "qmlgui/FrameUtil.h"
#include "rob/Pose.h"

#include <QVector3D>

namespace plugin::home {

// Three points make a frame only when no two coincide and they do not lie on
// one line.
bool AreFramePoints(const QVector3D& p1, const QVector3D& p2, const QVector3D& p3);

// The frame of three points (see FrameUtil::Mode). std::invalid_argument for
// points that make none, so no pose is ever built from a zero axis.
vtl::rob::PoseTemplate<double> FramePoseFromPoints(vtl::gui::FrameUtil::Mode mode, const QVector3D& p1,
                                                   const QVector3D& p2, const QVector3D& p3);

// The frame at the centre of the circle through three points: Z the circle's
// normal ((p2 - p1) x (p3 - p2)), X towards p1. std::invalid_argument for
// points that make no circle.
vtl::rob::PoseTemplate<double> FramePoseFromCirclePoints(const QVector3D& p1, const QVector3D& p2,
                                                         const QVector3D& p3);

} // namespace plugin::home
