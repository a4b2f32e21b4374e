// Tracks made from the library's 3 m track: bed length, pedestal and the
// robot mounting's turn, and the refusals that keep the station unchanged.
#include "HomeTestSupport.h"

#include "plugins/home/HomeAddon.h"
#include "plugins/home/command/ImportSysTrackCommand.h"
#include "plugins/home/model/ImportPaneModels.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Device.h"
#include "qmlgui/model/NameManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"

#include <QQuaternion>
#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

using namespace hometest;
using plugin::home::ImportMechanismCommand;
using plugin::home::ImportSysTrackCommand;
using Prepared = ImportMechanismCommand::Prepared;
using ElementPtr = std::shared_ptr<sdf::Element>;

// Both routes read this one file: the tests that call Prepare directly and those that go through
// the import action, so their numbers can be compared.
const fs::path track = BuiltLibrary() / "devices/tracks/Track-3m.vtlib";

// Tests shape one result and compare it with another, so two calls must not share elements. Only
// the entry varies: "device" is the standard track, "device_MIR" the mirrored one.
Prepared prepare(const std::string& entry = "device")
{
    return ImportMechanismCommand::Prepare("T", "device", entry, track, vtl::rob::Pose());
}

// Returns every match in list order, because copies keep the name of the part they were made from.
// The result is empty when nothing matches, so a caller that uses back() relies on at least one
// match.
std::vector<ElementPtr> named(const Prepared& p, const std::string& name)
{
    std::vector<ElementPtr> result;
    for (const auto& part : p.parts)
        if (part->asString("name") == name)
            result.push_back(part);
    return result;
}

// First match, or null when there is none. Most callers pass the result straight to childIds,
// which dereferences it without a check.
ElementPtr assemblyNamed(const Prepared& p, const std::string& name)
{
    for (const auto& assembly : p.assemblies)
        if (assembly->asString("name") == name)
            return assembly;
    return nullptr;
}

// A set drops repeated ids, so size comparisons between two assemblies count distinct children.
std::set<unsigned> childIds(const ElementPtr& assembly)
{
    std::set<unsigned> ids;
    for (const auto& child : assembly->children("child"))
        ids.insert(child->asUInt());
    return ids;
}

// Picks the frame by its mounting flag and not by name. Callers dereference the result, so the
// mechanism must have such a frame.
ElementPtr mounting(const Prepared& p)
{
    for (const auto& frame : p.mechanism->children("device_frame"))
        if (frame->asBool("mounting"))
            return frame;
    return nullptr;
}

// Poses here use 1000 units per metre of track.
double xOf(const ElementPtr& part)
{
    return part->asPose("pose").pos.x;
}

} // namespace

