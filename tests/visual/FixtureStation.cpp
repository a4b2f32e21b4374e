#include "FixtureStation.h"

#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BinTools.hxx>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace visualtest {

namespace {

void put(std::ofstream& out, float v)
{
    char bytes[4];
    std::memcpy(bytes, &v, 4);
    out.write(bytes, 4);
}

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

std::string pose(double x, double y, double z) { return "<pose>" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " 1 0 0 0</pose>"; }

std::string bodyXml(unsigned id, const std::string& type, const std::string& uri, const std::string& colorUri)
{
    return "<body id=\"" + std::to_string(id) + "\"><name>Body_" + std::to_string(id) +
           "</name><geometry><file_type>" + type + "</file_type><uri>" + uri +
           "</uri></geometry><visual><color_uri>" + colorUri + "</color_uri></visual></body>";
}

std::string partXml(unsigned id, unsigned parent, const std::string& where, const std::string& body)
{
    return "<part id=\"" + std::to_string(id) + "\"><name>Part_" + std::to_string(id) + "</name><parent>" +
           std::to_string(parent) + "</parent>" + where + body + "</part>";
}

} // namespace

void WriteStlBox(const std::filesystem::path& file, float x, float y, float z)
{
    const std::array<std::array<float, 3>, 8> c = {{{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0},
                                                    {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::ofstream out(file, std::ios::binary);
    const std::string header(80, ' ');
    out.write(header.data(), 80);
    const std::uint32_t count = 12;
    out.write(reinterpret_cast<const char*>(&count), 4);
    for (const auto& f : faces) {
        const auto& a = c[f[0]];
        const auto& b = c[f[1]];
        const auto& d = c[f[2]];
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float v[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
        const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        for (float value : n)
            put(out, value);
        for (int k = 0; k < 3; ++k)
            for (float value : c[f[k]])
                put(out, value);
        out.write("\0\0", 2);
    }
}

void WriteFixtureStation(const std::filesystem::path& file)
{
    vtl::station::Create(file);
    const auto data = vtl::GetDataDir();
    std::filesystem::create_directories(data);

    WriteStlBox(data / "link.stl", 160, 160, 100);
    WriteStlBox(data / "hidden.stl", 300, 300, 300);
    writeText(data / "link_color.xml", colorFile("#E06010"));
    writeText(data / "hidden_color.xml", colorFile("#FF00FF"));
    {
        std::ofstream out(data / "block.brep", std::ios::binary);
        BinTools::Write(BRepPrimAPI_MakeBox(500.0, 400.0, 300.0).Shape(), out);
    }
    // Face 6 of the box is its top (z = 300).
    writeText(data / "block_color.xml", colorFile("#2050D0", {{6, "#10C030"}}));
    {
        std::ofstream out(data / "cloud.pcd", std::ios::binary);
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
    for (unsigned i = 0; i <= 6; ++i) {
        const unsigned link = FixtureIds::firstLink + i;
        xml += "<link id=\"" + std::to_string(link) + "\"><name>Link_" + std::to_string(i) + "</name>" +
               pose(0, 0, 110.0 * i) + "<child>" + std::to_string(FixtureIds::firstLinkPart + i) + "</child></link>";
    }
    for (unsigned i = 1; i <= 6; ++i)
        xml += "<joint id=\"" + std::to_string(110 + i) + "\"><name>Joint_" + std::to_string(i) + "</name><index>" +
               std::to_string(i) + "</index><parent>" + std::to_string(FixtureIds::firstLink + i - 1) +
               "</parent><child>" + std::to_string(FixtureIds::firstLink + i) + "</child></joint>";
    xml += "<wrist id=\"120\"><name>Wrist</name><parent>" + std::to_string(FixtureIds::firstLink + 6) +
           "</parent>" + pose(0, 0, 770) + "</wrist></manipulator>";
    for (unsigned i = 0; i <= 6; ++i)
        xml += partXml(FixtureIds::firstLinkPart + i, FixtureIds::firstLink + i, pose(-80, -80, 0),
                       bodyXml(301 + i, "stl", "station://data/link.stl", "station://data/link_color.xml"));
    xml += partXml(FixtureIds::block, 0, pose(700, -200, 0),
                   bodyXml(FixtureIds::blockBody, "brep", "station://data/block.brep", "station://data/block_color.xml"));
    xml += "<pointcloud id=\"" + std::to_string(FixtureIds::cloud) +
           "\"><name>Cloud</name><geometry><file_type>pcd</file_type><uri>station://data/cloud.pcd</uri></geometry></pointcloud>";
    xml += "<frame id=\"" + std::to_string(FixtureIds::frame) + "\"><name>Frame</name>" + pose(0, 900, 0) + "</frame>";
    xml += partXml(FixtureIds::hidden, 0, pose(-300, -1400, 0),
                   bodyXml(701, "stl", "station://data/hidden.stl", "station://data/hidden_color.xml"));

    const auto document =
        sdf::SDF::ReadSdfFromString("<?xml version=\"1.0\"?><sdf version=\"1.0\"><station>" + xml + "</station></sdf>");
    const auto station = vtl::GetStationElem();
    std::vector<std::shared_ptr<sdf::Element>> elements = document->Root()->get("station")->elements();
    for (const auto& element : elements) {
        if (element->label() == "visibility" || element->label() == "last_viewpoint_pose" ||
            element->label() == "name")
            continue;
        element->removeFromParent();
        station->append(element);
    }
    station->touch("visibility")->append("objectid")->Set(FixtureIds::hidden);
    vtl::station::Save();
    vtl::station::Close();
}

} // namespace visualtest
