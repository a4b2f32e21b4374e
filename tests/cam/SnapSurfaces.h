/*
 * Gives tests distance surfaces whose results are exact formulas. A concrete surface supplies the
 * nearest point and the normal there; the base derives the distance from them. The shorter
 * distance calls, the squared one included, pass through the full one, so a query counts once
 * whichever form is used. Distances are unsigned.
 */
#pragma once

#include "DistTool/DistCalcMesh.h"

#include <cmath>

// A surface with exact nearest points, counting the queries.
class Surface : public distcalc::G3dIDistCalcMesh<double>
{
public:
    void ReservedOperation1(const Point&, Point&, Point&) const override {}
    void ReservedOperation2(const Point&, Point&, Point&) const override {}
    double CalcDistance(const Point& p, Point& nearest, Point& normal) const override
    {
        ++queries;
        nearest = Nearest(p);
        normal = Normal(nearest);
        return (p - nearest).GetLength();
    }
    double CalcDistance(const Point& p, Point& nearest) const override
    {
        Point normal;
        return CalcDistance(p, nearest, normal);
    }
    double CalcDistance(const Point& p) const override
    {
        Point nearest;
        return CalcDistance(p, nearest);
    }
    double CalcSquaredDistance(const Point& p) const override { return std::pow(CalcDistance(p), 2); }

    virtual Point Nearest(const Point& p) const = 0;
    virtual Point Normal(const Point& onSurface) const = 0;

    // Mutable because the distance calls that count are const.
    mutable int queries = 0;
};

// The plane z = 0.
class Plane : public Surface
{
public:
    Point Nearest(const Point& p) const override { return {p.GetX(), p.GetY(), 0}; }
    Point Normal(const Point&) const override { return {0, 0, 1}; }
};

// The cylinder of radius 10 around the z axis.
class Cylinder : public Surface
{
public:
    // Scales x and y to radius 10 and keeps z, so p must lie off the axis (r > 0). For (3, 4, 7),
    // r is 5 and the result (6, 8, 7).
    Point Nearest(const Point& p) const override
    {
        const double r = std::hypot(p.GetX(), p.GetY());
        return {p.GetX() * 10 / r, p.GetY() * 10 / r, p.GetZ()};
    }
    Point Normal(const Point& q) const override { return {q.GetX() / 10, q.GetY() / 10, 0}; }
};
