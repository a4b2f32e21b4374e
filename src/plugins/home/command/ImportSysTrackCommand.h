#pragma once

#include "plugins/home/command/ImportMechanismCommand.h"

namespace plugin::home {

// A linear track of a library file, made from its 3 m model: the bed
// lengthened or shortened by whole metres, the pedestal chosen and the robot
// mounting turned about its own z. One undo step, like a device import.
class ImportSysTrackCommand : public ImportMechanismCommand {
public:
    // Reads the running action's eight arguments: name, type ("MIR" for the
    // mirrored track, anything else the standard one), travel length in m (2
    // to 21), pedestal height in mm (0, 250 or 500), robot angle in degrees,
    // library file, position, orientation. std::invalid_argument for a length
    // or height outside those or a library track that lacks a named part;
    // nothing is prepared then.
    explicit ImportSysTrackCommand(QObject* sender);

    // Shapes the prepared 3 m track (exposed for tests of the shaping alone).
    static void ShapeTrack(Prepared& track, unsigned length, unsigned height, unsigned angle);
};

} // namespace plugin::home
