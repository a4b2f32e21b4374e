/*
 * Computes how far a tool must be lifted along its axis to clear the meshes, and where it then
 * touches them. RetractQuery places the tool and builds a RetractCalc, which picks the primitives
 * that matter; Retract walks the grid cells under each of them and hands candidate triangles to
 * EvaluateRetract. That runs a sphere sweep against the triangle's face, edges and corners and
 * keeps the largest lift with its witness. The lift found so far prunes the rest of the search,
 * and the mesh remembers its last witness triangle to start the next query with.
 */
#include "camcore/CollRetract.h"

#include "cam/prof/Bewegung.h"
#include "cam/prof/Dreieck.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Kugel.h"
#include "cam/prof/AbstandInLage.h"
#include "camcore/CollTool.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cc {


namespace {

// Newton steps on a root; keeps the last value that made |f| smaller.
double RefineRoot(double a, double b, double c, double x)
{
    auto f = [&](double t) { return (a * t + b) * t + c; };
    double fx = f(x);
    for (int step = 0; step < 10; ++step) {
        // Stops when the residual is negligible, the slope is zero or a step brings no gain. The
        // negated comparison below also ends the loop on NaN, so x keeps its last good value.
        if (std::fabs(fx) < 1e-24)
            break;
        const double derivative = 2 * a * x + b;
        if (derivative == 0)
            break;
        const double next = x - fx / derivative;
        const double fNext = f(next);
        if (!(std::fabs(fNext) < std::fabs(fx)))
            break;
        x = next;
        fx = fNext;
    }
    return x;
}

} // namespace

// Delivers the real roots with r1 <= r2, a double root in both. Returns false and leaves r1 and r2
// untouched when there is no real root or when a and b are both zero.
bool SolveQuadratic(double a, double b, double c, double& r1, double& r2)
{
    if (a == 0 && b == 0 && c == 0)
        return false;
    // Scaling all three coefficients alike leaves the roots unchanged and lifts tiny equations out
    // of the range where the later limits would misjudge them. It ends because at least one
    // coefficient is not zero.
    while (std::fabs(a) <= 1e-12 && std::fabs(b) <= 1e-12 && std::fabs(c) <= 1e-12) {
        a /= 1e-12;
        b /= 1e-12;
        c /= 1e-12;
    }
    const double eps = 1e-12;
    double x1 = 0, x2 = 0, discriminant = 0;
    int code = 0;
    bool fromDiscriminant = false;
    if (a == 0) {
        if (b == 0)
            code = c == 0 ? 3 : 4;
        else {
            x1 = x2 = -c / b;
            code = 2;
        }
    } else if (b == 0) {
        if (c == 0) {
            x1 = x2 = 0;
            code = 2;
        } else {
            const double y = -c / a;
            if (y < 0)
                code = 1;
            else {
                x1 = std::sqrt(y);
                x2 = -x1;
            }
        }
    } else if (c == 0) {
        x1 = -b / a;
        x2 = 0;
    } else {
        discriminant = b * b - 4 * a * c;
        // A discriminant this small relative to its own terms is rounding noise, so it counts as
        // zero. A grazing contact then gives one double root instead of none.
        const double bound = (eps * eps + 2 * eps) * (b * b + std::fabs(4 * a * c));
        if (std::fabs(discriminant) <= bound) {
            x1 = x2 = -b / (2 * a);
            code = 2;
        } else if (discriminant < 0)
            code = 1;
        else {
            // Giving s the sign of b makes b + s a true sum, which avoids the loss of digits when
            // the two nearly cancel. For 1, -4, -12 the discriminant is 64, s is -8 and q is 6, so
            // the roots are 6 / 1 = 6 and -12 / 6 = -2.
            const double s = b < 0 ? -std::sqrt(discriminant) : std::sqrt(discriminant);
            const double q = -(b + s) / 2;
            x1 = q / a;
            x2 = c / q;
            code = x1 == x2 ? 2 : 0;
            fromDiscriminant = true;
        }
    }
    if (code == 1 || code == 3 || code == 4)
        return false;
    // Close to a double root the square root magnifies rounding errors, so those roots get Newton
    // steps.
    if (code == 0 && fromDiscriminant && std::fabs(discriminant) <= 1e-12) {
        x1 = RefineRoot(a, b, c, x1);
        x2 = RefineRoot(a, b, c, x2);
    }
    r1 = std::min(x1, x2);
    r2 = std::max(x1, x2);
    return true;
}

