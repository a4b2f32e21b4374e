/*
 * Measures contours at Z levels and decides whether a pair of them qualifies for a staircase of
 * matched points. A contour fills its length, ratio and polyline caches from const methods, and
 * adding a point invalidates them all. Spiralize runs its checks in a fixed order, and only a pair
 * that passes every one of them reaches the builder, which works from settings copied when it was
 * made.
 */
#include "camcore/ZLSpiralizer.h"

#include "cadcam/ContourNesting.h"

#include <cmath>
#include <stdexcept>

namespace triax {

void ZLContour::AddPoint(const Point& point)
{
    // All three caches depend on the points and must be dropped together. The old length stays in
    // place, and only the flag marks it as outdated.
    points.push_back(point);
    lengthStale = true;
    polyline.Clear();
    ratios.clear();
}

double ZLContour::Length() const
{
    if (!lengthStale)
        return length;
    // Nothing is cached here, so the flag stays set until a second point makes a length possible.
    if (points.size() < 2)
        return 0;
    double sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        sum += (points[i].GetPosition() - points[i - 1].GetPosition()).GetLength();
    length = sum;
    lengthStale = false;
    return length;
}

double ZLContour::RatioAt(std::size_t i) const
{
    if (points.size() < 2)
        return 0;
    // Segments of length 3 and 1 give the ratios 0, 0.75 and 1. The sum runs in the same order as
    // in Length(), so the last point lands on 1.
    if (ratios.empty()) {
        const double total = Length();
        double along = 0;
        ratios.reserve(points.size());
        ratios.push_back(0);
        for (std::size_t k = 1; k < points.size(); ++k) {
            along += (points[k].GetPosition() - points[k - 1].GetPosition()).GetLength();
            ratios.push_back(along / total);
        }
    }
    return ratios.at(i);
}

bool ZLContour::IsClosed() const
{
    // Closing takes a repeated first point at the end. A single point also counts as closed.
    return !points.empty() && points.front().GetPosition() == points.back().GetPosition();
}

cadcam::G2dPolyLine<double> ZLContour::ToPolyline2d() const
{
    cadcam::G2dPolyLine<double> out;
    for (const Point& p : points)
        out.AppendPoint(cadcam::TPoint2d<double>(p.GetPosition().GetX(), p.GetPosition().GetY()));
    return out;
}

cadcam::G3dPolyLine<double> ZLContour::ToPolyline3d() const
{
    cadcam::G3dPolyLine<double> out;
    for (const Point& p : points)
        out.AddPoint(p.GetPosition());
    // The polyline keeps its own idea of being closed, so it is closed explicitly when the
    // contour's ends coincide; a lone point is left open.
    if (IsClosed() && out.GetPointCount() > 1 && !out.IsClosed())
        out.Close();
    return out;
}

// Fills the mutable caches up front. Afterwards Length and RatioAt only read, until a point is
// added.
void ZLContour::PrepareCaches() const
{
    polyline = ToPolyline3d();
    Length();
    if (points.size() >= 2)
        RatioAt(0);
}

template <typename P>
void ZLSpiralizerStaircaseBuilderUniform<P>::Build(ZLStaircase&, const ZLContour&, const ZLContour&, double,
                                                   double) const
{
    throw std::runtime_error("todo");
}

template <typename P>
void ZLSpiralizerStaircaseBuilderCorrPoints<P>::Build(ZLStaircase& out, const ZLContour&, const ZLContour&, double,
                                                      double) const
{
    out.clear();
}

// The Build bodies are visible only in this file, so another point type needs its own
// instantiation here.
template class ZLSpiralizerStaircaseBuilderUniform<geodesic::ExtendedPointAdapter>;
template class ZLSpiralizerStaircaseBuilderCorrPoints<geodesic::ExtendedPointAdapter>;

namespace {

// The settings are copied into the builder. A field changed afterwards reaches it only if builder
// is reset, which makes Spiralize create a new one.
std::shared_ptr<ZLSpiralizer::Builder> MakeBuilder(const ZLSpiralizer& s)
{
    return std::make_shared<ZLSpiralizerStaircaseBuilderCorrPoints<geodesic::ExtendedPointAdapter>>(
        s.firstValue, s.secondValue, s.mode, s.builderFlag, s.builderStep, s.zeroValue);
}

bool SameBox(const cadcam::G2dBoundingBox<double>& a, const cadcam::G2dBoundingBox<double>& b)
{
    return a.GetMin() == b.GetMin() && a.GetMax() == b.GetMax();
}

} // namespace

// The builder is declared last, so the fields MakeBuilder reads already have their defaults.
ZLSpiralizer::ZLSpiralizer() : builder(MakeBuilder(*this)) {}

ZLSpiralizer::ZLSpiralizer(const ZLSpiralizer& other)
    : firstValue(other.firstValue), secondValue(other.secondValue), thirdValue(other.thirdValue),
      unsupportedOption(other.unsupportedOption), secondOption(other.secondOption), thirdOption(other.thirdOption),
      fourthOption(other.fourthOption), flatSlices(other.flatSlices), lastRatio(other.lastRatio),
      extraCheck(other.extraCheck), mode(other.mode), builderFlag(other.builderFlag),
      builderStep(other.builderStep), zeroValue(other.zeroValue), handedValue(0)
{
    builder = MakeBuilder(*this);
}

bool ZLSpiralizer::IsFlatSlice(const ZLContour& level) const
{
    if (level.GetPointCount() == 0)
        return false;
    const double z = level.GetPoints().front().GetPosition().GetZ();
    // Every height is compared with the first point's, so small steps cannot add up to a slope.
    for (const auto& p : level.GetPoints())
        if (std::fabs(p.GetPosition().GetZ() - z) > 1e-12)
            return false;
    const cadcam::G2dBoundingBox<double> box = level.ToPolyline2d().GetBoundingBox();
    for (const FlatSlice& slice : flatSlices) {
        if (std::fabs(slice.first - z) > 1e-12)
            continue;
        // Null geometries are skipped. A miss does not end the search, since several slices may
        // lie at the same height.
        for (const auto& geometry : slice.second)
            if (geometry && SameBox(geometry->GetBoundingBox(), box))
                return true;
    }
    return false;
}

bool ZLSpiralizer::Spiralize(const std::vector<ZLContour>& levels, ZLContour&, double value)
{
    if (levels.size() < 2)
        return false;
    if (levels.size() > 2)
        throw std::runtime_error("todo");
    if (mode == 3) {
        for (const ZLContour& level : levels) {
            level.PrepareCaches();
            for (const auto& p : level.GetPoints())
                if (p.IsSkipped())
                    throw std::runtime_error("todo");
        }
    }
    // Stored before the pair is judged, so it changes even when no staircase is built.
    handedValue = zeroValue ? 0 : value;

    const ZLContour& first = levels[0];
    const ZLContour& second = levels[1];
    // This option starts out true, so a caller has to clear it before passing two levels.
    if (unsupportedOption)
        throw std::runtime_error("todo");
    const double ratio = lastRatio;
    bool build = first.IsClosed() && second.IsClosed() && std::fabs(ratio) > 1e-16 && !IsFlatSlice(first);
    // In mode 1 both contours must run the same way round: signed areas of 12 and 8 match, 12 and
    // -8 do not. An area of zero counts as positive.
    if (build && mode == 1)
        build = (cadcam::GetSignedArea(first.ToPolyline2d()) < 0) == (cadcam::GetSignedArea(second.ToPolyline2d()) < 0);
    // Only a pair that has passed so far gets here, so one already rejected does not throw in mode
    // 1.
    if (build && extraCheck) {
        if (mode == 1)
            throw std::runtime_error("todo");
        build = false;
    }
    if (build) {
        if (!builder)
            builder = MakeBuilder(*this);
        ZLStaircase staircase;
        builder->Build(staircase, first, second, handedValue, ratio);
    }
    return false;
}

} // namespace triax
