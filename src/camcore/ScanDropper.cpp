/*
 * Turns 2D cuts into 3D tip paths by dropping the tool at sample points. DropPolyLine drives it:
 * Sample places points along the segments, DropPoint sets their height and status, Refine adds
 * points where the path between two samples is in doubt and thins the result, and Split builds
 * polylines from neighbouring pairs. The samples travel in one vector whose order along the cut
 * must be kept, since the later steps compare neighbours. DropPoint picks the machine by OpenMP
 * thread number, so a calling thread without a machine of its own gets an exception.
 */
#include "camcore/ScanDropper.h"

#include "cadcam/MinSquaredDistance.h"
#include "misc/RunTime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace confspace {


void RequirePositive(double value, const char* what)
{
    if (!std::isfinite(value) || value <= 0)
        throw std::logic_error(std::string(what) + " must be a positive number");
}

namespace {

double Length2d(const cadcam::Point3d& v)
{
    return std::hypot(v.GetX(), v.GetY());
}

double Dot2d(const cadcam::Point3d& a, const cadcam::Point3d& b)
{
    return a.GetX() * b.GetX() + a.GetY() * b.GetY();
}

// The mean of two coordinates when they differ, else the first one.
double Between(double a, double b, double wa, double wb)
{
    // The weights place the point: 0 and 3 with weights 2 and 1 give 1, a third of the way from a
    // to b. Equal coordinates return a unchanged, so rounding can't push points off an
    // axis-parallel cut.
    return std::fabs(a - b) > 1e-12 ? (wa * a + wb * b) / (wa + wb) : a;
}

ScanPoint NewSample(const cadcam::Point3d& position)
{
    ScanPoint point;
    point.position = position;
    return point;
}

bool ScanDirectionsDisagree(const ScanPoint& a, const ScanPoint& b, const cadcam::Point3d& move)
{
    // Off the part the direction is zero, and a contact straight below has none in the plane, so
    // there is nothing to compare.
    if (Length2d(a.contactDirection) <= 1e-16 || Length2d(b.contactDirection) <= 1e-16)
        return false;
    if (Dot2d(a.contactDirection, b.contactDirection) < -1e-12)
        return true;
    // The contact lies behind a and ahead of b, so neither describes the surface between them.
    // Directions (-1, 2) and (1, 2) with a move of (1, 0) get past the test above, their product
    // being 3, and are caught here.
    return Dot2d(a.contactDirection, -move) > 1e-12 && Dot2d(b.contactDirection, move) > 1e-12;
}

// Clips to z >= level (above) or z <= level.
std::vector<cadcam::G3dPolyLine<double>> ClipToLevel(const cadcam::G3dPolyLine<double>& polyline, double level, bool above)
{
    auto outside = [&](const cadcam::Point3d& p) { return above ? p.GetZ() < level - 1e-12 : p.GetZ() > level + 1e-12; };
    std::vector<cadcam::G3dPolyLine<double>> pieces;
    const auto& points = polyline.GetPoints();
    if (points.empty())
        return pieces;
    if (points.size() == 1) {
        if (!outside(points[0]))
            pieces.push_back(polyline);
        return pieces;
    }
    auto crossing = [&](const cadcam::Point3d& prev, const cadcam::Point3d& p) {
        // Called with one point inside and one outside, so the heights differ and the divisor
        // isn't zero. From z 4 to z 0 with level 1, t is 0.75.
        const double t = (prev.GetZ() - level) / (prev.GetZ() - p.GetZ());
        return prev + (p - prev) * t;
    };
    bool prevInside = !outside(points[0]);
    if (prevInside) {
        pieces.emplace_back();
        pieces.back().AddPoint(points[0]);
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        const cadcam::Point3d& prev = points[i - 1];
        const cadcam::Point3d& p = points[i];
        const bool inside = !outside(p);
        if (prevInside && inside)
            pieces.back().AddPoint(p);
        else if (prevInside && !inside)
            pieces.back().AddPoint(crossing(prev, p));
        else if (!prevInside && inside) {
            if (!pieces.empty() && pieces.back().GetPointCount() < 2)
                pieces.back().Clear();
            else
                pieces.emplace_back();
            pieces.back().AddPoint(crossing(prev, p));
            pieces.back().AddPoint(p);
        }
        prevInside = inside;
    }
    if (!pieces.empty() && pieces.back().GetPointCount() < 2)
        pieces.pop_back();
    // A closed polyline that starts inside can be cut apart at its start point. When the ends
    // meet, the first piece is appended to the last, giving one piece that runs through the start.
    if (pieces.size() >= 2 &&
        (pieces.front().GetPoints().front() - pieces.back().GetPoints().back()).Length2() <= 1e-24) {
        for (const cadcam::Point3d& p : pieces.front())
            pieces.back().AddPoint(p);
        pieces.erase(pieces.begin());
    }
    return pieces;
}

} // namespace

