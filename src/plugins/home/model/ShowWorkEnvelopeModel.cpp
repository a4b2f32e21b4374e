/*
 * Computes the closed curve that a robot's reference point can reach by turning joints 2 and 3,
 * and hands it to the scene. Opening the pane runs init, which looks up the joints, sets the
 * reference pose and calls show; show fills a Geometry in radians, and ComputeOutline chains arcs
 * through Builder into points and directions. Setters that change the reference run
 * updateReference, show and updateVisibility in that order, because show reads the new pose and
 * the flags go to the visual after it is added. While m_manipulator is null, those three do
 * nothing.
 */
#include "plugins/home/model/ShowWorkEnvelopeModel.h"

#include "common/AppLogger.h"
#include "layout/Joint.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/IdNameModel.h"
#include "rob/TPCircle.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"
#include "visual/Scene.h"

#include <cmath>
#include <stdexcept>

namespace plugin::home {

namespace {

using EnvelopePose = vtl::rob::PoseTemplate<double>;
using Vec3 = vtl::rob::Vec3Template<double>;
constexpr double pi = 3.141592653589793;
// Lies one millionth below 2 * pi, so the strict comparisons in ComputeOutline also hold for a
// range of exactly one turn, such as the [-pi, pi] that NormalizedRange returns.
constexpr double fullTurn = 6.283184307179586;

// Rotation by angle about an axis given in the frame of zero and passing through its origin,
// expressed in the frame that zero itself is given in. The half angles build a unit quaternion, so
// axis must have length 1. An angle of 0 yields the identity, which leaves a pose multiplied by it
// where it was.
EnvelopePose turnedPose(const EnvelopePose& zero, const Vec3& axis, double angle)
{
    const EnvelopePose rotation(vtl::rob::PosTemplate<double>(0, 0, 0),
                        vtl::rob::OrientTemplate<double>(std::cos(angle / 2), std::sin(angle / 2) * axis.x,
                                                         std::sin(angle / 2) * axis.y, std::sin(angle / 2) * axis.z));
    return zero * rotation * zero.inverse();
}

// Collects arcs into one outline. It keeps a reference to the Geometry, which must therefore
// outlive it.
class Builder {
public:
    explicit Builder(const ShowWorkEnvelopeModel::Geometry& g) : g(g) {}

    Vec3 point(double t2, double t3) const
    {
        // Joint 3 turns the reference first and joint 2 then carries the result, as joint 3 sits
        // on the link that joint 2 moves; swapping the factors would give a different point.
        return (turnedPose(g.zero2, g.axis2, t2) * turnedPose(g.zero3, g.axis3, t3) * g.reference).pos.toVec3();
    }
    // Joint 3 held at c, joint 2 from a to b.
    std::optional<vtl::rob::TPCircle> arc2(double c, double a, double b) const
    {
        return make(point(a, c), point((a + b) / 2, c), point(b, c));
    }
    // Joint 2 held at c, joint 3 from a to b.
    std::optional<vtl::rob::TPCircle> arc3(double c, double a, double b) const
    {
        return make(point(c, a), point(c, (a + b) / 2), point(c, b));
    }
    void add(const std::optional<vtl::rob::TPCircle>& arc)
    {
        // An arc that could not be built is skipped, and the others are still added.
        if (arc)
            ShowWorkEnvelopeModel::AddArc(*arc, outline);
    }

    ShowWorkEnvelopeModel::Outline outline;

private:
    // A circle is fixed by three distinct points off a common line. A joint range of zero width
    // gives three equal points and a full turn gives equal ends, so both end here as nullopt
    // instead of an arc.
    static std::optional<vtl::rob::TPCircle> make(const Vec3& a, const Vec3& b, const Vec3& c)
    {
        if (!ShowWorkEnvelopeModel::IsValidArcPoints(a, b, c)) {
            vtl::AppLogger::inst().warn("A work envelope arc without valid arc points is left out");
            return std::nullopt;
        }
        try {
            return vtl::rob::TPCircle(a, b, c);
        } catch (const std::exception& failure) {
            vtl::AppLogger::inst().warn(std::string("A work envelope arc is left out: ") + failure.what());
            return std::nullopt;
        }
    }

