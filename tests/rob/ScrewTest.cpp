/*
 * Checks rigid-body motion: screw axes and their exponential, the transform logarithm, adjoints of
 * twists and wrenches, Jacobians and the 6-element containers. Most tests verify an identity
 * between two routes, such as exponential then logarithm, or body Jacobian mapped to space
 * Jacobian, so a sign or order error in one route shows up against the other. Six-element
 * quantities put the rotational part first and the linear part second. Transforms are compared by
 * what they do to points, not by their stored numbers.
 */
#include "rob/GeometricJacobian.h"
#include "rob/Matrix6.h"
#include "rob/ScrewAxis.h"
#include "rob/SpacialInertia.h"
#include "rob/Transform.h"
#include "rob/Twist.h"
#include "rob/Vector6.h"
#include "rob/Wrench.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace screw_test {
using namespace vtl::rob;

namespace {

constexpr double pi = std::numbers::pi;

void expectVec(const Vec3& v, const Vec3& e, double eps = 1e-9)
{
    EXPECT_NEAR(v.x, e.x, eps);
    EXPECT_NEAR(v.y, e.y, eps);
    EXPECT_NEAR(v.z, e.z, eps);
}

// Same rigid motion: same effect on a few points.
void expectSameTransform(const Transform& a, const Transform& b, double eps = 1e-9)
{
    // The origin fixes the translation and the three unit points fix the rotation, so agreement
    // here means the same motion whatever the sign of the stored quaternion.
    for (const Pos& p : {Pos(0, 0, 0), Pos(1, 0, 0), Pos(0, 1, 0), Pos(0, 0, 1), Pos(-2, 3, 0.5)})
        expectVec(a.transform(p).toVec3(), b.transform(p).toVec3(), eps);
}

} // namespace

TEST(ScrewAxis, RevoluteJointScrewAndExponential)
{
    // The six numbers are an axis direction and a point on the axis. The expected v is -(0,0,1) ×
    // (1,0,0) = (0,-1,0).
    const ScrewAxis s(0, 0, 1, 1, 0, 0);
    expectVec(s.w, Vec3(0, 0, 1), 0);
    expectVec(s.v, Vec3(0, -1, 0), 0);
    // The axis runs parallel to z through (1,0,0). The point (2,0,0) lies one unit from it and
    // swings to (1,1,0), while (1,0,5) lies on it and stays.
    const Transform t = s.T(pi / 2);
    expectVec(t.transform(Pos(2, 0, 0)).toVec3(), Vec3(1, 1, 0));
    expectVec(t.transform(Pos(1, 0, 5)).toVec3(), Vec3(1, 0, 5));
    expectSameTransform(s.T(0), Transform());

    // The six-number form refuses a direction that is not of unit length; here it has length 2.
    EXPECT_THROW(ScrewAxis(0, 0, 2, 0, 0, 0), std::invalid_argument);
    // With a zero rotational part there is no axis to normalise, so this expression ends in an
    // exception and not in a translation.
    try {
        ScrewAxis(Vec3(0, 0, 0), Vec3(1, 0, 0)).T(1);
        FAIL() << "no exception";
    } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "0-length vector cannot be normalized.");
    }
}

// e^([S]θ) and log are inverses: log(T(θ)) = (wθ, vθ) for a unit w and θ in (0, π).
TEST(ScrewAxis, ExponentialAndLogarithmAreInverses)
{
    struct Case {
        Vec3 w, v;
        double theta;
    };
    // The angles stay strictly between 0 and pi: beyond pi the logarithm would report the shorter
    // turn about the opposite axis. The values 1e-3 and 3.1 come close to both limits, where the
    // formulas are most sensitive to rounding.
    const Case cases[] = {
        {Vec3(0, 0, 1), Vec3(0, -1, 0), pi / 2},
        {Vec3(1, 0, 0), Vec3(0, 0, 0), 0.3},
        {Vec3(0, 1, 0), Vec3(2, 0, -1), 2.9},
        {Vec3(1, 1, 1).normalized(), Vec3(0.5, -0.2, 3), 1.234},
        {Vec3(0.3, -0.4, 0.5).normalized(), Vec3(-10, 4, 7), 1e-3},
        {Vec3(0, 0, -1), Vec3(100, 200, 0.5), 3.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " / " << c.v << " @ " << c.theta);
        const Transform t = ScrewAxis(c.w, c.v).T(c.theta);
        const Vector6 l = t.log();
        for (unsigned i = 0; i < 3; ++i) {
            EXPECT_NEAR(l(i), c.w[i] * c.theta, 1e-9);
            EXPECT_NEAR(l(3 + i), c.v[i] * c.theta, 1e-8);
        }
        // And back: the screw (l / θ) exponentiated at θ gives the transform.
        const double theta = Vec3(l(0), l(1), l(2)).length();
        // Since w has unit length, the length of the rotational part is the angle itself. Dividing
        // by it is possible because no case has angle 0.
        const ScrewAxis back(Vec3(l(0), l(1), l(2)) / theta, Vec3(l(3), l(4), l(5)) / theta);
        expectSameTransform(back.T(theta), t, 1e-8);
    }
    // Without rotation there is no angle to scale by: the linear part is the translation itself
    // and the rotational part is exactly 0.
    const Vector6 translation = Transform(1, 2, 3).log();
    EXPECT_EQ(translation(3), 1);
    EXPECT_EQ(translation(5), 3);
    EXPECT_EQ(translation(0), 0);
    const Vector6 none = Transform().log();
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(none(i), 0);
    const Vector6 turn = Transform(Rotation(pi / 2, Dir(0, 0, 1)), 0, 0, 0).log();
    EXPECT_NEAR(turn(2), pi / 2, 1e-12);
    EXPECT_NEAR(turn(0), 0, 1e-12);
}

