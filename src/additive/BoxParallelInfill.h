#pragma once

#include "additive/OffsetInfill.h"
#include "additiveutils/ClipperHelper.h"
#include "cadcam/G2dBoundingBox.h"

#include <cstdint>

namespace additive {

// Hatch lines over a region: the region shrunk by the inset, equally spaced
// lines across its bounding box clipped to it, ordered scanline by scanline
// from the start corner.
struct BoxParallelInfillParams
{
    // 0 box minimum + s/2, 1 centred in the box, 2 aligned to the box
    // maximum - s/2, 3 aligned to the reference point.
    std::int32_t m_alignment = 1;
    double m_spacing = 0.12;
    cadcam::TPoint2d<double> m_referencePoint{0, 0.5};
    double m_epsilon = 1e-6;
    // Lines parallel to x, spaced along y; false: parallel to y.
    bool m_horizontalFlg = true;
    double m_inset = 0;
    double m_offset = 0;
    double m_angle = 0; // degrees
    bool m_insetInwardFlg = true;
    OffsetStrategy m_offsetStrategy;
    // 0 (min x, min y), 1 (min x, max y), 2 (max x, max y), 3 (max x, min y).
    std::int32_t m_startCorner = 0;
    bool m_serpentineFlg = true;
    // Shorter segments along the line direction are dropped.
    double m_minSegmentLength = 0.01;

    // Whether the scanlines follow each other in ascending order of their
    // position, and whether a scanline's segments run in ascending order.
    bool IsPrimaryAscending() const;
    bool IsSecondaryAscending() const;
};

// Throws std::logic_error "Invalid parallel infill alignment" for an
// alignment outside 0 to 3.
double FirstLinePosition(const cadcam::G2dBoundingBox<double>& box, const BoxParallelInfillParams& params);
double CenteredFirstLine(const cadcam::G2dBoundingBox<double>& box, const BoxParallelInfillParams& params,
                         double coordinate);
// The lowest admissible position a whole number of spacings from the
// coordinate.
double AlignedFirstLine(const cadcam::G2dBoundingBox<double>& box, const BoxParallelInfillParams& params,
                        double coordinate);
unsigned BoxLineCount(const cadcam::G2dBoundingBox<double>& box, const BoxParallelInfillParams& params, double first);
// Throws std::logic_error for a spacing that is not a positive number.
Segments CreateBoxLines(const cadcam::G2dBoundingBox<double>& box, const BoxParallelInfillParams& params);

void OrientLines(Segments& lines, const BoxParallelInfillParams& params);
void SortLines(Segments& lines, const BoxParallelInfillParams& params);
void ReverseAlternateScanlines(Segments& lines, const BoxParallelInfillParams& params);
void RemoveShortLines(Segments& lines, const BoxParallelInfillParams& params);

// angle in degrees; a negative offset (less the inset) shrinks the regions.
Segments CreateBoxParallelLines(const Polylines& regions, const BoxParallelInfillParams& params, double offset,
                                double angle);
// The same without orienting the segments; contours gets the offset
// regions the segments were clipped against, in the frame of the input.
Segments CreateBoxParallelLinesWithContours(const Polylines& regions, const BoxParallelInfillParams& params,
                                            double offset, double angle, Polylines& contours);
Segments CreateBoxParallelInfill(const Polylines& regions, const BoxParallelInfillParams& params);

} // namespace additive
