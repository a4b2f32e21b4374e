/*
 * Gives the kinematic tests their input, their comparison and their clean-up. JointSpec values and
 * pose texts become the XML of a mechanism, the fixture moves that XML into the station and builds
 * the layout object, and model() makes the kinematic model, which TearDown removes again. Ids
 * follow from the mechanism's id by fixed offsets, so tests can name a link or joint without
 * looking it up. Events listens to the process-wide broker for as long as it lives, so a test
 * creates it just before the step whose signals it wants to see.
 */
#pragma once

#include "layout/MechanismTestSupport.h"

#include "physics/Mechanism.h"
#include "physics/World.h"

#include "broker/SignalBrokerPrivate.h"
#include "layout/Device.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "layout/Mechanism.h"
#include "layout/Tool.h"
#include "rob/Rotation.h"

#include <QMetaObject>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace physicstest {

using layouttest::makePose;
using layouttest::TestNode;
using vtl::rob::Pose;

constexpr double Pi = 3.141592653589793;

// A pose turned by degrees about a unit axis, at a position.
inline Pose turned(double x, double y, double z, double degrees, const vtl::rob::DirTemplate<double>& axis)
{
    // Rotation takes radians, so 90 goes in as about 1.5708.
    return Pose(vtl::rob::Pos(x, y, z), vtl::rob::Orient(vtl::rob::Rotation(degrees * Pi / 180, axis)));
}

// Position first, then the quaternion with its scalar part first, as in the pose elements.
// std::to_string keeps six decimals: 0.70710678 comes out as 0.707107.
inline std::string poseText(const Pose& pose)
{
    return std::to_string(pose.pos.x) + " " + std::to_string(pose.pos.y) + " " + std::to_string(pose.pos.z) + " " +
           std::to_string(pose.orient.q1) + " " + std::to_string(pose.orient.q2) + " " +
           std::to_string(pose.orient.q3) + " " + std::to_string(pose.orient.q4);
}

