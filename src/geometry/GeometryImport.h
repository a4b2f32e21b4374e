#pragma once

// Entry points that bring STEP and IGES files into a station as detached
// elements (see CADLoader).

#include "rob/Pose.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace vtl::geometry {

class CADLoader;

// Loads the files one after another on the calling thread and reports each
// file's outcome through the broker: loadFireStarted, then loadFireSucceeded,
// or reportEvent("10009", detail) and loadFireFailed, or loadFireFailed alone;
// finally loadFireFinished with the loaders of the files that succeeded.
// ".stl" files are skipped; ".stp"/".step" are read as STEP, anything else as
// IGES. A failing file leaves the assembly and part numbering unchanged.
// Never throws past a file: every error is reported as that file's failure.
void importGeometries(std::vector<std::filesystem::path> paths, std::vector<vtl::rob::PoseTemplate<double>> poses,
                      std::vector<unsigned> ids, bool singleBody, unsigned asmIndex, unsigned partIndex,
                      double linearDeflection, double angularDeflection);

// Loads one STEP file; the caller owns the loader. Throws CADReadError for a
// file that cannot be imported, std::runtime_error for other faults.
std::unique_ptr<CADLoader> importStep(const std::filesystem::path& path, const vtl::rob::PoseTemplate<double>& pose,
                                      double linearDeflection, double angularDeflection, bool singleBody,
                                      unsigned asmIndex, unsigned partIndex);

// Installs the STEP reader's defaults for this user, once at start-up and
// before any thread starts (the environment is not safe to change while other
// threads read it): copies the resource archive's "occ/STEP" to "STEP" in
// ~/.config/Stavrin when that file is missing (an existing one, perhaps edited
// by the user, is kept) and points CSF_STEPDefaults at that folder, also when
// no file could be copied (the reader then keeps OpenCASCADE's own defaults).
// Returns the folder. A folder that cannot be checked or made throws the
// file-system error (the variable is then left alone).
std::filesystem::path InstallStepDefaults();

} // namespace vtl::geometry