    const ShowWorkEnvelopeModel::Geometry& g;
};

} // namespace

ShowWorkEnvelopeModel::ShowWorkEnvelopeModel(QObject* parent) : QObject(parent)
{
    // The connection is dropped after the first paneOpened, so later openings do not reach this
    // model.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &ShowWorkEnvelopeModel::onOpenPane,
                Qt::SingleShotConnection);
}

ShowWorkEnvelopeModel::~ShowWorkEnvelopeModel()
{
    // init creates these entries without passing a parent, so the list owns them and they are
    // freed here.
    qDeleteAll(m_heldObjects);
}

QQmlListProperty<vtl::gui::IdNameModel> ShowWorkEnvelopeModel::heldObjDatas()
{
    return QQmlListProperty<vtl::gui::IdNameModel>(this, &m_heldObjects);
}

std::pair<double, double> ShowWorkEnvelopeModel::NormalizedRange(double lower, double upper)
{
    if (upper - lower >= 2 * pi)
        return {-pi, pi};
    // k is the number of whole turns between the middle of the range and zero. For 200° to 400°
    // the middle is 300°, 300 / 360 rounds to 1, and the result is -160° to 40°. The width stays
    // the same, so the ends may still lie beyond ±180°.
    const double k = std::round((lower + upper) / 2 / (2 * pi));
    return {lower - k * 2 * pi, upper - k * 2 * pi};
}

bool ShowWorkEnvelopeModel::IsValidArcPoints(const Vec3& a, const Vec3& b, const Vec3& c)
{
    if ((b - a).length() <= 1e-6 || (c - a).length() <= 1e-6 || (c - b).length() <= 1e-6)
        return false;
    // For unit vectors the length of the cross product is the sine of the angle between them, so
    // this rejects points that lie almost on one line, whose circle would have a huge, unstable
    // radius.
    const Vec3 u = (b - a).normalized();
    const Vec3 v = (c - a).normalized();
    const Vec3 w = (c - b).normalized();
    return u.cross(v).length() >= 1e-4 && u.cross(w).length() >= 1e-4;
}

void ShowWorkEnvelopeModel::AddArc(const vtl::rob::TPCircle& arc, Outline& outline)
{
    // A length of 90 gives n = 4 and five points at 0, 0.25, 0.5, 0.75 and 1; a length of 15 is
    // raised to n = 1 and gives just the two ends. Without the minimum, short arcs would divide by
    // zero below. Points and directions grow together, so equal indices belong together.
    const auto n = std::max<long>(1, static_cast<long>(arc.arcLen / 20));
    for (long i = 0; i <= n; ++i) {
        const Vec3 p = arc.getPoint(double(i) / double(n));
        outline.points.emplace_back(p.x, p.y, p.z);
        outline.directions.emplace_back(p - arc.R);
    }
}

