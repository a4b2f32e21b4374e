// The imports themselves, in the CAD library that the geometry library opens
// on the first import.
#include "geometry/CADLoader.h"
#include "geometry/CadImport.h"
#include "geometry/IGESLoader.h"
#include "geometry/STEPLoader.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/Format.h"
#include "station/StationData.h"

namespace vtl::geometry::cad {

namespace {

const std::string importDataUri = "station://data/";
const std::string importFileType = "brep";

// Loads the files one after another in list order. One that fails is reported under its id and
// left out of the result, and the loop goes on with the next.
void ImportGeometries(std::vector<std::filesystem::path> paths, std::vector<vtl::rob::PoseTemplate<double>> poses,
                      std::vector<unsigned> ids, bool singleBody, unsigned asmIndex, unsigned partIndex,
                      double linearDeflection, double angularDeflection)
{
    auto loaders = std::make_shared<CadLoaderList>();
    loaders->reserve(paths.size());
    // These carry the numbering from file to file. Starting at 3, a file whose loader ends at 5
    // makes the next one start at 5; if that one fails, the file after it starts at 5 as well.
    unsigned a = asmIndex;
    unsigned p = partIndex;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string ext = LowerExtension(paths[i]);
        // Skipped without any signal, while i still advances, so poses and ids stay aligned with
        // paths.
        if (ext == ".stl")
            continue;
        const unsigned id = FileId(ids, i);
        broker::SignalBroker::loadFireStarted(id);
        try {
            // Thrown inside the try, so a pose list that is too short fails only the files beyond
            // its end.
            if (i >= poses.size())
                throw std::invalid_argument("no pose for the file");
            std::unique_ptr<CADLoader> loader;
            // Any extension other than these two goes to the IGES reader.
            if (ext == ".stp" || ext == ".step")
                loader = std::make_unique<STEPLoader>(importDataUri, vtl::GetStationElem(), singleBody, importFileType,
                                                      a, p, linearDeflection, angularDeflection);
            else
                loader = std::make_unique<IGESLoader>(importDataUri, vtl::GetStationElem(), singleBody, importFileType,
                                                      a, p, linearDeflection, angularDeflection);
            loader->loadFile(paths[i], poses[i]);
            a = loader->getAsmIndex();
            p = loader->getPartIndex();
            loaders->push_back(std::move(loader));
            broker::SignalBroker::loadFireSucceeded(id);
        } catch (const CADReadError& e) {
            // CADReadError derives from std::runtime_error, so it has to be caught before
            // std::exception. The detail is reported because what() reads the same for every such
            // error.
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
    // Sent once after the loop, even if the list is empty because no file loaded.
    broker::SignalBroker::loadFireFinished(std::move(loaders));
}

// Sends no signals and catches nothing: a failure reaches the caller as the exception loadFile
// threw. The advanced indices can be read from the returned loader.
std::unique_ptr<CADLoader> ImportStep(const std::filesystem::path& path, const vtl::rob::PoseTemplate<double>& pose,
                                      double linearDeflection, double angularDeflection, bool singleBody,
                                      unsigned asmIndex, unsigned partIndex)
{
    auto loader = std::make_unique<STEPLoader>(importDataUri, vtl::GetStationElem(), singleBody, importFileType,
                                               asmIndex, partIndex, linearDeflection, angularDeflection);
    loader->loadFile(path, pose);
    return loader;
}

} // namespace

} // namespace vtl::geometry::cad

extern "C" const vtl::geometry::cad::Functions* vtlgeom_cad_functions()
{
    using namespace vtl::geometry::cad;
    // Static, so the returned pointer stays valid after the call.
    static const Functions functions{ImportGeometries, ImportStep};
    return &functions;
}
