#pragma once

#include "additive/PathCreator.h"

#include <cstdint>
#include <vector>

namespace additive {

// How the travel to a path is described: links longer than the long-link
// distance are long, those beyond the far distance far (when enabled).
struct LinkParams
{
    bool farFlagEnabled = false;
    double shortLinkValue = 1.0;
    double longLinkValue = 1.0;
    double farDistance = 10.0;
    double longLinkDistance = 10.0;
};

// The travel to the first point of a path.
struct Link
{
    cadcam::TPoint2d<double> target;
    double travelValue = 0;
    bool longLink = false;
    bool far = false;
};

// One printed layer: paths in print order, each with the link leading to
// its first point from where the nozzle stood.
class Layer
{
public:
    Layer(std::uint64_t index, double thickness, double z);

    std::uint64_t Index() const { return index; }
    double Thickness() const { return thickness; }
    // The height of the layer's middle above the bottom of the first layer.
    double Z() const { return z; }

    const cadcam::TPoint2d<double>& StartPoint() const { return startPoint; }
    void SetStartPoint(const cadcam::TPoint2d<double>& point) { startPoint = point; }
    // The last point of the last path, or the start point without paths.
    cadcam::TPoint2d<double> EndPoint() const;

    // Link i leads to path i: a producer appends a link, then its path.
    std::vector<Path>& Paths() { return m_paths; }
    const std::vector<Path>& Paths() const { return m_paths; }
    std::vector<Link>& Links() { return links; }
    const std::vector<Link>& Links() const { return links; }

private:
    std::uint64_t index;
    double thickness;
    double z;
    cadcam::TPoint2d<double> startPoint{0, 0};
    std::vector<Path> m_paths;
    std::vector<Link> links;
};

class LinkCreator
{
public:
    explicit LinkCreator(const LinkParams& params);

    // Appends the link from the layer's end point to the path start.
    void AddLink(const cadcam::TPoint2d<double>& pathStart, Layer& layer) const;

private:
    bool farFlagEnabled;
    bool zeroLongDistance;
    double shortLinkValue;
    double longLinkValue;
    double farDistance2;
    double longLinkDistance2;
};

} // namespace additive
