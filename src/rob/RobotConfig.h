#pragma once

#include "rob/Dir.h"
#include "rob/GeometricJacobian.h"
#include "rob/JointSpeed.h"
#include "rob/KinematicConfig.h"
#include "rob/Pos.h"
#include "rob/Pose.h"
#include "rob/RobJoint.h"
#include "rob/RobTarget.h"
#include "rob/ScrewAxis.h"
#include "rob/Transform.h"
#include "rob/Vec3.h"

#include <array>
#include <cmath>
#include <iosfwd>

namespace vtl::rob {

// How a configuration is singular; scoped, so the short names stay out of
// the namespace.
enum class SingularityType : int {
    none = 0,
    wrist = 1,
    elbow = 2,
    shoulder = 3,
};

// "none", "wrist", "elbow" or "shoulder"; any other value writes nothing and
// sets the stream's failure state.
std::ostream& operator<<(std::ostream& os, SingularityType type);

// Kinematic model of a six-axis arm with revolute joints, described at zero
// joint values in the robot's base frame. The wrist frame is the mounting
// flange; tools are not part of the model.
//
// Whoever fills the public members must then call computeScrewAxisInTcp(),
// computeElbowAngle() and initSphericalWrist(), in this order, because they
// derive members from the others; again after any later change of
// spaceScrewAxes, jointPoints or zeroTcpPose.
//
// Forward kinematics reads jointPoints, jointAxes and zeroTcpPose. For the
// wrist pose computeScrewAxisInTcp() also prepares a shorter product from
// them as they then stand. Each call first checks that they still stand so,
// bit for bit, and otherwise takes the general product: a later change of
// any of them, jointAxes included, never meets a stale preparation, only the
// general product until the next computeScrewAxisInTcp().
//
// Joint values are in degrees; indices are 0-based (joint 1 is index 0).
// Index arguments outside their range throw std::out_of_range.
class RobotConfig {
public:
    static constexpr unsigned int dof = 6;

    // Joint screws in the base frame at zero joint values (w, v = -w × point).
    std::array<ScrewAxis, 6> spaceScrewAxes{};
    // The same screws in the wrist frame at zero joint values (derived).
    std::array<ScrewAxis, 6> tcpScrewAxes{};
    // Elements 0..5 limit joints 1..6; element 6 limits joint 2 + joint 3.
    std::array<double, 7> upperLimits{};
    std::array<double, 7> lowerLimits{};
    std::array<double, 6> homeJoint{};
    // A point on each joint axis and the axis direction, base frame, zero joint values.
    std::array<PosTemplate<double>, 6> jointPoints{};
    std::array<DirTemplate<double>, 6> jointAxes{};
    // The wrist frame in the base frame at zero joint values.
    Transform zeroTcpPose;
    // Forearm angle at zero joint values, radians (derived).
    double elbowAngle{0};
    KinematicConfig kinematicConfig{RRRRRR};
    // The axes of joints 4, 5 and 6 meet in one point (derived).
    bool sphericalWrist{true};

    RobotConfig() = default;

    unsigned int getDOF() const { return dof; }
    ScrewAxis getScrewAxis(int i) const;
    void setScrewAxis(unsigned int i, const ScrewAxis& axis);

    void computeScrewAxisInTcp();
    void computeElbowAngle();
    void initSphericalWrist();

    // Joint i turned by `angle` degrees: a rotation about its axis line.
    Transform getJointTransform(double angle, unsigned int i) const;
    Transform getWristPoseInBase(const RobJoint& q) const;
    // The displacement of link n (n above 6 counts as 6): identity for 0, the
    // wrist pose for 6.
    Transform getLinkPose(const RobJoint& q, unsigned int n) const;

    // Both exponentiate the screws: a zero screw axis throws std::overflow_error.
    GeometricJacobian getSpaceJacobian(const RobJoint& q) const;
    GeometricJacobian getBodyJacobian(const RobJoint& q) const;
    // Velocity of the base point p carried by the wrist; qdot in radians per unit time.
    Vec3Template<double> getTcpVelocityInSpace(const Vec3Template<double>& p, const RobJoint& q,
                                               const JointSpeed& qdot) const;

    // For kinematicConfig 1, joints 2 and 3 (i = 1, 2) are coupled: `other`
    // is the partner joint's value and the sum has its own limits (element 6).
    bool isJointAllowed(int i, double value, double other) const;
    // The joint's two limits coincide (i may be 0..6).
    bool isFixedJoint(unsigned int i) const;

    // Offset from the joint-5 axis point to the wrist frame along the wrist's z axis.
    double getWcpZOffset() const;
    // The wrist centre point of a wrist pose.
    Vec3Template<double> tcpToWcp(const PoseTemplate<double>& wrist) const;

    static bool angleZero(double a, double tolerance) { return std::abs(a) < tolerance; }
    static bool distanceZero(double d, double tolerance) { return std::abs(d) < tolerance; }

    double getElbowAngleRad() const { return elbowAngle; }
    double getElbowAngleDeg() const;

    // Wrist, then elbow, then shoulder: the first that applies. The angle
    // tolerance is in degrees.
    SingularityType isConfSingular(const RobJoint& q, const PoseTemplate<double>& wrist, double angleTolerance,
                                   double distanceTolerance) const;

    RobJoint getHomeJoint() const;
    RobTarget getRobTarget(const RobJoint& q) const;
    RobTarget getHomeTarget() const;

private:
    // The wrist pose's product with what depends on the model alone worked
    // out in advance, and the members it was worked out from.
    struct PreparedWristPose {
        struct Joint {
            // 0, 1, 2: the axis is base x, y or z times `sign`; 3: any other axis
            int kind{3};
            double sign{1};
            // from this joint's axis point to the previous one's (the base origin for joint 1)
            Vec3Template<double> step;
        };
        std::array<Joint, 6> joints{};
        // the flange origin relative to joint 6's axis point
        Vec3Template<double> start;
        // every factor is a unit quaternion, so the product needs no normalising
        bool unit{false};
        bool made{false};
        std::array<PosTemplate<double>, 6> jointPoints{};
        std::array<DirTemplate<double>, 6> jointAxes{};
        Transform zeroTcpPose;
    };
    PreparedWristPose prepared;

    void prepareWristPose();
    bool preparedWristPoseHolds() const;
    Transform preparedWristPoseInBase(const RobJoint& q) const;
    // The pose of link n (0 to 6) as the product of the joints' turns about
    // their axis lines, for any state of the members.
    Transform productOfJoints(const RobJoint& q, unsigned int n) const;
};

} // namespace vtl::rob
