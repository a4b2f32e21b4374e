// Sphere-triangle contact: the contact kernel's distance with contact point
// against FCL's sphere-triangle distance with its nearest points, on the same
// data. A thousand triangles in the plane z = 0 and one closed path of a
// thousand sphere poses above and beside them (never touching, since FCL
// answers only the separated case), the tool axis tilting along the way;
// each triangle meets the whole path in order, so the kernel's feature
// hints start where the last pose ended (warm). 10^6 queries per iteration.
//
// Swept contact: the first contact of a sphere moving along a straight
// line (fixed axis) or along a line with a turning axis against the
// triangles of the M3x10 screw of Debian's prusa-slicer data
// (/usr/share/PrusaSlicer/shapes/M3x10_screw.stl, or under
// $KORVELLE_PRUSA_DATA; skipped when missing). A thousand triangles meet a
// thousand moves each, every move passing its triangle at a random offset
// (about half of them touch). The translations run beside FCL's
// conservative advancement (fcl::continuousCollide) of an fcl::Sphere
// against a one-triangle BVH model on the same data, and the contact
// parameters are compared; a grazing approach reports its step count. The
// same translations also run through prof::Translation, whose first contact
// is the triangle's sweep interval.
//
// Edges: the first contact of the sphere along random translations
// (prof::Translation) over a thousand random edges, beside FCL's
// conservative advancement of an fcl::Sphere against the same segments as
// fcl::Capsules of radius 1e-6, contact parameters compared.
//
// Cone queries: a cone segment's point distance, profile radius, ray,
// plane section, line and plane distance, support, side and edge-sweep
// queries in ns per query, each beside the
// sphere's answer to the same inputs, and the point distance beside FCL's
// GJK distance from a 64-sided fcl::Convex frustum of the same cone to the
// same points (as spheres of radius 1e-9); the triangle distance beside
// FCL's GJK between that frustum and the same triangles. 4096 inputs per
// iteration. bench/vtlcam-cone-ratios.sh runs the cone and sphere rows on
// one core with repetitions, and once under callgrind for their
// instruction and branch-miss counts, which the machine's load leaves alone.
#include "cam/prof/Abstand.h"
#include "cam/prof/Bewegung.h"
#include "cam/prof/Dreieck.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Konus.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/Translation.h"
#include "cam/prof/DreieckDaten.h"
#include "cam/prof/Kugel.h"
#include "cam/prof/Lage.h"
#include "cam/prof/VectorOps.h"

#include <benchmark/benchmark.h>
#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/RSS.h>
#include <fcl/geometry/shape/convex.h>
#include <fcl/geometry/shape/sphere.h>
#include <fcl/geometry/shape/triangle_p.h>
#include <fcl/narrowphase/continuous_collision.h>
#include <fcl/narrowphase/distance.h>
#include <fcl/narrowphase/detail/primitive_shape_algorithm/sphere_triangle.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int triangleCount = 1000;
constexpr int poseCount = 1000;
constexpr double sphereRadius = 0.4;

struct Data
{
    std::vector<prof::DreieckDaten> triangles;
    std::vector<prof::Lage> poses;
    std::vector<fcl::Vector3d> corners; // three per triangle
    std::vector<fcl::Transform3d> transforms; // sphere centres
};

const Data& GetData()
{
    static const Data data = [] {
        Data d;
        std::mt19937_64 random(5);
        std::uniform_real_distribution<double> u(-1, 1);
        while (int(d.triangles.size()) < triangleCount) {
            double c[3][3];
            for (auto& p : c) {
                p[0] = u(random);
                p[1] = u(random);
                p[2] = 0;
            }
            double e0[3], e1[3], n[3];
            prof::linkomb3(1, c[1], -1, c[0], e0);
            prof::linkomb3(1, c[2], -1, c[0], e1);
            prof::kreuz3(e0, e1, n);
            if (prof::betrag3(n) < 0.1)
                continue;
            d.triangles.emplace_back(c[0], c[1], c[2]);
            for (auto& p : c)
                d.corners.emplace_back(p[0], p[1], p[2]);
        }
        // The sphere's lowest point is the tool origin; its centre runs a
        // Lissajous path at least 0.05 above the plane.
        const prof::Kugel sphere(sphereRadius, 0);
        for (int i = 0; i < poseCount; ++i) {
            const double s = 2 * M_PI * i / poseCount;
            const double centre[3] = {1.6 * std::sin(3 * s), 1.6 * std::sin(4 * s + 0.5),
                                      sphereRadius + 0.05 + 0.4 * (1 + std::sin(5 * s + 1))};
            double axis[3] = {0.3 * std::sin(2 * s), 0.3 * std::cos(3 * s), 1};
            prof::normiere3(axis);
            double origin[3];
            prof::linkomb3(1, centre, -sphere.z_mitte(), axis, origin);
            prof::Lage pose;
            pose.aus_achse(origin, axis);
            d.poses.push_back(pose);
            fcl::Transform3d tf = fcl::Transform3d::Identity();
            tf.translation() = fcl::Vector3d(centre[0], centre[1], centre[2]);
            d.transforms.push_back(tf);
        }
        return d;
    }();
    return data;
}

