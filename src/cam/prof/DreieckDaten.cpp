/*
 * Turns three corners into the edge, plane and edge-line data that the distance and sweep code
 * reads, all derived once in the constructor.
 */
#include "cam/prof/DreieckDaten.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/VectorOps.h"

namespace prof {

DreieckDaten::DreieckDaten(const double A[3], const double B[3], const double C[3])
{
    const double* eingabe[3] = {A, B, C};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            ecken[i][j] = eingabe[i][j];
    for (int i = 0; i < 3; ++i) {
        linkomb3(1, ecken[(i + 1) % 3], -1, ecken[i], kanten[i]);
        kantenlaengen[i] = betrag3(kanten[i]);
    }
    kreuz3(kanten[2], kanten[0], normale);
    if (betrag3(normale) < 1e-9)
        throw DreiecksFehler();
    normiere3(normale);
    ebenen_abstand = -skalar3(normale, ecken[0]);
    for (int i = 0; i < 3; ++i) {
        double* m = kanten_normalen[i];
        kreuz3(normale, kanten[i], m);
        normiere3(m);
        // Edge i + 1 leaves the end of edge i towards the third corner, so a positive product
        // means m points into the triangle; otherwise it is flipped.
        if (skalar3(m, kanten[(i + 1) % 3]) < 0) {
            m[0] = -m[0];
            m[1] = -m[1];
            m[2] = -m[2];
        }
        normiere3(m);
        kanten_abstaende[i] = -skalar3(ecken[i], m);
    }
}

} // namespace prof
