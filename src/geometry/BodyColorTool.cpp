/*
 * Turns the colour file that a body's "visual/color_uri" names into a ColorInfo, and writes
 * changed colours back. Queries go through GetColorInfo, which parses the file anew on each call
 * and keeps nothing between calls. Writes end in save, which accepts only paths inside the
 * station's folder. The Set functions replace the whole file, while ChangeFaceColorInColorFile
 * edits the parsed document so that the other entries survive. GetColorFileUri joins the two
 * sides: it may give the element a URI before the file exists.
 */
#include "geometry/BodyColorTool.h"


#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "common/Format.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Uri.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vtl::geometry {

namespace {

std::shared_ptr<sdf::Element> elementOf(std::uint32_t bodyId)
{
    return sdf::SdfManager::Get(bodyId)->getElement();
}

// The text of "visual/color_uri"; empty when the element has none. Creates nothing.
std::string colorUriText(const sdf::Element& body)
{
    const auto uri = body.get("visual/color_uri");
    return uri ? uri->getStringFromValue() : std::string();
}

std::string builtInColor(const std::string& fileType)
{
    if (fileType == "stl")
        return "#76AD97";
    if (fileType == "brep")
        return "#30DFF3";
    // Other types, the empty text included, get this light grey.
    return "#EEEEEE";
}

void appendFaceColor(pugi::xml_node root, std::uint32_t index, const std::string& color)
{
    pugi::xml_node face = root.append_child("facecolor");
    // pugixml copies the text it is given, so the temporary string may end with the statement.
    face.append_child("index").text().set(std::to_string(index).c_str());
    face.append_child("color").text().set(color.c_str());
}

// Written beside the target and renamed over it, so a failed write leaves
// the old colours in place.
void save(const pugi::xml_document& document, const std::filesystem::path& file)
{
    std::ostringstream text;
    document.save(text, "\t", pugi::format_indent, pugi::encoding_auto);
    common::writeFileAtomically(station::requireInStationFolder(file), text.str());
}

void writeColorFile(const std::filesystem::path& file, std::string_view bodyColor,
                    const std::unordered_map<std::uint32_t, std::string>& faceColors)
{
    // Checked before the document is built, so a path outside the folder throws at once. save
    // repeats the check because ChangeFaceColorInColorFile also calls it directly.
    station::requireInStationFolder(file);
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");
    // A string_view need not end in a zero byte, which pugixml's set relies on, hence the copy
    // into a std::string.
    root.append_child("bodycolor").append_child("color").text().set(std::string(bodyColor).c_str());
    // By index, so that the same colours always give the same file.
    std::vector<std::uint32_t> indices;
    indices.reserve(faceColors.size());
    for (const auto& entry : faceColors)
        indices.push_back(entry.first);
    std::sort(indices.begin(), indices.end());
    for (const std::uint32_t index : indices)
        appendFaceColor(root, index, faceColors.at(index));
    save(document, file);
}

} // namespace

ColorInfo BodyColorTool::GetColorInfo(std::shared_ptr<sdf::Element> body)
{
    ColorInfo info;
    if (!body) {
        info.bodyColor = "#ED1C24";
        return info;
    }
    // An element without the URI and one whose URI names a missing file differ: the first gets a
    // built-in colour, the second keeps what a fresh ColorInfo holds.
    const auto uriElement = body->get("visual/color_uri");
    if (!uriElement) {
        info.bodyColor = builtInColor(body->asString("geometry/file_type"));
        return info;
    }
    // An empty text names no file: it reads as a missing file does.
    const std::string uri = uriElement->getStringFromValue();
    if (uri.empty())
        return info;

    pugi::xml_document document;
    if (uri.starts_with("vtlib://")) {
        const auto bytes = ReadFileFromURI(uri);
        // load_buffer works on its own copy, so the bytes may go at the end of this block while
        // the document lives on.
        if (bytes && !bytes->empty())
            document.load_buffer(bytes->data(), bytes->size());
    } else {
        const std::filesystem::path file = UriToFilePath(uri);
        try {
            document.load_file(station::requireReadableFile(file, uri).c_str());
        } catch (const std::runtime_error& error) {
            // The document stays empty here, and the lookups below then find nothing: in pugixml a
            // child of a null node is again a null node.
            AppLogger::inst().warn(common::format("the colours of a body are not read: {}", error.what()));
        }
    }
    // A missing or unreadable file reads as no colours at all.
    const pugi::xml_node root = document.child("root");
    if (const pugi::xml_node color = root.child("bodycolor").child("color"))
        info.bodyColor = color.text().as_string("");
    for (pugi::xml_node face = root.child("facecolor"); face; face = face.next_sibling("facecolor")) {
        const pugi::xml_node index = face.child("index");
        const pugi::xml_node color = face.child("color");
        // The first entry that lacks its index or its colour ends the reading; the entries before
        // it are kept.
        if (!index || !color)
            break;
        // An index text that is no number reads as 0, which names no face. Of two entries with the
        // same index the later one wins.
        info.faceColors[static_cast<std::uint32_t>(index.text().as_int(0))] = color.text().as_string("");
    }
    return info;
}