// Finds when a sphere of radius rho about the moving centre lets go of the vertex, from |centre +
// t * direction - vertex| = rho. The larger root is the moment of leaving. With the centre at 0,
// direction +z, rho 5 and the vertex (3, 0, 2) the equation is t^2 - 4t - 12 = 0 and t is 6. A
// vertex left before the current retract cannot raise it and returns false.
bool SphereTriangleSweep::PointSweep(const cadcam::Point3d& vertex, double rho, double& t) const
{
    const cadcam::Point3d w = vertex - centre;
    double r1, r2;
    if (!SolveQuadratic(cadcam::Dot(direction, direction), -2 * cadcam::Dot(w, direction), w.Length2() - rho * rho,
                        r1, r2))
        return false;
    t = r2;
    return !(t < current - tol);
}

// A point p + s * e of the edge line lies on the sphere when A s^2 + (B + D1 t) s + C + D2 t + D3
// t^2 = 0. The line is tangent when the discriminant in s vanishes, which is the quadratic in t
// solved here. For an edge parallel to the direction its first two coefficients vanish, so the
// edge gives no answer and the corners decide.
bool SphereTriangleSweep::EdgeSweep(const cadcam::Point3d& p, const cadcam::Point3d& e, double& t) const
{
    const cadcam::Point3d q = p - centre;
    const double A = cadcam::Dot(e, e), B = 2 * cadcam::Dot(q, e), C = q.Length2() - radius * radius;
    const double D1 = -2 * cadcam::Dot(e, direction), D2 = -2 * cadcam::Dot(q, direction);
    const double D3 = cadcam::Dot(direction, direction);
    double r1, r2;
    if (!SolveQuadratic(D1 * D1 - 4 * A * D3, 2 * B * D1 - 4 * A * D2, B * B - 4 * A * C, r1, r2))
        return false;
    // The tangent point must lie on the edge itself. Outside 0 to 1 the contact belongs to a
    // corner, which PointSweep handles.
    const double s = -(B + D1 * r2) / (2 * A);
    if (s < 0 || s > 1)
        return false;
    t = r2;
    return true;
}

namespace {

struct FeatureCollector
{
    // Takes the sweep's result; the sweep runs first, so its parameter is
    // read after it was written.
    template <typename Sweep>
    void Take(Sweep&& sweep)
    {
        double t = 0;
        if (sweep(t)) {
            // best starts at 0, so a feature left at a negative t sets found but yields 0, which
            // stands for no lift.
            best = std::max(best, t);
            found = true;
        }
    }
    double best = 0;
    bool found = false;
};

} // namespace

// Tries all corners and edges and takes the last one left. FaceSweep needs this when the motion
// runs parallel to the triangle's plane and no plane contact time exists.
bool SphereTriangleSweep::AllFeatures(double& t) const
{
    const cadcam::Point3d& p0 = triangle->Vertex(0);
    const cadcam::Point3d& p1 = triangle->Vertex(1);
    const cadcam::Point3d& p2 = triangle->Vertex(2);
    FeatureCollector collect;
    collect.Take([&](double& s) { return PointSweep(p0, radius, s); });
    collect.Take([&](double& s) { return EdgeSweep(p0, p1 - p0, s); });
    collect.Take([&](double& s) { return PointSweep(p1, radius, s); });
    collect.Take([&](double& s) { return EdgeSweep(p1, p2 - p1, s); });
    collect.Take([&](double& s) { return PointSweep(p2, radius, s); });
    collect.Take([&](double& s) { return EdgeSweep(p0, p2 - p0, s); });
    if (collect.found)
        t = collect.best;
    return collect.found;
}

