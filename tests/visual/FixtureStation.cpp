#include "FixtureStation.h"

#include "support/StationXml.h"

#include "sdformat/Element.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "task/EdgeMfgShape.h"
#include "task/Operation.h"
#include "task/ProcessParams.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BinTools.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <gp_Pnt.hxx>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Reaches the private writer of process parameters, which stores edge paths.
namespace vtl::task {
// Access to the private writer depends on the exact name and namespace of this struct, so renaming
// or moving it breaks the build.
struct ProcessOperationWriters
{
    static void process(const std::shared_ptr<sdf::Element>& element, const ProcessParams* params)
    {
        ProcessOperation::saveProcessParams(element, params);
    }
};
} // namespace vtl::task

namespace visualtest {

namespace {

// Without faces the XML holds the body colour alone. Strings go in unescaped, so they must hold no
// markup. For example, a body of "#2050D0" with {6, "#10C030"} gives one bodycolor and one
// facecolor of index 6.
std::string colorFile(const std::string& body, const std::vector<std::pair<int, std::string>>& faces = {})
{
    std::string xml = "<root><bodycolor><color>" + body + "</color></bodycolor>";
    for (const auto& [index, color] : faces)
        xml += "<facecolor><index>" + std::to_string(index) + "</index><color>" + color + "</color></facecolor>";
    return xml + "</root>";
}

void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
}

using korvelle::test::PoseXml;

// The shape is stored in binary form, so the stream must be binary too: newline translation would
// alter bytes inside the data.
void writeShape(const std::filesystem::path& file, const TopoDS_Shape& shape)
{
    std::ofstream out(file, std::ios::binary);
    BinTools::Write(shape, out);
}

// An empty colorUri still produces a color_uri element, only without content; the curve and point
// parts rely on this.
std::string bodyXml(unsigned id, const std::string& type, const std::string& uri, const std::string& colorUri)
{
    return "<body id=\"" + std::to_string(id) + "\"><name>Body_" + std::to_string(id) +
           "</name><geometry><file_type>" + type + "</file_type><uri>" + uri +
           "</uri></geometry><visual><color_uri>" + colorUri + "</color_uri></visual></body>";
}

// `where` and `body` are finished XML elements. Free-standing parts pass 0 as parent, link parts
// the id of their link.
std::string partXml(unsigned id, unsigned parent, const std::string& where, const std::string& body)
{
    return "<part id=\"" + std::to_string(id) + "\"><name>Part_" + std::to_string(id) + "</name><parent>" +
           std::to_string(parent) + "</parent>" + where + body + "</part>";
}

// Three top edges of the block (in the block's coordinates), the tool
// pointing up, one vector turned so that the band twists there.
void writeEdgePath(const std::shared_ptr<sdf::Element>& station)
{
    // Walking from corner to corner gives edges 0-1, 1-2 and 2-3. The edge from corner 3 back to 0
    // is left out, so the path stays open.
    const gp_Pnt corners[4] = {{0, 0, 300}, {500, 0, 300}, {500, 400, 300}, {0, 400, 300}};
    std::vector<vtl::geometry::MfgVectors> chains;
    for (int i = 0; i < 3; ++i) {
        vtl::geometry::MfgVectors chain;
        chain.generate(BRepBuilderAPI_MakeEdge(corners[i], corners[i + 1]).Edge(),
                       vtl::rob::DirTemplate<double>(0, 0, 1), 5);
        chains.push_back(std::move(chain));
    }
    // Index 2 needs a first chain of at least three vectors. The 500 long edge must keep supplying
    // them if the arguments of generate change.
    chains[0].vectors[2].setTilt(0.5);
    chains[0].vectors[2].setTwist(0.6);
    auto path = std::make_shared<vtl::task::EdgeMfgShape>(std::move(chains), FixtureIds::block);
    korvelle::test::AppendToStation("<operation id=\"" + std::to_string(FixtureIds::edgeOperation) +
                                    "\"><name>EdgeOperation</name><type>Process</type></operation>");
    std::shared_ptr<sdf::Element> operation;
    // The loop ends on the last operation. The fixture adds just one, so this is the element
    // appended above.
    for (const auto& candidate : station->children("operation"))
        operation = candidate;
    vtl::task::EdgeOperationParams params;
    params.mfgShapes = {path};
    vtl::task::ProcessOperationWriters::process(operation, &params);
}

} // namespace

std::shared_ptr<vtl::task::EdgeMfgShape> FixtureEdgePath()
{
    // The shape is rebuilt from the stored elements, so a test that uses it also covers the way
    // through the document, not the object writeEdgePath made.
    const auto operation = vtl::GetStationElem()->get("operation");
    return vtl::task::EdgeMfgShape::Create(operation->get("process_edgeoperation")->get("mfg"));
}

void WriteStlBox(const std::filesystem::path& file, float x, float y, float z)
{
    // Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order, so corner i +
    // 4 lies above corner i.
    const std::array<std::array<float, 3>, 8> c = {{{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0},
                                                    {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}}};
    // Two triangles a side, in the order bottom, top, y = 0, x = max, y = max, x = 0. They are
    // wound counterclockwise seen from outside, so for positive sizes the normals point outward:
    // {0, 2, 1} faces down and {4, 5, 6} up.
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::vector<korvelle::test::StlTriangle> triangles;
    for (const auto& f : faces)
        triangles.push_back({c[f[0]], c[f[1]], c[f[2]]});
    korvelle::test::WriteBinaryStl(file, triangles);
}