// Each branch orders its arcs so that one starts where the previous one ended. The branch depends
// on where h lies in joint 3's range, because the arc swept by joint 2 is taken at h when the
// range contains it and otherwise at the limit next to it.
ShowWorkEnvelopeModel::Outline ShowWorkEnvelopeModel::ComputeOutline(const Geometry& g)
{
    Builder b(g);
    const double h = -pi / 2;
    const double l2 = g.l2, u2 = g.u2;
    const auto [l3, u3] = NormalizedRange(g.l3, g.u3);
    if (u2 - l2 > fullTurn) {
        // Joint 2 can turn fully, so one circle is enough. c is h clamped to joint 3's range: with
        // -60° to 90° it is -60°. The circle is added as two halves because a three-point arc
        // cannot start and end at the same point.
        const double c = l3 > h ? l3 : u3 < h ? u3 : h;
        b.add(b.arc2(c, l2, l2 + pi));
        b.add(b.arc2(c, l2 + pi, l2 + 2 * pi));
    } else if (l3 < h && h < u3) {
        // From (u2, u3) the path runs to (u2, h), (l2, h) and (l2, l3), written as joint 2 and
        // joint 3 angles. What remains is the way back to the start.
        b.add(b.arc3(u2, u3, h));
        b.add(b.arc2(h, u2, l2));
        b.add(b.arc3(l2, h, l3));
        const auto G = b.arc2(l3, l2, u2);
        if (u3 - l3 > fullTurn) {
            // After a full turn l3 and u3 are the same position, so this arc already ends at the
            // starting point.
            b.add(G);
        } else {
            // The way back follows G until it meets H, the sweep of joint 3 at l2, then follows H
            // to u3, and a last sweep of joint 2 returns to the start. The parts of G and H beyond
            // their crossing are left out.
            const auto H = b.arc3(l2, h, u3);
            if (G && H) {
                const auto crossings = G->intersectArcs(*H);
                if (!crossings.empty()) {
                    // With two crossings, the one met first when walking along G is used.
                    Vec3 x = crossings.front();
                    if (crossings.size() == 2 &&
                        G->getAngleFromStart(crossings[1]) <= G->getAngleFromStart(crossings[0]))
                        x = crossings[1];
                    b.add(G->getSubArcToPoint(x));
                    b.add(H->getSubArcFromPoint(x));
                }
            }
            b.add(b.arc2(u3, l2, u2));
        }
    } else if (u3 <= h) {
        // The whole range lies at or below h, so the four limit arcs form the loop, starting at
        // (u2, l3).
        b.add(b.arc3(u2, l3, u3));
        b.add(b.arc2(u3, u2, l2));
        b.add(b.arc3(l2, u3, l3));
        b.add(b.arc2(l3, l2, u2));
    } else {
        b.add(b.arc3(u2, u3, l3));
        b.add(b.arc2(l3, u2, l2));
        b.add(b.arc3(l2, l3, u3));
        b.add(b.arc2(u3, l2, u2));
    }
    // A member of a local object is not moved implicitly on return, so without std::move both
    // vectors would be copied.
    return std::move(b.outline);
}

void ShowWorkEnvelopeModel::onOpenPane(const QVariantList& args)
{
    if (args.size() != 1) {
        vtl::AppLogger::inst().error("The work envelope pane opens with one robot id");
        return;
    }
    // Must precede the title, which takes the robot's name from m_manipulator and leaves it blank
    // if init refused the id.
    init(args[0].toUInt());
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(
            tr("Work Envelope - ") + (m_manipulator ? QString::fromStdString(m_manipulator->getName()) : QString()));
}

void ShowWorkEnvelopeModel::init(uint manipulatorId)
{
    m_manipulator = sdf::SdfManager::Exists(manipulatorId)
                        ? sdf::SdfManager::Get<vtl::layout::Manipulator>(manipulatorId)
                        : nullptr;
    if (!m_manipulator) {
        vtl::AppLogger::inst().warn("No work envelope: object " + std::to_string(manipulatorId) + " is no robot");
        return;
    }
    // With this configuration joint 7 takes the place of joint 3 in the whole computation.
    const bool parallel = m_manipulator->getElement()->get("kinematic_configuration", "") == "RRRRRR_P";
    m_joint1 = m_manipulator->getJoint(1);
    m_joint2 = m_manipulator->getJoint(2);
    m_joint3 = m_manipulator->getJoint(parallel ? 7 : 3);
    m_joint5 = m_manipulator->getJoint(5);
    vtl::task::Task* task = m_manipulator->getTask();
    if (!m_joint1 || !m_joint2 || !m_joint3 || !m_joint5 || !m_manipulator->getWrist() || !task) {
        vtl::AppLogger::inst().warn("No work envelope for " + m_manipulator->getName() +
                                    ": it lacks a joint, its wrist or its task");
        // Clearing the pointer lets the other methods test it alone and then use the joints, wrist
        // and task unchecked.
        m_manipulator = nullptr;
        return;
    }
    m_referencePose = m_joint5->getZeroPose();
    for (auto* item : task->getDataItems())
        if (auto* tool = dynamic_cast<vtl::task::ToolDataItem*>(item); tool && tool->getToolDataAsIs().robhold)
            m_heldObjects.append(new vtl::gui::IdNameModel(item->getId(), item->getName()));
    for (auto* item : task->getDataItems())
        if (auto* wobj = dynamic_cast<vtl::task::WObjDataItem*>(item); wobj && wobj->getWobjDataAsIs().robhold)
            m_heldObjects.append(new vtl::gui::IdNameModel(item->getId(), item->getName()));
    m_tooldataId = task->getTool0() ? task->getTool0()->getId() : 0;
    show();
    emit heldObjDatasChanged();
}