// Picks the edges and corners that can be touched last from the position of the plane contact
// point, p0 + u * e1 + v * e2. A negative v lies beyond edge 0-1, a negative u beyond edge 0-2,
// and u + v above 1 beyond edge 1-2. For u = 0.4 and v = -0.2 just edge 0-1 is tried, then corners
// 0 and 1.
bool SphereTriangleSweep::RegionTest(double u, double v, double& t) const
{
    const cadcam::Point3d* corners[3] = {&triangle->Vertex(0), &triangle->Vertex(1), &triangle->Vertex(2)};
    FeatureCollector collect;
    auto edge = [&](int a, int b) {
        collect.Take([&](double& s) { return EdgeSweep(*corners[a], *corners[b] - *corners[a], s); });
    };
    // Corners are a fallback: they are tried when no edge gave a contact, and the first hit ends
    // the list.
    auto points = [&](std::initializer_list<int> list) {
        for (int k : list)
            if (!collect.found)
                collect.Take([&](double& s) { return PointSweep(*corners[k], radius, s); });
    };
    // The conditions share their borders, so more than one block can run for u = 0, v = 0 or w =
    // 1. The collector then keeps the largest time.
    const double w = u + v;
    if (u < 0 && v < 0) {
        edge(0, 1), edge(0, 2);
        points({0, 1, 2});
    }
    if (u >= 0 && v <= 0 && w <= 1) {
        edge(0, 1);
        points({0, 1});
    }
    if (u >= 0 && v <= 0 && w >= 1) {
        edge(0, 1), edge(1, 2);
        points({0, 1, 2});
    }
    if (u >= 0 && v >= 0 && w >= 1) {
        edge(1, 2);
        points({1, 2});
    }
    if (u <= 0 && v >= 0 && w >= 1) {
        edge(1, 2), edge(0, 2);
        points({0, 1, 2});
    }
    if (u <= 0 && v >= 0 && w <= 1) {
        edge(0, 2);
        points({2, 0});
    }
    if (collect.found)
        t = collect.best;
    return collect.found;
}

bool SphereTriangleSweep::FaceSweep(double& t)
{
    const cadcam::Point3d& n = triangle->normal;
    const cadcam::Point3d& p0 = triangle->Vertex(0);
    const double s0 = cadcam::Dot(centre - p0, n);
    const double dn = cadcam::Dot(n, direction);
    if (dn == 0)
        return AllFeatures(t);
    // The sphere touches the plane twice, and the later time is when it leaves. With s0 = -2, dn =
    // 1 and radius 5 the times are -3 and 7. Taking the maximum makes the sign of the normal
    // irrelevant.
    const double leave = std::max((-radius - s0) / dn, (radius - s0) / dn);
    // The triangle lies in the plane, so no edge or corner can be left later than the plane
    // itself.
    if (leave < current - tol)
        return false;
    const cadcam::Point3d p = centre + direction * leave;
    // Steps from the sphere's centre back onto the plane, to the point where it touches.
    const cadcam::Point3d x = cadcam::Dot(p - p0, n) > 0 ? p - n * radius : p + n * radius;
    const cadcam::Point3d e1 = triangle->Vertex(1) - p0, e2 = triangle->Vertex(2) - p0, w = x - p0;
    const cadcam::Point3d c = cadcam::Cross(e1, e2);
    // Drops the coordinate in which the normal is largest and solves for u and v in the other two.
    // The determinant is then that largest component of c, which keeps the division well
    // conditioned for steep triangles too.
    int k = 0;
    if (std::fabs(c.GetY()) > std::fabs(c.GetX()))
        k = 1;
    if (std::fabs(c.GetZ()) > std::fabs(c[k]))
        k = 2;
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    const double det = e1[i] * e2[j] - e1[j] * e2[i];
    const double u = (w[i] * e2[j] - w[j] * e2[i]) / det;
    const double v = (e1[i] * w[j] - e1[j] * w[i]) / det;
    if (u >= 0 && v >= 0 && u + v <= 1) {
        t = leave;
        return true;
    }
    return RegionTest(u, v, t);
}