TEST(TrackShape, TravelLengthResizesTheBedAndTheTravelLimit)
{
    // This copy is never shaped and serves as the baseline for each case below.
    const Prepared original = prepare();
    const double upper = original.mechanism->asDouble("joint/axis/limit/upper");
    const double rightEnd = xOf(named(original, "RightEnd").back());
    const std::size_t trays = named(original, "CableTray_1m").size();
    // The table below rests on three segments at 3 m, one per metre, so the test stops here if the
    // library track differs.
    ASSERT_EQ(trays, 3u);
    // The shift is (length - 3) * 1000: 2 m gives -1000, 3 m gives 0 and 5 m gives 2000. The right
    // end and the upper travel limit must both move by that amount.
    const struct {
        unsigned length;
        std::size_t segments;
        double shift;
    } cases[] = {{2, 2, -1000}, {3, 3, 0}, {5, 5, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // ShapeTrack changes its argument in place, so each length starts from a new copy;
        // otherwise the shifts would add up from case to case.
        Prepared p = prepare();
        ImportSysTrackCommand::ShapeTrack(p, c.length, 250, 0);
        const auto copiesOfTray = named(p, "CableTray_1m");
        const auto copiesOfRail = named(p, "Track_1m");
        EXPECT_EQ(copiesOfTray.size(), c.segments);
        EXPECT_EQ(copiesOfRail.size(), c.segments);
        EXPECT_DOUBLE_EQ(xOf(named(p, "RightEnd").back()), rightEnd + c.shift);
        EXPECT_DOUBLE_EQ(p.mechanism->asDouble("joint/axis/limit/upper"), upper + c.shift);
        // Every part the base lists is a part of the track, copies included.
        const ElementPtr base = assemblyNamed(p, "Base");
        std::set<unsigned> partIds;
        std::set<unsigned> bodyIds;
        // Counts every body, while the set keeps distinct ids only. A body id used by two parts
        // makes the two numbers differ.
        std::size_t bodies = 0;
        for (const auto& part : p.parts) {
            partIds.insert(part->getId(true));
            for (const auto& body : part->children("body")) {
                bodyIds.insert(body->getId(true));
                ++bodies;
            }
        }
        // Equal sizes mean that no two parts share an id, so a copy can't have kept the id of its
        // source.
        EXPECT_EQ(partIds.size(), p.parts.size());
        EXPECT_EQ(bodyIds.size(), bodies) << "copies have bodies of their own";
        for (unsigned id : childIds(base))
            EXPECT_TRUE(partIds.count(id)) << id;
        if (c.length == 5) {
            // Sorted by x, because the place of copies in the part list is not fixed here. The two
            // added trays must follow the last of the first three at 1000 and 2000.
            std::vector<double> xs;
            for (const auto& part : copiesOfTray)
                xs.push_back(xOf(part));
            std::sort(xs.begin(), xs.end());
            EXPECT_DOUBLE_EQ(xs[3] - xs[2], 1000);
            EXPECT_DOUBLE_EQ(xs[4] - xs[2], 2000);
            // Going from 3 m to 5 m adds two trays and two rails, hence four more children.
            EXPECT_EQ(childIds(base).size(), childIds(assemblyNamed(original, "Base")).size() + 4);
        }
    }
}

TEST(TrackShape, PedestalHeightKeepsTheMatchingPedestalAndRaisesAndTurnsTheMounting)
{
    const Prepared original = prepare();
    const vtl::rob::Pose mount = mounting(original)->asPose("pose");
    // Height 0 keeps neither pedestal; 250 and 500 each keep only the one with that number in its
    // name.
    const struct {
        unsigned height;
        bool low;
        bool high;
    } cases[] = {{0, false, false}, {250, true, false}, {500, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Prepared p = prepare();
        ImportSysTrackCommand::ShapeTrack(p, 3, c.height, 0);
        EXPECT_EQ(named(p, "Pedestal_250").size(), c.low ? 1u : 0u);
        EXPECT_EQ(named(p, "Pedestal_500").size(), c.high ? 1u : 0u);
        // The carriage lists the pedestal kept and no longer the others.
        const std::set<unsigned> link = childIds(assemblyNamed(p, "Link"));
        for (const auto& name : {"Pedestal_250", "Pedestal_500"})
            for (const auto& part : named(p, name))
                EXPECT_TRUE(link.count(part->getId(true))) << name;
        // The unshaped carriage lists both pedestals, so take away two and add back the one kept:
        // one child fewer for 250 or 500, two fewer for 0. This also catches a removed pedestal
        // whose id is still listed, which the loop above can't see.
        EXPECT_EQ(link.size(), childIds(assemblyNamed(original, "Link")).size() - 2 + (c.low ? 1 : 0) + (c.high ? 1 : 0));
        const vtl::rob::Pose shaped = mounting(p)->asPose("pose");
        // The mounting rises by exactly the pedestal height, so at 250 its z is 250 above the
        // baseline.
        EXPECT_DOUBLE_EQ(shaped.pos.z, mount.pos.z + c.height);
        if (c.height == 0)
            EXPECT_EQ(shaped.orient.q1, mount.orient.q1);
    }

    // Height 0 leaves the turn as the only change to the mounting.
    Prepared turned = prepare();
    ImportSysTrackCommand::ShapeTrack(turned, 3, 0, 90);
    const vtl::rob::Pose quarter = mounting(turned)->asPose("pose");
    // A quarter turn about the frame's own z: its x axis becomes its old y axis.
    const auto x = (quarter.orient.toRotation() * vtl::rob::Vec3Template<double>(1, 0, 0));
    const auto y = (mount.orient.toRotation() * vtl::rob::Vec3Template<double>(0, 1, 0));
    // A tolerance is needed because the sine and cosine of 90 degrees are not exact in floating
    // point.
    EXPECT_NEAR(x.x, y.x, 1e-12);
    EXPECT_NEAR(x.y, y.y, 1e-12);
    EXPECT_NEAR(x.z, y.z, 1e-12);
    EXPECT_DOUBLE_EQ(quarter.pos.x, mount.pos.x);
}

TEST(TrackShape, TheMirroredTrackReadsItsOwnEntry)
{
    // ShapeTrack is not told which model it gets, so it has to cope with the suffixed assembly
    // names by itself. The part names carry no suffix.
    Prepared p = prepare("device_MIR");
    EXPECT_NE(assemblyNamed(p, "Base_MIR"), nullptr);
    ImportSysTrackCommand::ShapeTrack(p, 4, 500, 180);
    EXPECT_EQ(named(p, "Track_1m").size(), 4u);
    EXPECT_EQ(named(p, "Pedestal_500").size(), 1u);
}

TEST(TrackShape, ATrackWithoutANamedPartIsRefused)
{
    Prepared p = prepare();
    p.parts.remove_if([](const ElementPtr& part) { return part->asString("name") == "RightEnd"; });
    EXPECT_THROW(ImportSysTrackCommand::ShapeTrack(p, 5, 0, 0), std::invalid_argument);
    Prepared q = prepare();
    // The missing pedestal is not the one that height 250 keeps, yet the track is still refused:
    // both must be present whatever the height.
    q.parts.remove_if([](const ElementPtr& part) { return part->asString("name") == "Pedestal_500"; });
    EXPECT_THROW(ImportSysTrackCommand::ShapeTrack(q, 3, 250, 0), std::invalid_argument);
}

TEST(TrackPane, TheDeviceNameCarriesTheShape)
{
    std::unique_ptr<vtl::gui::NameManager> names;
    if (!vtl::gui::NameManager::Get()) {
        names = std::make_unique<vtl::gui::NameManager>();
        vtl::gui::gNameManager = names.get();
    }
    plugin::home::ImportSysTrackModel model;
    model.setName(QStringLiteral("Track"));
    model.setType(QStringLiteral("STD"));
    model.setHeight(250);
    model.setAngle(90);
    model.setLength(4);
    // The order in the name is type, height, angle, length, which is not the order of the setters
    // above.
    EXPECT_EQ(model.generateDeviceName(), QStringLiteral("Track_IRB_STD_250_90_4_1"));
    // A library name is a file stem: what looks like a placeholder in it stays.
    model.setName(QStringLiteral("T%3 100%"));
    EXPECT_EQ(model.generateDeviceName(), QStringLiteral("T%3 100%_IRB_STD_250_90_4_1"));
}

namespace {

class TrackImportTest : public ImportTest {
protected:
    // The arguments are matched by position: length, height, angle. The track is placed at the
    // origin, and a default QQuaternion is the identity. A refused import shows as an invalid
    // QVariant.
    QVariant importTrack(const QString& type, unsigned length, unsigned height, unsigned angle)
    {
        return vtl::ActionManager::inst()->invokeAction(
            QStringLiteral("vtl.importTrack"), {QStringLiteral("Track"), type, length, height, angle,
                                                QString::fromStdString(track.string()), QVector3D(0, 0, 0),
                                                QQuaternion()});
    }
};

} // namespace

TEST_F(TrackImportTest, AMirroredFiveMetreTrackIsOneUndoStep)
{
    BrokerLog log;
    // An invalid QVariant converts to 0, so the check on the next line also catches a refusal.
    const unsigned id = importTrack(QStringLiteral("MIR"), 5, 500, 90).toUInt();
    ASSERT_NE(id, 0u);
    DrainSimulation();
    auto* device = sdf::SdfManager::Get<vtl::layout::Device>(id);
    ASSERT_NE(device, nullptr);
    // The expected limit comes from the mirrored entry itself, plus 2000 for the two metres beyond
    // 3 m.
    EXPECT_DOUBLE_EQ(device->getElement()->asDouble("joint/axis/limit/upper"),
                     prepare("device_MIR").mechanism->asDouble("joint/axis/limit/upper") + 2000);
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 1);
    EXPECT_EQ(log.added.size(), 1u);
    vtl::CommandManager::inst()->undo();
    DrainSimulation();
    EXPECT_FALSE(sdf::SdfManager::Exists(id));
    // Redo must bring the device back under the same id. From the undo on, only the id is used,
    // not the device pointer fetched before it.
    vtl::CommandManager::inst()->redo();
    DrainSimulation();
    EXPECT_TRUE(sdf::SdfManager::Exists(id));
}

TEST_F(TrackImportTest, LengthsAndHeightsOutsideTheRangesAreRefusedAndAnyTypeButMirIsStandard)
{
    // Each row breaks one rule: lengths 1, 0 and 22 come with the accepted height 0, and height
    // 100, which matches no pedestal, comes with the accepted length 3.
    const struct {
        const char* type;
        unsigned length, height;
    } cases[] = {{"STD", 1, 0}, {"STD", 0, 0}, {"STD", 22, 0}, {"STD", 3, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.length) + " " + std::to_string(c.height));
        EXPECT_FALSE(importTrack(QString::fromLatin1(c.type), c.length, c.height, 0).isValid());
    }
    // A refusal must leave neither an undo step nor a device behind.
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0);
    EXPECT_TRUE(sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Device).empty());

    // Only "MIR" picks the mirrored model; any other type is the standard one.
    const unsigned id = importTrack(QStringLiteral("std"), 3, 0, 0).toUInt();
    ASSERT_NE(id, 0u);
    DrainSimulation();
    auto* device = sdf::SdfManager::Get<vtl::layout::Device>(id);
    ASSERT_NE(device, nullptr);
    // The bed assembly's name tells the two models apart, so the names are read from the station
    // after the import.
    std::set<std::string> assemblies;
    for (const auto& element : vtl::GetStationElem()->children("assembly"))
        assemblies.insert(element->asString("name"));
    EXPECT_TRUE(assemblies.contains("Base")) << "the standard bed";
    EXPECT_FALSE(assemblies.contains("Base_MIR"));
}