void ShowWorkEnvelopeModel::show()
{
    if (!m_manipulator)
        return;
    // The stored limits are in degrees, while Geometry and the scene take radians.
    constexpr double radians = pi / 180;
    // The arcs turn each joint from its zero pose by stored values: the
    // stored limits bound them, not the vendor's nominal ones.
    const double l1 = m_joint1->lower, u1 = m_joint1->upper;
    const double l2 = m_joint2->lower, u2 = m_joint2->upper;
    const double l3 = m_joint3->lower, u3 = m_joint3->upper;
    Geometry g;
    g.zero2 = m_joint2->getZeroPose();
    g.zero3 = m_joint3->getZeroPose();
    g.axis2 = m_joint2->axis;
    g.axis3 = m_joint3->axis;
    g.reference = m_referencePose;
    g.l2 = l2 * radians;
    g.u2 = u2 * radians;
    g.l3 = l3 * radians;
    g.u3 = u3 * radians;
    m_outline = ComputeOutline(g);
    if (m_outline.points.empty())
        return;
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addWorkEnvelopeVisual(m_manipulator->getId(), m_joint1->getChildLinkId(), m_outline.points,
                                     m_outline.directions, float(l1 * radians), float(u1 * radians));
}

void ShowWorkEnvelopeModel::updateReference()
{
    if (!m_manipulator)
        return;
    // Starts again from the wrist centre on each call, so offsets of earlier tools do not add up
    // and an id without an object falls back to the wrist centre.
    m_referencePose = m_joint5->getZeroPose();
    if (m_wristWorkspace || !sdf::SdfManager::Exists(m_tooldataId))
        return;
    auto* item = sdf::SdfManager::Get<vtl::task::DataItem>(m_tooldataId);
    if (!item)
        return;
    m_referencePose = HeldReference(m_referencePose, m_manipulator->getWrist()->getPose(), item->getPose());
}

EnvelopePose ShowWorkEnvelopeModel::HeldReference(const EnvelopePose& wristCentre, const EnvelopePose& wrist, const EnvelopePose& held)
{
    EnvelopePose reference = wristCentre;
    // Just the distance counts, not its direction: a centre at (500, 0, 800) and a held frame at
    // (500, 0, 1000) give 200 and the reference (700, 0, 800). The orientation stays that of the
    // wrist centre.
    reference.pos.x += ((wrist * held).pos - wristCentre.pos).length();
    return reference;
}

void ShowWorkEnvelopeModel::updateVisibility()
{
    if (auto* scene = vtl::visual::Scene::Get(); scene && m_manipulator)
        scene->updateWorkEnvelopeVisual(m_manipulator->getId(), m_showOutline, m_showVolume);
}

void ShowWorkEnvelopeModel::setShowRobotWristWorkspace(bool showRobotWristWorkspace)
{
    if (showRobotWristWorkspace == m_wristWorkspace)
        return;
    m_wristWorkspace = showRobotWristWorkspace;
    updateReference();
    show();
    updateVisibility();
}

void ShowWorkEnvelopeModel::setTooldata(uint tooldataId)
{
    if (tooldataId == m_tooldataId)
        return;
    // Stored even while the wrist workspace is shown; the choice takes effect once
    // setShowRobotWristWorkspace(false) runs updateReference.
    m_tooldataId = tooldataId;
    if (m_wristWorkspace)
        return;
    updateReference();
    show();
    updateVisibility();
}

void ShowWorkEnvelopeModel::setShowOutline(bool showOutline)
{
    if (showOutline == m_showOutline)
        return;
    m_showOutline = showOutline;
    updateVisibility();
}

void ShowWorkEnvelopeModel::setShowVolume(bool showVolume)
{
    if (showVolume == m_showVolume)
        return;
    m_showVolume = showVolume;
    updateVisibility();
}

} // namespace plugin::home

#include "moc_ShowWorkEnvelopeModel.cpp"