bool SphereTriangleSweep::Solve(double& t)
{
    // A cheap rejection: sweeping against the triangle's bounding sphere means sweeping a point
    // with both radii added. If even that is missed or left before the current retract, the
    // triangle cannot matter.
    if (firstCall && radius > triangle->sphereRadius) {
        const cadcam::Point3d sphereCentre(triangle->sphereCentre[0], triangle->sphereCentre[1], triangle->sphereCentre[2]);
        double ignored = 0;
        if (!PointSweep(sphereCentre, radius + double(triangle->sphereRadius), ignored))
            return false;
    }
    firstCall = false;
    return FaceSweep(t);
}

// Returns the whole lift measured from the placement, not an addition to currentRetract, which
// serves to skip triangles that cannot beat it. A result of 0 means that the triangle asks for no
// lift.
double RetractPrimitiveHelper::RetractOf(CollPrimitiveGeo& primitive, const CollTri& tri, double currentRetract)
{
    current = currentRetract;
    result = 0;
    triangle = &tri;
    primitive.Accept(*this);
    return result;
}

void RetractPrimitiveHelper::Visit(CollSphere& sphere)
{
    const double r = sphere.GetRadius();
    SphereTriangleSweep sweep;
    sweep.centre = placement->PointAt(r + sphere.GetBottom());
    sweep.current = current;
    sweep.tol = tol;
    sweep.radius = r;
    sweep.triangle = triangle;
    double t = 0;
    if (sweep.Solve(t) && t > result)
        result = t;
}

void RetractPrimitiveHelper::Visit(CollCylinder&)
{
    throw std::logic_error("todo");
}

void RetractPrimitiveHelper::Visit(CollPrimitiveGeo&)
{
    throw std::logic_error("not implemented");
}

void PrimitivesParametersVisitor::Visit(CollSphere& sphere)
{
    radius = sphere.GetRadius();
}

void PrimitivesParametersVisitor::Visit(CollCylinder& cylinder)
{
    radius = cylinder.GetRadius();
}

void PrimitivesParametersVisitor::Visit(CollPrimitiveGeo&)
{
    throw std::logic_error("not implemented");
}

// The calculation runs inside the constructor, and the answer goes out through the witnessPoint
// reference. Accept has to come last, because Visit reads the members initialised above.
CollPrimWitnessCalc::CollPrimWitnessCalc(CollPrimitiveGeo& primitive, const AxisPlacement& placement,
                                         const CollTri& triangle, cadcam::Point3d& witnessPoint)
    : placement(placement), witnessPoint(witnessPoint), triangle(triangle), bottom(primitive.GetBottom())
{
    primitive.Accept(*this);
}

void CollPrimWitnessCalc::Visit(CollSphere& sphere)
{
    // The kernel throws empty classes; they are named here so that a
    // standard handler can report them.
    try {
        const cadcam::Point3d& a = triangle.Vertex(0);
        const cadcam::Point3d& b = triangle.Vertex(1);
        const cadcam::Point3d& c = triangle.Vertex(2);
        const double A[3] = {a[0], a[1], a[2]}, B[3] = {b[0], b[1], b[2]}, C[3] = {c[0], c[1], c[2]};
        prof::Dreieck dreieck(A, B, C);
        // The motion starts at the placement's present position and ends one unit further along
        // the axis. The caller must therefore have lifted the placement already, as RetractQuery
        // does.
        const cadcam::Point3d start = placement.PointAt(bottom), end = placement.PointAt(bottom + 1);
        const double s[3] = {start[0], start[1], start[2]}, e[3] = {end[0], end[1], end[2]};
        const double axis[3] = {placement.axis[0], placement.axis[1], placement.axis[2]};
        prof::Bewegung motion(s, axis, e, axis);
        prof::Kugel tool(sphere.GetRadius(), 0);
        double point[3] = {witnessPoint[0], witnessPoint[1], witnessPoint[2]};
        prof::abstand_in_lage_kontakt(motion, 0, tool, dreieck, point);
        witnessPoint = cadcam::Point3d(point[0], point[1], point[2]);
    } catch (const prof::DreiecksFehler&) {
        throw std::runtime_error("witness point: degenerate triangle");
    } catch (const prof::SimplexFehler&) {
        throw std::runtime_error("witness point: invalid obstacle");
    } catch (const prof::WerkzeugFehler&) {
        throw std::runtime_error("witness point: sphere radius too small");
    } catch (const prof::MotionFehler&) {
        throw std::runtime_error("witness point: invalid tool motion");
    } catch (const prof::MathFehler&) {
        throw std::runtime_error("witness point: numeric failure in the contact kernel");
    } catch (const prof::TippunktFehler&) {
        throw std::runtime_error("witness point: invalid tool tip");
    }
}