// Time per query, from the queries of one iteration.
void PerQuery(benchmark::State& state, double queries)
{
    state.counters["per_query"] =
        benchmark::Counter(queries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Ours(benchmark::State& state)
{
    const Data& data = GetData();
    std::vector<prof::DreieckDaten> triangles = data.triangles;
    prof::Kugel sphere(sphereRadius, 0);
    double contact[3];
    for (auto _ : state) {
        double sum = 0;
        for (auto& t : triangles)
            for (const prof::Lage& pose : data.poses)
                sum += prof::dreieck_abstand_kontakt(pose, sphere, t, contact, &t.ecken_hinweis, &t.kanten_hinweis);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(contact);
    }
    PerQuery(state, double(triangleCount) * poseCount);
}

void Fcl(benchmark::State& state)
{
    const Data& data = GetData();
    const fcl::Sphered sphere(sphereRadius);
    fcl::Vector3d onSphere, onTriangle;
    for (auto _ : state) {
        double sum = 0;
        for (int t = 0; t < triangleCount; ++t) {
            const fcl::Vector3d* c = &data.corners[3 * t];
            for (const fcl::Transform3d& tf : data.transforms) {
                double distance;
                fcl::detail::sphereTriangleDistance(sphere, tf, c[0], c[1], c[2], &distance, &onSphere, &onTriangle);
                sum += distance;
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(onSphere);
    }
    PerQuery(state, double(triangleCount) * poseCount);
}

// Both answer the same question: their distances agree (printed once).
void Agreement(benchmark::State& state)
{
    const Data& data = GetData();
    std::vector<prof::DreieckDaten> triangles = data.triangles;
    prof::Kugel sphere(sphereRadius, 0);
    const fcl::Sphered fclSphere(sphereRadius);
    double largest = 0;
    for (auto _ : state) {
        largest = 0;
        for (int t = 0; t < triangleCount; ++t)
            for (int p = 0; p < poseCount; ++p) {
                double contact[3], distance;
                const double ours = prof::dreieck_abstand_kontakt(data.poses[p], sphere, triangles[t], contact,
                                                                  &triangles[t].ecken_hinweis,
                                                                  &triangles[t].kanten_hinweis);
                fcl::detail::sphereTriangleDistance(fclSphere, data.transforms[p], data.corners[3 * t],
                                                    data.corners[3 * t + 1], data.corners[3 * t + 2], &distance);
                largest = std::max(largest, std::fabs(ours - distance));
            }
    }
    state.counters["largest_difference"] = largest;
}


// ---- swept contact on the screw ----

constexpr int sweptTriangles = 1000;
constexpr int sweptMoves = 1000;
constexpr double sweptRadius = 0.4;

struct Move
{
    double start[3], end[3];
    double startAxis[3], endAxis[3];
};

struct SweptData
{
    std::string missing; // the file looked for, when it is not there
    std::vector<prof::Dreieck> triangles;
    std::vector<std::shared_ptr<fcl::BVHModel<fcl::RSSd>>> models;
    std::vector<std::array<double, 3>> centroids;
    // Moves relative to a triangle's centroid.
    std::vector<Move> moves;
};

std::string ScrewFile()
{
    const char* folder = std::getenv("KORVELLE_PRUSA_DATA");
    return std::string(folder && *folder ? folder : "/usr/share/PrusaSlicer") + "/shapes/M3x10_screw.stl";
}

// Binary STL: 80 bytes of header, a 32-bit count, 50 bytes per triangle.
std::vector<std::array<double, 9>> ReadBinaryStl(const std::string& file)
{
    std::vector<std::array<double, 9>> corners;
    std::ifstream in(file, std::ios::binary);
    char header[80];
    std::uint32_t count = 0;
    if (!in.read(header, 80) || !in.read(reinterpret_cast<char*>(&count), 4))
        return corners;
    for (std::uint32_t i = 0; i < count; ++i) {
        float values[12];
        char attribute[2];
        if (!in.read(reinterpret_cast<char*>(values), sizeof values) || !in.read(attribute, 2))
            return {};
        std::array<double, 9> c;
        for (int k = 0; k < 9; ++k)
            c[k] = values[3 + k];
        corners.push_back(c);
    }
    return corners;
}

const SweptData& GetSwept()
{
    static const SweptData data = [] {
        SweptData d;
        const auto corners = ReadBinaryStl(ScrewFile());
        if (corners.empty()) {
            d.missing = ScrewFile();
            return d;
        }
        // Spread the thousand triangles over the whole screw.
        const std::size_t stride = std::max<std::size_t>(1, corners.size() / sweptTriangles);
        for (std::size_t i = 0; i < corners.size() && int(d.triangles.size()) < sweptTriangles; i += stride) {
            const auto& c = corners[i];
            try {
                d.triangles.emplace_back(&c[0], &c[3], &c[6]);
            } catch (const prof::DreiecksFehler&) {
                continue;
            }
            auto model = std::make_shared<fcl::BVHModel<fcl::RSSd>>();
            model->beginModel();
            model->addTriangle(fcl::Vector3d(c[0], c[1], c[2]), fcl::Vector3d(c[3], c[4], c[5]),
                               fcl::Vector3d(c[6], c[7], c[8]));
            model->endModel();
            d.models.push_back(model);
            d.centroids.push_back(
                {(c[0] + c[3] + c[6]) / 3, (c[1] + c[4] + c[7]) / 3, (c[2] + c[5] + c[8]) / 3});
        }
        std::mt19937_64 random(9);
        std::uniform_real_distribution<double> u(-1, 1);
        for (int m = 0; m < sweptMoves; ++m) {
            double dir[3] = {u(random), u(random), u(random)};
            prof::normiere3(dir);
            Move move;
            // The sphere's centre passes the centroid at up to 0.8 aside.
            for (int k = 0; k < 3; ++k) {
                const double aside = 0.8 * u(random);
                move.start[k] = -1.5 * dir[k] + aside;
                move.end[k] = 1.5 * dir[k] + aside;
            }
            double a0[3] = {0.3 * u(random), 0.3 * u(random), 1}, a1[3] = {0.3 * u(random), 0.3 * u(random), 1};
            prof::normiere3(a0);
            prof::normiere3(a1);
            for (int k = 0; k < 3; ++k) {
                move.startAxis[k] = a0[k];
                move.endAxis[k] = a1[k];
                // The tool tip lies one radius below the centre along the axis.
                move.start[k] -= sweptRadius * a0[k];
                move.end[k] -= sweptRadius * a0[k];
            }
            d.moves.push_back(move);
        }
        return d;
    }();
    return data;
}

// Skips a screw benchmark when the data file is missing.
bool MissingScrew(benchmark::State& state, const SweptData& data)
{
    if (data.missing.empty())
        return false;
    state.SkipWithError(("missing " + data.missing + " (Debian's prusa-slicer data; set KORVELLE_PRUSA_DATA)").c_str());
    return true;
}

prof::Bewegung MakeMotion(const Move& move, const std::array<double, 3>& at, bool turning)
{
    double s[3], e[3];
    for (int k = 0; k < 3; ++k) {
        s[k] = at[k] + move.start[k];
        e[k] = at[k] + move.end[k];
    }
    return prof::Bewegung(s, move.startAxis, e, turning ? move.endAxis : move.startAxis);
}

void SweptKernel(benchmark::State& state, bool turning)
{
    const SweptData& data = GetSwept();
    if (MissingScrew(state, data))
        return;
    std::vector<prof::Dreieck> triangles = data.triangles;
    prof::Kugel sphere(sweptRadius, 0);
    std::int64_t contacts = 0;
    for (auto _ : state) {
        contacts = 0;
        for (std::size_t t = 0; t < triangles.size(); ++t)
            for (const Move& move : data.moves) {
                const prof::Bewegung motion = MakeMotion(move, data.centroids[t], turning);
                double iv[2];
                contacts += motion.erster_kontakt(sphere, triangles[t], iv, 0, 1) == 2;
                benchmark::DoNotOptimize(iv);
            }
    }
    state.counters["contacts"] = double(contacts);
    PerQuery(state, double(triangles.size()) * data.moves.size());
}

fcl::ContinuousCollisionRequestd AdvancementRequest()
{
    fcl::ContinuousCollisionRequestd request;
    request.ccd_motion_type = fcl::CCDM_TRANS;
    request.ccd_solver_type = fcl::CCDC_CONSERVATIVE_ADVANCEMENT;
    request.gjk_solver_type = fcl::GST_LIBCCD;
    return request;
}

// The sphere's centre at the start and end of the move, for FCL.
void FclEnds(const Move& move, const std::array<double, 3>& at, fcl::Transform3d& begin, fcl::Transform3d& end)
{
    begin = fcl::Transform3d::Identity();
    end = fcl::Transform3d::Identity();
    begin.translation() = fcl::Vector3d(at[0] + move.start[0] + sweptRadius * move.startAxis[0],
                                        at[1] + move.start[1] + sweptRadius * move.startAxis[1],
                                        at[2] + move.start[2] + sweptRadius * move.startAxis[2]);
    end.translation() = fcl::Vector3d(at[0] + move.end[0] + sweptRadius * move.startAxis[0],
                                      at[1] + move.end[1] + sweptRadius * move.startAxis[1],
                                      at[2] + move.end[2] + sweptRadius * move.startAxis[2]);
}

void SweptFcl(benchmark::State& state)
{
    const SweptData& data = GetSwept();
    if (MissingScrew(state, data))
        return;
    const fcl::Sphered sphere(sweptRadius);
    const fcl::ContinuousCollisionRequestd request = AdvancementRequest();
    const fcl::Transform3d still = fcl::Transform3d::Identity();
    std::int64_t contacts = 0;
    for (auto _ : state) {
        contacts = 0;
        for (std::size_t t = 0; t < data.models.size(); ++t)
            for (const Move& move : data.moves) {
                fcl::Transform3d begin, end;
                FclEnds(move, data.centroids[t], begin, end);
                fcl::ContinuousCollisionResultd result;
                fcl::continuousCollide(data.models[t].get(), still, still, &sphere, begin, end, request, result);
                contacts += result.is_collide;
            }
    }
    state.counters["contacts"] = double(contacts);
    PerQuery(state, double(data.models.size()) * data.moves.size());
}

// Entry parameters of the two on the translations: how often they disagree
// on contact and by how much their entries differ where both find one.
void SweptAgreement(benchmark::State& state)
{
    const SweptData& data = GetSwept();
    if (MissingScrew(state, data))
        return;
    std::vector<prof::Dreieck> triangles = data.triangles;
    prof::Kugel sphere(sweptRadius, 0);
    const fcl::Sphered fclSphere(sweptRadius);
    const fcl::ContinuousCollisionRequestd request = AdvancementRequest();
    const fcl::Transform3d still = fcl::Transform3d::Identity();
    double largest = 0;
    std::int64_t disagree = 0, both = 0, oursWrong = 0, fclWrong = 0;
    for (auto _ : state)
        for (std::size_t t = 0; t < triangles.size(); ++t)
            for (int m = 0; m < sweptMoves; m += 10) {
                const Move& move = data.moves[m];
                double iv[2];
                const bool ours = MakeMotion(move, data.centroids[t], false).erster_kontakt(sphere, triangles[t], iv, 0, 1) == 2;
                fcl::Transform3d begin, end;
                FclEnds(move, data.centroids[t], begin, end);
                fcl::ContinuousCollisionResultd result;
                fcl::continuousCollide(data.models[t].get(), still, still, &fclSphere, begin, end, request, result);
                // Sampled reference: the centre's distance to the triangle.
                fcl::Transform3d sb, se;
                FclEnds(move, data.centroids[t], sb, se);
                bool sampled = false;
                for (int k = 0; k <= 2000 && !sampled; ++k) {
                    const fcl::Vector3d p = sb.translation() + (se.translation() - sb.translation()) * (k / 2000.0);
                    const double q[3] = {p[0], p[1], p[2]};
                    sampled = triangles[t].abstand_punkt(q) <= sweptRadius;
                }
                oursWrong += ours != sampled;
                fclWrong += result.is_collide != sampled;
                if (ours != result.is_collide) {
                    ++disagree;
                } else if (ours) {
                    ++both;
                    largest = std::max(largest, std::fabs(iv[0] - result.time_of_contact));
                }
            }
    state.counters["both_contact"] = double(both);
    state.counters["disagree"] = double(disagree);
    state.counters["largest_entry_difference"] = largest;
    state.counters["kernel_vs_sampled"] = double(oursWrong);
    state.counters["fcl_vs_sampled"] = double(fclWrong);
}

// A sphere passing a corner of a flat triangle at a gap of 1e-10: the
// approach slows near the closest point; its distance evaluations counted.
class CountingTriangle : public prof::Dreieck
{
public:
    using prof::Dreieck::Dreieck;
    double abstand(const prof::Lage& lage, prof::Werkzeug& werkzeug, double richtung[3]) override
    {
        ++queries;
        return prof::Dreieck::abstand(lage, werkzeug, richtung);
    }
    std::int64_t queries = 0;
};

void GrazingSteps(benchmark::State& state)
{
    const double a[3] = {0, 0, 0}, b[3] = {-2, -1, 0}, c[3] = {-2, 1, 0};
    CountingTriangle triangle(a, b, c);
    prof::Kugel sphere(sweptRadius, 0);
    const double axis[3] = {0, 0, 1};
    // The sphere's lowest point runs along y at x = 0 and height 1e-10 over
    // the triangle's tip.
    const double start[3] = {0, -2, 1e-10}, end[3] = {0, 2, 1e-10};
    const prof::Bewegung motion(start, axis, end, axis);
    std::int64_t result = 0;
    for (auto _ : state) {
        triangle.queries = 0;
        double iv[2];
        result = motion.erster_kontakt(sphere, triangle, iv, 0, 1);
        benchmark::DoNotOptimize(iv);
    }
    state.counters["distance_evaluations"] = double(triangle.queries);
    state.counters["result"] = double(result);
}

// ---- swept contact against edges ----

constexpr int edgeCount = 1000;
constexpr double capsuleRadius = 1e-6;

struct EdgeData
{
    std::vector<prof::Kante> edges;
    std::vector<std::shared_ptr<fcl::Capsuled>> capsules;
    std::vector<fcl::Transform3d> placements; // capsule frames
    std::vector<std::array<double, 3>> midpoints;
    std::vector<Move> moves;
};

const EdgeData& GetEdges()
{
    static const EdgeData data = [] {
        EdgeData d;
        std::mt19937_64 random(13);
        std::uniform_real_distribution<double> u(-1, 1);
        while (int(d.edges.size()) < edgeCount) {
            const double a[3] = {u(random), u(random), u(random)};
            double dir[3] = {u(random), u(random), u(random)};
            if (prof::betrag3(dir) < 0.1)
                continue;
            prof::normiere3(dir);
            const double length = 0.2 + 0.4 * (1 + u(random));
            const double b[3] = {a[0] + length * dir[0], a[1] + length * dir[1], a[2] + length * dir[2]};
            d.edges.emplace_back(a, b);
            d.capsules.push_back(std::make_shared<fcl::Capsuled>(capsuleRadius, length));
            fcl::Transform3d frame = fcl::Transform3d::Identity();
            frame.linear() = Eigen::Quaterniond::FromTwoVectors(fcl::Vector3d::UnitZ(),
                                                                fcl::Vector3d(dir[0], dir[1], dir[2]))
                                 .toRotationMatrix();
            frame.translation() = fcl::Vector3d((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2);
            d.placements.push_back(frame);
            d.midpoints.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
        }
        // The triangle moves' shapes with a fixed axis.
        for (int m = 0; m < sweptMoves; ++m) {
            double dir[3] = {u(random), u(random), u(random)};
            prof::normiere3(dir);
            Move move;
            double axis[3] = {0.3 * u(random), 0.3 * u(random), 1};
            prof::normiere3(axis);
            for (int k = 0; k < 3; ++k) {
                const double aside = 0.6 * u(random);
                move.start[k] = -1.5 * dir[k] + aside - sweptRadius * axis[k];
                move.end[k] = 1.5 * dir[k] + aside - sweptRadius * axis[k];
                move.startAxis[k] = move.endAxis[k] = axis[k];
            }
            d.moves.push_back(move);
        }
        return d;
    }();
    return data;
}

prof::Translation MakeTranslation(const Move& move, const std::array<double, 3>& at)
{
    double s[3], e[3];
    for (int k = 0; k < 3; ++k) {
        s[k] = at[k] + move.start[k];
        e[k] = at[k] + move.end[k];
    }
    return prof::Translation(s, move.startAxis, e);
}

void EdgeKernel(benchmark::State& state)
{
    const EdgeData& data = GetEdges();
    std::vector<prof::Kante> edges = data.edges;
    prof::Kugel sphere(sweptRadius, 0);
    std::int64_t contacts = 0;
    for (auto _ : state) {
        contacts = 0;
        for (std::size_t e = 0; e < edges.size(); ++e)
            for (const Move& move : data.moves) {
                const prof::Translation motion = MakeTranslation(move, data.midpoints[e]);
                double iv[2];
                contacts += motion.erster_kontakt(sphere, edges[e], iv, 0, 1) == 2;
                benchmark::DoNotOptimize(iv);
            }
    }
    state.counters["contacts"] = double(contacts);
    PerQuery(state, double(edges.size()) * data.moves.size());
}

void EdgeFcl(benchmark::State& state)
{
    const EdgeData& data = GetEdges();
    const fcl::Sphered sphere(sweptRadius);
    const fcl::ContinuousCollisionRequestd request = AdvancementRequest();
    std::int64_t contacts = 0;
    for (auto _ : state) {
        contacts = 0;
        for (std::size_t e = 0; e < data.capsules.size(); ++e)
            for (const Move& move : data.moves) {
                fcl::Transform3d begin, end;
                FclEnds(move, data.midpoints[e], begin, end);
                fcl::ContinuousCollisionResultd result;
                fcl::continuousCollide(data.capsules[e].get(), data.placements[e], data.placements[e], &sphere, begin,
                                       end, request, result);
                contacts += result.is_collide;
            }
    }
    state.counters["contacts"] = double(contacts);
    PerQuery(state, double(data.capsules.size()) * data.moves.size());
}

// Contact agreement on every tenth move, each against a sampled reference.
void EdgeAgreement(benchmark::State& state)
{
    const EdgeData& data = GetEdges();
    std::vector<prof::Kante> edges = data.edges;
    prof::Kugel sphere(sweptRadius, 0);
    const fcl::Sphered fclSphere(sweptRadius);
    const fcl::ContinuousCollisionRequestd request = AdvancementRequest();
    double largest = 0;
    std::int64_t both = 0, oursWrong = 0, fclWrong = 0;
    for (auto _ : state)
        for (std::size_t e = 0; e < edges.size(); ++e)
            for (int m = 0; m < sweptMoves; m += 10) {
                const Move& move = data.moves[m];
                double iv[2];
                const bool ours = MakeTranslation(move, data.midpoints[e]).erster_kontakt(sphere, edges[e], iv, 0, 1) == 2;
                fcl::Transform3d begin, end;
                FclEnds(move, data.midpoints[e], begin, end);
                fcl::ContinuousCollisionResultd result;
                fcl::continuousCollide(data.capsules[e].get(), data.placements[e], data.placements[e], &fclSphere,
                                       begin, end, request, result);
                bool sampled = false;
                for (int k = 0; k <= 2000 && !sampled; ++k) {
                    const fcl::Vector3d p = begin.translation() + (end.translation() - begin.translation()) * (k / 2000.0);
                    const double q[3] = {p[0], p[1], p[2]};
                    sampled = edges[e].abstand_punkt(q) <= sweptRadius;
                }
                oursWrong += ours != sampled;
                fclWrong += result.is_collide != sampled;
                if (ours && result.is_collide) {
                    ++both;
                    largest = std::max(largest, std::fabs(iv[0] - result.time_of_contact));
                }
            }
    state.counters["both_contact"] = double(both);
    state.counters["kernel_vs_sampled"] = double(oursWrong);
    state.counters["fcl_vs_sampled"] = double(fclWrong);
    state.counters["largest_entry_difference"] = largest;
}

// The screw's translations through the triangle's sweep interval.
void SweptTranslation(benchmark::State& state)
{
    const SweptData& data = GetSwept();
    if (MissingScrew(state, data))
        return;
    std::vector<prof::Dreieck> triangles = data.triangles;
    prof::Kugel sphere(sweptRadius, 0);
    std::int64_t contacts = 0, failures = 0;
    for (auto _ : state) {
        contacts = failures = 0;
        for (std::size_t t = 0; t < triangles.size(); ++t)
            for (const Move& move : data.moves) {
                const prof::Translation motion = MakeTranslation(move, data.centroids[t]);
                double iv[2];
                try {
                    contacts += motion.erster_kontakt(sphere, triangles[t], iv, 0, 1) == 2;
                } catch (const prof::TranslationsFehler&) {
                    ++failures;
                }
                benchmark::DoNotOptimize(iv);
            }
    }
    state.counters["contacts"] = double(contacts);
    state.counters["refused"] = double(failures);
    PerQuery(state, double(triangles.size()) * data.moves.size());
}

// Sweep-interval entries against the approach's entries on every tenth move.
void SweptTranslationAgreement(benchmark::State& state)
{
    const SweptData& data = GetSwept();
    if (MissingScrew(state, data))
        return;
    std::vector<prof::Dreieck> triangles = data.triangles;
    prof::Kugel sphere(sweptRadius, 0);
    double largest = 0;
    std::int64_t disagree = 0, both = 0;
    for (auto _ : state)
        for (std::size_t t = 0; t < triangles.size(); ++t)
            for (int m = 0; m < sweptMoves; m += 10) {
                const Move& move = data.moves[m];
                double a[2], b[2];
                bool sweep = false;
                try {
                    sweep = MakeTranslation(move, data.centroids[t]).erster_kontakt(sphere, triangles[t], a, 0, 1) == 2;
                } catch (const prof::TranslationsFehler&) {
                    continue;
                }
                const bool approach = MakeMotion(move, data.centroids[t], false).erster_kontakt(sphere, triangles[t], b, 0, 1) == 2;
                if (sweep != approach) {
                    ++disagree;
                } else if (sweep) {
                    ++both;
                    largest = std::max(largest, std::fabs(a[0] - b[0]));
                }
            }
    state.counters["both_contact"] = double(both);
    state.counters["disagree"] = double(disagree);
    state.counters["largest_entry_difference"] = largest;
}

} // namespace

namespace {

constexpr int coneInputs = 4096;

// The same inputs for every shape: points and ray origins in the box about
// the cone, directions and plane normals of random sign.
struct ConeInputs
{
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<double, 3>> directions;
    std::vector<double> offsets;
    std::vector<std::array<double, 3>> mantle; // points on the cone's mantle
    std::vector<std::array<double, 3>> normals; // the directions made unit
};

const ConeInputs& GetConeInputs()
{
    static const ConeInputs inputs = [] {
        ConeInputs c;
        std::mt19937_64 random(17);
        std::uniform_real_distribution<double> xy(-3, 3), z(-1.5, 3.5), e(-1, 1), h(-3, 3);
        for (int i = 0; i < coneInputs; ++i) {
            c.points.push_back({xy(random), xy(random), z(random)});
            c.directions.push_back({e(random), e(random), e(random)});
            c.offsets.push_back(h(random));
            const double phi = 2 * M_PI * i / coneInputs;
            const double zm = 0.1 + 1.8 * (i % 64) / 64.0;
            const double r = 1 + zm / 2;
            c.mantle.push_back({r * std::cos(phi), r * std::sin(phi), zm});
            std::array<double, 3> n = c.directions.back();
            prof::normiere3(n.data());
            c.normals.push_back(n);
        }
        return c;
    }();
    return inputs;
}

// A low cone widening upwards and a sphere of about its size.
std::unique_ptr<prof::Werkzeug> MakeShape(bool cone)
{
    if (cone)
        return std::make_unique<prof::Konus_links_flach>(2, 1, 2, 0);
    return std::make_unique<prof::Kugel>(1.5, -0.5);
}

double PointQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    double n[3];
    double d;
    w.abstand_punkt(in.points[i].data(), nullptr, nullptr, nullptr, nullptr, n, d);
    return d + n[0];
}

double LineQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    double n[3];
    double d = 0;
    try {
        w.abstand_gerade(in.points[i].data(), in.directions[i].data(), nullptr, nullptr, n, d);
    } catch (...) {
    }
    return d;
}

double RadiusQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    return w.radius(in.points[i][2]);
}

double RayQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    double t[2] = {0, 0};
    try {
        return w.schnitt_gerade(prof::Punkt(in.points[i].data()), in.directions[i].data(), t) + t[0];
    } catch (...) {
        return 0;
    }
}

double PlaneQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    double S[3] = {0, 0, 0};
    return w.schnitt_ebene(in.directions[i].data(), in.offsets[i], S) + S[2];
}

double PlaneDistanceQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    double r[3];
    return w.abstand_ebene(in.points[i].data(), in.normals[i].data(), r) + r[2];
}

double SupportQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    prof::Extrempunkt plus, minus;
    w.extrempunkte(in.directions[i].data(), 0, plus, minus);
    return plus.punkt[2] + minus.punkt[0];
}

double SideQuery(prof::Werkzeug& w, const ConeInputs& in, int i)
{
    return w.seite(in.mantle[i].data(), in.directions[i].data(), in.directions[i].data(), 1);
}

using Query = double (*)(prof::Werkzeug&, const ConeInputs&, int);

// One pass of a query over all inputs; kept out of line so that callgrind
// can count each shape's and query's instructions apart. Each pass counts
// its own calls, which also keeps the compiler from folding the cone's and
// the sphere's identical passes into one.
template <bool Cone, Query Q>
[[gnu::noinline]] double ConePass(prof::Werkzeug& w, const ConeInputs& in)
{
    static int passes = 0;
    benchmark::DoNotOptimize(++passes);
    double sum = 0;
    for (int i = 0; i < coneInputs; ++i)
        sum += Q(w, in, i);
    return sum;
}

template <bool Cone, Query Q>
void ShapeQuery(benchmark::State& state)
{
    const ConeInputs& in = GetConeInputs();
    const auto shape = MakeShape(Cone);
    for (auto _ : state)
        benchmark::DoNotOptimize(ConePass<Cone, Q>(*shape, in));
    PerQuery(state, coneInputs);
}

