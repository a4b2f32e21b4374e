#pragma once

#include "cam/prof/Fehler.h"
#include "cam/prof/VectorOps.h"

// A pose of the tool: the transforms between world and tool frame. A
// default pose is not valid, and every transform of an invalid pose throws
// TippunktFehler.
namespace prof {

class Lage
{
public:
    // Rows are the tool frame's x, y and z axes in world coordinates; a
    // world point p has tool coordinates rotation * p + translation.
    double welt_nach_werkzeug_rotation[9] = {};
    double welt_nach_werkzeug_translation[3] = {};
    // The transpose, and the tool origin in world coordinates.
    double werkzeug_nach_welt_rotation[9] = {};
    double werkzeug_nach_welt_translation[3] = {};
    bool gueltig = false;

    // Inline: the distance evaluations call them several times per query.
    void nach_werkzeug(const double p[3], double out[3]) const
    {
        transformiere(welt_nach_werkzeug_rotation, welt_nach_werkzeug_translation, p, out);
    }
    void nach_welt(const double p[3], double out[3]) const
    {
        transformiere(werkzeug_nach_welt_rotation, werkzeug_nach_welt_translation, p, out);
    }
    void richtung_nach_werkzeug(const double v[3], double out[3]) const
    {
        transformiere(welt_nach_werkzeug_rotation, nullptr, v, out);
    }
    void richtung_nach_welt(const double v[3], double out[3]) const
    {
        transformiere(werkzeug_nach_welt_rotation, nullptr, v, out);
    }

    // Fills the pose from the tool origin and the unit tool axis. The tool's
    // x axis is horizontal; a vertical axis keeps the world axes, turned half
    // about x when it points down.
    void aus_achse(const double ursprung[3], const double achse[3]);

    // The axis frame rule alone: the world-to-tool rotation of a unit axis.
    static void achsen_rotation(const double achse[3], double rotation[9]);

private:
    void transformiere(const double* rotation, const double* translation, const double p[3], double out[3]) const
    {
        if (!gueltig)
            throw TippunktFehler();
        matvec3(rotation, p, out);
        if (translation) {
            out[0] += translation[0];
            out[1] += translation[1];
            out[2] += translation[2];
        }
    }
};

} // namespace prof