void CollPrimWitnessCalc::Visit(CollCylinder&)
{
    throw std::runtime_error("todo");
}

void CollPrimWitnessCalc::Visit(CollPrimitiveGeo&)
{
    throw std::logic_error("primitive geo visited for witness calc");
}

RetractCalc::RetractCalc(CollTool& tool, AxisPlacement& placement, double tol)
    : tool(tool), placement(placement), retractVisitor(&placement, tol), tol(tol)
{
    std::vector<CollPrimitiveGeo*> all;
    // Pointers are collected, not copies, so the tool's primitives must outlive this object.
    for (const ToolPartPrimitives* part : {&tool.GetFlute(), &tool.GetShoulder(), &tool.GetArbor(), &tool.GetHolder()}) {
        if (!part->IsActive())
            continue;
        for (const PrimitiveVector& vector : part->GetVectors())
            for (CollPrimitiveGeo* primitive : vector.GetPrimitives())
                all.push_back(primitive);
    }
    std::sort(all.begin(), all.end(),
              [](const CollPrimitiveGeo* a, const CollPrimitiveGeo* b) { return a->GetBottom() < b->GetBottom(); });
    PrimitivesParametersVisitor radii;
    double lastRadius = 0;
    std::vector<double> keptRadii;
    for (CollPrimitiveGeo* primitive : all) {
        primitive->Accept(radii);
        // Going upwards, a primitive no wider than one kept below it is skipped, as the lower one
        // meets obstacles first. Radii 5, 5, 8, 6 from bottom to top keep the first and the third.
        if (primitives.empty() || radii.radius > lastRadius) {
            primitives.push_back(primitive);
            keptRadii.push_back(radii.radius);
            lastRadius = radii.radius;
        }
    }
    // boxes[i] belongs to primitives[i]. The footprint is taken around the origin in xy and the
    // height along z, which fits a tool axis of +z. Retract reads the xy range and the lower z, so
    // the height of 1.0 has no influence.
    const cadcam::Point3d& p = placement.origin;
    for (std::size_t i = 0; i < primitives.size(); ++i) {
        const double r = keptRadii[i];
        const cadcam::Point3d lo(p.GetX() - r, p.GetY() - r, p.GetZ() + primitives[i]->GetBottom());
        const cadcam::Point3d hi(p.GetX() + r, p.GetY() + r, lo.GetZ() + 1.0);
        boxes.push_back(cadcam::G3dBoundingBox<double>::FromPoints(lo, hi));
    }
}

namespace {

void EvaluateRetract(CollOptMesh3ax& mesh, RetractCalc& calc, std::size_t i, std::uint64_t k)
{
    const CollTri& triangle = mesh.triangles->store.Get(k);
    const double d = calc.retractVisitor.RetractOf(*calc.primitives[i], triangle, calc.retract);
    const bool larger = d > calc.retract + calc.tol;
    // Equal lifts go to the triangle with the smaller centroid, so the witness does not depend on
    // the order in which the cells are visited.
    const bool tieWon = d > calc.tol && std::fabs(calc.retract - d) <= calc.tol && calc.witnessTriangle &&
                        LexicographicallySmaller(triangle.centroid, calc.witnessTriangle->centroid, calc.tol);
    if (!larger && !tieWon)
        return;
    calc.retract = d;
    calc.witnessPrimitive = calc.primitives[i];
    calc.witnessTriangle = &triangle;
    // Retract reads these two fields for its early exits, so they must follow calc.retract.
    // lastTriangle also survives into the next query.
    mesh.lastTriangle = k;
    mesh.lastRetract = d;
}

} // namespace

