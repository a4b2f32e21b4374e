/*
 * Fills in sdf elements under the station element, writes the files their URIs point at and turns
 * them into live layout objects. A test that wants nesting makes the parent first and passes its
 * id as parentId. The ids gather in the inherited parts list, and fileOf turns a body's URI into a
 * path that readText can load.
 */
#pragma once

// Parts with STL bodies whose mesh and colour files lie in the station's
// data folder, and assemblies holding them.

#include "SmartAddonTestSupport.h"

#include "layout/Assembly.h"
#include "layout/LayoutApi.h"
#include "station/Uri.h"

#include <fstream>
#include <sstream>

namespace smartaddontest {

inline std::string readText(const std::filesystem::path& file)
{
    // Binary mode keeps line endings as stored; a file that cannot be opened reads as an empty
    // string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class CloneStation : public SmartStation {
protected:
    // A part with one STL body; its mesh holds "solid <name>".
    vtl::layout::Part* meshPart(const std::string& name, const Pose& pose = {}, unsigned parentId = 0,
                                bool library = false, bool colour = true)
    {
        auto element = vtl::GetStationElem()->appendObject("part", sdf::SdfManager::GenerateNextId(), name);
        element->Set("pose", pose);
        element->Set("parent", parentId);
        const unsigned bodyId = sdf::SdfManager::GenerateNextId();
        auto body = element->appendObject("body", bodyId, name + "_body");
        body->Set("geometry/file_type", std::string("stl"));
        const std::string stem = "Body_" + std::to_string(bodyId);
        // A library body gets both URIs but no files are written, and colour has no effect on it.
        if (library) {
            body->Set("geometry/uri", "vtlib://4000:" + stem + ".stl");
            body->Set("visual/color_uri", "vtlib://4000:" + stem + ".xml");
        } else {
            body->Set("geometry/uri", "station://data/" + stem + ".stl");
            writeStationFile(stem + ".stl", "solid " + name);
            if (colour) {
                body->Set("visual/color_uri", "station://data/" + stem + ".xml");
                writeStationFile(stem + ".xml", "<color>" + name + "</color>");
            }
        }
        // Parent id 0 counts as no parent.
        auto* made = parentId ? vtl::layout::CreatePart(element) : vtl::layout::Part::Create(element);
        parts.push_back(made->getId());
        return made;
    }

    vtl::layout::Assembly* assembly(const std::string& name, const Pose& pose = {}, unsigned parentId = 0)
    {
        auto element = vtl::GetStationElem()->appendObject("assembly", sdf::SdfManager::GenerateNextId(), name);
        element->Set("pose", pose);
        element->Set("parent", parentId);
        auto* made = parentId ? vtl::layout::CreateAssembly(element) : vtl::layout::Assembly::Create(element);
        // Assemblies go to the front, parts to the back: part 5, assembly 7, then assembly 9 gives
        // 9, 7, 5.
        parts.insert(parts.begin(), made->getId());
        return made;
    }

    void writeStationFile(const std::string& name, const std::string& text)
    {
        const auto data = vtl::station::GetCurrentStationFolder() / "data";
        std::filesystem::create_directories(data);
        // The temporary stream closes at the end of this statement, so the text can be read back
        // on return. An existing file is overwritten.
        std::ofstream(data / name, std::ios::binary) << text;
    }

    static std::filesystem::path fileOf(const std::shared_ptr<sdf::Element>& body, const char* path)
    {
        return vtl::UriToFilePath(body->get(path, ""));
    }
};

} // namespace smartaddontest
