#include "misc/FastTrig.h"

#include <cmath>
#include <cstdint>

namespace misc {

namespace {

constexpr double invPi = 0.3183098861837907;
constexpr double twoOverPi = 0.6366197723675814;
constexpr double piA = 3.141592651605606, piB = 1.9841871548575973e-9, piC = 4.5034835412693156e-18,
                 piD = 7.0431197303664e-27;
constexpr double halfPiA = piA / 2, halfPiB = piB / 2, halfPiC = piC / 2, halfPiD = piD / 2;
constexpr double degToRad = 0.017453292519943295;
constexpr double kFastTrigPi = 3.141592653589793;
constexpr double halfPi = 1.5707963267948966;

constexpr double sinCoefficients[] = {-7.972559550090379e-18, 2.810099727108632e-15,  -7.647122191181588e-13,
                                      1.605904306056645e-10,  -2.5052108376350205e-8, 2.7557319223919875e-6,
                                      -0.00019841269841269616, 0.00833333333333333,   -0.16666666666666666};

constexpr double tanCoefficients[] = {
    1.0141971851108337e-5, -2.595197915859247e-5, 5.2338808191589986e-5, -3.050330144339465e-5,
    7.147075040842427e-5,  8.096745182801592e-5,  0.00024488493187933185, 0.0005885051687435872,
    0.0014561278892281243, 0.003592087438369066,  0.008863239443624016,   0.02186948828538464,
    0.05396825397812984,   0.13333333333312594,   0.333333333333335};

// x minus q times the four-part constant, one rounding per step.
double Reduce(double x, double q, double a, double b, double c, double d)
{
    double r = x + q * -a;
    r = r + q * -b;
    r = r + q * -c;
    return r + q * -d;
}

// The low bits of the integer q. Beyond 2^53 every double is even, and a
// non-finite q gives a NaN result whatever the parity.
std::int64_t LowBits(double q)
{
    if (!(std::fabs(q) < 9007199254740992.0))
        return 0;
    return static_cast<std::int64_t>(q);
}

template <std::size_t N>
double Horner(const double (&coefficients)[N], double s)
{
    double u = coefficients[0];
    for (std::size_t i = 1; i < N; ++i)
        u = u * s + coefficients[i];
    return u;
}

} // namespace

double SinKernel(double d)
{
    const double s = d * d;
    const double u = Horner(sinCoefficients, s);
    return (s * u) * d + d;
}

double Sin(double x)
{
    const double q = std::floor(x * invPi + 0.5);
    double d = Reduce(x, q, piA, piB, piC, piD);
    if (LowBits(q) & 1)
        d = -d;
    return SinKernel(d);
}

double Cos(double x)
{
    const double q = 2 * std::floor(x * invPi) + 1;
    double d = Reduce(x, q, halfPiA, halfPiB, halfPiC, halfPiD);
    if ((LowBits(q) & 2) == 0)
        d = -d;
    return SinKernel(d);
}

double Tan(double x)
{
    const double q = std::floor(x * twoOverPi + 0.5);
    double d = Reduce(x, q, halfPiA, halfPiB, halfPiC, halfPiD);
    const bool odd = LowBits(q) & 1;
    if (odd)
        d = -d;
    const double s = d * d;
    const double u = Horner(tanCoefficients, s);
    const double r = (s * u) * d + d;
    return odd ? 1 / r : r;
}

double SinDeg(double x)
{
    if (x == -360 || x == -180 || x == 180 || x == 360)
        return 0;
    return Sin(x * degToRad);
}

double CosDeg(double x)
{
    if (x == -270 || x == -90 || x == 90 || x == 270)
        return 0;
    return Cos(x * degToRad);
}

// Floating-point traps are flag tests on this platform (see FloatException.h),
// so the library routine cannot change the caller's trap set.
double Atan2(double y, double x)
{
    return std::atan2(y, x);
}

double SafeAcos(double x, double tolerance)
{
    if (x > 1 - tolerance)
        return 0;
    if (x < tolerance - 1)
        return kFastTrigPi;
    return std::acos(x);
}

void NormalizeAngleToHalfPi(double& angle)
{
    // The loops below take |angle| / pi steps: an infinite angle would never
    // end and a huge one would take ages, so those are reduced at once.
    if (!std::isfinite(angle)) {
        angle = std::nan("");
        return;
    }
    if (std::fabs(angle) > 1e6)
        angle = std::fmod(angle, kFastTrigPi);
    while (angle > halfPi + 1e-12)
        angle -= kFastTrigPi;
    while (angle <= -halfPi + 1e-12)
        angle += kFastTrigPi;
}

} // namespace misc