// The cone above as a convex polytope of 64 sides.
std::shared_ptr<fcl::Convex<double>> Frustum()
{
    constexpr int sides = 64;
    auto vertices = std::make_shared<std::vector<fcl::Vector3d>>();
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < sides; ++i) {
            const double phi = 2 * M_PI * i / sides;
            const double r = k ? 2 : 1;
            vertices->emplace_back(r * std::cos(phi), r * std::sin(phi), k ? 2.0 : 0.0);
        }
    auto faces = std::make_shared<std::vector<int>>();
    // Counter-clockwise seen from outside.
    faces->push_back(sides);
    for (int i = sides - 1; i >= 0; --i)
        faces->push_back(i);
    faces->push_back(sides);
    for (int i = 0; i < sides; ++i)
        faces->push_back(sides + i);
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        faces->insert(faces->end(), {4, i, j, sides + j, sides + i});
    }
    return std::make_shared<fcl::Convex<double>>(vertices, sides + 2, faces);
}

// Triangles of edge about 1.6 about the inputs' points.
std::vector<std::array<double, 9>> ConeTriangles()
{
    const ConeInputs& in = GetConeInputs();
    std::vector<std::array<double, 9>> t;
    for (int i = 0; i < coneInputs; ++i) {
        const auto& p = in.points[i];
        const auto& d = in.directions[i];
        const auto& e = in.directions[(i + 1) % coneInputs];
        t.push_back({p[0] + 0.8 * d[0], p[1] + 0.8 * d[1], p[2] + 0.8 * d[2], p[0] - 0.8 * e[0], p[1] - 0.8 * e[1],
                     p[2] - 0.8 * e[2], p[0] + 0.8 * e[1], p[1] - 0.8 * d[2], p[2] + 0.8 * e[0]});
    }
    return t;
}

