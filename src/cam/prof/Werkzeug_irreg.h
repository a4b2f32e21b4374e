#pragma once

#include "cam/prof/Werkzeug.h"

namespace prof {

// The base of the shapes made of a mantle closed by flat end discs, whose
// rim circles and medial axes leave the contact normal undecided; its
// wedge and side tests decide the verdict there.
class Werkzeug_irreg : public Werkzeug
{
public:
    // Each takes the mantle slope m, the point in its meridian frame (not
    // read), the optional edge vectors E1, E2 already rotated into that
    // frame and a sign output for each given vector.
    static bool keiltest_oberer_rand(double m, const double* P, const double* E1, int* S1, const double* E2,
                                     int* S2);
    static bool keiltest_unterer_rand(double m, const double* P, const double* E1, int* S1, const double* E2,
                                      int* S2);
    static bool keiltest_mantel_rechts(double m, const double* P, const double* E1, int* S1, const double* E2,
                                       int* S2);
    static bool keiltest_mantel_links(double m, const double* P, const double* E1, int* S1, const double* E2,
                                      int* S2);
    // Side test on a separating line: P is not read, r the reference, n the
    // normal. The two are the same test under two names.
    static bool quertest(const double* P, const double r[3], const double n[3]);
    static bool quertest2(const double* P, const double r[3], const double n[3]);
    // Meridian tests of slope m: u and w are turned into the meridian of D
    // (P is not read).
    static bool meridiantest_negativ(double m, const double* P, const double D[3], const double u[3],
                                     const double w[3]);
    static bool meridiantest_positiv(double m, const double* P, const double D[3], const double u[3],
                                     const double w[3]);
};

} // namespace prof
