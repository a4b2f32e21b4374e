#pragma once

#include "geometry/BodyFace.h"
#include "geometry/IsoCurve.h"
#include "geometry/MachiningRange.h"

#include <Standard_Handle.hxx>
#include <TopoDS_Face.hxx>

#include <vector>

class BRepAdaptor_Surface;

namespace vtl::geometry {

// A family of iso-parametric lines over one face, spaced along a guide line
// through the middle of the other parameter range, trimmed by the face
// boundary and by the range. Keeps no state between runs.
class IsoparametricCurvesGenerator
{
public:
    // isoV: lines of constant V (running along U), spaced along V; otherwise
    // lines of constant U. reverseCut runs every line backwards, reverseStep
    // starts at the far end of the guide, zigzag turns every second line.
    // stepoverIsCount: stepover is the number of lines, else their distance
    // along the guide.
    IsoparametricCurvesGenerator(const BodyFace& bodyFace, const TopoDS_Face& face, bool isoV, bool reverseCut,
                                 bool reverseStep, const MachiningRange& range, bool stepoverIsCount, double stepover,
                                 bool zigzag);

    // Appends one entry per line that keeps a piece; degenerate input adds
    // nothing. The list is not cleared.
    void generate(std::vector<std::vector<IsoCurve>>& lines) const;

private:
    void computeCurveParametersByOffset(const Adaptor3d_IsoCurve& piece, bool reversed,
                                        std::vector<IsoCurve>& records) const;
    // A line of a periodic surface that collapsed to almost nothing is taken
    // over one full period.
    static void ReloadIsoCurve(Adaptor3d_IsoCurve& curve, const opencascade::handle<BRepAdaptor_Surface>& surface);

    BodyFace bodyFace;
    TopoDS_Face face;
    bool isoV;
    bool reverseCut;
    bool reverseStep;
    MachiningRange range;
    bool stepoverIsCount;
    double stepover;
    bool zigzag;
};

} // namespace vtl::geometry
