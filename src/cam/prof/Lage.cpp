/*
 * Builds a tool pose from origin and axis: the axis fixes the world-to-tool rotation, from which
 * the inverse and both translations follow.
 */
#include "cam/prof/Lage.h"

#include "cam/prof/VectorOps.h"

namespace prof {

void Lage::achsen_rotation(const double a[3], double r[9])
{
    const double h = betrag2(a);
    if (h < 1e-9) {
        const double unten = a[2] < 0 ? -1.0 : 1.0;
        // Turning y and z together keeps the determinant at +1.
        const double einheit[9] = {1, 0, 0, 0, unten, 0, 0, 0, unten};
        for (int i = 0; i < 9; ++i)
            r[i] = einheit[i];
        return;
    }
    // Row two is row three crossed with row one; axis (1, 0, 0) gives (0, -1, 0), (0, 0, -1), (1,
    // 0, 0).
    const double zeilen[9] = {a[1] / h, -a[0] / h, 0, a[0] * a[2] / h, a[1] * a[2] / h, -h, a[0], a[1], a[2]};
    for (int i = 0; i < 9; ++i)
        r[i] = zeilen[i];
}

void Lage::aus_achse(const double ursprung[3], const double achse[3])
{
    achsen_rotation(achse, welt_nach_werkzeug_rotation);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            werkzeug_nach_welt_rotation[3 * i + j] = welt_nach_werkzeug_rotation[3 * j + i];
    double gedreht[3];
    matvec3(welt_nach_werkzeug_rotation, ursprung, gedreht);
    for (int i = 0; i < 3; ++i) {
        // Negated so that ursprung itself maps to tool coordinates zero.
        welt_nach_werkzeug_translation[i] = -gedreht[i];
        werkzeug_nach_welt_translation[i] = ursprung[i];
    }
    gueltig = true;
}

} // namespace prof