inline ::testing::AssertionResult samePose(const Pose& actual, const Pose& expected, double posTolerance = 1e-6,
                                           double rotTolerance = 1e-9)
{
    // q and -q are one rotation.
    const auto& a = actual.orient;
    const auto& e = expected.orient;
    const double dot = a.q1 * e.q1 + a.q2 * e.q2 + a.q3 * e.q3 + a.q4 * e.q4;
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // so 1e-9 allows about 0.005°. A NaN in either pose makes the comparison false and ends in the
    // failure below.
    if (actual.pos.distance(expected.pos) < posTolerance && std::abs(std::abs(dot) - 1) < rotTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toString() << " is not " << expected.toString();
}

// One joint of a generated mechanism.
struct JointSpec
{
    // Some tests fill this struct by position, as in JointSpec{1, 11501, 11502, pose, axis,
    // false}, so the order of the fields must stay.
    unsigned index = 1;
    unsigned parentLink = 0;
    // 0 means that the joint carries no link.
    unsigned childLink = 0;
    // Where the joint sits at zero, in the mechanism's frame; the axis below is given in the frame
    // this pose describes.
    std::string pose = "0 0 0 1 0 0 0";
    std::string axis = "0 0 1";
    bool revolute = true;
    double lower = -1000;
    double upper = 1000;
    double value = 0;
    bool active = true;
};

// Turns the spec into the arguments of the layout tests' function of the same name. The qualified
// call picks that one, and mechanismXml() picks this one by its arguments.
inline std::string jointXml(unsigned id, const JointSpec& joint)
{
    return layouttest::jointXml(id, joint.index, joint.parentLink, joint.childLink,
                                "<xyz>" + joint.axis + "</xyz>" + layouttest::limitsXml(joint.lower, joint.upper),
                                "<type>" + std::string(joint.revolute ? "revolute" : "prismatic") + "</type><pose>" +
                                    joint.pose + "</pose><value>" + std::to_string(joint.value) +
                                    "</value><active>" + (joint.active ? "true" : "false") + "</active>");
}

// The factor is written with six decimals, so 1.0 / 3 becomes 0.333333.
inline std::string factorXml(unsigned driven, unsigned lead, double factor)
{
    return "<dependency><use_factor>true</use_factor><joint>" + std::to_string(driven) + "</joint><lead_joint>" +
           std::to_string(lead) + "</lead_joint><factor>" + std::to_string(factor) + "</factor></dependency>";
}

// Leads are written in the order given. The formula goes in as it stands, so a less-than sign or
// an ampersand has to arrive already escaped.
inline std::string formulaXml(unsigned driven, const std::vector<unsigned>& leads, const std::string& formula)
{
    std::string xml = "<dependency><use_factor>false</use_factor><joint>" + std::to_string(driven) + "</joint>";
    for (const unsigned lead : leads)
        xml += "<lead_joint>" + std::to_string(lead) + "</lead_joint>";
    return xml + "<formula>" + formula + "</formula></dependency>";
}

// A mechanism element of kind tag ("device", "tool", "manipulator") with id
// `id`, links id+1.. with the given zero poses and joints id+20.. .
inline std::string mechanismXml(const std::string& tag, unsigned id, const std::vector<std::string>& linkPoses,
                                const std::vector<JointSpec>& joints, const std::string& extra = {},
                                const std::string& pose = "0 0 0 1 0 0 0")
{
    std::string xml = "<" + tag + " id=\"" + std::to_string(id) + "\"><name>Mech_" + std::to_string(id) +
                      "</name><pose>" + pose + "</pose>";
    // Link ids run from id + 1 and would meet the first joint id, id + 20, at the twentieth link,
    // so 19 links is the limit.
    for (std::size_t i = 0; i < linkPoses.size(); ++i)
        xml += layouttest::linkXml(id + 1 + static_cast<unsigned>(i), "<pose>" + linkPoses[i] + "</pose>");
    for (std::size_t i = 0; i < joints.size(); ++i)
        xml += jointXml(id + 20 + static_cast<unsigned>(i), joints[i]);
    return xml + extra + "</" + tag + ">";
}

// A serial chain of revolute joints 1..n about z, link i at x = 100·i,
// joint i at x = 100·(i-1) between links i-1 and i.
inline std::vector<JointSpec> chain(unsigned id, unsigned count)
{
    // In chain(9300, 3), joint 2 sits at x = 100 and joins link 9302 to link 9303. The chain needs
    // one link more than it has joints.
    std::vector<JointSpec> joints;
    for (unsigned i = 1; i <= count; ++i) {
        JointSpec joint;
        joint.index = i;
        joint.parentLink = id + i;
        joint.childLink = id + i + 1;
        joint.pose = std::to_string(100 * (i - 1)) + " 0 0 1 0 0 0";
        joints.push_back(joint);
    }
    return joints;
}

inline std::vector<std::string> chainLinks(unsigned count)
{
    std::vector<std::string> poses;
    // Runs up to and including count, because the base link comes on top of one link per joint:
    // chainLinks(3) gives x = 0, 100, 200 and 300.
    for (unsigned i = 0; i <= count; ++i)
        poses.push_back(std::to_string(100 * i) + " 0 0 1 0 0 0");
    return poses;
}

// The broker events the kinematic world sends, in order, as "event:id".
class Events
{
public:
    Events()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        auto* broker = B::inst();
        connect(broker, &B::updateMechanismPose, "updateMechanismPose");
        connect(broker, &B::jointValueChanged, "jointValueChanged");
        connect(broker, &B::updateTarget, "updateTarget");
        connect(broker, &B::updateToolData, "updateToolData");
        connect(broker, &B::updateWObj, "updateWObj");
        connect(broker, &B::worldPoseChanged, "worldPoseChanged");
        // These two signals carry a pose, which the connect() helper below does not take. Their
        // poses go into a list of their own, so an index into poses is not an index into log.
        connections.push_back(QObject::connect(broker, &B::setVisualPose, [this](uint id, const Pose& pose) {
            log.push_back("setVisualPose:" + std::to_string(id));
            poses.push_back(pose);
        }));
        connections.push_back(
            QObject::connect(broker, &B::updateExternalAxisBaseFrames, [this](uint id, const Pose& pose) {
                log.push_back("updateExternalAxisBaseFrames:" + std::to_string(id));
                poses.push_back(pose);
            }));
    }
    // The connections have no receiver object that would end them, and the lambdas hold this
    // pointer, so they must be cut before the recorder goes.
    ~Events()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    // A copy would share the connections and cut them when it is destroyed, while the lambdas
    // still write to the first object.
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    static std::string of(const std::string& event, unsigned id) { return event + ":" + std::to_string(id); }
    // What one joint update sends, in this order, however many joints it sets.
    static std::vector<std::string> moved(unsigned id)
    {
        return {of("updateMechanismPose", id), of("jointValueChanged", id)};
    }
    void clear()
    {
        log.clear();
        poses.clear();
    }

    std::vector<std::string> log;
    // The poses of setVisualPose and updateExternalAxisBaseFrames, in order.
    std::vector<Pose> poses;

private:
    // The name is captured by value, as the lambda outlives this call.
    template <typename Signal>
    void connect(vtl::broker::SignalBrokerPrivate* broker, Signal signal, std::string name)
    {
        connections.push_back(QObject::connect(broker, signal, [this, name](uint id) { log.push_back(of(name, id)); }));
    }

    std::vector<QMetaObject::Connection> connections;
};

