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
// against the triangle as a flat convex shape on the same data, and the contact
// parameters are compared; a grazing approach reports its step count. The
// same translations also run through prof::Translation, whose first contact
// is the triangle's sweep interval.
//
// Edges: the first contact of the sphere along random translations
// (prof::Translation) over a thousand random edges, beside FCL's
// conservative advancement of an fcl::Sphere against the same segments as
// fcl::Capsules of radius 1e-6, contact parameters compared.
//
// The shapes' own queries (cone, cylinder, torus and barrel, lens, and the
// table of all shapes) are the sources vtlcam_contact_<shape>.cpp beside
// this one, on the inputs of vtlcam_contact_inputs.cpp.
#include "AnswerCheck.h"
#include "ContactBench.h"

#include "cam/prof/Abstand.h"
#include "cam/prof/Bewegung.h"
#include "cam/prof/Dreieck.h"
#include "cam/prof/DreieckDaten.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Kugel.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Translation.h"
#include "cam/prof/VectorOps.h"

#include <benchmark/benchmark.h>
#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/geometry/shape/capsule.h>
#include <fcl/geometry/shape/convex.h>
#include <fcl/geometry/shape/sphere.h>
#include <fcl/math/bv/RSS.h>
#include <fcl/narrowphase/continuous_collision.h>
#include <fcl/narrowphase/detail/primitive_shape_algorithm/sphere_triangle.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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
    // Both are exact distances of the unit-sized data, to rounding.
    benchcheck::WithinTolerance(state, "largest_difference", largest, 1e-9, "the sphere-triangle distances");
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
    // Each triangle as a flat convex shape: FCL's conservative advancement
    // of a sphere against a mesh model (even of one triangle) misses most
    // contacts the sampled reference finds (three in four on these moves),
    // while shape against shape finds them all, as with capsules for edges.
    std::vector<std::shared_ptr<fcl::Convexd>> models;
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
            const auto corners3 = std::make_shared<const std::vector<fcl::Vector3d>>(std::vector<fcl::Vector3d>{
                fcl::Vector3d(c[0], c[1], c[2]), fcl::Vector3d(c[3], c[4], c[5]), fcl::Vector3d(c[6], c[7], c[8])});
            const auto face = std::make_shared<const std::vector<int>>(std::vector<int>{3, 0, 1, 2});
            d.models.push_back(std::make_shared<fcl::Convexd>(corners3, 1, face));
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
    // With libccd's GJK the advancement of a sphere against a flat triangle
    // passes through about one contact in a hundred that the sampled
    // reference finds; FCL's own GJK finds them all.
    request.gjk_solver_type = fcl::GST_INDEP;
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

// Ours and FCL find a contact exactly where the sampled reference does, and
// enter it at the same move parameter up to the time-of-contact tolerance at
// which FCL's conservative advancement stops (1e-4 of the move; a slanted
// approach ends a little farther off).
void CheckSweptAnswers(benchmark::State& state, std::int64_t disagree, double largest, std::int64_t oursWrong,
                       std::int64_t fclWrong)
{
    benchcheck::WithinTolerance(state, "disagree", double(disagree), 0, "the contacts found") &&
        benchcheck::WithinTolerance(state, "kernel_vs_sampled", double(oursWrong), 0,
                                    "the kernel's contacts against the sampled ones") &&
        benchcheck::WithinTolerance(state, "fcl_vs_sampled", double(fclWrong), 0,
                                    "FCL's contacts against the sampled ones") &&
        benchcheck::WithinTolerance(state, "largest_entry_difference", largest, 1e-3, "the entry parameters");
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
    CheckSweptAnswers(state, disagree, largest, oursWrong, fclWrong);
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

// The turn of the z axis onto dir about their common normal, as Eigen's
// Quaterniond::FromTwoVectors gives it, whose branch for opposite vectors
// instantiates an SVD that cost most of this source's compile time; a
// downward dir takes the half turn about x.
Eigen::Matrix3d TurnFromZ(const fcl::Vector3d& dir)
{
    const fcl::Vector3d v = dir.normalized();
    Eigen::Quaterniond q(0, 1, 0, 0);
    if (v.z() >= -1 + 1e-12) {
        const double s = std::sqrt((1 + v.z()) * 2);
        q.vec() = fcl::Vector3d::UnitZ().cross(v) * (1 / s);
        q.w() = s * 0.5;
    }
    return q.toRotationMatrix();
}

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
            frame.linear() = TurnFromZ(fcl::Vector3d(dir[0], dir[1], dir[2]));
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
    CheckSweptAnswers(state, 0, largest, oursWrong, fclWrong);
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
    // Two exact answers of ours to one question: the same contacts, entries
    // to the root finders' tolerance.
    if (benchcheck::WithinTolerance(state, "disagree", double(disagree), 0, "the contacts found"))
        benchcheck::WithinTolerance(state, "largest_entry_difference", largest, 1e-6, "the entry parameters");
}

} // namespace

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
