#pragma once

#include "rob/Vec3.h"

namespace vtl::rob {

// A spatial force (moment, force), angular part first.
struct Wrench {
    Vec3Template<double> moment;
    Vec3Template<double> force;

    Wrench(const Vec3Template<double>& moment_, const Vec3Template<double>& force_) : moment(moment_), force(force_)
    {
    }
};

} // namespace vtl::rob
