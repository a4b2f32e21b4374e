#include "cam/prof/Dreieck.h"

#include "cam/prof/Abstand.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/VectorOps.h"

#include <cmath>

namespace prof {

double Dreieck::abstand(const Lage& lage, Werkzeug& werkzeug, double richtung[3])
{
    return dreieck_abstand(lage, werkzeug, *this, richtung, &ecken_hinweis, &kanten_hinweis);
}

double Dreieck::abstand_kontakt(const Lage& lage, Werkzeug& werkzeug, double punkt[3])
{
    return dreieck_abstand_kontakt(lage, werkzeug, *this, punkt, &ecken_hinweis, &kanten_hinweis);
}

namespace {

// The position of X's foot point along edge i (0 at corner i, 1 at the next).
double kantenlage(const DreieckDaten& d, int i, const double X[3])
{
    double v[3];
    linkomb3(1, d.ecken[i], -1, X, v);
    return -skalar3(v, d.kanten[i]) / (d.kantenlaengen[i] * d.kantenlaengen[i]);
}

bool auf_kante(double lambda)
{
    return lambda > -1e-9 && lambda < 1.000000001;
}

double entfernung(const double X[3], const double Y[3])
{
    double v[3];
    linkomb3(1, X, -1, Y, v);
    return betrag3(v);
}

} // namespace

double Dreieck::abstand_punkt(const double X[3]) const
{
    const double s = -ebenen_abstand - skalar3(normale, X);
    double fuss[3];
    linkomb3(1, X, s, normale, fuss);
    double a[3];
    int verletzt = 0;
    for (int i = 0; i < 3; ++i) {
        a[i] = skalar3(kanten_normalen[i], fuss) + kanten_abstaende[i];
        if (a[i] <= -1e-9)
            ++verletzt;
    }
    if (verletzt == 0)
        return std::fabs(s);

    // The nearest point on edge i, or the corner its foot point lies beyond.
    auto naechster = [&](int i, double lambda, double Y[3]) {
        if (auf_kante(lambda))
            linkomb3(1, ecken[i], lambda, kanten[i], Y);
        else
            for (int j = 0; j < 3; ++j)
                Y[j] = ecken[lambda >= 0 ? (i + 1) % 3 : i][j];
    };
    double Y[3];
    if (verletzt == 1) {
        const int i = a[0] <= -1e-9 ? 0 : (a[1] <= -1e-9 ? 1 : 2);
        naechster(i, kantenlage(*this, i, X), Y);
        return entfernung(X, Y);
    }
    if (verletzt == 2) {
        const int j = a[0] > -1e-9 ? 0 : (a[1] > -1e-9 ? 1 : 2);
        const int q = (j + 2) % 3;
        const double lambda = kantenlage(*this, q, X);
        if (auf_kante(lambda)) {
            naechster(q, lambda, Y);
        } else if (lambda <= 1.0) {
            // Beyond the start of edge q: the edge arriving there decides.
            const int q2 = (q + 2) % 3;
            naechster(q2, kantenlage(*this, q2, X), Y);
        } else {
            for (int k = 0; k < 3; ++k)
                Y[k] = ecken[(q + 1) % 3][k];
        }
        return entfernung(X, Y);
    }
    // A valid triangle has no point outside all three edge lines.
    throw DreiecksFehler();
}

int Dreieck::schnitt_strahl(const Lage&, Werkzeug&, const double[3], double[2])
{
    throw WerkzeugFehler();
}

int Dreieck::seite(HohlWerkzeugTeil&, Motion&, double)
{
    throw WerkzeugFehler();
}

int Dreieck::kontaktintervalle(HohlWerkzeugTeil&, HohlWerkzeugTeil&, Motion&, int, double[], double[], double,
                               double)
{
    throw WerkzeugFehler();
}

} // namespace prof
