// An extension written on the SDK's public headers only, as a user would.
#include "SampleExtension.h"

#include "sdk/vtlsdk.h"

#include <exception>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both counts run from the loading of the library and are not reset, so a host compares them
// before and after the event it causes.
int stationLoadedCount = 0;
int faceClickedCount = 0;
// Owns the text behind the pointers that guarded() returns. The next guarded call overwrites it,
// so the host must copy a text it wants to keep.
std::string answer;

// Runs the work and turns a standard exception into text, so that it does not travel through the C
// entry points into the host. Work that only acts leaves the answer empty, which means success;
// work that reports assigns the answer itself.
template <typename Work>
const char* guarded(Work work)
{
    try {
        answer.clear();
        work();
    } catch (const std::exception& error) {
        answer = error.what();
        // An exception may carry an empty message, which the host would take for success.
        if (answer.empty())
            answer = "failed";
    }
    return answer.c_str();
}

// Tool pointing down over the block's top face.
vtl::Pose over(double x, double y, double z) { return vtl::Pose(vtl::Pos(x, y, z), vtl::Orient(0, 1, 0, 0)); }

} // namespace

extern "C" {

// The default visibility keeps the symbol exported even in a build that hides symbols, so that
// dlsym can find it.
__attribute__((visibility("default"))) void sample_listen()
{
    // Call this once: a second call would add a second pair of connections and count each signal
    // twice. The lambdas live in this library, which must stay loaded as long as the proxy can
    // emit.
    vtl::SignalProxy* proxy = vtl::SignalProxy::Get();
    QObject::connect(proxy, &vtl::SignalProxy::stationLoaded, [] { ++stationLoadedCount; });
    QObject::connect(proxy, &vtl::SignalProxy::faceClicked,
                     [](unsigned, unsigned, const TopoDS_Face&, int, int) { ++faceClickedCount; });
}

__attribute__((visibility("default"))) int sample_station_loaded_count() { return stationLoadedCount; }
__attribute__((visibility("default"))) int sample_face_clicked_count() { return faceClickedCount; }

__attribute__((visibility("default"))) const char* sample_read(unsigned operationId)
{
    // Capturing by reference is sound here because guarded() runs the lambda before it returns.
    return guarded([&] {
        std::ostringstream lines;
        for (vtl::MoveInstruction move : vtl::GetPathOperation(operationId).getMoveInstructions()) {
            vtl::Wobjdata wobj = move.getWobjdata();
            lines << move.getName() << " | " << move.getRobTarget().getPose().toString() << " | "
                  << move.getSpeeddata().getVTcp() << " | " << move.getZonedata().getPzoneTcp() << " | "
                  << move.getTooldata().getName() << " | " << wobj.getName() << " "
                  << wobj.getActualWorldPose().toString() << " | " << move.getComment() << "\n";
        }
        // Assigned only after the loop, so a failure halfway leaves just its message and no
        // partial list.
        answer = lines.str();
    });
}

__attribute__((visibility("default"))) const char* sample_build(const SampleData* data, unsigned* genericId,
                                                                unsigned* compoundId)
{
    // The data and both id pointers must not be null. The ids are written last, so after a failure
    // they keep their old values, and operations created up to that point are not removed here.
    return guarded([&] {
        vtl::PathOperation generic = vtl::CreateGenericOperation(data->task, QStringLiteral("SdkOperation"), 0);
        vtl::CompoundOperation compound = vtl::CreateCompoundOperation(data->task, QStringLiteral("SdkCompound"), 0);
        vtl::CreateInstructions(vtl::MotionType::MoveL, {over(940, -40, 60), over(1000, 0, 60), over(1060, 40, 60)},
                                generic.getId(), data->speed, data->zone, data->wobj, data->tool);
        // Only the first pose sets an external axis: values[0] is axis 1, at 250. The other axes,
        // and all those of the second pose, keep the default that marks them as not in use.
        std::vector<vtl::AnnotatedPose> leave(2);
        leave[0].pose = over(1060, 40, 120);
        leave[0].comment = "lift";
        leave[0].extJoint.values[0] = 250;
        leave[1].pose = over(940, 40, 160);
        leave[1].comment = "park";
        // A second call is needed because the motion type applies to a whole batch; this one also
        // carries the comments and external axes.
        vtl::CreateAnnotatedInstructions(vtl::MotionType::MoveJ, leave, generic.getId(), data->speed, data->zone,
                                         data->wobj, data->tool);
        *genericId = generic.getId();
        *compoundId = compound.getId();
    });
}

__attribute__((visibility("default"))) const char* sample_edit(unsigned operationId, unsigned circleId,
                                                               double diameter)
{
    return guarded([&] {
        vtl::PathOperation operation = vtl::GetPathOperation(operationId);
        // Position 0 puts the action before the first move.
        vtl::CreateActionInstructionInPath(operationId, 0, "SetDO do1, 1", "SetDO do1, 1;");
        // This list holds moves only, so the action just inserted does not shift it and at(1) is
        // the second move.
        std::vector<vtl::MoveInstruction> moves = operation.getMoveInstructions();
        vtl::CreateActionInstruction(moves.at(1).getId(), true, "WaitTime 1", "WaitTime 1;");
        // Read after both insertions, because the indexes below count actions as well. A path that
        // began with two moves is now SetDO, move, move, WaitTime, so at(0) is SetDO and at(3) is
        // WaitTime. On a shorter path at() throws, and guarded() reports it.
        const std::vector<vtl::Instruction> all = operation.getInstructions();
        vtl::ModifyActionInstruction(all.at(0).getId(), "SetDO do1, 0", "SetDO do1, 0;");
        vtl::DeleteActionInstruction(all.at(3).getId());
        vtl::ModifyCircleOperationDiameter(circleId, diameter);
        vtl::RobTarget first = moves.at(0).getRobTarget();
        // Changing this copy does not move the target; SetTargetsPose writes it back, pairing ids
        // and poses by position.
        vtl::Pose raised = first.getPose();
        raised.pos.z += 10;
        vtl::SetTargetsPose({first.getId()}, {raised});
    });
}

__attribute__((visibility("default"))) const char* sample_replace(unsigned operationId)
{
    return guarded([&] {
        std::vector<vtl::AnnotatedPose> poses(4);
        const double xs[4] = {950, 990, 1030, 1070};
        // Texts count from 1 while the array counts from 0: i = 2 gives x = 1030 and "pass 3".
        for (int i = 0; i < 4; ++i) {
            poses[static_cast<std::size_t>(i)].pose = over(xs[i], -20, 70);
            poses[static_cast<std::size_t>(i)].comment = "pass " + std::to_string(i + 1);
        }
        vtl::GetPathOperation(operationId).replace(poses);
    });
}
}

