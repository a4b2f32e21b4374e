/*
 * Holds a layer's paths and classifies the travel to each new path by comparing squared distances,
 * which needs no square root.
 */
#include "additive/Layer.h"

#include <cmath>
#include <stdexcept>

namespace additive {

Layer::Layer(std::uint64_t index_, double thickness_, double z_) : index(index_), thickness(thickness_), z(z_) {}

cadcam::TPoint2d<double> Layer::EndPoint() const
{
    if (m_paths.empty())
        return startPoint;
    // An empty last path has no point to travel from, so it is refused.
    if (m_paths.back().IsEmpty())
        throw std::logic_error("!m_paths.back().IsEmpty()");
    return m_paths.back().points.back();
}

LinkCreator::LinkCreator(const LinkParams& params)
    : farFlagEnabled(params.farFlagEnabled)
    , zeroLongDistance(std::fabs(params.longLinkDistance) <= 1e-16)
    , shortLinkValue(params.shortLinkValue)
    , longLinkValue(params.longLinkValue)
    , farDistance2(params.farDistance * params.farDistance)
    , longLinkDistance2(params.longLinkDistance * params.longLinkDistance)
{
}

void LinkCreator::AddLink(const cadcam::TPoint2d<double>& pathStart, Layer& layer) const
{
    // The link must be added before its path, or the distance would start at the new path's own
    // end.
    const double d = (pathStart - layer.EndPoint()).Length2();
    Link link;
    link.target = pathStart;
    if (zeroLongDistance) {
        link.travelValue = longLinkValue;
        link.longLink = true;
    } else {
        // A travel equal to the limit is still short: with a limit of 10, a step of (6, 8) gives
        // 100 > 100, which is false.
        link.longLink = d > longLinkDistance2;
        link.travelValue = link.longLink ? longLinkValue : shortLinkValue;
    }
    link.far = farFlagEnabled && d > farDistance2;
    layer.Links().push_back(link);
}

} // namespace additive
