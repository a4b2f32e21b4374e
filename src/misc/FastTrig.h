#pragma once

// The kernel's own sine, cosine and tangent: a Cody-Waite reduction by a
// multiple of pi (or pi/2) with a four-part constant, then a fixed odd
// polynomial, each operation rounded on its own. The results are the same
// on every machine, which the tool paths rely on.
namespace misc {

double SinKernel(double d);
double Sin(double x);
double Cos(double x);
double Tan(double x);

// Degree forms; exact zeros at the multiples of 90 degrees within one turn
// either way where the result must vanish.
double SinDeg(double x);
double CosDeg(double x);

double Atan2(double y, double x);

// acos that tolerates arguments slightly outside [-1, 1].
double SafeAcos(double x, double tolerance);

// Brings the angle into (-pi/2 + 1e-12, pi/2 + 1e-12] by whole turns of pi.
void NormalizeAngleToHalfPi(double& angle);

} // namespace misc