void ConeTriangle(benchmark::State& state)
{
    std::vector<prof::Dreieck> triangles;
    for (const auto& t : ConeTriangles())
        triangles.emplace_back(t.data(), t.data() + 3, t.data() + 6);
    prof::Konus_links_flach cone(2, 1, 2, 0);
    prof::Lage pose;
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    pose.aus_achse(origin, axis);
    double sum = 0;
    for (auto _ : state) {
        for (auto& t : triangles) {
            double r[3];
            try {
                sum += t.abstand(pose, cone, r);
            } catch (...) {
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

// FCL 0.7 has no distance between a convex shape and a bare triangle shape
// (it warns and answers nothing); a one-triangle BVH model takes the same
// GJK path (the solver's shape-triangle distance) with a little traversal
// on top.
using OneTriangle = fcl::BVHModel<fcl::RSS<double>>;

std::vector<std::unique_ptr<OneTriangle>> OneTriangleModels()
{
    std::vector<std::unique_ptr<OneTriangle>> models;
    for (const auto& t : ConeTriangles()) {
        auto model = std::make_unique<OneTriangle>();
        model->beginModel(1, 3);
        model->addTriangle(fcl::Vector3d(t[0], t[1], t[2]), fcl::Vector3d(t[3], t[4], t[5]),
                           fcl::Vector3d(t[6], t[7], t[8]));
        model->endModel();
        models.push_back(std::move(model));
    }
    return models;
}

void FclConeTriangle(benchmark::State& state)
{
    const auto triangles = OneTriangleModels();
    const auto frustum = Frustum();
    fcl::DistanceRequest<double> request;
    request.gjk_solver_type = fcl::GST_LIBCCD;
    const fcl::Transform3d identity = fcl::Transform3d::Identity();
    double sum = 0;
    for (auto _ : state) {
        for (const auto& t : triangles) {
            fcl::DistanceResult<double> result;
            sum += fcl::distance(frustum.get(), identity, t.get(), identity, request, result);
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

// Edge sweeps through the edge's ray query, which asks slots 8, 9, 11 and 12.
void EdgeSweep(benchmark::State& state, bool cone)
{
    const ConeInputs& in = GetConeInputs();
    const auto shape = MakeShape(cone);
    std::vector<prof::Kante> edges;
    for (const auto& t : ConeTriangles())
        edges.emplace_back(t.data(), t.data() + 3);
    prof::Lage pose;
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    pose.aus_achse(origin, axis);
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < coneInputs; ++i) {
            double t[2] = {0, 0};
            try {
                sum += edges[i].schnitt_strahl(pose, *shape, in.directions[(i + 7) % coneInputs].data(), t) + t[0];
            } catch (...) {
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

void FclConePoint(benchmark::State& state)
{
    const ConeInputs& in = GetConeInputs();
    const auto frustum = Frustum();
    const fcl::Sphere<double> point(1e-9);
    fcl::DistanceRequest<double> request;
    request.gjk_solver_type = fcl::GST_LIBCCD;
    const fcl::Transform3d identity = fcl::Transform3d::Identity();
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < coneInputs; ++i) {
            fcl::Transform3d at = fcl::Transform3d::Identity();
            at.translation() = fcl::Vector3d(in.points[i][0], in.points[i][1], in.points[i][2]);
            fcl::DistanceResult<double> result;
            sum += fcl::distance(frustum.get(), identity, &point, at, request, result);
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

} // namespace

BENCHMARK_TEMPLATE(ShapeQuery, true, PointQuery)->Name("ConeQueries/slot1_point/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, PointQuery)->Name("ConeQueries/slot1_point/sphere");
BENCHMARK(FclConePoint)->Name("ConeQueries/slot1_point/fcl_gjk_frustum64");
BENCHMARK_TEMPLATE(ShapeQuery, true, LineQuery)->Name("ConeQueries/slot2_line/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, LineQuery)->Name("ConeQueries/slot2_line/sphere");
BENCHMARK_TEMPLATE(ShapeQuery, true, PlaneDistanceQuery)->Name("ConeQueries/slot3_plane_distance/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, PlaneDistanceQuery)->Name("ConeQueries/slot3_plane_distance/sphere");
BENCHMARK_CAPTURE(EdgeSweep, cone, true)->Name("ConeQueries/slot12_edge_sweep/cone");
BENCHMARK_CAPTURE(EdgeSweep, sphere, false)->Name("ConeQueries/slot12_edge_sweep/sphere");
BENCHMARK(ConeTriangle)->Name("ConeQueries/triangle_distance/cone");
BENCHMARK(FclConeTriangle)->Name("ConeQueries/triangle_distance/fcl_gjk_frustum64");
BENCHMARK_TEMPLATE(ShapeQuery, true, RadiusQuery)->Name("ConeQueries/slot7_radius/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, RadiusQuery)->Name("ConeQueries/slot7_radius/sphere");
BENCHMARK_TEMPLATE(ShapeQuery, true, RayQuery)->Name("ConeQueries/slot8_ray/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, RayQuery)->Name("ConeQueries/slot8_ray/sphere");
BENCHMARK_TEMPLATE(ShapeQuery, true, PlaneQuery)->Name("ConeQueries/slot9_plane/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, PlaneQuery)->Name("ConeQueries/slot9_plane/sphere");
BENCHMARK_TEMPLATE(ShapeQuery, true, SupportQuery)->Name("ConeQueries/slot10_support/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, SupportQuery)->Name("ConeQueries/slot10_support/sphere");
BENCHMARK_TEMPLATE(ShapeQuery, true, SideQuery)->Name("ConeQueries/slot11_side/cone");
BENCHMARK_TEMPLATE(ShapeQuery, false, SideQuery)->Name("ConeQueries/slot11_side/sphere");

BENCHMARK(Ours)->Name("SphereTriangle/kernel_warm_hints")->Unit(benchmark::kMillisecond);
BENCHMARK(Fcl)->Name("SphereTriangle/fcl")->Unit(benchmark::kMillisecond);
BENCHMARK(Agreement)->Name("SphereTriangle/agreement")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SweptKernel, fixed_axis, false)->Name("SweptSphere/kernel_fixed_axis")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SweptKernel, turning_axis, true)->Name("SweptSphere/kernel_turning_axis")->Unit(benchmark::kMillisecond);
BENCHMARK(SweptFcl)->Name("SweptSphere/fcl_conservative_advancement")->Unit(benchmark::kMillisecond);
BENCHMARK(SweptAgreement)->Name("SweptSphere/agreement")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GrazingSteps)->Name("SweptSphere/grazing_approach")->Unit(benchmark::kMicrosecond);
BENCHMARK(EdgeKernel)->Name("SweptEdge/kernel_translation")->Unit(benchmark::kMillisecond);
BENCHMARK(EdgeFcl)->Name("SweptEdge/fcl_conservative_advancement")->Unit(benchmark::kMillisecond);
BENCHMARK(EdgeAgreement)->Name("SweptEdge/agreement")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SweptTranslation)->Name("SweptSphere/kernel_translation")->Unit(benchmark::kMillisecond);
BENCHMARK(SweptTranslationAgreement)->Name("SweptSphere/translation_agreement")->Iterations(1)->Unit(benchmark::kMillisecond);

// Cylinder queries: a low cylinder segment's point, line and plane
// distance, ray and edge-sweep queries in ns per query on the cone's
// inputs, and its triangle distance beside FCL's GJK distance between an
// fcl::Cylinder of the same size and the same triangles.
#include "cam/prof/Zylinder.h"

#include <fcl/geometry/shape/cylinder.h>

namespace {

constexpr double cylinderHeight = 2;
constexpr double cylinderRadius = 1.5;

template <typename Query>
void CylinderQuery(benchmark::State& state, Query query)
{
    const ConeInputs& in = GetConeInputs();
    prof::Zylinder_flach cylinder(cylinderHeight, cylinderRadius, 0);
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < coneInputs; ++i)
            sum += query(cylinder, in, i);
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

prof::Lage ToolFramePose()
{
    prof::Lage pose;
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    pose.aus_achse(origin, axis);
    return pose;
}

// Through the edge's ray query, which asks slots 8, 9, 11 and 12.
void EdgeSweepOn(benchmark::State& state, prof::Werkzeug& shape)
{
    const ConeInputs& in = GetConeInputs();
    std::vector<prof::Kante> edges;
    for (const auto& t : ConeTriangles())
        edges.emplace_back(t.data(), t.data() + 3);
    const prof::Lage pose = ToolFramePose();
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < coneInputs; ++i) {
            double t[2] = {0, 0};
            try {
                sum += edges[i].schnitt_strahl(pose, shape, in.directions[(i + 7) % coneInputs].data(), t) + t[0];
            } catch (...) {
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

void CylinderEdgeSweep(benchmark::State& state)
{
    prof::Zylinder_flach cylinder(cylinderHeight, cylinderRadius, 0);
    EdgeSweepOn(state, cylinder);
}

// Slot 12 alone, on the plane and edge line that the edge query derives
// from each edge and translation: long edges through the shape's middle
// (height 1), so that the plane meets it and the contacts lie on the edge.
void EdgeSectionOn(benchmark::State& state, const prof::Werkzeug& shape, double halfLength, const double* S)
{
    const ConeInputs& in = GetConeInputs();
    struct Sweep
    {
        prof::Kante edge;
        double d[3], n[3], h, q[3], e;
    };
    std::vector<Sweep> sweeps;
    const double l = halfLength;
    for (int i = 0; i < coneInputs; ++i) {
        const auto& a = in.normals[i];
        const double A[3] = {-l * a[0], -l * a[1], 1 - l * a[2]}, B[3] = {l * a[0], l * a[1], 1 + l * a[2]};
        Sweep s{prof::Kante(A, B), {}, {}, 0, {}, 0};
        std::copy(in.directions[(i + 7) % coneInputs].begin(), in.directions[(i + 7) % coneInputs].end(), s.d);
        prof::kreuz3(s.edge.D, s.d, s.n);
        if (prof::betrag3(s.n) < 0.3 * prof::betrag3(s.edge.D) * prof::betrag3(s.d))
            continue;
        prof::normiere3(s.n);
        s.h = -prof::skalar3(s.n, A);
        prof::kreuz3(s.n, s.edge.D, s.q);
        prof::normiere3(s.q);
        s.e = -prof::skalar3(s.q, A);
        sweeps.push_back(s);
    }
    double sum = 0;
    for (auto _ : state) {
        for (const Sweep& s : sweeps) {
            double le = 0, ke = 0, la = 0, ka = 0;
            try {
                shape.schnitt_kante(s.edge, s.d, s.n, s.h, s.q, s.e, le, 0, ke, la, 0, ka, 0, nullptr, 0, nullptr, S);
            } catch (...) {
            }
            sum += le + la;
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, double(sweeps.size()));
}

void CylinderEdgeSection(benchmark::State& state)
{
    const prof::Zylinder_flach cylinder(cylinderHeight, cylinderRadius, 0);
    EdgeSectionOn(state, cylinder, 10, nullptr);
}

void CylinderTriangle(benchmark::State& state)
{
    std::vector<prof::Dreieck> triangles;
    for (const auto& t : ConeTriangles())
        triangles.emplace_back(t.data(), t.data() + 3, t.data() + 6);
    prof::Zylinder_flach cylinder(cylinderHeight, cylinderRadius, 0);
    const prof::Lage pose = ToolFramePose();
    double sum = 0;
    for (auto _ : state) {
        for (auto& t : triangles) {
            double r[3];
            try {
                sum += t.abstand(pose, cylinder, r);
            } catch (...) {
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

// The same one-triangle models as the cone's peer.
void FclCylinderTriangle(benchmark::State& state)
{
    const auto triangles = OneTriangleModels();
    // FCL's cylinder is centred on its origin.
    const fcl::Cylinder<double> cylinder(cylinderRadius, cylinderHeight);
    fcl::Transform3d centre = fcl::Transform3d::Identity();
    centre.translation() = fcl::Vector3d(0, 0, cylinderHeight / 2);
    fcl::DistanceRequest<double> request;
    request.gjk_solver_type = fcl::GST_LIBCCD;
    const fcl::Transform3d identity = fcl::Transform3d::Identity();
    double sum = 0;
    for (auto _ : state) {
        for (const auto& t : triangles) {
            fcl::DistanceResult<double> result;
            sum += fcl::distance(&cylinder, centre, t.get(), identity, request, result);
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

} // namespace

BENCHMARK_CAPTURE(CylinderQuery, point, PointQuery)->Name("CylinderQueries/slot1_point");
BENCHMARK_CAPTURE(CylinderQuery, line, LineQuery)->Name("CylinderQueries/slot2_line");
BENCHMARK_CAPTURE(CylinderQuery, plane_distance, PlaneDistanceQuery)->Name("CylinderQueries/slot3_plane_distance");
BENCHMARK_CAPTURE(CylinderQuery, ray, RayQuery)->Name("CylinderQueries/slot8_ray");
BENCHMARK(CylinderEdgeSection)->Name("CylinderQueries/slot12_edge_section");
BENCHMARK(CylinderEdgeSweep)->Name("CylinderQueries/edge_sweep_through_kante");
BENCHMARK(CylinderTriangle)->Name("CylinderQueries/triangle_distance/cylinder");
BENCHMARK(FclCylinderTriangle)->Name("CylinderQueries/triangle_distance/fcl_gjk_cylinder");

// Torus queries: a torus tool (disc radius 3, tube radius 1) on the cone's
// inputs; its ray query (slot 8) on oblique rays through the tube beside
// Eigen's PolynomialSolver solving the same quartics, and its edge section
// (slot 12), which searches the normal's angle.
#include "cam/prof/Torus.h"
#include "cam/prof/PolySolvers.h"

#include <unsupported/Eigen/Polynomials>

namespace {

constexpr double torusDisc = 3;
constexpr double torusTube = 1;
constexpr int torusRays = 4096;

template <typename Query>
void TorusQuery(benchmark::State& state, Query query)
{
    const ConeInputs& in = GetConeInputs();
    prof::Torus torus(torusDisc, torusTube, 0);
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < coneInputs; ++i)
            sum += query(torus, in, i);
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

struct TorusRay
{
    std::array<double, 3> point, direction;
    std::array<double, 5> quartic; // ascending, in units of the disc radius about its centre
};

// Rays from a box about the torus towards a point of the tube, oblique, and
// the quartic of each in the frame the query sets it up in.
const std::vector<TorusRay>& TorusRays()
{
    static const std::vector<TorusRay> rays = [] {
        std::mt19937 gen(7);
        std::uniform_real_distribution<double> u(-1, 1);
        std::vector<TorusRay> v;
        while (int(v.size()) < torusRays) {
            const double phi = 3.14159265358979 * u(gen), a = 3.14159265358979 * u(gen), s = 0.9 * std::fabs(u(gen));
            const double rho = torusDisc + s * torusTube * std::sin(a);
            const double target[3] = {rho * std::cos(phi), rho * std::sin(phi), torusTube + s * torusTube * std::cos(a)};
            TorusRay r;
            r.point = {8 * u(gen), 8 * u(gen), 1 + 6 * u(gen)};
            for (int k = 0; k < 3; ++k)
                r.direction[k] = r.point[k] - target[k];
            const double len = prof::betrag3(r.direction.data());
            if (std::fabs(r.direction[2]) < 0.05 * len || prof::betrag2(r.direction.data()) < 0.05 * len)
                continue;
            const double k = 1 / torusDisc, rr = torusTube * k;
            const double S0[3] = {r.point[0] * k, r.point[1] * k, (r.point[2] - torusTube) * k};
            const double w[3] = {r.direction[0] / len, r.direction[1] / len, r.direction[2] / len};
            const double A = 1, B = -2 * prof::skalar3(S0, w), C = prof::skalar3(S0, S0) + 1 - rr * rr;
            const double E1 = 4 * prof::skalar2(w, w), E2 = -8 * prof::skalar2(S0, w), E3 = 4 * prof::skalar2(S0, S0);
            r.quartic = {C * C - E3, 2 * B * C - E2, 2 * A * C + B * B - E1, 2 * A * B, A * A};
            v.push_back(r);
        }
        return v;
    }();
    return rays;
}

void TorusRaySlot(benchmark::State& state)
{
    const auto& rays = TorusRays();
    prof::Torus torus(torusDisc, torusTube, 0);
    double sum = 0;
    for (auto _ : state) {
        for (const TorusRay& r : rays) {
            double t[2] = {0, 0};
            try {
                sum += torus.schnitt_gerade(prof::Punkt(r.point.data()), r.direction.data(), t) + t[0];
            } catch (...) {
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, torusRays);
}

void TorusRayQuartsolve(benchmark::State& state)
{
    const auto& rays = TorusRays();
    double sum = 0;
    for (auto _ : state) {
        for (const TorusRay& r : rays) {
            const auto& c = r.quartic;
            double x[4] = {0, 0, 0, 0};
            try {
                sum += prof::quartsolve(c[4], c[3], c[2], c[1], c[0], x) + x[0];
            } catch (...) {
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, torusRays);
}

void TorusRayEigen(benchmark::State& state)
{
    const auto& rays = TorusRays();
    Eigen::PolynomialSolver<double, 4> solver;
    // Kept across calls, so that no allocation is timed.
    std::vector<double> real;
    real.reserve(4);
    double sum = 0;
    for (auto _ : state) {
        for (const TorusRay& r : rays) {
            const Eigen::Matrix<double, 5, 1> c(r.quartic.data());
            solver.compute(c);
            solver.realRoots(real, 1e-9);
            sum += double(real.size()) + (real.empty() ? 0 : real[0]);
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, torusRays);
}

// Slot 12, its plane's section point at the core disc's height; edges long
// enough for the wider torus.
void TorusEdgeSection(benchmark::State& state)
{
    const prof::Torus torus(torusDisc, torusTube, 0);
    const double S[3] = {0, 0, 1};
    EdgeSectionOn(state, torus, 100, S);
}

} // namespace

BENCHMARK_CAPTURE(TorusQuery, point, PointQuery)->Name("TorusQueries/slot1_point");
BENCHMARK_CAPTURE(TorusQuery, line, LineQuery)->Name("TorusQueries/slot2_line");
BENCHMARK_CAPTURE(TorusQuery, plane_distance, PlaneDistanceQuery)->Name("TorusQueries/slot3_plane_distance");
BENCHMARK_CAPTURE(TorusQuery, ray, RayQuery)->Name("TorusQueries/slot8_ray");
BENCHMARK(TorusRaySlot)->Name("TorusQueries/slot8_oblique_tube_rays/torus");
BENCHMARK(TorusRayQuartsolve)->Name("TorusQueries/slot8_oblique_tube_rays/quartsolve_alone");
BENCHMARK(TorusRayEigen)->Name("TorusQueries/slot8_oblique_tube_rays/eigen_polynomial_solver");
BENCHMARK(TorusEdgeSection)->Name("TorusQueries/slot12_edge_section");

// Barrel queries: a low barrel segment's slots in ns per query on the
// cone's inputs. Its ray query solves a torus quartic; beside it Eigen's
// PolynomialSolver and the kernel's own quartic solver take the same
// quartics, built from the same rays.
#include "cam/prof/Fass.h"
#include "cam/prof/PolySolvers.h"

#include <unsupported/Eigen/Polynomials>

namespace {

// Centre beyond the axis, so that the ray query takes the torus path.
prof::AsyTonne_flach MakeBarrel()
{
    return prof::AsyTonne_flach(1.2, 1.5, 2, 2.5, 0);
}

template <typename Query>
void BarrelQuery(benchmark::State& state, Query query)
{
    const ConeInputs& in = GetConeInputs();
    prof::AsyTonne_flach barrel = MakeBarrel();
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < coneInputs; ++i)
            sum += query(barrel, in, i);
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

struct BarrelRay
{
    std::array<double, 3> point, direction;
    std::array<double, 5> quartic; // constant coefficient first
};

// The rays of the inputs that reach the torus, with the quartic the ray
// query forms for each: the line's point nearest to the axis as origin,
// the unit direction, lengths scaled by max(|mr|, 1).
const std::vector<BarrelRay>& BarrelRays()
{
    static const std::vector<BarrelRay> rays = [] {
        const ConeInputs& in = GetConeInputs();
        const prof::AsyTonne_flach barrel = MakeBarrel();
        const prof::FassFelder& f = barrel.felder();
        const double k = 1 / std::max(std::fabs(f.mittelpunkt_r), 1.0);
        const double R = f.bogenradius * k, mr = f.mittelpunkt_r * k, mz = f.mittelpunkt_z * k;
        std::vector<BarrelRay> out;
        for (int i = 0; i < coneInputs; ++i) {
            const double* X = in.points[i].data();
            const double* d = in.directions[i].data();
            const double dxy2 = prof::skalar2(d, d);
            if (dxy2 < 1e-6 || std::fabs(d[2]) < 1e-6)
                continue;
            const double sA = prof::skalar2(X, d) / dxy2;
            double A[3];
            prof::linkomb3(1, X, -sA, d, A);
            if (prof::betrag2(A) > f.bogenradius + f.mittelpunkt_r)
                continue;
            const double F[3] = {A[0] * k, A[1] * k, A[2] * k - mz};
            double E[3] = {d[0], d[1], d[2]};
            prof::normiere3(E);
            const double K = -2 * prof::skalar3(F, E);
            const double N = prof::skalar3(F, F) + mr * mr - R * R;
            const double m4 = 4 * mr * mr;
            out.push_back({in.points[i], in.directions[i],
                           {N * N - m4 * prof::skalar2(F, F), 2 * K * N + 2 * m4 * prof::skalar2(F, E),
                            2 * N + K * K - m4 * prof::skalar2(E, E), 2 * K, 1}});
        }
        return out;
    }();
    return rays;
}

void BarrelRaySlot(benchmark::State& state)
{
    const auto& rays = BarrelRays();
    prof::AsyTonne_flach barrel = MakeBarrel();
    double sum = 0;
    for (auto _ : state) {
        for (const BarrelRay& r : rays) {
            double t[2] = {0, 0};
            try {
                sum += barrel.schnitt_gerade(prof::Punkt(r.point.data()), r.direction.data(), t) + t[0];
            } catch (...) {
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, double(rays.size()));
}

void BarrelQuarticKernel(benchmark::State& state)
{
    const auto& rays = BarrelRays();
    double sum = 0;
    for (auto _ : state) {
        for (const BarrelRay& r : rays) {
            double x[4] = {0, 0, 0, 0};
            const auto& c = r.quartic;
            try {
                sum += prof::quartsolve(c[4], c[3], c[2], c[1], c[0], x) + x[0];
            } catch (...) {
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, double(rays.size()));
}

void BarrelQuarticEigen(benchmark::State& state)
{
    const auto& rays = BarrelRays();
    Eigen::PolynomialSolver<double, 4> solver;
    std::vector<double> roots;
    double sum = 0;
    for (auto _ : state) {
        for (const BarrelRay& r : rays) {
            const Eigen::Matrix<double, 5, 1> c(r.quartic.data());
            solver.compute(c);
            roots.clear();
            solver.realRoots(roots);
            sum += double(roots.size()) + (roots.empty() ? 0.0 : roots[0]);
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, double(rays.size()));
}

// Slot 12 alone on long edges through the barrel's middle, with the
// section point slot 9 gives for each plane.
void BarrelEdgeSection(benchmark::State& state)
{
    const ConeInputs& in = GetConeInputs();
    prof::AsyTonne_flach barrel = MakeBarrel();
    struct Sweep
    {
        prof::Kante edge;
        double d[3], n[3], h, q[3], e, S[3];
    };
    std::vector<Sweep> sweeps;
    for (int i = 0; i < coneInputs; ++i) {
        const auto& a = in.normals[i];
        const double A[3] = {-10 * a[0], -10 * a[1], 1 - 10 * a[2]}, B[3] = {10 * a[0], 10 * a[1], 1 + 10 * a[2]};
        Sweep s{prof::Kante(A, B), {}, {}, 0, {}, 0, {}};
        std::copy(in.directions[(i + 7) % coneInputs].begin(), in.directions[(i + 7) % coneInputs].end(), s.d);
        prof::kreuz3(s.edge.D, s.d, s.n);
        if (prof::betrag3(s.n) < 0.3 * prof::betrag3(s.edge.D) * prof::betrag3(s.d))
            continue;
        prof::normiere3(s.n);
        s.h = -prof::skalar3(s.n, A);
        prof::kreuz3(s.n, s.edge.D, s.q);
        prof::normiere3(s.q);
        s.e = -prof::skalar3(s.q, A);
        if (!barrel.schnitt_ebene(s.n, s.h, s.S))
            continue;
        sweeps.push_back(s);
    }
    double sum = 0;
    for (auto _ : state) {
        for (const Sweep& s : sweeps) {
            double le = 0, ke = 0, la = 0, ka = 0;
            try {
                barrel.schnitt_kante(s.edge, s.d, s.n, s.h, s.q, s.e, le, 0, ke, la, 0, ka, 0, nullptr, 0, nullptr,
                                     s.S);
            } catch (...) {
            }
            sum += le + la;
        }
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, double(sweeps.size()));
}

} // namespace

BENCHMARK_CAPTURE(BarrelQuery, point, PointQuery)->Name("BarrelQueries/slot1_point");
BENCHMARK_CAPTURE(BarrelQuery, line, LineQuery)->Name("BarrelQueries/slot2_line");
BENCHMARK_CAPTURE(BarrelQuery, plane_distance, PlaneDistanceQuery)->Name("BarrelQueries/slot3_plane_distance");
BENCHMARK_CAPTURE(BarrelQuery, radius, RadiusQuery)->Name("BarrelQueries/slot7_radius");
BENCHMARK_CAPTURE(BarrelQuery, ray, RayQuery)->Name("BarrelQueries/slot8_ray");
BENCHMARK_CAPTURE(BarrelQuery, plane, PlaneQuery)->Name("BarrelQueries/slot9_plane_section");
BENCHMARK_CAPTURE(BarrelQuery, support, SupportQuery)->Name("BarrelQueries/slot10_support");
BENCHMARK_CAPTURE(BarrelQuery, side, SideQuery)->Name("BarrelQueries/slot11_side");
BENCHMARK(BarrelEdgeSection)->Name("BarrelQueries/slot12_edge_section");
BENCHMARK(BarrelRaySlot)->Name("BarrelQuartics/slot8_ray_on_torus_rays");
BENCHMARK(BarrelQuarticKernel)->Name("BarrelQuartics/quartsolve");
BENCHMARK(BarrelQuarticEigen)->Name("BarrelQuartics/eigen_polynomial_solver");

// Lens queries: a lens (height 2, diameter 4, so its caps are spheres of
// radius 2.5) slot by slot on the cone's inputs, each beside a ball of the
// caps' radius about the lens's centre answering the same inputs; slot 12
// alone on long edges through the lens's middle (goal: at most 1.5 us),
// and the edge sweep through the edge's ray query.
#include "cam/prof/Linse.h"

namespace {

template <typename Query>
void LensQuery(benchmark::State& state, Query query, bool ball)
{
    const ConeInputs& in = GetConeInputs();
    prof::Linse lens(2, 4, 0);
    prof::Kugel sphere(2.5, -1.5);
    prof::Werkzeug& shape = ball ? static_cast<prof::Werkzeug&>(sphere) : lens;
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < coneInputs; ++i)
            sum += query(shape, in, i);
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

void LensEdgeSection(benchmark::State& state, bool ball)
{
    const prof::Linse lens(2, 4, 0);
    const prof::Kugel sphere(2.5, -1.5);
    const double S[3] = {0, 0, 1};
    EdgeSectionOn(state, ball ? static_cast<const prof::Werkzeug&>(sphere) : lens, 10, S);
}

void LensEdgeSweep(benchmark::State& state)
{
    prof::Linse lens(2, 4, 0);
    EdgeSweepOn(state, lens);
}

} // namespace

BENCHMARK_CAPTURE(LensQuery, point, PointQuery, false)->Name("LensQueries/slot1_point/lens");
BENCHMARK_CAPTURE(LensQuery, point_ball, PointQuery, true)->Name("LensQueries/slot1_point/ball");
BENCHMARK_CAPTURE(LensQuery, line, LineQuery, false)->Name("LensQueries/slot2_line/lens");
BENCHMARK_CAPTURE(LensQuery, line_ball, LineQuery, true)->Name("LensQueries/slot2_line/ball");
BENCHMARK_CAPTURE(LensQuery, plane_distance, PlaneDistanceQuery, false)->Name("LensQueries/slot3_plane_distance/lens");
BENCHMARK_CAPTURE(LensQuery, plane_distance_ball, PlaneDistanceQuery, true)->Name("LensQueries/slot3_plane_distance/ball");
BENCHMARK_CAPTURE(LensQuery, radius, RadiusQuery, false)->Name("LensQueries/slot7_radius/lens");
BENCHMARK_CAPTURE(LensQuery, ray, RayQuery, false)->Name("LensQueries/slot8_ray/lens");
BENCHMARK_CAPTURE(LensQuery, ray_ball, RayQuery, true)->Name("LensQueries/slot8_ray/ball");
BENCHMARK_CAPTURE(LensQuery, plane, PlaneQuery, false)->Name("LensQueries/slot9_plane_section/lens");
BENCHMARK_CAPTURE(LensQuery, plane_ball, PlaneQuery, true)->Name("LensQueries/slot9_plane_section/ball");
BENCHMARK_CAPTURE(LensQuery, support, SupportQuery, false)->Name("LensQueries/slot10_support/lens");
BENCHMARK_CAPTURE(LensQuery, side, SideQuery, false)->Name("LensQueries/slot11_side/lens");
BENCHMARK_CAPTURE(LensEdgeSection, lens, false)->Name("LensQueries/slot12_edge_section/lens");
BENCHMARK_CAPTURE(LensEdgeSection, ball, true)->Name("LensQueries/slot12_edge_section/ball");
BENCHMARK(LensEdgeSweep)->Name("LensQueries/edge_sweep_through_kante/lens");

// Shape table: every tool shape of the kernel (ball, disc, cone, cylinder,
// barrel, torus, lens, flat lens), each about the height 1 where the
// cone's inputs and the edge sections meet it, answering slots 1, 2, 3, 8
// and 12 on the same inputs in one run; the ball is the peer (goals for
// the flat lens Linse_flach(2, 6, 1, 0): slot 8 at most 1 us, slot 12 at
// most 1.5 us, slots 1 to 3 within 3x of the ball).
#include "cam/prof/Kreisscheibe.h"
#include "cam/prof/LinseFlach.h"
#include "cam/prof/Zylinder.h"

namespace {

constexpr int tableShapes = 8;
const char* const tableNames[tableShapes] = {"ball",   "disc",  "cone", "cylinder",
                                             "barrel", "torus", "lens", "flat_lens"};

std::unique_ptr<prof::Werkzeug> TableShape(int i)
{
    switch (i) {
    case 0:
        return std::make_unique<prof::Kugel>(1, 0);
    case 1:
        return std::make_unique<prof::Kreisscheibe>(1.5, 1);
    case 2:
        return std::make_unique<prof::Konus_links_flach>(2, 1, 2, 0);
    case 3:
        return std::make_unique<prof::Zylinder_flach>(2, 1.2, 0);
    case 4:
        return std::make_unique<prof::AsyTonne_flach>(1.2, 1.2, 2, 2, 0);
    case 5:
        return std::make_unique<prof::Torus>(1, 1, 0);
    case 6:
        return std::make_unique<prof::Linse>(2, 4, 0);
    default:
        return std::make_unique<prof::Linse_flach>(2, 6, 1, 0);
    }
}

template <typename Query>
void TableQuery(benchmark::State& state, Query query, int shape)
{
    const ConeInputs& in = GetConeInputs();
    const std::unique_ptr<prof::Werkzeug> w = TableShape(shape);
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < coneInputs; ++i)
            sum += query(*w, in, i);
        benchmark::DoNotOptimize(sum);
    }
    PerQuery(state, coneInputs);
}

const bool tableRegistered = [] {
    for (int i = 0; i < tableShapes; ++i) {
        const std::string name = tableNames[i];
        benchmark::RegisterBenchmark(("ShapeTable/slot1_point/" + name).c_str(),
                                     [i](benchmark::State& s) { TableQuery(s, PointQuery, i); });
        benchmark::RegisterBenchmark(("ShapeTable/slot2_line/" + name).c_str(),
                                     [i](benchmark::State& s) { TableQuery(s, LineQuery, i); });
        benchmark::RegisterBenchmark(("ShapeTable/slot3_plane_distance/" + name).c_str(),
                                     [i](benchmark::State& s) { TableQuery(s, PlaneDistanceQuery, i); });
        benchmark::RegisterBenchmark(("ShapeTable/slot8_ray/" + name).c_str(),
                                     [i](benchmark::State& s) { TableQuery(s, RayQuery, i); });
        benchmark::RegisterBenchmark(("ShapeTable/slot12_edge_section/" + name).c_str(), [i](benchmark::State& s) {
            const std::unique_ptr<prof::Werkzeug> w = TableShape(i);
            const double S[3] = {0, 0, 1};
            EdgeSectionOn(s, *w, 10, S);
        });
    }
    return true;
}();

} // namespace
