// The FCL peers' triangles: the shape queries' triangles, each as a BVH
// model of its own, and their distances from an FCL shape placed at "at".
#pragma once

#include <benchmark/benchmark.h>
#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/geometry/collision_geometry.h>
#include <fcl/math/bv/RSS.h>

#include <memory>
#include <vector>

// FCL 0.7 has no distance between a convex shape and a bare triangle shape
// (it warns and answers nothing); a one-triangle BVH model takes the same
// GJK path (the solver's shape-triangle distance) with a little traversal
// on top.
using OneTriangle = fcl::BVHModel<fcl::RSS<double>>;

std::vector<std::unique_ptr<OneTriangle>> OneTriangleModels();

// `ours` are the kernel's distances to the same triangles, which FCL's must
// match within `tolerance` (where FCL finds them apart; where it finds them
// touching, ours are at most the tolerance).
void FclTriangleDistanceOn(benchmark::State& state, const fcl::CollisionGeometry<double>& shape,
                           const fcl::Transform3d& at, const std::vector<double>& ours, double tolerance);
