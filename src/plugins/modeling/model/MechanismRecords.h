#pragma once

#include "rob/LoadData.h"
#include "rob/Pose.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QString>

#include <string>

namespace plugin::modeling {

Q_NAMESPACE

// The kinematic arrangement of a manipulator being defined. RRRRRR_P adds a
// joint of index 7 (the old J3) to the six revolute axes.
enum class KinematicConfig { None = 0, RRRRRR = 1, RRRRRR_P = 2 };
Q_ENUM_NS(KinematicConfig)

// One link of a mechanism being defined: the station parts and assemblies
// that make it up, in the order the user picked them.
struct Link
{
    QString name;
    QList<unsigned> geometryIds;
    // The joint whose child this link is; 0 for none. Kept by the definition.
    unsigned parentJointId = 0;
    bool isBaseLink = false;
};

// One joint between two links; the child link id is 0 until one is chosen.
// Limits are degrees for revolute and millimetres for prismatic joints, in
// the standard configuration.
struct Joint
{
    QString name;
    unsigned parentLinkId = 0;
    unsigned childLinkId = 0;
    bool isActive = true;
    // Active joints count from 1; inactive ones from 100 (7 is the old J3).
    unsigned index = 0;
    // "revolute" or "prismatic".
    std::string type = "revolute";
    // A point on the axis and its direction, in world coordinates while the
    // mechanism is defined.
    vtl::rob::PosTemplate<double> pos{0, 0, 0};
    vtl::rob::Vec3Template<double> dir{1, 0, 0};
    double minLimit = -180.0;
    double maxLimit = 180.0;
    bool reversed = false;
    double nominalZero = 0.0;
};

// A wrist frame, device frame or tool-data frame fixed to a link; its pose is
// relative to the mechanism's base frame.
struct FrameData
{
    QString name;
    vtl::rob::PoseTemplate<double> pose;
    unsigned parentLinkId = 0;
    bool mounting = false;
    vtl::rob::LoadData load;
};

// A coupling that drives one joint from others: factor times one lead joint,
// or a formula over the lead joints' names.
struct Dependency
{
    unsigned jointId = 0;
    bool useFactor = true;
    QSet<unsigned> leadJointIds;
    double factor = 0.0;
    QString formula;
};

}  // namespace plugin::modeling

Q_DECLARE_METATYPE(plugin::modeling::Link)
Q_DECLARE_METATYPE(plugin::modeling::Joint)
Q_DECLARE_METATYPE(plugin::modeling::FrameData)
Q_DECLARE_METATYPE(plugin::modeling::Dependency)