std::vector<cadcam::G3dPolyLine<double>> ClipToZRange(const std::vector<cadcam::G3dPolyLine<double>>& polylines, double low, double high)
{
    std::vector<cadcam::G3dPolyLine<double>> result;
    // What is left above low is clipped again at high: a segment from z -2 to 6 in the range 0 to
    // 4 becomes 0 to 6, then 0 to 4.
    for (const cadcam::G3dPolyLine<double>& polyline : polylines)
        for (const cadcam::G3dPolyLine<double>& piece : ClipToLevel(polyline, low, true))
            for (cadcam::G3dPolyLine<double>& clipped : ClipToLevel(piece, high, false))
                result.push_back(std::move(clipped));
    return result;
}

void ThinScanPoints(std::vector<ScanPoint>& samples, double tolerance)
{
    const std::size_t n = samples.size();
    if (n <= 2)
        return;
    const double limit = tolerance * tolerance + 1e-24;
    auto canSkip = [&](std::size_t c, std::size_t k) {
        const ScanPoint& a = samples[c];
        const ScanPoint& b = samples[k];
        if (!(a.status == b.status || (a.status != 0 && b.status != 0)))
            return false;
        for (std::size_t j = c + 1; j < k; ++j) {
            double parameter;
            cadcam::Point3d foot;
            if (cadcam::ProjectPointOnSegment(samples[j].position, a.position, b.position, parameter, foot) > limit)
                return false;
        }
        return true;
    };
    std::vector<ScanPoint> taken{samples[0]};
    std::size_t c = 0;
    // Greedy: the chord from c is lengthened until it fails, and the last end that passed is kept.
    // If samples 0 to 3 are in line and 4 is off it, 0, 3 and 4 remain. The first and last samples
    // always survive, and a failure at c + 2 still advances by one.
    while (c != n - 1) {
        std::size_t next = n - 1;
        if (c + 2 < n) {
            std::size_t k = c + 2;
            while (k < n && canSkip(c, k))
                ++k;
            next = k == n ? n - 1 : k - 1;
        }
        taken.push_back(samples[next]);
        c = next;
    }
    samples = std::move(taken);
}

ScanDropper::ScanDropper(MachineList machines, double toolDiameter, double referenceValue, double floorHeight,
                         bool upperLimitOn, double topHeight, double tolerance, double samplingStep)
    : samplingStep(samplingStep), floorHeight(floorHeight), topHeight(topHeight)
{
    RequirePositive(samplingStep, "The scan dropper's sampling step");
    RequirePositive(tolerance, "The scan dropper's tolerance");
    if (machines.empty())
        throw std::logic_error("The scan dropper needs at least one tool dropping machine");
    settings.machines = std::move(machines);
    settings.tolerance = tolerance;
    settings.floorHeight = floorHeight;
    settings.upperLimitOn = upperLimitOn;
    settings.upperLimitHeight = topHeight;
    // For samples one step apart, this makes Refine bisect slopes steeper than 45 degrees.
    settings.heightJumpLimit = samplingStep;
    settings.minRefinementLength = 0.2 * tolerance;
    settings.slopeFactor = referenceValue / (toolDiameter / 2);
}

