/*
 * Builds meshes in memory, either from a list of triangles, with one flat normal per face, or from
 * text laid out with a fixed glyph table.
 */
#include "visual/MeshManager.h"

#include <vector>

namespace vtl::visual {

namespace {

struct Glyph
{
    float advance;
    std::vector<float> vertices;  // x, y pairs in glyph units
    std::vector<std::uint32_t> triangles;
};

// Filled on the first call and shared afterwards. Entry 0 is character 33, so codes 33 to 126 need
// 94 entries.
const std::vector<Glyph>& glyphs()
{
    static const std::vector<Glyph> table = {
#include "GlyphTable.inc"
    };
    return table;
}

} // namespace

std::unique_ptr<Mesh> MeshManager::CreateMesh(std::string name, const std::vector<rob::PosTemplate<float>>& points,
                                              const std::vector<std::uint32_t>& indices)
{
    auto mesh = std::make_unique<Mesh>(std::move(name));
    // Corners are not shared, so that each face keeps its own normal: two triangles over four
    // points give six vertices. One or two leftover indices are ignored, and an index out of range
    // throws from at().
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto& a = points.at(indices[i]);
        const auto& b = points.at(indices[i + 1]);
        const auto& c = points.at(indices[i + 2]);
        for (std::size_t k = 0; k < 3; ++k)
            mesh->addIndex(std::uint32_t(i + k));
        mesh->addVertex(a);
        mesh->addVertex(b);
        mesh->addVertex(c);
        const auto n = (b - a).cross(c - b);
        for (int k = 0; k < 3; ++k)
            mesh->addNormal(n.x, n.y, n.z);
    }
    return mesh;
}

std::unique_ptr<Mesh> MeshManager::CreateTextMesh(std::string text, double)
{
    auto mesh = std::make_unique<Mesh>(text);
    float x = 0;
    float y = 0;
    std::uint32_t base = 0;
    // Unsigned, so bytes above 127 do not turn negative; they and other control characters are
    // skipped without advancing.
    for (unsigned char c : text) {
        if (c == 10) {
            y -= 1.4f;
            x = 0;
        } else if (c == 32) {
            x += 0.4f;
        } else if (c >= 33 && c <= 126) {
            const Glyph& glyph = glyphs()[c - 33];
            const std::size_t count = glyph.vertices.size() / 2;
            for (std::size_t i = 0; i < count; ++i) {
                mesh->addVertex(glyph.vertices[2 * i] + x, glyph.vertices[2 * i + 1] + y, 0);
                mesh->addNormal(0, 0, 1);
            }
            for (std::uint32_t index : glyph.triangles)
                mesh->addIndex(index + base);
            // Glyph indices start at 0: after a glyph with 4 vertices, the next one's index 0
            // becomes 4.
            base += std::uint32_t(count);
            x += glyph.advance;
        }
    }
    return mesh;
}

} // namespace vtl::visual