TEST(Transform, CompositionInverseAndApplication)
{
    const Transform a(Rotation(0.9, 0.1, -0.3, 0.2), 1, -2, 3);
    const Transform b(Orient(0.5, 0.5, 0.5, 0.5), Vec3(4, 0, -1));
    expectSameTransform(a * a.inverse(), Transform());
    expectSameTransform(a.inverse() * a, Transform());
    const Pos p(0.3, 0.7, -1.1);
    expectVec((a * b).transform(p).toVec3(), a.transform(b.transform(p)).toVec3());
    Transform inPlace = a;
    // The in-place product multiplies on the right, so b still acts before a.
    inPlace *= b;
    expectSameTransform(inPlace, a * b);
    // A point is rotated and moved, a free vector only rotated.
    expectVec(a.transform(p).toVec3() - a.transform(p.toVec3()), a.translation, 1e-12);
}

TEST(Transform, AdjointsUnderPureTranslation)
{
    const Transform t(1, 2, 3);
    const Vec3 f(0, 0, 5);
    // Without rotation the force passes unchanged and the moment gains -(p × f). Here (1,2,3) ×
    // (0,0,5) = (10,-5,0), so the moment is (-10,5,0).
    const Wrench w = t.adjointT(Wrench(Vec3(), f));
    expectVec(w.moment, -(t.translation.cross(f)));
    expectVec(w.force, f);
    // The translation acts on a twist only through its angular part, which is zero here, so the
    // linear part passes unchanged.
    const Twist v = t.adjoint(Twist(Vec3(), Vec3(1, -1, 2)));
    expectVec(v.w, Vec3());
    expectVec(v.v, Vec3(1, -1, 2));
}

TEST(Transform, AdjointPreservesPower)
{
    const Transform t(Rotation(0.2, -0.5, 1.3), 0.4, 2, -1);
    const Twist child(Vec3(0.1, 0.2, 0.3), Vec3(-1, 0.5, 2));
    const Wrench parent(Vec3(3, -1, 0.5), Vec3(0.2, 0.1, -4));
    // Power must not depend on the frame. The twist goes from child to parent with adjoint and the
    // wrench from parent to child with adjointT, its transpose; a wrong sign or a swapped
    // direction in either breaks the equality.
    const Twist inParent = t.adjoint(child);
    const Wrench inChild = t.adjointT(parent);
    const double powerParent = inParent.w.dot(parent.moment) + inParent.v.dot(parent.force);
    const double powerChild = child.w.dot(inChild.moment) + child.v.dot(inChild.force);
    EXPECT_NEAR(powerParent, powerChild, 1e-12);
}

TEST(Twist, LieBracket)
{
    Twist v;
    v.set(0, 0, 1, 1, 0, 0);
    const ScrewAxis s(Vec3(1, 0, 0), Vec3(0, 1, 0));
    const ScrewAxis b = v.adjoint(s);
    expectVec(b.w, Vec3(0, 1, 0));                                  // (0,0,1) × (1,0,0)
    // The first product is zero because the vectors are parallel; the second is (0,0,1) × (0,1,0)
    // = (-1,0,0).
    expectVec(b.v, Vec3(1, 0, 0).cross(Vec3(1, 0, 0)) + Vec3(-1, 0, 0)); // v × w_S + w × v_S
    v.setZero();
    expectVec(v.w, Vec3());
}

