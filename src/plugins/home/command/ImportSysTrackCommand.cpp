/*
 * Fits a 3 m track template to a wanted length, pedestal height and robot angle before it enters
 * the station. The constructor checks the arguments, has the base class prepare the template's
 * elements, reshapes them with ShapeTrack and stores them; redo and undo are inherited. In
 * ShapeTrack the base assembly governs the length and the link assembly the pedestal and the
 * mounting frames. Adding or removing a segment must keep the part list, the assembly's child ids
 * and the element tree in step.
 */
#include "plugins/home/command/ImportSysTrackCommand.h"

#include "esys/PathText.h"
#include "rob/Pose.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <QQuaternion>
#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace plugin::home {

namespace {

using TrackElementPtr = std::shared_ptr<sdf::Element>;

constexpr double kPi = 3.141592653589793;

// Searches from the back, so the last of several parts with one name wins; parts without a name
// are skipped. Copies made by addCopy keep their segment's name and go to the end, so look a
// segment up before copying it.
TrackElementPtr lastNamed(const ElementList& parts, const std::string& name)
{
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if ((*it)->get("name") && (*it)->asString("name") == name)
            return *it;
    return nullptr;
}

TrackElementPtr requireNamed(const ElementList& parts, const std::string& name)
{
    TrackElementPtr part = lastNamed(parts, name);
    if (!part)
        throw std::invalid_argument("The track model has no part \"" + name + "\"");
    return part;
}

void shiftX(const TrackElementPtr& element, double dx)
{
    // The pose is a local copy, and the shift takes effect only through Set. dx is in millimetres.
    vtl::rob::Pose pose = element->asPose("pose");
    pose.pos.x += dx;
    element->Set("pose", pose);
}

// Takes the part out of the assembly's list and out of the track.
void removeFromTrack(const TrackElementPtr& assembly, const TrackElementPtr& part, ElementList& parts)
{
    const unsigned id = part->getId(true);
    TrackElementPtr reference;
    // The assembly refers to its parts by id in "child" entries, so the entry is found by
    // comparing ids.
    for (const auto& child : assembly->children("child"))
        if (child->asUInt() == id)
            reference = child;
    // Refused before the first removal, so a failure leaves this part fully in place.
    if (!reference)
        throw std::invalid_argument("The track model's assembly does not list its part \"" + part->asString("name") +
                                    "\"");
    reference->removeFromParent();
    part->removeFromParent();
    // Needed as well, because redo appends whatever is still in this list to the station.
    parts.remove(part);
}

// A copy of the segment, with its own part and body ids, k metres further on.
void addCopy(const TrackElementPtr& assembly, const TrackElementPtr& segment, unsigned k, ElementList& parts)
{
    TrackElementPtr copy = segment->clone();
    const unsigned id = sdf::SdfManager::GenerateNextId();
    copy->setId(id);
    assembly->Append("child", id);
    for (const auto& body : copy->children("body"))
        body->setId(sdf::SdfManager::GenerateNextId());
    // The clone starts at the segment's own place and the segment itself never moves, so k = 2
    // puts the copy 2000 mm further on, not 2000 mm after the previous copy.
    shiftX(copy, 1000.0 * k);
    if (TrackElementPtr station = segment->parent())
        station->append(copy);
    parts.push_back(copy);
}

} // namespace

ImportSysTrackCommand::ImportSysTrackCommand(QObject* sender) : ImportMechanismCommand(sender, "device", 0)
{
    const QVariantList& a = argList();
    // Comes before the reads of a[1] to a[7] below.
    if (a.size() < 8)
        throw std::invalid_argument("a track import needs eight arguments");
    const QString type = a[1].toString();
    const unsigned length = a[2].toUInt();
    const unsigned height = a[3].toUInt();
    const unsigned angle = a[4].toUInt();
    // The length bounds a loop of copies, and below 2 the right end would sit
    // inside the rails that stay.
    if (length < 2 || length > 21)
        throw std::invalid_argument("A track's travel length is 2 to 21 m, not " + std::to_string(length));
    if (height != 0 && height != 250 && height != 500)
        throw std::invalid_argument("A track's pedestal is 0, 250 or 500 mm high, not " + std::to_string(height));
    // PlacementOf looks at index 2 and up, so name, library, position and orientation are
    // regrouped; four entries select its position and quaternion form.
    const vtl::rob::Pose pose = PlacementOf({a[0], a[5], a[6], a[7]});
    Prepared track = Prepare(a[0].toString().toStdString(), "device",
                             type == QLatin1String("MIR") ? "device_MIR" : "device",
                             vtl::ToPath(a[5].toString()), pose);
    // Shaping may throw halfway. The elements are still local then, so no command with a
    // half-shaped track comes about.
    ShapeTrack(track, length, height, angle);
    setPrepared(std::move(track));
}

