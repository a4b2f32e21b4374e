#pragma once

// The fields of an obstacle triangle that the distance evaluation reads,
// with its two feature hints. Edge i runs from corner i to corner i + 1.
namespace prof {

struct DreieckDaten
{
    // Throws DreiecksFehler for collinear corners (normal shorter than 1e-9).
    DreieckDaten(const double A[3], const double B[3], const double C[3]);

    double ecken[3][3];
    double kanten[3][3]; // e0 = B - A, e1 = C - B, e2 = A - C
    double kantenlaengen[3];
    double normale[3]; // unit, (e2 x e0) / |e2 x e0|
    double ebenen_abstand; // -(n.A): height of x over the plane is n.x + ebenen_abstand
    double kanten_normalen[3][3]; // unit, in the plane, pointing into the triangle
    double kanten_abstaende[3]; // -(m_i.corner i)
    // Where the next distance query starts its corner and its edge walk.
    int ecken_hinweis = 0;
    int kanten_hinweis = 0;
};

} // namespace prof