ColorInfo BodyColorTool::GetColorInfo(std::uint32_t bodyId)
{
    return GetColorInfo(elementOf(bodyId));
}

std::string BodyColorTool::GetBodyColor(std::shared_ptr<sdf::Element> body)
{
    return GetColorInfo(std::move(body)).bodyColor;
}

std::string BodyColorTool::GetBodyColor(std::uint32_t bodyId)
{
    return GetColorInfo(bodyId).bodyColor;
}

std::string BodyColorTool::GetFaceColor(std::uint32_t bodyId, std::uint32_t faceIndex)
{
    // Each call reads and parses the file, so a caller that needs many faces does better with one
    // GetColorInfo.
    ColorInfo info = GetColorInfo(bodyId);
    const auto found = info.faceColors.find(faceIndex);
    return found != info.faceColors.end() ? found->second : info.bodyColor;
}

std::string BodyColorTool::GetColorFileUri(std::shared_ptr<sdf::Element> body)
{
    if (!body)
        throw std::invalid_argument("no body element");
    std::string uri = colorUriText(*body);
    if (!uri.empty())
        return uri;
    // The id is checked before the element changes. Id 0 is never issued: a
    // file named after it would be shared by every body without an id.
    const unsigned id = body->getId(true);
    if (id == 0)
        throw std::runtime_error("element does not have 'id' attribute");
    uri = common::format("station://data/Body_{}.xml", id);
    body->Set("visual/color_uri", uri);
    return uri;
}

void BodyColorTool::SetBodyColorInColorFile(const std::filesystem::path& file, std::string_view color)
{
    // The empty face map means that face colours already in the file are dropped.
    writeColorFile(file, color, {});
}

void BodyColorTool::SetBodyColorAndFaceColorInColorFile(const std::filesystem::path& file, const ColorInfo& info)
{
    writeColorFile(file, info.bodyColor, info.faceColors);
}

void BodyColorTool::SetBodyColorAndFaceColorInColorFile(std::shared_ptr<sdf::Element> body, const ColorInfo& info)
{
    SetBodyColorAndFaceColorInColorFile(UriToFilePath(GetColorFileUri(std::move(body))), info);
}

void BodyColorTool::ChangeFaceColorInColorFile(std::shared_ptr<sdf::Element> body, std::uint32_t faceIndex,
                                               std::string color)
{
    if (!body)
        throw std::invalid_argument("no body element");
    // What the body is shown with while it has no colour file of its own.
    const ColorInfo shown = colorUriText(*body).empty() ? GetColorInfo(body) : ColorInfo();
    // GetColorFileUri may assign a URI, so the shown colours had to be taken before it: afterwards
    // GetColorInfo would look for the new file, find none and lose the built-in colour. Colouring
    // face 3 of a brep body without a file thus writes the body colour #30DFF3 and one facecolor.
    const std::filesystem::path file = station::requireInStationFolder(UriToFilePath(GetColorFileUri(body)));

    if (!std::filesystem::exists(file)) {
        ColorInfo info = shown;
        info.faceColors[faceIndex] = std::move(color);
        SetBodyColorAndFaceColorInColorFile(file, info);
        return;
    }

    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(file.c_str());
    // A file that does not parse is left as it is; starting afresh would lose the colours it may
    // still hold.
    if (!parsed)
        throw std::runtime_error(
            common::format("colour file {} cannot be read: {}", file, parsed.description()));
    pugi::xml_node root = document.child("root");
    if (!root)
        root = document.append_child("root");
    for (pugi::xml_node face = root.child("facecolor"); face; face = face.next_sibling("facecolor")) {
        // Read as 64 bits, so that indices above the range of int compare correctly. An entry
        // without an index reads as 0.
        if (face.child("index").text().as_ullong(0) == faceIndex) {
            pugi::xml_node colorNode = face.child("color");
            if (!colorNode)
                colorNode = face.append_child("color");
            colorNode.text().set(color.c_str());
            save(document, file);
            return;
        }
    }
    // The new entry goes to the end, whatever its index: only writeColorFile sorts.
    appendFaceColor(root, faceIndex, color);
    save(document, file);
}

void BodyColorTool::ChangeFaceColorInColorFile(std::uint32_t bodyId, std::uint32_t faceIndex, std::string color)
{
    ChangeFaceColorInColorFile(elementOf(bodyId), faceIndex, std::move(color));
}

} // namespace vtl::geometry
