/*
 * Builds CAD documents with shapes, names and colours in memory and writes them to STEP or IGES
 * files. A test makes shapes with the free helpers, adds them to a CadDocument, colours the labels
 * it gets back and then calls one of the writers. Failures to write throw, so a test stops at its
 * fixture and not later in the import.
 */
#pragma once

// Small XCAF documents built in memory and written as STEP or IGES files for
// the import tests.

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace fixtures {

// The given point is the lowest corner, not the centre: size 2 at x = 1 spans x from 1 to 3.
inline TopoDS_Shape box(double size, double x = 0.0, double y = 0.0, double z = 0.0)
{
    return BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), size, size, size).Shape();
}

inline TopLoc_Location translation(double x, double y, double z)
{
    gp_Trsf trsf;
    trsf.SetTranslation(gp_Vec(x, y, z));
    return TopLoc_Location(trsf);
}

// Components from 0 to 1, taken as sRGB; without the type they could be read as linear values and
// give other colours.
inline Quantity_Color rgb(double r, double g, double b)
{
    return Quantity_Color(r, g, b, Quantity_TOC_sRGB);
}

// The document is created by its member initializer, so it exists when the constructor attaches
// the shape and colour tools to its main label.
struct CadDocument
{
    Handle(TDocStd_Document) document = new TDocStd_Document("BinXCAF");
    Handle(XCAFDoc_ShapeTool) shapes;
    Handle(XCAFDoc_ColorTool) colors;

    CadDocument()
    {
        XCAFDoc_DocumentTool::Set(document->Main(), false);
        shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
        colors = XCAFDoc_DocumentTool::ColorTool(document->Main());
    }

    // No name at all when name is empty (automatic naming is off meanwhile).
    TDF_Label add(const TopoDS_Shape& shape, const std::string& name, bool assembly = false)
    {
        // Automatic naming is a setting shared by all documents, so its old value is put back
        // right after the shape is added.
        const bool autoNaming = XCAFDoc_ShapeTool::AutoNaming();
        XCAFDoc_ShapeTool::SetAutoNaming(false);
        const TDF_Label label = shapes->AddShape(shape, assembly);
        XCAFDoc_ShapeTool::SetAutoNaming(autoNaming);
        setName(label, name);
        return label;
    }

    static void setName(const TDF_Label& label, const std::string& text)
    {
        // An empty text sets no name attribute, which differs from an empty name. The flag true
        // makes the string be decoded as UTF-8.
        if (!text.empty())
            TDataStd_Name::Set(label, TCollection_ExtendedString(text.c_str(), true));
    }

    // Colours the surfaces, not the edges.
    void color(const TDF_Label& label, const Quantity_Color& c) { colors->SetColor(label, c, XCAFDoc_ColorSurf); }

    void writeStep(const std::filesystem::path& path) const
    {
        STEPCAFControl_Writer writer;
        writer.SetColorMode(true);
        writer.SetNameMode(true);
        // Write is reached only if the transfer succeeded; it returns a status here, while the
        // IGES writer returns a bool.
        if (!writer.Transfer(document, STEPControl_AsIs) || writer.Write(path.c_str()) != IFSelect_RetDone)
            throw std::runtime_error("STEP fixture not written");
    }

    void writeIges(const std::filesystem::path& path) const
    {
        IGESCAFControl_Writer writer;
        writer.SetColorMode(true);
        writer.SetNameMode(true);
        if (!writer.Transfer(document) || !writer.Write(path.c_str()))
            throw std::runtime_error("IGES fixture not written");
    }
};

} // namespace fixtures
