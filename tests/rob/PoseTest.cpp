/*
 * Checks vectors, directions, orientations and poses: their tolerances, error texts, geometry and
 * text forms. Constructors normalise directions and orientations, while writing a coefficient
 * directly or reading it from a stream keeps the raw number, and several tests depend on that
 * difference. Equality, the zero test and the identity test each have their own tolerance, so
 * passing one does not imply passing another. Text written to a stream must read back to the same
 * values, whatever the stream's precision or locale.
 */
#include "rob/Pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vtl::rob;

namespace {

constexpr double kHalf = 0.7071067811865476;

// Exceptions of another type pass through and fail the test. The fallback text matches no expected
// message, so a missing exception shows up as a plain mismatch.
template <typename Exception, typename F>
std::string errorText(F&& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.what();
    }
    return "<no exception>";
}

void expectNear(const Vec3Template<double>& v, double x, double y, double z, double eps = 1e-9)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

} // namespace

TEST(Vector, ZeroToleranceIsInclusiveAndErrorsCarryTheirTexts)
{
    // The limit applies to each component, not to the length: (1e-7, -1e-7, 0) is about 1.41e-7
    // long and still counts as zero.
    EXPECT_TRUE(Vec3(1e-7, -1e-7, 0).isZero());
    EXPECT_FALSE(Vec3(1.1e-7, 0, 0).isZero());
    EXPECT_TRUE(Vec3f(9e-8f, 0, 0).isZero());
    EXPECT_FALSE(Vec3f(1e-7f, 0, 0).isZero()); // 1e-7f is slightly above 1e-7 in double

    // A divisor this close to zero is refused like zero itself.
    EXPECT_EQ(errorText<std::overflow_error>([] { Vec3(1, 2, 3) / 1e-8; }), "cannot divide a vector by 0.");
    expectNear(Vec3(1, 2, 3) / 2, 0.5, 1, 1.5);

    Vec3 zero(1e-8, 0, 0);
    EXPECT_EQ(errorText<std::overflow_error>([&] { zero.normalize(); }), "0-length vector cannot be normalized.");
    EXPECT_EQ(zero.x, 1e-8); // unchanged after the failure
}

TEST(Vector, AngleAndParallel)
{
    // A zero vector has no direction; the angle is defined as 0 instead of coming out as NaN.
    EXPECT_EQ(Vec3(1, 0, 0).angle(Vec3(0, 0, 0)), 0);
    EXPECT_DOUBLE_EQ(Vec3(1, 0, 0).angle(Vec3(-2, 0, 0)), std::numbers::pi);
    const Vec3 v(-7.4375110445538795, 8.6511472273633103, 9.9436961646053099); // cosine with itself > 1
    EXPECT_EQ(v.angle(v), 0); // the cosine is clamped even when rounding pushes it past 1
    EXPECT_NEAR(Vec3(1, 0, 0).angle(Vec3(1, 1, 0)), std::numbers::pi / 4, 1e-15);

    // Opposite directions are parallel too. In the short case below, the cross product is 1e-4 *
    // 1e-4 = 1e-8, under the zero tolerance, although the vectors are perpendicular.
    EXPECT_TRUE(Vec3(1, 0, 0).isParallel(Vec3(-1, 0, 0)));
    // The cross product is taken unnormalised: short vectors count as parallel.
    EXPECT_TRUE(Vec3(1e-4, 0, 0).isParallel(Vec3(0, 1e-4, 0)));
    EXPECT_FALSE(Vec3(1, 0, 0).isParallel(Vec3(0, 1, 0)));
    expectNear(Vec3(1, 0, 0).cross(Vec3(0, 1, 0)), 0, 0, 1);
}

TEST(Direction, NormalisesOnConstruction)
{
    const Dir d(3, 0, 4);
    expectNear(d, 0.6, 0, 0.8, 1e-15);
    // Just above the zero tolerance, a tiny vector still gives a full unit direction.
    expectNear(Dir(2e-7, 0, 0), 1, 0, 0, 0);
    expectNear(Dir(), 1, 0, 0, 0);
    for (const Vec3& bad : {Vec3(0, 0, 0), Vec3(1e-8, 0, 0)})
        EXPECT_EQ(errorText<std::overflow_error>([&] { Dir{bad}; }), "0-length vector cannot be normalized.");
    // Arithmetic on directions gives plain vectors.
    const Vec3 scaled = Dir(0, 0, 1) * 3.0;
    EXPECT_EQ(scaled.z, 3);
}