void ScanDropper::DropPoint(ScanPoint& point) const
{
    const int thread = disttool::GetOmpThreadNum();
    if (thread < 0 || std::size_t(thread) >= settings.machines.size())
        throw std::out_of_range("No tool dropping machine for thread " + std::to_string(thread) + " of " +
                                std::to_string(settings.machines.size()));
    const DropResult dropped = settings.machines[std::size_t(thread)]->Drop(
        point.position.GetX(), point.position.GetY(), settings.useSecondList);
    // The height must be set first, since the contact direction is measured from the dropped tip.
    point.position.SetZ(dropped.height);
    point.contactDirection = dropped.witness - point.position;
    point.meshIndex = dropped.meshIndex;
    if (dropped.noContact) {
        point.position.SetZ(settings.floorHeight);
        point.contactDirection = cadcam::Point3d();
        point.status = 1;
    } else if (point.position.GetZ() < settings.floorHeight - 1e-12) {
        // The dropped height is kept here, unlike without contact, so that Split can find where
        // the path crosses the floor. The zeroed direction keeps the sample out of
        // ScanDirectionsDisagree.
        point.contactDirection = cadcam::Point3d();
        point.status = 3;
    } else {
        point.status = 0;
        if (settings.upperLimitOn && point.position.GetZ() > settings.upperLimitHeight + 1e-12) {
            point.contactDirection = cadcam::Point3d();
            point.status = 2;
        }
    }
}

void ScanDropper::Sample(const cadcam::Point3d& a, const cadcam::Point3d& b, bool includeEnd, std::vector<ScanPoint>& samples) const
{
    const cadcam::Point3d direction = b - a;
    // A zero length would make the step infinite, so a cut with repeated neighbouring points ends
    // in this exception.
    if (direction.Length2() <= 1e-24)
        throw std::logic_error("Error in scan dropper");
    const double step = samplingStep / direction.GetLength();
    // t stops short of 1 because the next segment starts at b. A length of 10 with step 4 gives
    // samples at 0, 4 and 8; the last segment adds 10.
    for (double t = 0; t < 1; t += step) {
        ScanPoint point = NewSample(a + direction * t);
        DropPoint(point);
        samples.push_back(point);
    }
    if (includeEnd) {
        ScanPoint point = NewSample(b);
        DropPoint(point);
        samples.push_back(point);
    }
}

bool ScanDropper::WithinTolerance(const ScanPoint& m, const ScanPoint& a, const ScanPoint& b) const
{
    if (a.status != b.status && (a.status == 0 || b.status == 0))
        return false;
    const double chord = (a.position - b.position).GetLength();
    double coefficient = 1;
    if (chord > 1e-16) {
        // s is 0 for a level chord and 1 for a vertical one. A slopeFactor below 1 gives flatter
        // chords less slack: with 0.2 and s 0.5 the coefficient is 0.52, and at s 0 the 0.04 is
        // raised to 0.05.
        const double s = std::fabs(a.position.GetZ() - b.position.GetZ()) / chord;
        const double e = settings.slopeFactor;
        coefficient = std::clamp((1 - s) * e * e + s, 0.05, 1.0);
    }
    double parameter;
    cadcam::Point3d foot;
    const double deviation =
        std::sqrt(cadcam::DistancePointToLine(m.position, a.position, b.position, parameter, foot));
    return deviation <= settings.tolerance * coefficient + 1e-12;
}

