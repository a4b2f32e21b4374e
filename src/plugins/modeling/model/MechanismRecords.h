#pragma once

#include "rob/Pose.h"

#include <QList>
#include <QSet>
#include <QString>

namespace plugin::modeling {

// The kinematic arrangement of a manipulator being defined.
enum class KinematicConfig { Unknown = 0, RRRRRR = 1, RRRRRR_P = 2 };

// One link of a mechanism being defined: the station parts and assemblies
// that make it up, in the order the user picked them.
struct Link
{
    QString name;
    QList<unsigned> geometryIds;
    bool isBaseLink = false;
};

// One joint between two links; the child link id is 0 until one is chosen.
struct Joint
{
    enum class Type { Revolute = 0, Prismatic = 1 };

    QString name;
    Type type = Type::Revolute;
    unsigned parentLinkId = 0;
    unsigned childLinkId = 0;
    bool isActive = true;
    unsigned index = 0;
    // In world coordinates while the mechanism is defined.
    vtl::rob::PosTemplate<double> axisStart;
    vtl::rob::PosTemplate<double> axisEnd;
    double minLimit = 0;
    double maxLimit = 0;
};

// A wrist frame, device frame or tool-data frame fixed to a link.
struct FrameData
{
    QString name;
    unsigned parentLinkId = 0;
    vtl::rob::PoseTemplate<double> pose;
};

// A coupling that drives one joint from others.
struct Dependency
{
    unsigned jointId = 0;
    QSet<unsigned> leadJointIds;
    bool useFactor = true;
    double factor = 1;
    QString formula;
};

}  // namespace plugin::modeling
