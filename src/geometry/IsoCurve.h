#pragma once

#include "geometry/BodyFace.h"

#include <Adaptor3d_IsoCurve.hxx>

namespace vtl::geometry {

// One piece of an iso-parametric line of a face, traversed from `first` to
// `last` (first > last runs backwards). `start` and `end` begin as the same
// pair; samplers and edge builders read them.
struct IsoCurve
{
    BodyFace face;
    Adaptor3d_IsoCurve curve;
    double first = 0.0;
    double last = 0.0;
    double start = 0.0;
    double end = 0.0;

    IsoCurve() = default;
    IsoCurve(const BodyFace& face, const Adaptor3d_IsoCurve& curve, double first, double last)
        : face(face)
        , curve(curve)
        , first(first)
        , last(last)
        , start(first)
        , end(last)
    {
    }
};

} // namespace vtl::geometry