// A fresh station; models made through model() or Load() are removed before
// the layout objects go.
class KinematicTest : public layouttest::StationTest
{
protected:
    void TearDown() override
    {
        // The list may hold an id twice, or one whose build failed; the check skips those.
        for (const unsigned id : modelIds) {
            if (vtl::physics::World::HasMechanism(id))
                vtl::physics::RemoveMechanism(id);
        }
        // The objects the layout built go with it, after their models and
        // the test's own objects (the layout would delete those too).
        if (usesLayout) {
            korvelle::test::DeleteOwnedObjects(owned);
            vtl::layout::ResetLayout();
        }
        layouttest::StationTest::TearDown();
    }

    // The element is taken out of the document it was parsed from before the station gets it. The
    // tag has to match the outer element of the XML.
    std::shared_ptr<sdf::Element> adopt(const std::string& xml, const std::string& tag)
    {
        auto element = layouttest::parseStation(xml)->get(tag);
        element->removeFromParent();
        return station->append(element);
    }

    vtl::layout::Device* device(const std::string& xml) { return own(vtl::layout::Device::Create(adopt(xml, "device"))); }
    vtl::layout::Tool* tool(const std::string& xml) { return own(vtl::layout::Tool::Create(adopt(xml, "tool"))); }
    vtl::layout::Manipulator* manipulator(const std::string& xml)
    {
        return own(vtl::layout::Manipulator::Create(adopt(xml, "manipulator")));
    }

    // The id is noted before the build, so TearDown knows it even if CreateMechanism() throws. If
    // no model was made, GetMechanism() throws std::out_of_range.
    vtl::physics::Mechanism* model(vtl::layout::Mechanism* layoutMechanism)
    {
        modelIds.push_back(layoutMechanism->getId());
        vtl::physics::CreateMechanism(layoutMechanism);
        return vtl::physics::World::GetMechanism(layoutMechanism->getId());
    }
    // Models made another way (Load) are removed at the end too.
    void track(unsigned id) { modelIds.push_back(id); }

    std::vector<unsigned> modelIds;
    // Set by a test that calls Load(), so that TearDown also resets the layout.
    bool usesLayout = false;
};

} // namespace physicstest
