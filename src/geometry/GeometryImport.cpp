#include "geometry/GeometryImport.h"

#include "geometry/CADLoader.h"
#include "geometry/IGESLoader.h"
#include "geometry/STEPLoader.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/Format.h"
#include "common/Paths.h"
#include "common/ZipManager.h"
#include "station/StationData.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vtl::geometry {

namespace fs = std::filesystem;

namespace {

const std::string dataUri = "station://data/";
const std::string fileType = "brep";

} // namespace

fs::path InstallStepDefaults()
{
    const fs::path folder = common::GetConfigDir();
    const fs::path file = folder / "STEP";
    try {
        fs::create_directories(folder);
        // A user's own edits survive: an existing file is never replaced.
        if (!fs::exists(file))
            common::ZipManager::CopyToFileFromZip(file, common::GetResourcePath(), "occ/STEP");
    } catch (const std::exception& e) {
        vtl::AppLogger::inst().warn(common::format("STEP reader defaults not installed: {}", e.what()));
    }
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        vtl::AppLogger::inst().warn("no STEP reader defaults file, the reader keeps its own defaults");
        return {};
    }
    ::setenv("CSF_STEPDefaults", folder.c_str(), 1);
    return folder;
}

void importGeometries(std::vector<fs::path> paths, std::vector<vtl::rob::PoseTemplate<double>> poses,
                      std::vector<unsigned> ids, bool singleBody, unsigned asmIndex, unsigned partIndex,
                      double linearDeflection, double angularDeflection)
{
    auto loaders = std::make_shared<CadLoaderList>();
    loaders->reserve(paths.size());
    unsigned a = asmIndex;
    unsigned p = partIndex;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::string ext = paths[i].extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == ".stl")
            continue;
        // Mismatched lists are the caller's fault; the file still fails alone.
        const unsigned id = i < ids.size() ? ids[i] : static_cast<unsigned>(i);
        broker::SignalBroker::loadFireStarted(id);
        try {
            if (i >= poses.size())
                throw std::invalid_argument("no pose for the file");
            std::unique_ptr<CADLoader> loader;
            if (ext == ".stp" || ext == ".step")
                loader = std::make_unique<STEPLoader>(dataUri, vtl::GetStationElem(), singleBody, fileType, a, p,
                                                      linearDeflection, angularDeflection);
            else
                loader = std::make_unique<IGESLoader>(dataUri, vtl::GetStationElem(), singleBody, fileType, a, p,
                                                      linearDeflection, angularDeflection);
            loader->loadFile(paths[i], poses[i]);
            a = loader->getAsmIndex();
            p = loader->getPartIndex();
            loaders->push_back(std::move(loader));
            broker::SignalBroker::loadFireSucceeded(id);
        } catch (const CADReadError& e) {
            broker::SignalBroker::reportEvent("10009", e.detail, "", "");
            broker::SignalBroker::loadFireFailed(id);
        } catch (const std::exception& e) {
            vtl::AppLogger::inst().error(common::format("Import of {} failed: {}", paths[i], e.what()));
            broker::SignalBroker::loadFireFailed(id);
        } catch (...) {
            vtl::AppLogger::inst().error(common::format("Import of {} failed", paths[i]));
            broker::SignalBroker::loadFireFailed(id);
        }
    }
    broker::SignalBroker::loadFireFinished(std::move(loaders));
}

std::unique_ptr<CADLoader> importStep(const fs::path& path, const vtl::rob::PoseTemplate<double>& pose,
                                      double linearDeflection, double angularDeflection, bool singleBody,
                                      unsigned asmIndex, unsigned partIndex)
{
    auto loader = std::make_unique<STEPLoader>(dataUri, vtl::GetStationElem(), singleBody, fileType, asmIndex,
                                               partIndex, linearDeflection, angularDeflection);
    loader->loadFile(path, pose);
    return loader;
}

} // namespace vtl::geometry
