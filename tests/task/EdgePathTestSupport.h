#pragma once

// Small edge paths along straight lines and circles, for the edge path tests.

#include "task/EdgeMfgShape.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <gtest/gtest.h>

#include <vector>

namespace edgepathtest {

using vtl::geometry::MfgVector;
using vtl::geometry::MfgVectors;
using vtl::task::EdgeMfgShape;
using PathPoint = EdgeMfgShape::PathPoint;
using Dir = vtl::rob::DirTemplate<double>;
using Pos = vtl::rob::PosTemplate<double>;

inline TopoDS_Edge line(const gp_Pnt& a, const gp_Pnt& b)
{
    return BRepBuilderAPI_MakeEdge(a, b).Edge();
}

// Travels from a to b on a curve that runs from b to a.
inline TopoDS_Edge reversedLine(const gp_Pnt& a, const gp_Pnt& b)
{
    return TopoDS::Edge(line(b, a).Reversed());
}

inline TopoDS_Edge circle(double radius)
{
    return BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), radius)).Edge();
}

inline MfgVector up(double param, double tilt = 0.0, double twist = 0.0)
{
    return MfgVector(param, Dir(0, 0, 1), twist, tilt);
}

inline MfgVectors chain(const TopoDS_Edge& edge, std::vector<MfgVector> vectors = {})
{
    MfgVectors c;
    c.setEdge(edge);
    c.vectors = std::move(vectors);
    return c;
}

inline const gp_Pnt P0(0, 0, 0), P1(10, 0, 0), P2(10, 10, 0), P3(0, 10, 0);

// The four sides of 10 of the square P0 P1 P2 P3, the second on a reversed
// edge (travel start at curve parameter 10), each with vectors at 0, 5, 10.
inline std::vector<MfgVectors> squareChains()
{
    return {chain(line(P0, P1), {up(0), up(5), up(10)}), chain(reversedLine(P1, P2), {up(0), up(5), up(10)}),
            chain(line(P2, P3), {up(0), up(5), up(10)}), chain(line(P3, P0), {up(0), up(5), up(10)})};
}

// The first three sides: open, from P0 to P3.
inline EdgeMfgShape openSquare()
{
    auto chains = squareChains();
    chains.pop_back();
    return EdgeMfgShape(chains, 0);
}

inline EdgeMfgShape closedSquare()
{
    EdgeMfgShape s(squareChains(), 0);
    EXPECT_TRUE(s.setClosed(true));
    return s;
}

inline Pos at(double x, double y, double z = 0.0)
{
    return Pos(x, y, z);
}

inline void expectPos(const Pos& actual, const Pos& expected, double tolerance = 1e-7)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void expectDir(const Dir& actual, const Dir& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Tool direction of a stored vector.
inline Dir toolDir(const EdgeMfgShape& s, int chainIndex, int vectorIndex)
{
    const auto& c = s.getMfgVectors().at(chainIndex);
    return c.vectors.at(vectorIndex).getDir(c.getEdge());
}

// Tool direction at a point of the path, boundary tilts applied.
inline Dir toolDirAt(const EdgeMfgShape& s, const PathPoint& p)
{
    return s.getMfgVector(p).getDir(s.getMfgVectors().at(p.edgeIndex).getEdge());
}

inline Pos startPos(const EdgeMfgShape& s)
{
    return s.getPos(s.getStart());
}

inline Pos endPos(const EdgeMfgShape& s)
{
    return s.getPos(s.getEnd());
}

} // namespace edgepathtest