void Retract(CollOptMesh3ax& mesh, RetractCalc& calc)
{
    // Selects the stamp slot; outside a parallel region the number is 0. The grid may be shared,
    // but lastTriangle and lastRetract are written during the search, so each thread needs its own
    // mesh object.
    const int thread = omp_get_thread_num();
    CollOptMesh3ax::TrianglesVector& grid = *mesh.triangles;
    mesh.lastRetract = 0;
    for (std::size_t i = 0; i < calc.primitives.size(); ++i) {
        const cadcam::G3dBoundingBox<double>& box = calc.boxes[i];
        const auto lo = grid.geometry.CellOf({box.GetMinX(), box.GetMinY()});
        const auto hi = grid.geometry.CellOf({box.GetMaxX(), box.GetMaxY()});
        // Each primitive needs a fresh generation, or triangles seen for the previous one would be
        // skipped.
        grid.stamps.NewGeneration(thread);
        // Trying the previous witness first often gives a large lift at once, which makes the
        // exits below take effect early. It changes the order of the search, not the candidates.
        if (i == 0 && mesh.lastTriangle != CollOptMesh3ax::noTriangle && mesh.lastTriangle < grid.store.count)
            EvaluateRetract(mesh, calc, i, mesh.lastTriangle);
        const double z0 = box.GetMinZ();
        for (std::uint64_t ix = lo.first; ix <= hi.first; ++ix)
            for (std::uint64_t iy = lo.second; iy <= hi.second; ++iy) {
                const std::vector<std::uint64_t>& cell = grid.cells[ix][iy];
                for (auto it = cell.rbegin(); it != cell.rend(); ++it) {
                    if (!grid.stamps.MarkFirstVisit(*it, thread))
                        continue;
                    const CollTri& triangle = grid.store.Get(*it);
                    const double top = triangle.maxCorner.GetZ();
                    // Lists are walked from the highest top down. With the primitive's bottom at
                    // 10 and a lift of 4, a triangle with its top at 13 can ask for 3 at most, and
                    // neither can the rest of the list ask for more.
                    if (top < z0 + mesh.lastRetract - calc.tol)
                        break;
                    // At this height a triangle can at best tie. Equal tops come by rising
                    // centroid, so once the present witness has the smaller one, the remaining
                    // ties lose as well.
                    if (mesh.lastRetract > 0 && std::fabs(top - (z0 + mesh.lastRetract)) <= calc.tol &&
                        mesh.lastTriangle != CollOptMesh3ax::noTriangle &&
                        LexicographicallySmaller(grid.store.Get(mesh.lastTriangle).centroid, triangle.centroid,
                                                 calc.tol))
                        break;
                    EvaluateRetract(mesh, calc, i, *it);
                }
            }
    }
}

// placement is both input and output: on return its origin has been lifted by the result. A tool
// without a bounding box returns 0 and leaves placement and contact as they were.
double RetractQuery(CollOptMesh3ax& mesh, CollTool& tool, AxisPlacement& placement, cadcam::Point3d& contact)
{
    const cadcam::G3dBoundingBox<double> box = tool.GetBoundingBox(placement);
    if (!box.IsInitialized())
        return 0;
    tool.SetPlacement(placement);
    RetractCalc calc(tool, placement, 1e-11);
    Retract(mesh, calc);
    // Lifted before the witness is computed, so that the primitive is evaluated where it just
    // touches the triangle.
    placement.origin = placement.PointAt(calc.retract);
    if (calc.retract > 1e-12 && calc.witnessPrimitive && calc.witnessTriangle) {
        // Working on a copy leaves the caller's contact unchanged if the calculation throws.
        cadcam::Point3d witness = contact;
        CollPrimWitnessCalc(*calc.witnessPrimitive, placement, *calc.witnessTriangle, witness);
        contact = witness;
    } else
        contact = cadcam::Point3d();
    return calc.retract;
}

} // namespace cc
