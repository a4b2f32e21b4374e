#pragma once

#include "cadcam/G2dGeometry.h"
#include "cadcam/G2dPolyLine.h"
#include "cadcam/G3dPolyLine.h"
#include "geodesic/StaircasePoint.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace triax {

// The closed contour of one Z level, with its length and arc-length ratios
// cached until the next point is added.
class ZLContour
{
public:
    using Point = geodesic::ExtendedPointAdapter;

    ZLContour() = default;

    void AddPoint(const Point& point);
    const std::vector<Point>& GetPoints() const { return points; }
    std::size_t GetPointCount() const { return points.size(); }

    // 0 below two points.
    double Length() const;
    // The arc length up to point i over the whole length; 0 below two
    // points. Throws std::out_of_range for i past the last point.
    double RatioAt(std::size_t i) const;
    // First and last positions exactly equal; false without points.
    bool IsClosed() const;
    cadcam::G2dPolyLine<double> ToPolyline2d() const;
    cadcam::G3dPolyLine<double> ToPolyline3d() const;
    void PrepareCaches() const;

private:
    std::vector<Point> points;
    mutable double length = 0;
    mutable bool lengthStale = true;
    mutable cadcam::G3dPolyLine<double> polyline;
    mutable std::vector<double> ratios;
};

// A point of one level matched with a position on the next.
struct ZLSpiralizerCorrespondingPoint
{
    std::uint64_t index = 0;
    double ratio = 0;
};

using ZLStaircase = std::vector<std::pair<bool, ZLSpiralizerCorrespondingPoint>>;

// Builds the staircase between two consecutive levels.
template <typename P>
class ZLSpiralizerStaircaseBuilder
{
public:
    virtual ~ZLSpiralizerStaircaseBuilder() = default;
    virtual void Build(ZLStaircase& out, const ZLContour& first, const ZLContour& second, double value,
                       double ratio) const = 0;
};

template <typename P>
class ZLSpiralizerStaircaseBuilderUniform : public ZLSpiralizerStaircaseBuilder<P>
{
public:
    ZLSpiralizerStaircaseBuilderUniform(double first_, double second_, std::int32_t mode_, std::int32_t count_)
        : first(first_), second(second_), mode(mode_), count(count_)
    {
    }
    // Not available: throws std::runtime_error "todo".
    void Build(ZLStaircase& out, const ZLContour& firstLevel, const ZLContour& secondLevel, double value,
               double ratio) const override;

private:
    double first, second;
    std::int32_t mode, count;
};

template <typename P>
class ZLSpiralizerStaircaseBuilderCorrPoints : public ZLSpiralizerStaircaseBuilder<P>
{
public:
    ZLSpiralizerStaircaseBuilderCorrPoints(double first_, double second_, std::int32_t mode_, bool flag_,
                                           double step_, bool zeroValue_)
        : first(first_), second(second_), mode(mode_), uniform(first_, second_, mode_, 0), flag(flag_), step(step_),
          zeroValue(zeroValue_)
    {
    }
    // Produces no corresponding points: out is cleared.
    void Build(ZLStaircase& out, const ZLContour& firstLevel, const ZLContour& secondLevel, double value,
               double ratio) const override;

private:
    double first, second;
    std::int32_t mode;
    ZLSpiralizerStaircaseBuilderUniform<P> uniform;
    bool flag;
    double step;
    bool zeroValue;
};

extern template class ZLSpiralizerStaircaseBuilderUniform<geodesic::ExtendedPointAdapter>;
extern template class ZLSpiralizerStaircaseBuilderCorrPoints<geodesic::ExtendedPointAdapter>;

// Checks consecutive Z levels for a spiral between them. No spiral is
// produced yet: Spiralize checks the pair, asks the builder for the
// staircase and returns false, so callers keep their closed levels.
class ZLSpiralizer
{
public:
    using FlatSlice = std::pair<double, std::vector<std::shared_ptr<cadcam::G2dGeometry<double>>>>;
    using Builder = ZLSpiralizerStaircaseBuilder<geodesic::ExtendedPointAdapter>;

    ZLSpiralizer();
    // Copies every setting, resets the handed value and makes a builder of
    // the copy's own.
    ZLSpiralizer(const ZLSpiralizer& other);
    ZLSpiralizer& operator=(const ZLSpiralizer&) = delete;

    // False below two levels. Throws std::runtime_error "todo" for three or
    // more levels, with the unsupported option, for flagged points in mode
    // 3 and for the extra check in mode 1. out is not written.
    bool Spiralize(const std::vector<ZLContour>& levels, ZLContour& out, double value);

    // A level with all points at one height that some flat slice at that
    // height outlines exactly (same XY box).
    bool IsFlatSlice(const ZLContour& level) const;

    double firstValue = 0;
    double secondValue = 1e308;
    double thirdValue = 0;
    bool unsupportedOption = true;
    bool secondOption = true;
    bool thirdOption = true;
    bool fourthOption = false;
    std::vector<FlatSlice> flatSlices;
    double lastRatio = 1.0;
    bool extraCheck = false;
    std::int32_t mode = 0;
    bool builderFlag = false;
    double builderStep = 4.0;
    bool zeroValue = false;
    double handedValue = 0;
    std::shared_ptr<Builder> builder;
};

} // namespace triax
