#pragma once

// Stations written from XML text for the 3D view's tests and benchmark: the
// objects are parsed from a document and moved into the open station.

#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "station/StationData.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace korvelle::test {

inline std::string PoseXml(double x, double y, double z)
{
    return "<pose>" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " 1 0 0 0</pose>";
}

// A six-axis robot with ids from id on: links id+1..id+7 (110 mm apart),
// joints id+11..id+16, the wrist id+20 on the last link. `jointChildren`
// gives joint i more children (its index in the list is i-1).
inline std::string LinkedRobotXml(unsigned id, const std::string& name,
                                  const std::vector<std::string>& jointChildren = {})
{
    std::string xml = "<manipulator id=\"" + std::to_string(id) + "\"><name>" + name + "</name>";
    for (unsigned i = 0; i <= 6; ++i)
        xml += "<link id=\"" + std::to_string(id + 1 + i) + "\"><name>Link_" + std::to_string(i) + "</name>" +
               PoseXml(0, 0, 110.0 * i) + "</link>";
    for (unsigned i = 1; i <= 6; ++i)
        xml += "<joint id=\"" + std::to_string(id + 10 + i) + "\"><name>Joint_" + std::to_string(i) +
               "</name><index>" + std::to_string(i) + "</index><parent>" + std::to_string(id + i) +
               "</parent><child>" + std::to_string(id + 1 + i) + "</child>" +
               (i <= jointChildren.size() ? jointChildren[i - 1] : std::string()) + "</joint>";
    return xml + "<wrist id=\"" + std::to_string(id + 20) + "\"><name>Wrist</name><parent>" +
           std::to_string(id + 7) + "</parent>" + PoseXml(0, 0, 770) + "</wrist></manipulator>";
}

// Moves the objects of `xml` (the children of a station element) into the
// open station; its name, visibility list and view point stay the station's.
inline void AppendToStation(const std::string& xml)
{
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
}

using StlTriangle = std::array<std::array<float, 3>, 3>;

// A binary STL file of the triangles, each with its face normal.
inline void WriteBinaryStl(const std::filesystem::path& file, const std::vector<StlTriangle>& triangles)
{
    std::ofstream out(file, std::ios::binary);
    const std::string header(80, ' ');
    out.write(header.data(), 80);
    const auto count = std::uint32_t(triangles.size());
    out.write(reinterpret_cast<const char*>(&count), 4);
    for (const auto& [a, b, c] : triangles) {
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        out.write(reinterpret_cast<const char*>(n), 12);
        for (const auto* p : {&a, &b, &c})
            out.write(reinterpret_cast<const char*>(p->data()), 12);
        out.write("\0\0", 2);
    }
}

} // namespace korvelle::test
