/*
 * Builds the XML text and library archives that layout tests feed to the code under test. The
 * link, joint and limit helpers each return one element as a string; robotXml joins them into a
 * whole arm, and parseStation or makeLibrary wraps such text in a station document, in memory or
 * in a packed file. Nothing is escaped, so extra text must be well-formed XML.
 */
#pragma once

#include "LayoutTestSupport.h"

#include "common/ZipManager.h"
#include "sdformat/SDF.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace layouttest {

// The "station" element of a document made of the given station children.
inline std::shared_ptr<sdf::Element> parseStation(const std::string& children)
{
    const auto document = sdf::SDF::ReadSdfFromString("<?xml version=\"1.0\"?><sdf version=\"1.0\"><station>" +
                                                      children + "</station></sdf>");
    return document->Root()->get("station");
}

inline std::string linkXml(unsigned id, const std::string& extra = {})
{
    return "<link id=\"" + std::to_string(id) + "\"><name>Link_" + std::to_string(id) + "</name>" + extra +
           "</link>";
}

// The index is the joint's number, while parent and child are link ids. An empty axis leaves the
// axis element out altogether, which lets a test see the joint's defaults.
inline std::string jointXml(unsigned id, unsigned index, unsigned parent, unsigned child,
                            const std::string& axis = {}, const std::string& extra = {})
{
    return "<joint id=\"" + std::to_string(id) + "\"><name>Joint_" + std::to_string(id) + "</name><index>" +
           std::to_string(index) + "</index><parent>" + std::to_string(parent) + "</parent><child>" +
           std::to_string(child) + "</child>" + (axis.empty() ? std::string() : "<axis>" + axis + "</axis>") +
           extra + "</joint>";
}

inline std::string limitsXml(double lower, double upper)
{
    return "<limit><lower>" + std::to_string(lower) + "</lower><upper>" + std::to_string(upper) + "</upper></limit>";
}

// A six-axis arm with ids from first: links first..first+6, joints
// first+10..first+15 (joint i between links i-1 and i), the wrist first+20 on
// the last link. Joint 2 is reversed with nominal zero 90.
inline std::string robotXml(unsigned first, const std::string& extra = {}, bool withWrist = true)
{
    // With first = 101 the manipulator is 100, the links 101 to 107, the joints 111 to 116 and the
    // wrist 121. The manipulator takes first - 1, so first must be at least 1.
    std::string xml = "<manipulator id=\"" + std::to_string(first - 1) + "\"><name>Robot</name>";
    for (unsigned i = 0; i <= 6; ++i)
        xml += linkXml(first + i, "<pose>0 0 " + std::to_string(100 * i) + " 1 0 0 0</pose>");
    for (unsigned i = 1; i <= 6; ++i) {
        // The range shrinks with the index, from 169 either way for joint 1 to 164 for joint 6, so
        // limits read from the wrong joint show up.
        std::string axis = limitsXml(-170.0 + i, 170.0 - i);
        if (i == 2)
            axis += "<nominal_zero>90</nominal_zero><reversed>true</reversed>";
        xml += jointXml(first + 9 + i, i, first + i - 1, first + i, axis);
    }
    if (withWrist)
        xml += "<wrist id=\"" + std::to_string(first + 20) + "\"><name>Wrist</name><parent>" +
               std::to_string(first + 6) + "</parent><pose>0 0 700 1 0 0 0</pose></wrist>";
    return xml + extra + "</manipulator>";
}

// A library archive holding "<kind>.sdf" with the given station children.
inline std::filesystem::path makeLibrary(const std::filesystem::path& folder, const std::string& fileName,
                                         const std::string& kind, const std::string& stationChildren)
{
    const auto content = folder / (fileName + ".content");
    std::filesystem::create_directories(content);
    {
        // The inner block closes the stream, so the text is on disk before Pack reads the folder.
        std::ofstream out(content / (kind + ".sdf"), std::ios::binary);
        out << "<?xml version=\"1.0\"?><sdf version=\"1.0\"><station>" << stationChildren << "</station></sdf>";
    }
    const auto archive = folder / fileName;
    vtl::common::ZipManager::Pack(content, archive);
    return archive;
}

} // namespace layouttest