// This definition stands after the extern "C" block has closed. It keeps C linkage, and so its
// plain name for dlsym, because the header declared it that way first; without that include the
// name would be mangled.
__attribute__((visibility("default"))) const char* sample_host(const char* toolGroupUrl, const char* panelUrl)
{
    return guarded([&] {
        vtl::AddToolGroup(QStringLiteral("sdk.tools"), QStringLiteral("SdkTools"), QString::fromUtf8(toolGroupUrl));
        vtl::AddPanel(QStringLiteral("sdk.panel"), QStringLiteral("SdkPanel"), QString::fromUtf8(panelUrl));
        std::ostringstream lines;
        lines << "selected " << vtl::GetSelectedIdList().size() << "\n";
        // A task with id 3, name T and work objects a and b gives the line "task 3 T a b".
        for (const vtl::IdName& task : vtl::GetTaskList()) {
            lines << "task " << task.id << " " << task.name;
            for (const vtl::IdName& wobj : vtl::GetWobjdataList(task.id))
                lines << " " << wobj.name;
            lines << "\n";
        }
        // The last number on a device line is how many mounting frames it has.
        for (const vtl::IdName& device : vtl::GetDeviceList())
            lines << "device " << device.id << " " << device.name << " " << vtl::GetMountingFrameList(device.id).size()
                  << "\n";
        answer = lines.str();
    });
}

__attribute__((visibility("default"))) const char* sample_cloud(unsigned count)
{
    return guarded([&] {
        std::vector<vtl::Pos> points;
        // The points lie 10 apart from x = 900, so a count of 3 gives 900, 910 and 920. The factor
        // 10.0 makes the product a double, which can't wrap as an unsigned one could.
        for (unsigned i = 0; i < count; ++i)
            points.emplace_back(900 + 10.0 * i, 0, 100);
        const unsigned id = vtl::CreatePointCloud(QStringLiteral("SdkCloud"), points, vtl::Pose());
        vtl::SelectPointCloud(id, {0}, vtl::SelectionFlag::ClearAndSelect);
        const std::vector<vtl::Pos> selected = vtl::GetSelectedCloudPoints(id);
        std::ostringstream line;
        // The -1 stands for a selection that reads back empty; a real first point has x = 900.
        line << id << " " << vtl::GetCloudPoints(id).size() << " " << (selected.empty() ? -1.0 : selected[0].x);
        answer = line.str();
    });
}