void ScanDropper::Refine(std::vector<ScanPoint>& samples) const
{
    std::size_t i = 0;
    while (i + 1 < samples.size()) {
        // Copies, because the inserts below may reallocate the vector.
        const ScanPoint a = samples[i];
        const ScanPoint b = samples[i + 1];
        const cadcam::Point3d move(b.position.GetX() - a.position.GetX(), b.position.GetY() - a.position.GetY(), 0);
        // The minimum length ends the refinement at a sharp edge: with tolerance 0.01 it is 0.002,
        // so a pair 1 apart is halved at most nine times in a row. Pairs off the part in the same
        // way aren't refined.
        if (Length2d(move) < settings.minRefinementLength - 1e-12 || (a.status == b.status && a.status != 0)) {
            ++i;
            continue;
        }
        const cadcam::Point3d& pa = a.position;
        const cadcam::Point3d& pb = b.position;
        // In these cases a chord says little about the surface between the samples, so the pair is
        // bisected without a tolerance test, and i stays put to examine the first half next.
        if (a.status != b.status || std::fabs(pa.GetZ() - pb.GetZ()) > settings.heightJumpLimit ||
            ScanDirectionsDisagree(a, b, move)) {
            ScanPoint middle =
                NewSample({Between(pa.GetX(), pb.GetX(), 1, 1), Between(pa.GetY(), pb.GetY(), 1, 1), pa.GetZ()});
            DropPoint(middle);
            samples.insert(samples.begin() + std::ptrdiff_t(i + 1), middle);
            continue;
        }
        const bool flat = std::fabs(pb.GetZ() - pa.GetZ()) <= 1e-5;
        bool straight = false;
        if (i > 0) {
            const cadcam::Point3d& p = samples[i - 1].position;
            // The previous sample lies on the line of this pair and outside it, so the straight
            // run is taken to continue and no points are tried at the thirds.
            const cadcam::Point3d toStart = p - pa, toEnd = p - pb;
            straight = cadcam::Cross(toStart, toEnd).Length2() <= 1e-16 && cadcam::Dot(toStart, toEnd) > 1e-12;
        }
        if (flat || straight) {
            ++i;
            continue;
        }
        ScanPoint new1 =
            NewSample({Between(pa.GetX(), pb.GetX(), 2, 1), Between(pa.GetY(), pb.GetY(), 2, 1), pa.GetZ()});
        ScanPoint new2 =
            NewSample({Between(pa.GetX(), pb.GetX(), 1, 2), Between(pa.GetY(), pb.GetY(), 1, 2), pa.GetZ()});
        DropPoint(new1);
        DropPoint(new2);
        const bool out1 = !WithinTolerance(new1, a, b);
        const bool out2 = !WithinTolerance(new2, a, b);
        if (!out1 && !out2) {
            ++i;
            continue;
        }
        // new2 goes in first and new1 then at the same index, which leaves the order a, new1,
        // new2, b.
        if (out2)
            samples.insert(samples.begin() + std::ptrdiff_t(i + 1), new2);
        if (out1)
            samples.insert(samples.begin() + std::ptrdiff_t(i + 1), new1);
    }
    // The first pass removes samples on a practically exact line; the second accepts deviations up
    // to 5% of the tolerance, 0.005 for 0.1.
    ThinScanPoints(samples, 1e-12);
    ThinScanPoints(samples, 0.05 * settings.tolerance);
}

