#pragma once

// The common end of the edge section (slot 12): the touching points of an
// edge sweep turned into translations and edge parameters. Inline, for the
// shapes whose closed-form sections are so short that the calls would be a
// sixth of their cost; the others call Werkzeug::kantenberuehrungen, which
// is this code.
#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/VectorOps.h"

#include <cmath>

namespace prof::kantenende {

// Writes the message with the edge parameter and throws WerkzeugFehler.
[[noreturn]] void passt_nicht(const char* meldung, double kante_par);

inline void beruehrung(const Kante& kante, const double X[3], double t, const double d[3], double spiel,
                       const char* meldung, double& kante_par, double& lambda)
{
    double Y[3];
    linkomb3(1, X, t, d, Y);
    kante_par = kante.parameter(Y);
    if (kante_par < -spiel - 1e-9 || kante_par > 1 + spiel + 1e-9)
        passt_nicht(meldung, kante_par);
    lambda = t;
}

inline void beruehrungen(const Kante& kante, const double d[3], const double q[3], double e, const double X1[3],
                         double spiel1, const double X2[3], double spiel2, double& lambda_ein, int fest_ein,
                         double& kante_ein, double& lambda_aus, int fest_aus, double& kante_aus)
{
    // k: how fast a moving point's offset from the edge line changes.
    const double k_inv = 1 / skalar3(q, d);
    const double t1 = -(skalar3(q, X1) + e) * k_inv;
    const double t2 = -(skalar3(q, X2) + e) * k_inv;
    // Chosen, not branched on: which point enters is as good as random.
    const bool tausch = t1 > t2;
    const double t_ein = tausch ? t2 : t1;
    const double t_aus = tausch ? t1 : t2;
    const double* ein = tausch ? X2 : X1;
    const double* aus = tausch ? X1 : X2;
    const double spiel_ein = tausch ? spiel2 : spiel1;
    const double spiel_aus = tausch ? spiel1 : spiel2;
    const auto endlich = [](const double* X, double t) {
        return std::isfinite(t) && std::isfinite(X[0]) && std::isfinite(X[1]) && std::isfinite(X[2]);
    };
    // The play is a length; edge parameters run from 0 to 1. Without play
    // the length is not needed.
    const double laenge = spiel1 != 0 || spiel2 != 0 ? betrag3(kante.D) : 1.0;
    if (!fest_ein) {
        if (!endlich(ein, t_ein))
            throw WerkzeugFehler();
        beruehrung(kante, ein, t_ein, d, spiel_ein / laenge, "lambda_ein passt nicht: %\n", kante_ein, lambda_ein);
    }
    if (!fest_aus) {
        if (!endlich(aus, t_aus))
            throw WerkzeugFehler();
        beruehrung(kante, aus, t_aus, d, spiel_aus / laenge, "lambda_aus passt nicht: %\n", kante_aus, lambda_aus);
    }
}

} // namespace prof::kantenende
