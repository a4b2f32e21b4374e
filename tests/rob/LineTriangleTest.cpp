/*
 * Checks lines and triangles in single and double precision with one set of tests: their measures,
 * the limit below which a line has no direction, and their movement by a pose. The fixture
 * supplies the pose and the tolerances, which depend on the scalar type or on the pose's rounded
 * quaternion. Moving returns a new shape and leaves the source as it was.
 */
#include "rob/Line.h"
#include "rob/Triangle.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vtl::rob;

namespace {

// An eps of 0 demands exact equality, which the tests use for default values.
template <typename T>
void expectPos(const PosTemplate<T>& p, double x, double y, double z, double eps)
{
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
    EXPECT_NEAR(p.z, z, eps);
}

// Being a template, its members are reached through this-> in the tests.
template <typename T>
class LineTriangle : public testing::Test {
protected:
    static constexpr double eps = sizeof(T) == sizeof(float) ? 1e-6 : 1e-12;
    // Moves to (0, 0, 10) and turns 90° about z, given to seven digits as a
    // stored pose would be: results hold to about 1e-7.
    static constexpr double poseEps = 1e-6;
    const PoseTemplate<T> pose{PosTemplate<T>(0, 0, 10), OrientTemplate<T>(T(0.7071068), 0, 0, T(0.7071068))};
};

using Scalars = testing::Types<float, double>;
TYPED_TEST_SUITE(LineTriangle, Scalars);

} // namespace

TYPED_TEST(LineTriangle, LineMeasures)
{
    using T = TypeParam;
    const LineTemplate<T> unit;
    expectPos(unit.start, 0, 0, 0, 0);
    expectPos(unit.end, 1, 0, 0, 0);
    EXPECT_EQ(unit.getLength(), T(1));
    EXPECT_FALSE(unit.isEmpty());
    const DirTemplate<T> along = unit.getDirection();
    EXPECT_EQ(along.x, T(1));

    // The difference is (3, 4, 0), so the length is 5 and the direction (0.6, 0.8, 0).
    const LineTemplate<T> slanted(PosTemplate<T>(1, 2, 3), PosTemplate<T>(4, 6, 3));
    EXPECT_NEAR(slanted.getLength(), 5, this->eps);
    const DirTemplate<T> d = slanted.getDirection();
    EXPECT_NEAR(d.x, 0.6, this->eps);
    EXPECT_NEAR(d.y, 0.8, this->eps);
    EXPECT_NEAR(d.z, 0, this->eps);

    const LineTemplate<T> tiny(PosTemplate<T>(0, 0, 0), PosTemplate<T>(0, 0, T(2e-7)));
    EXPECT_FALSE(tiny.isEmpty());
    EXPECT_NEAR(tiny.getLength(), 2e-7, 1e-12);
    EXPECT_NEAR(tiny.getDirection().z, 1, this->eps);

    // As a float, 1 + 5e-8 rounds to 1 and the line has no length at all; as a double it is 5e-8
    // long. Both count as empty, whereas 2e-7 above does not.
    const LineTemplate<T> point(PosTemplate<T>(1, 1, 1), PosTemplate<T>(1, 1, T(1 + 5e-8)));
    EXPECT_TRUE(point.isEmpty());
    try {
        point.getDirection();
        FAIL() << "no exception";
    } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "0-length vector cannot be normalized.");
    }
}

TYPED_TEST(LineTriangle, TriangleCentroid)
{
    using T = TypeParam;
    const TriangleTemplate<T> unit;
    expectPos(unit.getCentroid(), 0, 1.0 / 3, 1.0 / 3, this->eps);
    const TriangleTemplate<T> other(PosTemplate<T>(3, 0, -3), PosTemplate<T>(0, 6, 0), PosTemplate<T>(-3, 3, 9));
    expectPos(other.getCentroid(), 0, 3, 2, this->eps);
}

TYPED_TEST(LineTriangle, MovedByAPose)
{
    using T = TypeParam;
    const LineTemplate<T> unit;
    // The rotation comes first, then the shift: (1, 0, 0) turns to (0, 1, 0) and lands on (0, 1,
    // 10).
    const LineTemplate<T> line = unit.transformed(this->pose);
    expectPos(line.start, 0, 0, 10, this->poseEps);
    expectPos(line.end, 0, 1, 10, this->poseEps);
    expectPos(unit.end, 1, 0, 0, 0); // unchanged
    // The measures do not change with the pose.
    const LineTemplate<T> slanted(PosTemplate<T>(1, 2, 3), PosTemplate<T>(4, 6, 3));
    EXPECT_NEAR(slanted.transformed(this->pose).getLength(), 5, this->poseEps);

    const TriangleTemplate<T> triangle = TriangleTemplate<T>().transformed(this->pose);
    expectPos(triangle.p1, 0, 0, 10, this->poseEps);
    expectPos(triangle.p2, -1, 0, 10, this->poseEps);
    expectPos(triangle.p3, 0, 0, 11, this->poseEps);
    expectPos(triangle.getCentroid(), -1.0 / 3, 0, 10 + 1.0 / 3, this->poseEps);

    // Zeroing q1 of the identity leaves a quaternion of length 0, which describes no rotation.
    PoseTemplate<T> broken;
    broken.orient.q1 = 0;
    EXPECT_THROW(unit.transformed(broken), std::logic_error);
    EXPECT_THROW(TriangleTemplate<T>().transformed(broken), std::logic_error);
}
