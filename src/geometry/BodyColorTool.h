#pragma once

#include "geometry/ColorInfo.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace sdf {
class Element;
}

namespace vtl::geometry {

// Reads and writes a body's colour file, the XML file its element names in
// "visual/color_uri":
//   <root><bodycolor><color>#RRGGBB</color></bodycolor>
//         <facecolor><index>3</index><color>#RRGGBB</color></facecolor>...</root>
// Bodies without a colour file get built-in colours by geometry type.
//
// Files are written to a temporary file beside the target and renamed over it,
// and only inside the open station's folder (std::runtime_error otherwise);
// "vtlib://" colour files of library models are read only. The id forms throw
// std::out_of_range for an unregistered id.
class BodyColorTool
{
public:
    static ColorInfo GetColorInfo(std::shared_ptr<sdf::Element> body);
    static ColorInfo GetColorInfo(std::uint32_t bodyId);
    static std::string GetBodyColor(std::shared_ptr<sdf::Element> body);
    static std::string GetBodyColor(std::uint32_t bodyId);
    // The face's own colour, else the body colour.
    static std::string GetFaceColor(std::uint32_t bodyId, std::uint32_t faceIndex);
    // Assigns "station://data/Body_<id>.xml" first when the element has none
    // (std::runtime_error "element does not have 'id' attribute" without an id or with id 0).
    static std::string GetColorFileUri(std::shared_ptr<sdf::Element> body);

    static void SetBodyColorInColorFile(const std::filesystem::path& file, std::string_view color);
    static void SetBodyColorAndFaceColorInColorFile(const std::filesystem::path& file, const ColorInfo& info);
    static void SetBodyColorAndFaceColorInColorFile(std::shared_ptr<sdf::Element> body, const ColorInfo& info);
    // Sets one face's colour and keeps the rest of the file. A body without a
    // colour file gets one with the colours it was shown with and this face.
    static void ChangeFaceColorInColorFile(std::shared_ptr<sdf::Element> body, std::uint32_t faceIndex,
                                           std::string color);
    static void ChangeFaceColorInColorFile(std::uint32_t bodyId, std::uint32_t faceIndex, std::string color);
};

} // namespace vtl::geometry