void WriteFixtureStation(const std::filesystem::path& file)
{
    // The data directory is that of the current station, so this call comes first. The directory
    // is then made because an output stream creates files but no folders.
    vtl::station::Create(file);
    const auto data = vtl::GetDataDir();
    std::filesystem::create_directories(data);

    WriteStlBox(data / "link.stl", 160, 160, 100);
    WriteStlBox(data / "hidden.stl", 300, 300, 300);
    writeText(data / "link_color.xml", colorFile("#E06010"));
    writeText(data / "hidden_color.xml", colorFile("#FF00FF"));
    writeShape(data / "block.brep", BRepPrimAPI_MakeBox(500.0, 400.0, 300.0).Shape());
    // A wire of a line, a half circle and a line, lying on the ground.
    {
        // The arc from b through (800, 200) to c has its centre at (600, 200) and radius 200. Each
        // added edge starts where the wire ends, which is what lets the wire connect.
        const gp_Pnt a(0, 0, 0), b(600, 0, 0), c(600, 400, 0), d(0, 400, 0);
        BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(a, b).Edge());
        wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(b, gp_Pnt(800, 200, 0), c).Value()).Edge());
        wire.Add(BRepBuilderAPI_MakeEdge(c, d).Edge());
        writeShape(data / "curve.brep", wire.Wire());
    }
    writeShape(data / "point.brep", BRepBuilderAPI_MakeVertex(gp_Pnt(25, 50, 75)).Vertex());
    // Face 6 of the box is its top (z = 300).
    writeText(data / "block_color.xml", colorFile("#2050D0", {{6, "#10C030"}}));
    {
        std::ofstream out(data / "cloud.pcd", std::ios::binary);
        // Gives 1600 points, 10 apart, with x from -1600 to -1210 and y from -300 to 90 at z = 50.
        // As HEIGHT is 1, WIDTH must equal POINTS.
        const int n = 40;
        out << "# .PCD v0.7\nVERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\nWIDTH " << n * n
            << "\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS " << n * n << "\nDATA ascii\n";
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                out << -1600 + i * 10 << ' ' << -300 + j * 10 << ' ' << 50 << '\n';
    }

    std::string xml;
    // Robot: seven links, each carrying one STL part.
    xml += "<manipulator id=\"" + std::to_string(FixtureIds::robot) + "\"><name>Robot</name>";
    // Link poses climb in steps of 110 from 0 to 660, and the wrist takes the next step at 770.
    for (unsigned i = 0; i <= 6; ++i) {
        const unsigned link = FixtureIds::firstLink + i;
        xml += "<link id=\"" + std::to_string(link) + "\"><name>Link_" + std::to_string(i) + "</name>" +
               PoseXml(0, 0, 110.0 * i) + "<child>" + std::to_string(FixtureIds::firstLinkPart + i) + "</child></link>";
    }
    // Starts at 1 because six joints connect seven links: joint 1 has id 111, parent link 101 and
    // child link 102.
    for (unsigned i = 1; i <= 6; ++i)
        xml += "<joint id=\"" + std::to_string(110 + i) + "\"><name>Joint_" + std::to_string(i) + "</name><index>" +
               std::to_string(i) + "</index><parent>" + std::to_string(FixtureIds::firstLink + i - 1) +
               "</parent><child>" + std::to_string(FixtureIds::firstLink + i) + "</child></joint>";
    xml += "<wrist id=\"120\"><name>Wrist</name><parent>" + std::to_string(FixtureIds::firstLink + 6) +
           "</parent>" + PoseXml(0, 0, 770) + "</wrist></manipulator>";
    // The offset of -80 centres the 160 wide box on its link. Part ids 201 to 207 must match the
    // child ids written into the links above.
    for (unsigned i = 0; i <= 6; ++i)
        xml += partXml(FixtureIds::firstLinkPart + i, FixtureIds::firstLink + i, PoseXml(-80, -80, 0),
                       bodyXml(301 + i, "stl", "station://data/link.stl", "station://data/link_color.xml"));
    // The block covers x 700 to 1200, y -200 to 200 and z 0 to 300. Its centre (950, 0, 150) is
    // written out as a number in the handle tests, so both have to change together.
    xml += partXml(FixtureIds::block, 0, PoseXml(700, -200, 0),
                   bodyXml(FixtureIds::blockBody, "brep", "station://data/block.brep", "station://data/block_color.xml"));
    xml += "<pointcloud id=\"" + std::to_string(FixtureIds::cloud) +
           "\"><name>Cloud</name><geometry><file_type>pcd</file_type><uri>station://data/cloud.pcd</uri></geometry></pointcloud>";
    xml += "<frame id=\"" + std::to_string(FixtureIds::frame) + "\"><name>Frame</name>" + PoseXml(0, 900, 0) + "</frame>";
    xml += partXml(FixtureIds::hidden, 0, PoseXml(-300, -1400, 0),
                   bodyXml(701, "stl", "station://data/hidden.stl", "station://data/hidden_color.xml"));

    xml += partXml(FixtureIds::curve, 0, PoseXml(-1500, 800, 0),
                   bodyXml(FixtureIds::curveBody, "brep", "station://data/curve.brep", ""));
    xml += partXml(FixtureIds::point, 0, PoseXml(300, -900, 0),
                   bodyXml(FixtureIds::pointBody, "brep", "station://data/point.brep", ""));
    korvelle::test::AppendToStation(xml);
    const auto station = vtl::GetStationElem();
    // Invisibility is a list of ids kept apart from the parts, so the part itself stays in the
    // document like any other.
    station->touch("visibility")->append("objectid")->Set(FixtureIds::hidden);
    // Has to run before Save, as it still changes the open document.
    writeEdgePath(station);
    vtl::station::Save();
    vtl::station::Close();
}

} // namespace visualtest
