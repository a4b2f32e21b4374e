/*
 * Copies positions and rotations component by component, with no change of axes or units.
 */
#pragma once

// Conversions between the robot data types and OGRE's; only for sources that
// include OGRE already.
#include "rob/Pos.h"
#include "rob/Pose.h"
#include "rob/Rotation.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace vtl::visual {

inline Ogre::Vector3 toOgre(const rob::PosTemplate<float>& p) { return {p.x, p.y, p.z}; }
inline rob::PosTemplate<float> fromOgre(const Ogre::Vector3& v) { return {v.x, v.y, v.z}; }
// OGRE's constructor takes w first, so q1 is passed as the scalar part; orientFromOgre keeps the
// same order.
inline Ogre::Quaternion toOgre(const rob::OrientTemplate<float>& o) { return {o.q1, o.q2, o.q3, o.q4}; }
inline Ogre::Quaternion toOgre(const rob::RotationTemplate<float>& r) { return {r.w, r.x, r.y, r.z}; }
inline rob::RotationTemplate<float> rotationFromOgre(const Ogre::Quaternion& q)
{
    return rob::RotationTemplate<float>(q.w, q.x, q.y, q.z);
}
inline rob::OrientTemplate<float> orientFromOgre(Ogre::Quaternion q)
{
    // Works on a copy, so the caller's quaternion keeps its length. rotationFromOgre does not
    // normalise.
    q.normalise();
    return rob::OrientTemplate<float>(q.w, q.x, q.y, q.z);
}

} // namespace vtl::visual