TEST(Direction, SlerpTable)
{
    struct Case {
        Dir a, b;
        double t;
        Vec3 expected;
    };
    // Halfway between two perpendicular axes, both components are cos 45°.
    const double s = std::sqrt(0.5);
    const Case cases[] = {
        {Dir(1, 0, 0), Dir(0, 1, 0), 0, Vec3(1, 0, 0)},
        {Dir(1, 0, 0), Dir(0, 1, 0), 1, Vec3(0, 1, 0)},
        {Dir(1, 0, 0), Dir(0, 1, 0), 0.5, Vec3(s, s, 0)},
        // Nearly equal: the normalised blend.
        {Dir(1, 0, 0), Dir(1, 1e-4, 0), 0.5, Vec3(1, 5e-5, 0).normalized()},
        // Opposite: turns through the plane of the axis picked from the
        // smallest component ((0, 1, 0) for (1, 0, 0)), g = axis × a = (0, 0, -1).
        {Dir(1, 0, 0), Dir(-1, 0, 0), 0.5, Vec3(0, 0, -1)},
        {Dir(1, 0, 0), Dir(-1, 0, 0), 1, Vec3(-1, 0, 0)},
        // (0, 0, 1): smallest |x| → axis (1, 0, 0), g = (1,0,0) × (0,0,1) = (0, -1, 0).
        {Dir(0, 0, 1), Dir(0, 0, -1), 0.5, Vec3(0, -1, 0)},
        // (0.1, 0.2, 1) style: smallest |y| among x, z? |y| ≥ |x| fails, |z| ≥ |y| → (0, 1, 0).
        {Dir(0.9, 0.1, 0.2), Dir(-0.9, -0.1, -0.2), 0.25, Vec3()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
        const Dir r = c.a.slerp(c.b, c.t);
        EXPECT_NEAR(r.length(), 1, 1e-12);
        // A zero expected vector marks the row whose result is checked by angle instead of by
        // components.
        if (c.expected.isZero()) {
            // A quarter of the half turn: 45° away from a.
            EXPECT_NEAR(r.angle(c.a), std::numbers::pi / 4, 1e-9);
            // The angle alone would accept a whole cone around a. The part along g, which is
            // perpendicular to a, must be sin 45° and so fixes the side it turns to; for this row
            // g points along (0.2, 0, -0.9).
            const Vec3 g = Vec3(0, 1, 0).cross(c.a).normalized();
            EXPECT_NEAR(r.dot(g), std::sin(std::numbers::pi / 4), 1e-9);
        } else {
            expectNear(r, c.expected.x, c.expected.y, c.expected.z);
        }
    }
}

TEST(Orientation, ConstructionNormalisesThroughTheRotation)
{
    const Orient o(2, 0, 0, 0);
    EXPECT_EQ(o.q1, 1);
    EXPECT_EQ(errorText<std::logic_error>([] { Orient(0, 0, 0, 0); }), "normalize quaternion of 0 magnitude");
    // Within 1e-6 of unit length the values stay as given.
    const Orient near(1, 0.0005, 0, 0);
    // The length is about 1.000000125, close enough to skip the division.
    EXPECT_EQ(near.q1, 1);
    EXPECT_EQ(near.q2, 0.0005);
}

TEST(Pose, ProductInverseAndRelativePoses)
{
    // A quarter turn about z, then a shift by 1 along x: (1, 0, 0) turns to (0, 1, 0) and moves to
    // (1, 1, 0).
    const Pose a(Pos(1, 0, 0), Orient(0.7071068, 0, 0, 0.7071068));
    const Pos p = a * Pos(1, 0, 0);
    expectNear(p.toVec3(), 1, 1, 0, 1e-6);
    EXPECT_TRUE((a.inverse() * a).isIdentity());
    EXPECT_TRUE(a.inverse() * a == Pose());
    const Pos q(0.3, -2, 5);
    // a's quaternion is unit only within 1e-6, so results hold within that.
    expectNear(a.inverseTransform(a * q).toVec3(), 0.3, -2, 5, 1e-6);
    EXPECT_TRUE(a.leftInverseProduct(a) == Pose());
    EXPECT_TRUE(a.rightInverseProduct(a) == Pose());

    // These coefficients have a squared length of 0.95, so the constructor scales them to unit
    // length.
    const Pose b(Pos(0.5, 2, -1), Orient(0.9, 0.1, -0.3, 0.2));
    // leftInverseProduct is b⁻¹·a, rightInverseProduct a·b⁻¹.
    EXPECT_TRUE(a.leftInverseProduct(b) == b.inverse() * a);
    EXPECT_TRUE(a.rightInverseProduct(b) == a * b.inverse());
    EXPECT_TRUE(b * a.leftInverseProduct(b) == a);
    const Dir d(0, 1, 1);
    // A direction is turned but not shifted: (0, s, s) with s = √0.5 becomes (-s, 0, s).
    const Dir rotated = a * d;
    expectNear(a.inverseRotate(rotated), d.x, d.y, d.z, 1e-6);
    expectNear(rotated, -std::sqrt(0.5), 0, std::sqrt(0.5), 1e-6);
}

TEST(Pose, EqualityComparesPositionsAndCoefficients)
{
    const Pose base(Pos(0, 0, 0), Orient(kHalf, 0, 0, kHalf));
    Pose near = base;
    // The position tolerance is absolute; for an offset along x it lies between 0.003 and 0.004.
    near.pos.x = 0.003;
    EXPECT_TRUE(near == base);
    near.pos.x = 0.004;
    EXPECT_FALSE(near == base);
    // q and -q are the same rotation but not equal coefficients.
    Pose negated = base;
    negated.orient = Orient(-kHalf, 0, 0, -kHalf);
    EXPECT_FALSE(negated == base);
}

TEST(Pose, IsIdentityTable)
{
    struct Case {
        Pose pose;
        bool identity;
    };
    // The constructor would scale 0.998 back to 1 and hide the deviation that the row is about.
    const auto pose = [](double x, double q1, double q2) {
        Pose p;
        p.pos.x = x;
        p.orient.q1 = q1; // set directly: no normalisation
        p.orient.q2 = q2;
        return p;
    };
    // The position may be off by almost 0.01, more than == allows, but each coefficient by less
    // than 0.001. A q1 of -1 is refused although it describes the same rotation as 1.
    const Case cases[] = {
        {Pose(), true},
        {pose(0.0099, 1, 0), true},
        {pose(0.0101, 1, 0), false},
        {pose(0, 0.9991, 0.0009), true},
        {pose(0, 0.998, 0), false},
        {pose(0, 1, 0.001), false},
        {pose(0, -1, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pose.toString());
        EXPECT_EQ(c.pose.isIdentity(), c.identity);
        EXPECT_EQ(Posef(c.pose).isIdentity(), c.identity);
    }
}

TEST(Pose, ConvertsBetweenPrecisions)
{
    const Pose d(Pos(0.1, 2, 3), Orient(0.5, 0.5, 0.5, 0.5));
    const Posef f = d;
    EXPECT_EQ(f.pos.x, 0.1f);
    EXPECT_EQ(f.orient.q4, 0.5f);
    const Pose back = f;
    // Widening does not restore lost digits: the result is about 0.1000000015, not 0.1.
    EXPECT_EQ(back.pos.x, static_cast<double>(0.1f));
}

TEST(PoseText, StreamAndStringForms)
{
    std::ostringstream os;
    os << Pose();
    EXPECT_EQ(os.str(), "0 0 0 1 0 0 0");
    EXPECT_EQ(Pose().toString(), "{{0, 0, 0}, {1, 0, 0, 0}}");
    // Positions keep their digits, as 123.45678 shows, while orientation coefficients are cut to
    // six significant digits. This form is therefore for reading, not for storing.
    EXPECT_EQ(Pos(100000, 0.1, -2).toString(), "{1e+05, 0.1, -2}");
    EXPECT_EQ(Pos(123.45678, 0, 0).toString(), "{123.45678, 0, 0}");
    EXPECT_EQ(Orient(kHalf, 0, 0, kHalf).toString(), "{0.707107, 0, 0, 0.707107}");

    // Streams write the shortest text that reads back exactly, whatever the
    // stream's precision.
    std::ostringstream exact;
    // With ordinary stream formatting a precision of 3 would reduce 123.45678 to 123.
    exact.precision(3);
    exact << Pos(123.45678, 0.1, 1e-7);
    EXPECT_EQ(exact.str(), "123.45678 0.1 1e-07");
    std::ostringstream single;
    single << Posf(0.1f, 1.5f, -3);
    EXPECT_EQ(single.str(), "0.1 1.5 -3");
}

TEST(PoseText, ExtractionKeepsValuesAsWrittenAndRoundTrips)
{
    Pose p;
    std::istringstream is("1 2 3 2 0 0 0");
    is >> p;
    ASSERT_FALSE(is.fail());
    EXPECT_EQ(p.orient.q1, 2); // not normalised
    std::ostringstream os;
    os << p;
    EXPECT_EQ(os.str(), "1 2 3 2 0 0 0");

    // 0.1 + 0.2 needs 17 significant digits to read back exactly, so the comparisons below are
    // exact on purpose.
    const Pose awkward(Pos(0.1 + 0.2, 1.0 / 3, -1e300), Orient(0.9, 0.1, -0.3, 0.2));
    std::stringstream ss;
    ss << awkward;
    Pose back;
    ss >> back;
    EXPECT_EQ(back.pos.x, awkward.pos.x);
    EXPECT_EQ(back.pos.y, awkward.pos.y);
    EXPECT_EQ(back.pos.z, awkward.pos.z);
    EXPECT_EQ(back.orient.q3, awkward.orient.q3);
}

// The numbers before a bad one are taken; from the bad one on the pose keeps
// what it held.
TEST(PoseText, FailurePartwayKeepsTheComponentsFromTheBadNumberOn)
{
    struct Case {
        const char* text;
        Pose expected;
    };
    const Orient held(0.5, 0.5, 0.5, 0.5);
    // Assigned field by field, because these mixed coefficients are not of unit length and the
    // constructor would rescale them.
    Orient partly = held;
    partly.q1 = 1;
    partly.q2 = 0;
    // A comma ends the number: from "1,5" x becomes 1, then y fails on the comma and keeps 8. Text
    // that stops early fails at the first missing number in the same way.
    const std::vector<Case> cases{
        {"1 2 3 1 0 x 0", Pose(Pos(1, 2, 3), partly)},
        {"1 2 3 1 0", Pose(Pos(1, 2, 3), partly)},
        {"1,5 2 3 1 0 0 0", Pose(Pos(1, 8, 9), held)},
        {"", Pose(Pos(7, 8, 9), held)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Since C++11 a failed extraction into a double writes 0, so reading straight into the
        // fields would lose the held value of the bad component.
        Pose p(Pos(7, 8, 9), held);
        std::istringstream is(c.text);
        is >> p;
        EXPECT_TRUE(is.fail());
        EXPECT_EQ(p.toString(), c.expected.toString());
    }
    Vec3 v(7, 8, 9);
    std::istringstream vector("1 2 x");
    vector >> v;
    EXPECT_TRUE(vector.fail());
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 2);
    EXPECT_EQ(v.z, 9);
}

TEST(PoseText, ParsingIgnoresTheStreamLocale)
{
    // With this facet in effect 1234.5 would be written as 1.234,5, and a dot in the input would
    // be taken for a thousands separator.
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale owns the facet and deletes it, so nothing else may.
    const std::locale comma(std::locale::classic(), new CommaDecimal);
    std::ostringstream os;
    os.imbue(comma);
    os << Pos(1234.5, 0, 0);
    EXPECT_EQ(os.str(), "1234.5 0 0");
    std::istringstream is("1234.5 0.25 3");
    is.imbue(comma);
    Pos p;
    is >> p;
    EXPECT_FALSE(is.fail());
    EXPECT_EQ(p.x, 1234.5);
    EXPECT_EQ(p.y, 0.25);
}
