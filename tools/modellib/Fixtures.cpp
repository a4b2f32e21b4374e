/*
 * Models three workpieces from boxes and prisms joined or cut by boolean operations, and writes
 * each as a STEP file in millimetres. Every part stands on z = 0 and is centred on the z axis.
 * WriteFixtures builds all the shapes first and then writes them one by one; the first failure
 * throws and leaves the remaining files unwritten.
 */
#include "Fixtures.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopoDS_Shape.hxx>
#include <XSControl_WorkSession.hxx>

#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace modellib {

namespace {

// Takes the lowest corner and the three edge lengths, not two corners.
TopoDS_Shape box(double x, double y, double z, double dx, double dy, double dz)
{
    return BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), dx, dy, dz).Shape();
}

TopoDS_Shape fuse(const TopoDS_Shape& a, const TopoDS_Shape& b) { return BRepAlgoAPI_Fuse(a, b).Shape(); }

// The top spans z 760 to 800. Each leg ends at its underside and stands 40 in from the edges: -560
// is 40 from -600, and 500 + 60 is 40 from 600.
TopoDS_Shape table()
{
    TopoDS_Shape shape = box(-600, -400, 760, 1200, 800, 40);
    for (const auto& [x, y] : {std::pair{-560.0, -360.0}, {500.0, -360.0}, {-560.0, 300.0}, {500.0, 300.0}})
        shape = fuse(shape, box(x, y, 0, 60, 60, 760));
    return shape;
}

TopoDS_Shape anglePlate()
{
    TopoDS_Shape shape = box(-150, -125, 0, 300, 250, 25);
    shape = fuse(shape, box(-150, -125, 25, 300, 25, 250));
    // Two gussets hold the upright.
    for (const double x : {-140.0, 120.0}) {
        // A right triangle with legs of 160 in the corner between plate and upright, extruded by
        // 20 along x. The two gussets cover x -140 to -120 and 120 to 140.
        BRepBuilderAPI_MakePolygon triangle(gp_Pnt(x, -100, 25), gp_Pnt(x, 60, 25), gp_Pnt(x, -100, 185), true);
        const TopoDS_Face face = BRepBuilderAPI_MakeFace(triangle.Wire());
        shape = fuse(shape, BRepPrimAPI_MakePrism(face, gp_Vec(20, 0, 0)).Shape());
    }
    return shape;
}

TopoDS_Shape vBlock()
{
    const TopoDS_Shape block = box(-50, -75, 0, 100, 150, 100);
    // The groove is 90 wide and 45 deep, so its sides meet at a right angle. It starts 1 above the
    // block and overhangs both ends by 10, because a cutter flush with the faces could leave a
    // thin skin behind.
    BRepBuilderAPI_MakePolygon groove(gp_Pnt(-60, -45, 101), gp_Pnt(-60, 45, 101), gp_Pnt(-60, 0, 56), true);
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(groove.Wire());
    return BRepAlgoAPI_Cut(block, BRepPrimAPI_MakePrism(face, gp_Vec(120, 0, 0)).Shape()).Shape();
}

void writeStep(const TopoDS_Shape& shape, const std::string& name, const fs::path& file)
{
    STEPControl_Writer writer;
    // This parameter is global to the process. The writer is created first, as that sets up the
    // STEP parameters.
    Interface_Static::SetCVal("write.step.unit", "MM");
    if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone)
        throw std::runtime_error("cannot convert " + name + " to STEP");
    // The header belongs to the model that Transfer has filled, so it is edited after the transfer
    // and before the write.
    APIHeaderSection_MakeHeader header(Handle(StepData_StepModel)::DownCast(writer.WS()->Model()));
    header.SetName(new TCollection_HAsciiString(name.c_str()));
    header.SetTimeStamp(new TCollection_HAsciiString("2026-01-01T12:00:00"));
    header.SetAuthorValue(1, new TCollection_HAsciiString("Korvelle"));
    header.SetOrganizationValue(1, new TCollection_HAsciiString("Korvelle"));
    header.SetOriginatingSystem(new TCollection_HAsciiString("korvelle-modellib"));
    header.SetAuthorisation(new TCollection_HAsciiString(""));
    // Written under a temporary name in the same folder and then renamed, so a failed write never
    // leaves half a file under the final name. The rename replaces an existing file.
    const fs::path temporary = file.string() + ".tmp";
    if (writer.Write(temporary.c_str()) != IFSelect_RetDone)
        throw std::runtime_error("cannot write " + temporary.string());
    fs::rename(temporary, file);
}

} // namespace

std::vector<fs::path> WriteFixtures(const fs::path& folder)
{
    fs::create_directories(folder);
    const std::pair<const char*, TopoDS_Shape> fixtures[] = {
        {"Table-1200x800", table()}, {"AnglePlate-300", anglePlate()}, {"VBlock-100", vBlock()}};
    std::vector<fs::path> files;
    for (const auto& [name, shape] : fixtures) {
        files.push_back(folder / (std::string(name) + ".step"));
        writeStep(shape, name, files.back());
    }
    return files;
}

} // namespace modellib
