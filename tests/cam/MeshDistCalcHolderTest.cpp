/*
 * Checks when the holder builds a distance calculator: on request after a mesh is set, again after
 * another SetMesh, and again once the triangle count has changed. Comparing the returned pointers
 * tells a kept calculator from a rebuilt one.
 */
#include "CamTestSupport.h"
#include "DistanceFixtures.h"
#include "camcore/MeshDistCalcHolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace distfixtures;

TEST(MeshDistCalcHolder, BuildsLazilyAndRebuildsOnlyForANewMeshOrTriangleCount)
{
    camcore::MeshDistCalcHolder holder;
    auto mesh = std::make_shared<Mesh>(Grid(4, true));
    holder.SetMesh(mesh);
    const auto first = holder.GetDistCalc();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(holder.GetDistCalc(), first);
    EXPECT_EQ(first->CalcDistance(P3(0.5, 0.5, 2)), 2);

    // The same pointer again still rebuilds.
    holder.SetMesh(mesh);
    const auto second = holder.GetDistCalc();
    EXPECT_NE(second, first);

    // A moved point keeps the count, so the calculator stays (and is stale).
    mesh->GetPoint(0) = P3(0, 0, 1);
    EXPECT_EQ(holder.GetDistCalc(), second);

    // Appended triangles change the count.
    mesh->Append(meshfixtures::MakeMesh({P3(0, 0, 5), P3(1, 0, 5), P3(0, 1, 5)}, {{0, 1, 2}}));
    const auto third = holder.GetDistCalc();
    EXPECT_NE(third, second);
    // The point lies 0.5 below the appended triangle but at least 3.5 above the old grid, so 0.5
    // proves that the new triangles are included.
    EXPECT_NEAR(third->CalcDistance(P3(0.1, 0.1, 4.5)), 0.5, 1e-12);
}

TEST(MeshDistCalcHolder, SecondMeshHasItsOwnCalculator)
{
    camcore::MeshDistCalcHolder holder;
    auto mesh = std::make_shared<Mesh>(Grid(4, true));
    holder.SetMesh(mesh);
    holder.SetSecondMesh(mesh);
    // Both slots were given the same mesh, yet they do not share a calculator.
    EXPECT_NE(holder.GetDistCalc(), holder.GetSecondDistCalc());
    EXPECT_EQ(holder.GetSecondDistCalc()->CalcDistance(P3(0.5, 0.5, -3)), 3);
}

TEST(MeshDistCalcHolder, CalculatorBeforeTheMeshIsAnError)
{
    camcore::MeshDistCalcHolder holder;
    EXPECT_THROW(holder.GetDistCalc(), std::logic_error);
    EXPECT_THROW(holder.GetSecondDistCalc(), std::logic_error);
    // A null mesh is accepted here and counts as none set: the error comes with the request.
    holder.SetMesh(nullptr);
    EXPECT_THROW(holder.GetDistCalc(), std::logic_error);
}