// A three-joint arm: the adjoint of the forward kinematics maps each body
// Jacobian column onto the space Jacobian column.
TEST(GeometricJacobian, AdjointMapsBodyJacobianToSpaceJacobian)
{
    const std::vector<ScrewAxis> space = {
        ScrewAxis(0, 0, 1, 0, 0, 0),
        ScrewAxis(0, 1, 0, 0, 0, 0.4),
        ScrewAxis(0, 1, 0, 0.5, 0, 0.4),
        ScrewAxis(1, 0, 0, 0.9, 0, 0.45),
    };
    const Transform home(Rotation(0, pi / 2, 0), 1.0, 0, 0.45);
    const std::array<double, 4> q = {0.3, -0.7, 1.1, 0.4};

    // Space Jacobian: column i is Ad(e^[S1]q1 ... e^[Si-1]qi-1) S_i.
    GeometricJacobian js;
    Transform product;
    for (std::size_t i = 0; i < space.size(); ++i) {
        // The column must be stored before the product takes in joint i, because it depends on the
        // earlier joints only. Column 0 is therefore the unchanged first screw.
        js.setCol(static_cast<int>(i), product.adjoint(space[i]));
        product = product * space[i].T(q[i]);
    }
    const Transform fk = product * home;

    // Body Jacobian from the body screws B_i = Ad(M⁻¹) S_i.
    GeometricJacobian jb;
    Transform tail;
    // The body Jacobian builds up from the last joint back to the first. Testing before
    // decrementing makes k run 3, 2, 1, 0 without the unsigned index wrapping inside the loop.
    for (std::size_t k = space.size(); k-- > 0;) {
        const ScrewAxis body = home.inverse().adjoint(space[k]);
        jb.setCol(static_cast<int>(k), tail.adjoint(body));
        // Negating the screw and keeping the angle gives the inverse motion. The order matters:
        // tail grows on the right, so it holds the inverse motions from the last joint down to
        // joint k.
        tail = tail * ScrewAxis(-body.w, -body.v).T(q[k]);
    }

    GeometricJacobian mapped;
    // This also maps columns 4 and 5, which neither loop above has set.
    for (int c = 0; c < 6; ++c) {
        ScrewAxis column(Vec3(jb(0, c), jb(1, c), jb(2, c)), Vec3(jb(3, c), jb(4, c), jb(5, c)));
        mapped.setCol(c, fk.adjoint(column));
    }
    EXPECT_TRUE(mapped == js);

    // And J·qdot is the same twist seen from either frame.
    const Vector6 qdot(0.5, -1, 2, 0.25, 0, 0);
    // The last two speeds are 0, matching the columns without a joint.
    const Twist bodyTwist = jb * qdot;
    const Twist spaceTwist = js * qdot;
    const Twist mappedTwist = fk.adjoint(bodyTwist);
    expectVec(mappedTwist.w, spaceTwist.w);
    expectVec(mappedTwist.v, spaceTwist.v);
}

TEST(GeometricJacobian, ColumnTimesJointSpeeds)
{
    GeometricJacobian j;
    j.setCol(2, ScrewAxis(Vec3(0, 0, 1), Vec3(0, 1, 0)));
    const Twist t = j * Vector6(0, 0, 2, 0, 0, 0);
    expectVec(t.w, Vec3(0, 0, 2), 0);
    expectVec(t.v, Vec3(0, 2, 0), 0);
    // Column 2 starts at element 12, and its row 2 holds the z component of the angular part,
    // which is 1.
    EXPECT_EQ(j.values[6 * 2 + 2], 1); // column by column
    EXPECT_THROW(j.setCol(6, ScrewAxis()), std::out_of_range);
}

TEST(Matrix6, EqualityToleranceAndInertia)
{
    Matrix6 a, b;
    // A difference of 1e-6 in one element still counts as equal, 2e-6 does not.
    b(4, 1) = 1e-6;
    EXPECT_TRUE(a == b);
    b(4, 1) = 2e-6;
    EXPECT_FALSE(a == b);

    SpacialInertia inertia;
    // The three moments of inertia fill the first half of the diagonal and the mass is repeated
    // three times in the second, matching the order angular before linear.
    inertia.set(1, 2, 3, 10);
    const Matrix6 m = inertia.matrix();
    Matrix6 expected;
    const double diagonal[] = {1, 2, 3, 10, 10, 10};
    for (unsigned i = 0; i < 6; ++i)
        expected(i, i) = diagonal[i];
    EXPECT_TRUE(m == expected);
}

TEST(Vectors, IndexErrors)
{
    // The last valid index is read first, then the one just past it must throw, which pins the
    // limit exactly.
    EXPECT_EQ(Vector6()(5), 0);
    EXPECT_EQ(Vector4(1, 2, 3, 4)(3), 4);
    try {
        Vector6()(6);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Vector6 index out of range");
    }
    try {
        Vector4()(4);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Vector4 index out of range");
    }
}
} // namespace screw_test