void ImportSysTrackCommand::ShapeTrack(Prepared& track, unsigned length, unsigned height, unsigned angle)
{
    const TrackElementPtr& device = track.mechanism;
    for (const TrackElementPtr& assembly : track.assemblies) {
        const std::string name = assembly->get("name") ? assembly->asString("name") : std::string();
        if (name == "Base" || name == "Base_MIR") {
            // The template is 3 m long already, so nothing in the bed changes.
            if (length == 3)
                continue;
            // All three parts are looked up before any change, and held by shared pointer because
            // the list is altered below.
            const TrackElementPtr tray = requireNamed(track.parts, "CableTray_1m");
            const TrackElementPtr rail = requireNamed(track.parts, "Track_1m");
            const TrackElementPtr rightEnd = requireNamed(track.parts, "RightEnd");
            // The difference from the 3 m template in millimetres: length 2 gives -1000, length 5
            // gives 2000.
            const double offset = (double(length) - 3.0) * 1000.0;
            if (length == 2) {
                removeFromTrack(assembly, tray, track.parts);
                removeFromTrack(assembly, rail, track.parts);
            } else {
                // Written without a subtraction, as the values are unsigned. Length 5 runs k = 1
                // and 2, which adds two trays and two rails at 1000 and 2000 mm.
                for (unsigned k = 1; k + 3 <= length; ++k) {
                    addCopy(assembly, tray, k, track.parts);
                    addCopy(assembly, rail, k, track.parts);
                }
            }
            shiftX(rightEnd, offset);
            // The axis limit changes by the same offset as the right end, so the travel matches
            // the bed.
            const TrackElementPtr upper = device->touch("joint/axis/limit/upper");
            upper->Set(upper->asDouble() + offset);
        } else if (name == "Link" || name == "Link_MIR") {
            const TrackElementPtr low = requireNamed(track.parts, "Pedestal_250");
            const TrackElementPtr high = requireNamed(track.parts, "Pedestal_500");
            // Height 0 meets both conditions and removes both pedestals; 250 keeps only the low
            // one and 500 only the high one.
            if (height != 250)
                removeFromTrack(assembly, low, track.parts);
            if (height != 500)
                removeFromTrack(assembly, high, track.parts);
            for (const auto& frame : device->children("device_frame")) {
                // Frames that lack the mounting flag or have it set to false keep their pose.
                if (!frame->get("mounting") || !frame->asBool("mounting"))
                    continue;
                vtl::rob::Pose pose = frame->asPose("pose");
                if (height != 0)
                    pose.pos.z += height;
                if (angle != 0) {
                    // A quaternion takes half the turning angle: 90 degrees gives about 0.785 rad,
                    // hence (0.707, 0, 0, 0.707), a turn about z.
                    const double half = double(angle) * kPi / 180.0 / 2.0;
                    const vtl::rob::Pose turn(vtl::rob::PosTemplate<double>(0, 0, 0),
                                              vtl::rob::OrientTemplate<double>(std::cos(half), 0, 0, std::sin(half)));
                    // The turn stands on the right, so it acts about the frame's own z. Both
                    // factors have a zero position and only the orientation is taken over, so the
                    // raised position stays.
                    pose.orient = (vtl::rob::Pose(vtl::rob::PosTemplate<double>(0, 0, 0), pose.orient) * turn).orient;
                }
                frame->Set("pose", pose);
            }
        }
    }
}

} // namespace plugin::home
