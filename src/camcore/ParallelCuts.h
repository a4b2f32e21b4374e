#pragma once

#include "cadcam/ContourNesting.h"
#include "cadcam/G2dPolyLine.h"
#include "cadcam/G3dPolyLine.h"
#include "camcore/CreatorGeometryUtils.h"

#include <memory>
#include <vector>

namespace confspace {

class ScanDropper;
class DropGeometry;

using Region2d = cadcam::ContourGroup;
using Scans = std::vector<cadcam::G3dPolyLine<double>>;
using ScanGroups = std::vector<Scans>;

// The area of the plane the parallel cuts cover: the XY bounding rectangle
// of the geometry set, widened by its largest horizontal offset.
class Containment2d
{
public:
    Containment2d(const camcore::MeshWithStockList& geoSet, bool keep);

    // Throws std::logic_error "2d containment is not saved." unless kept.
    const std::vector<cadcam::G2dPolyLine<double>>& GetContainment() const;
    // The regions themselves for a distance within the tolerance; other
    // distances give no region.
    std::vector<Region2d> GetOffsetContainment(double distance, double tolerance) const;

private:
    bool keep;
    std::vector<cadcam::G2dPolyLine<double>> polyVec;
    std::vector<Region2d> regions;
};

// An angle brought into (-pi/2, pi/2].
double MapCutAngle(double angle);

} // namespace confspace

namespace triax {

// Per region that yields anything, the dropped 3D scans of equidistant
// lines across its bounding box, in line order, dropped on the calling
// thread. Throws std::logic_error for a stepover or tolerance that is not a positive number, "degenerate
// box provided to lace cutter" and, with a trimmer, std::runtime_error
// "for now ignore trimmer".
void CreateParallelCuts2d(confspace::ScanGroups& out, double angle, double stepover, double tolerance,
                          const std::vector<confspace::Region2d>& regions,
                          const std::vector<cadcam::G2dPolyLine<double>>& containmentOutlines, bool machineTable,
                          std::shared_ptr<confspace::ScanDropper> scanDropper, std::shared_ptr<void> trimmer);

} // namespace triax

namespace confspace {

// Orders the scans of every region into columns of scans that continue
// each other from line to line, and turns them all one way as the start
// corner asks. Only grouping type 0 without separate directions is
// supported ("todo" otherwise). The trailing values are not consulted.
ScanGroups& BuildScanGroups(ScanGroups& out, const ScanGroups& areaScans, double angle, bool separateDirections,
                            int startCorner, double stepover, int groupingType, double unused1 = 0,
                            double unused2 = 0);
// Every scan becomes a group of its own.
ScanGroups& BuildSingleScanGroups(ScanGroups& out, const ScanGroups& groups);
// std::logic_error "todo" with the option; otherwise the groups unchanged.
ScanGroups& FinalizeScanGroups(ScanGroups& out, const ScanGroups& groups, DropGeometry& dropGeometry, bool option);

// Whether two scans lie on one line (XY, 1e-6).
bool SameLevel(const cadcam::G3dPolyLine<double>& a, const cadcam::G3dPolyLine<double>& b);

} // namespace confspace
