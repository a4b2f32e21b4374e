/*
 * Turns an IGES file into an XCAF document and leaves the rest to the CADLoader base. The file is
 * read and transferred inside readGuarded, and the filled document is handed over through
 * setDocument. Only then does processFreeShapes run with the caller's pose, so the document is in
 * place before any shape is handled.
 */
#include "geometry/IGESLoader.h"

#include <IFSelect_ReturnStatus.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_DocumentTool.hxx>

namespace vtl::geometry {

IGESLoader::IGESLoader(const std::string& dataUri, std::shared_ptr<sdf::Element> parentEl, bool singleBody,
                       const std::string& fileType, unsigned asmIndex, unsigned partIndex, double linearDeflection,
                       double angularDeflection)
    : CADLoader(dataUri, std::move(parentEl), singleBody, linearDeflection, angularDeflection, fileType, asmIndex,
                partIndex)
{
}

IGESLoader::~IGESLoader() = default;

void IGESLoader::loadFile(const std::filesystem::path& path, const vtl::rob::PoseTemplate<double>& pose)
{
    // The path as given: here a backslash is an ordinary character of a file
    // name, not a separator, and turning it into a slash would name another file.
    const std::u8string u8 = path.u8string();
    const std::string text(u8.begin(), u8.end());
    sendSignal("Reading the IGES file");
    // The stem drops only the last extension, so parts/bracket.v2.igs gives the model name
    // bracket.v2.
    const std::u8string stem = path.stem().u8string();
    modelName.assign(stem.begin(), stem.end());

    readGuarded(text, [&] {
        IGESCAFControl_Reader reader;
        // These modes have to be on before Transfer, which is when colours, names and layers are
        // carried into the document.
        reader.SetColorMode(true);
        reader.SetNameMode(true);
        reader.SetLayerMode(true);
        if (reader.ReadFile(text.c_str()) != IFSelect_RetDone)
            throw CADReadError(text);
        Handle(TDocStd_Document) document = new TDocStd_Document("BinXCAF");
        XCAFDoc_DocumentTool::Set(document->Main(), false);
        reader.Transfer(document);
        setDocument(document);
    });
    processFreeShapes(pose);
}

} // namespace vtl::geometry
