#pragma once

// Turns one CAD model read into an XCAF document into detached station
// elements: an "assembly" per assembly, a "part" per part, "body" elements
// inside each part, with fresh ids, names, poses, geometry URIs and colours.
// The loader writes no file and leaves the station untouched: whoever takes
// it writes the listed shapes and colours and attaches the elements (on the
// thread that owns the station tree).

#include "geometry/CADReadError.h"
#include "geometry/ColorInfo.h"
#include "rob/Pose.h"

#include <TopoDS_Shape.hxx>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TopoDS_TShape;
class TDF_Label;
class TDocStd_Document;

namespace sdf {
class Element;
}

namespace vtl::geometry {

class CADLoader
{
public:
    struct ShapeFile
    {
        TopoDS_Shape shape; // exactly as the body was built from it
        std::string uri;
    };

    CADLoader(const std::string& dataUri, std::shared_ptr<sdf::Element> parentEl, bool singleBody,
              double linearDeflection, double angularDeflection, const std::string& fileType, unsigned asmIndex,
              unsigned partIndex);
    CADLoader(const CADLoader& other);
    CADLoader& operator=(const CADLoader& other);
    // Inline, so that the class has no key function: its type information is
    // emitted wherever a loader is used, and the libraries that only take
    // loaders from the on-demand CAD library need nothing of it at load.
    virtual ~CADLoader() = default;

    // Reads the file and builds the results. Failures: CADReadError for input
    // that cannot be imported, std::runtime_error for other faults.
    virtual void loadFile(const std::filesystem::path& path, const vtl::rob::PoseTemplate<double>& pose) = 0;

    void setCallback(std::function<void(const std::string&)> callback);
    void setMaterial(const std::string& name);
    unsigned getAsmIndex() const { return asmIndex; }
    unsigned getPartIndex() const { return partIndex; }

    // Results, complete when loadFile returns.
    std::shared_ptr<sdf::Element> topLevelEl;
    std::unordered_map<const TopoDS_TShape*, std::vector<ShapeFile>> shapeFiles;
    std::vector<std::shared_ptr<sdf::Element>> assemblyEls;
    std::vector<std::shared_ptr<sdf::Element>> partEls;
    std::unordered_map<std::shared_ptr<sdf::Element>, vtl::ColorInfo> colorInfos;

protected:
    // The document the subclass has read; its shape and colour tools are taken from it.
    void setDocument(const opencascade::handle<TDocStd_Document>& document);
    // Builds every result from the document's free shapes, then lets the document go.
    void processFreeShapes(const vtl::rob::PoseTemplate<double>& pose);
    void sendSignal(const std::string& text);
    // Runs OpenCASCADE's reading of the file (file: its path, for messages).
    // A damaged file that makes the reader fault is refused with
    // CADReadError; the program goes on.
    void readGuarded(const std::string& file, const std::function<void()>& read);

    std::string modelName;

private:
    struct State;

    std::shared_ptr<sdf::Element> loadAssembly(const TDF_Label& label, const TopoDS_Shape& shape);
    TDF_Label findComponentLabel(const TopoDS_Shape& shape);
    std::shared_ptr<sdf::Element> loadPart(const TDF_Label& label, const TopoDS_Shape& shape);
    void loadBody(const TDF_Label& partLabel, const TDF_Label& bodyLabel, const TopoDS_Shape& shape,
                  const std::shared_ptr<sdf::Element>& partEl, bool reuse, std::vector<ShapeFile>& list);
    void handleSingleBodyCompound(const TDF_Label& partLabel, const TDF_Label& bodyLabel, const TopoDS_Shape& shape,
                                  const std::shared_ptr<sdf::Element>& partEl, bool reuse,
                                  std::vector<ShapeFile>& list);
    void handleMultiBodyCompound(const TDF_Label& partLabel, const TDF_Label& bodyLabel, const TopoDS_Shape& shape,
                                 const std::shared_ptr<sdf::Element>& partEl, bool reuse,
                                 std::vector<ShapeFile>& list);
    void collectCompoundColors(const TDF_Label& bodyLabel, const TopoDS_Shape& compound);
    std::shared_ptr<sdf::Element> createBodyElement(const std::shared_ptr<sdf::Element>& partEl,
                                                    const TDF_Label& label);
    void setupBodyGeometryElement(const std::shared_ptr<sdf::Element>& body, const TopoDS_Shape& shape, bool reuse,
                                  std::vector<ShapeFile>& list);
    void setupBodyVisualElement(const std::shared_ptr<sdf::Element>& body, const TDF_Label& partLabel,
                                const TDF_Label& bodyLabel, const TopoDS_Shape& shape);
    void registerBodyShape(const std::shared_ptr<sdf::Element>& body, const TopoDS_Shape& shape);
    void setupFaceColorMapping(const std::shared_ptr<sdf::Element>& body, const TopoDS_Shape& compound);
    void setBodyColor(const TDF_Label& partLabel, const TDF_Label& bodyLabel,
                      const std::shared_ptr<sdf::Element>& body, bool isShell);
    void setFaceColor(const TDF_Label& partLabel);

    std::shared_ptr<sdf::Element> newObjectElement(const std::shared_ptr<sdf::Element>& parent,
                                                   const std::string& tag, const std::string& name);
    std::string nameOf(const TDF_Label& label, const char* kind);
    std::string colorUri(const sdf::Element& body) const;

    std::function<void(const std::string&)> progressCallback;
    std::string filePath;
    std::string dataUri;
    std::shared_ptr<sdf::Element> parentEl;
    bool singleBody;
    std::string fileType;
    double linearDeflection;
    double angularDeflection;
    std::string materialName = "Body";
    int bodyIndex = 1;
    unsigned partIndex;
    unsigned asmIndex;
    // Document tools, face maps and compound colours of the part being loaded;
    // each loader has its own (copies copy it). Held so that the inline
    // destructor does not need the type.
    std::shared_ptr<State> state;
};

} // namespace vtl::geometry