std::vector<cadcam::G3dPolyLine<double>> ScanDropper::Split(const std::vector<ScanPoint>& samples, bool keepOffMesh,
                                      bool& cutsAreEntirelyOnTheTable) const
{
    std::vector<cadcam::G3dPolyLine<double>> result;
    if (samples.empty())
        return result;
    // The flag carries on from the caller's value, and any status other than 0 counts as on the
    // table, even one above the upper limit.
    cutsAreEntirelyOnTheTable = cutsAreEntirelyOnTheTable && samples[0].status != 0;
    if (samples.size() == 1) {
        const ScanPoint& only = samples[0];
        if (only.status == 0 || (keepOffMesh && only.status != 2)) {
            result.emplace_back();
            result.back().AddPoint(only.position);
        }
        return result;
    }
    const double top = topHeight, floor = floorHeight;
    result.emplace_back();
    bool pending = false;
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const ScanPoint& current = samples[i];
        const ScanPoint& next = samples[i + 1];
        // A pair with a contact always counts. Statuses 0, 1, 1, 0 without keepOffMesh give two
        // polylines, as the middle pair is left out.
        const bool contributes = current.status == 0 || next.status == 0 ||
                                 (keepOffMesh && ((current.status != 2 && next.status != 2) || top == floor));
        if (!contributes) {
            if (result.back().GetPointCount() > 0)
                pending = true;
            continue;
        }
        if (pending) {
            result.emplace_back();
            pending = false;
        }
        std::vector<cadcam::Point3d> points;
        const cadcam::Point3d& c = current.position;
        const cadcam::Point3d& n = next.position;
        // Two samples above the limit get here only when top equals floor, so the floor height
        // fits them too.
        if ((keepOffMesh && current.status == 1 && next.status == 1) || (current.status == 3 && next.status == 3) ||
            (current.status == 2 && next.status == 2)) {
            points = {cadcam::Point3d(c.GetX(), c.GetY(), floor), cadcam::Point3d(n.GetX(), n.GetY(), floor)};
        } else if (current.status == 2 || current.status == 3 || next.status == 2 || next.status == 3) {
            cadcam::G3dPolyLine<double> segment;
            segment.AddPoint(c);
            segment.AddPoint(n);
            const std::vector<cadcam::G3dPolyLine<double>> clipped = ClipToZRange({segment}, floor - 1e-5, top + 1e-5);
            if (clipped.size() == 1 && clipped[0].GetPointCount() == 2) {
                const cadcam::Point3d p0 = clipped[0].GetPoints()[0], p1 = clipped[0].GetPoints()[1];
                auto differsXY = [](const cadcam::Point3d& u, const cadcam::Point3d& v) {
                    return std::fabs(u.GetX() - v.GetX()) > 1e-12 || std::fabs(u.GetY() - v.GetY()) > 1e-12;
                };
                points = {p0, p1};
                // A level run joins the clipped end to the sample's own XY: from (0, 0, -2) to (4,
                // 0, 2) with floor 0 the points are about (0, 0, 0), (2, 0, 0) and (4, 0, 2).
                if (keepOffMesh) {
                    if (differsXY(p0, c))
                        points.insert(points.begin(), cadcam::Point3d(c.GetX(), c.GetY(), p0.GetZ()));
                    else if (differsXY(p1, n))
                        points.push_back(cadcam::Point3d(n.GetX(), n.GetY(), p1.GetZ()));
                }
            }
        } else
            points = {c, n};
        if (points.empty())
            continue;
        cadcam::G3dPolyLine<double>& last = result.back();
        // Neighbouring pairs share a sample, so a line that already has points skips the pair's
        // first one: pairs A-B and B-C give A, B, C.
        std::size_t first = last.GetPointCount() == 0 ? 0 : 1;
        for (std::size_t k = first; k < points.size(); ++k)
            last.AddPoint(points[k]);
        cutsAreEntirelyOnTheTable = cutsAreEntirelyOnTheTable && next.status != 0;
    }
    // The polyline opened before the loop stays empty when no pair contributed.
    std::erase_if(result, [](const cadcam::G3dPolyLine<double>& line) { return line.GetPointCount() == 0; });
    return result;
}

std::vector<cadcam::G3dPolyLine<double>> ScanDropper::DropPolyLine(const cadcam::G2dPolyLine<double>& polyline2d, bool trimTable,
                                             bool& cutsAreEntirelyOnTheTable) const
{
    cutsAreEntirelyOnTheTable = true;
    const auto& points = polyline2d.GetPoints();
    if (points.empty())
        return {};
    // An inner corner is dropped once, as the start of the segment that follows it.
    std::vector<ScanPoint> samples;
    if (points.size() == 1) {
        ScanPoint point = NewSample({points[0].GetX(), points[0].GetY(), 0});
        DropPoint(point);
        samples.push_back(point);
    } else
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            Sample({points[i].GetX(), points[i].GetY(), 0}, {points[i + 1].GetX(), points[i + 1].GetY(), 0},
                   i + 2 == points.size(), samples);
    Refine(samples);
    return Split(samples, !trimTable, cutsAreEntirelyOnTheTable);
}

} // namespace confspace
