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
