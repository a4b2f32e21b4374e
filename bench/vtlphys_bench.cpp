// Setting the six joint values of a robot and updating all its link poses.

#include "physics/World.h"

#include "common/AtomicFile.h"
#include "layout/Manipulator.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A six-axis arm (axes z, y, y, x, y, x) with a wrist, ids from 900000.
std::string armXml()
{
    // Entry i of both arrays belongs to joint i + 1, and its position is also used for the link
    // that joint moves, so the two must stay the same length and in step.
    const char* positions[] = {"0 0 0", "0 0 300", "0 0 600", "200 0 600", "500 0 600", "600 0 600"};
    const char* axes[] = {"0 0 1", "0 1 0", "0 1 0", "1 0 0", "0 1 0", "1 0 0"};
    const unsigned id = 900000;
    std::string xml = "<manipulator id=\"" + std::to_string(id) + "\"><name>Robot</name>";
    xml += "<link id=\"" + std::to_string(id + 1) + "\"><name>Base</name><pose>0 0 0 1 0 0 0</pose></link>";
    for (unsigned i = 0; i < 6; ++i)
        xml += "<link id=\"" + std::to_string(id + 2 + i) + "\"><name>Link" + std::to_string(i + 1) +
               "</name><pose>" + positions[i] + " 1 0 0 0</pose></link>";
    // Joint i ties link id + 1 + i to the next one: the first joins the base 900001 to 900002, the
    // last 900006 to 900007. The index counts from 1, as do the keys given to setJointValues
    // below.
    for (unsigned i = 0; i < 6; ++i)
        xml += "<joint id=\"" + std::to_string(id + 20 + i) + "\"><name>Axis" + std::to_string(i + 1) +
               "</name><type>revolute</type><index>" + std::to_string(i + 1) + "</index><parent>" +
               std::to_string(id + 1 + i) + "</parent><child>" + std::to_string(id + 2 + i) + "</child><pose>" +
               positions[i] + " 1 0 0 0</pose><axis><xyz>" + axes[i] +
               "</xyz><limit><lower>-360</lower><upper>360</upper></limit></axis></joint>";
    xml += "<wrist id=\"" + std::to_string(id + 50) + "\"><name>Wrist</name><parent>" + std::to_string(id + 7) +
           "</parent><pose>700 0 600 1 0 0 0</pose></wrist>";
    return xml + "</manipulator>";
}

void SetSixJointValues(benchmark::State& state)
{
    // mkdtemp overwrites the six X in place, so the pattern holds the real folder name only after
    // the call succeeds.
    std::string pattern = (vtl::common::GetPrivateTempDir() / "phys-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path dir = pattern;
    vtl::station::Create(dir / "Bench.x");
    auto document = sdf::SDF::ReadSdfFromString("<?xml version=\"1.0\"?><sdf version=\"1.0\"><station>" + armXml() +
                                                 "</station></sdf>");
    auto element = document->Root()->get("station")->get("manipulator");
    // The arm was parsed under a station of its own, so it is detached there before the open
    // station takes it.
    element->removeFromParent();
    vtl::GetStationElem()->append(element);
    vtl::layout::Manipulator* robot = vtl::layout::Manipulator::Create(element);
    vtl::physics::CreateMechanism(robot);
    vtl::physics::Mechanism* model = vtl::physics::World::GetMechanism(robot->getId());

    double angle = 0;
    for (auto _ : state) {
        // The angle climbs by 0.5 to 90.5, then jumps to -90, so each pass sets values different
        // from the last. Axis 6 gets twice the angle, at most 181, inside the limits of 360.
        angle = angle > 90 ? -90 : angle + 0.5;
        model->setJointValues({{1, angle}, {2, -angle / 2}, {3, angle / 3}, {4, angle}, {5, -angle}, {6, angle * 2}});
        // Id 900007 is the last link, the one that all six joints move.
        benchmark::DoNotOptimize(model->getLinkPose(robot->getId() + 7));
    }
    state.SetItemsProcessed(state.iterations());

    // Teardown runs backwards from the setup: the mechanism and the registration go while the
    // robot can still give its id, and the folder goes after the station is closed.
    vtl::physics::RemoveMechanism(robot->getId());
    sdf::SdfManager::Remove(robot->getId());
    delete robot;
    vtl::station::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(SetSixJointValues)->Unit(benchmark::kNanosecond);

} // namespace
