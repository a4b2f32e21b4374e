#pragma once

#include <QProperty>

#include <functional>
#include <vector>

class QObject;

namespace plugin::core {

// The undo commands an extension reaches by name for point clouds and file
// attachments, enabled while `stationOpen` holds:
// - "vtl.createPointCloud" (name, std::vector<PosTemplate<float>>, rob::Pose)
//   returns the new cloud's id;
// - "vtl.getCountOfCloudPoints" (cloud id) returns its number of points;
// - "vtl.deleteCloudPoints" (cloud id, list of indexes) returns whether a
//   point went; indexes past the cloud's points are left out; the cloud
//   changes in place, and goes whole when no point is left;
// - "vtl.deletePointClouds" (list of cloud ids; an empty list: the clouds
//   `selectedClouds` gives); undo brings each back whole, with its id,
//   object parent, attachment and attached files; a data file outside the
//   station folder is never touched;
// - "vtl.deleteSelectedPoints" (list of cloud ids): the points
//   `selectedPoints` gives for each, whose selection `clearPoints` then ends;
// - "vtl.addAttachment" (object id, name, std::filesystem::path): a
//   "file://" URI to the file where it lies, not a copy; an existing name's
//   file is replaced;
// - "vtl.removeAttachment" (object id, name).
// Each invocation is one undo step; a failure is the action's error.
struct StationDataSelection {
    std::function<std::vector<unsigned>()> selectedClouds;
    std::function<std::vector<unsigned>(unsigned cloudId)> selectedPoints;
    std::function<void(unsigned cloudId)> clearPoints;
};
void RegisterStationDataActions(QObject* receiver, QBindable<bool> stationOpen, StationDataSelection selection);

} // namespace plugin::core
