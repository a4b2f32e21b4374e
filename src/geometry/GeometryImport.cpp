#include "geometry/GeometryImport.h"

#include "geometry/CADLoader.h"
#include "geometry/IGESLoader.h"
#include "geometry/STEPLoader.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "common/Format.h"
#include "common/ZipManager.h"
#include "station/StationData.h"
#include "station/Uri.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

namespace vtl::geometry {

namespace fs = std::filesystem;

namespace {

const std::string dataUri = "station://data/";
const std::string fileType = "brep";

fs::path prepareStepResourcesOnce()
{
    if (const char* given = std::getenv("CSF_STEPDefaults"); given && *given)
        return given;
    try {
        const auto buffer = vtl::ReadFileFromURI("resource://occ/STEP");
        if (!buffer || buffer->empty())
            throw std::runtime_error("empty resource");
        // One folder per user: every process writes the same bytes, atomically.
        const fs::path folder = common::GetPrivateTempDir() / "occ-step";
        fs::create_directories(folder);
        common::writeFileAtomically(folder / "STEP", buffer->view());
        ::setenv("CSF_STEPDefaults", folder.c_str(), 1);
        return folder;
    } catch (const std::exception& e) {
        vtl::AppLogger::inst().warn(
            common::format("STEP reader defaults not found ({}), using the reader's own", e.what()));
        return {};
    }
}

} // namespace

fs::path PrepareStepResources()
{
    static std::once_flag once;
    static fs::path folder;
    std::call_once(once, [] { folder = prepareStepResourcesOnce(); });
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
