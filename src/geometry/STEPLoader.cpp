#include "geometry/STEPLoader.h"

#include "geometry/OccGuard.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <IFSelect_ReturnStatus.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_DocumentTool.hxx>

namespace vtl::geometry {

STEPLoader::STEPLoader(const std::string& dataUri, std::shared_ptr<sdf::Element> parentEl, bool singleBody,
                       const std::string& fileType, unsigned asmIndex, unsigned partIndex, double linearDeflection,
                       double angularDeflection)
    : CADLoader(dataUri, std::move(parentEl), singleBody, linearDeflection, angularDeflection, fileType, asmIndex,
                partIndex)
{
}

STEPLoader::~STEPLoader() = default;

void STEPLoader::loadFile(const std::filesystem::path& path, const vtl::rob::PoseTemplate<double>& pose)
{
    const std::u8string u8 = path.u8string();
    const std::string text(u8.begin(), u8.end());
    auto& log = vtl::AppLogger::inst();
    log.trace(common::format("Start importing file: {}\n", text));
    sendSignal("Reading the STEP file");
    const std::u8string stem = path.stem().u8string();
    modelName.assign(stem.begin(), stem.end());

    detail::occGuard([&] {
        STEPCAFControl_Reader reader;
        reader.SetColorMode(true);
        reader.SetNameMode(true);
        reader.SetLayerMode(true);
        reader.SetSHUOMode(true);
        if (reader.ReadFile(text.c_str()) != IFSelect_RetDone)
            throw CADReadError(text);
        // A document of our own rather than one of the shared application's
        // session: imports on several threads then share nothing.
        Handle(TDocStd_Document) document = new TDocStd_Document("BinXCAF");
        XCAFDoc_DocumentTool::Set(document->Main(), false);
        reader.Transfer(document);
        setDocument(document);
    });
    log.trace("Finish reading STEP file\n");
    processFreeShapes(pose);
    log.trace("Finish processing STEP file\n");
}

} // namespace vtl::geometry
