#include "geometry/GeometryImport.h"

#include "geometry/CADLoader.h"
#include "geometry/CadImport.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/Format.h"
#include "common/ModuleBeside.h"
#include "common/Paths.h"
#include "common/ZipManager.h"

#include <cstdlib>

namespace vtl::geometry {

std::filesystem::path InstallStepDefaults()
{
    const std::filesystem::path folder = common::GetConfigDir();
    const std::filesystem::path file = folder / "STEP";
    // A folder that cannot be checked or made is a start-up failure of its
    // own: the file-system error goes to the caller.
    if (!std::filesystem::exists(folder))
        std::filesystem::create_directories(folder);
    // A user's own edits survive: an existing file is never replaced.
    if (!std::filesystem::exists(file)) {
        try {
            common::ZipManager::CopyToFileFromZip(file, common::GetResourcePath(), "occ/STEP");
        } catch (const std::exception& e) {
            vtl::AppLogger::inst().warn(common::format("STEP reader defaults not installed: {}", e.what()));
        }
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        vtl::AppLogger::inst().warn("no STEP reader defaults file, the reader keeps its own defaults");
    // Named on every start, also without a file: the reader looks there and
    // keeps its own defaults when it finds none.
    ::setenv("CSF_STEPDefaults", folder.c_str(), 1);
    return folder;
}

namespace {

const cad::Functions& cadFunctions()
{
    // A failed load is tried again on the next import.
    return common::ModuleTableBeside<cad::Functions>(reinterpret_cast<const void*>(&cadFunctions),
                                                     "libvtlgeom_cad.so", "vtlgeom_cad_functions",
                                                     "STEP and IGES files cannot be read");
}

} // namespace

void importGeometries(std::vector<std::filesystem::path> paths, std::vector<vtl::rob::PoseTemplate<double>> poses,
                      std::vector<unsigned> ids, bool singleBody, unsigned asmIndex, unsigned partIndex,
                      double linearDeflection, double angularDeflection)
{
    const cad::Functions* functions = nullptr;
    try {
        functions = &cadFunctions();
    } catch (const std::exception& e) {
        // Every file fails on its own, as one that cannot be read does.
        vtl::AppLogger::inst().error(e.what());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (cad::LowerExtension(paths[i]) == ".stl")
                continue;
            const unsigned id = cad::FileId(ids, i);
            broker::SignalBroker::loadFireStarted(id);
            broker::SignalBroker::loadFireFailed(id);
        }
        broker::SignalBroker::loadFireFinished(std::make_shared<CadLoaderList>());
        return;
    }
    functions->importGeometries(std::move(paths), std::move(poses), std::move(ids), singleBody, asmIndex, partIndex,
                                linearDeflection, angularDeflection);
}

std::unique_ptr<CADLoader> importStep(const std::filesystem::path& path, const vtl::rob::PoseTemplate<double>& pose,
                                      double linearDeflection, double angularDeflection, bool singleBody,
                                      unsigned asmIndex, unsigned partIndex)
{
    return cadFunctions().importStep(path, pose, linearDeflection, angularDeflection, singleBody, asmIndex,
                                     partIndex);
}

} // namespace vtl::geometry
