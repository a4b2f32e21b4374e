#pragma once

#include "visual/Box.h"

#include "rob/Pos.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vtl::visual {

struct Color
{
    float c[4] = {0, 0, 0, 0};
    Color() = default;
    Color(float r, float g, float b, float a) : c{r, g, b, a} {}
    float operator[](unsigned i) const { return c[i]; }
    float& operator[](unsigned i) { return c[i]; }
    static constexpr unsigned size() { return 4; }
};

// A triangle list in memory before it is uploaded. Normals and colours are
// either absent or one per vertex.
class Mesh
{
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    const std::string& getName() const { return name; }
    void setName(std::string n) { name = std::move(n); }

    // Adding a vertex forgets the cached bounds, so they always cover every vertex.
    void addVertex(float x, float y, float z) { addVertex(rob::PosTemplate<float>(x, y, z)); }
    void addVertex(const rob::PosTemplate<float>& p)
    {
        vertices.push_back(p);
        markChanged();
    }
    void addNormal(float x, float y, float z) { addNormal({x, y, z}); }
    void addNormal(const std::array<float, 3>& n)
    {
        normals.push_back(n);
        ++changeStamp;
    }
    void addColor(float r, float g, float b)
    {
        colors.push_back({r, g, b});
        ++changeStamp;
    }
    void addIndex(std::uint32_t i)
    {
        indices.push_back(i);
        ++changeStamp;
    }

    // Counts the changes made through the functions above; code that edits
    // the public lists directly calls markChanged, so that nothing derived
    // from the old contents is used again.
    std::uint64_t getChangeStamp() const { return changeStamp; }
    void markChanged()
    {
        ++changeStamp;
        boundingBoxValid = false;
    }

    // What a consumer derived from the mesh (a search tree, say), kept with
    // it: the data for `kind` while the mesh is as it was when the data was
    // kept, else null. It goes with the mesh; a copy starts without it.
    std::shared_ptr<const void> findDerived(const void* kind) const
    {
        std::lock_guard lock(derived.mutex);
        return derived.kind == kind && derived.state == state() ? derived.data : nullptr;
    }
    void keepDerived(const void* kind, std::shared_ptr<const void> data) const
    {
        std::lock_guard lock(derived.mutex);
        derived.kind = kind;
        derived.state = state();
        derived.data = std::move(data);
    }

    const rob::PosTemplate<float>& getVertex(unsigned i) const
    {
        assert(i < vertices.size());
        return vertices[i];
    }
    const std::array<float, 3>& getNormal(unsigned i) const
    {
        assert(i < normals.size());
        return normals[i];
    }
    const std::array<float, 3>& getColor(unsigned i) const { return colors[i]; }
    std::uint32_t getIndex(unsigned i) const
    {
        assert(i < indices.size());
        return indices[i];
    }
    std::size_t getVertexCount() const { return vertices.size(); }
    std::size_t getIndexCount() const { return indices.size(); }
    std::size_t getTriangleCount() const { return indices.size() / 3; }
    const std::vector<std::uint32_t>& getIndices() const { return indices; }
    bool hasNormal() const { return !normals.empty(); }
    bool hasColor() const { return !colors.empty(); }

    const Box& getBoundingBox() const
    {
        if (!boundingBoxValid) {
            boundingBox = Box();
            for (const auto& v : vertices)
                boundingBox.addPoint(v);
            boundingBoxValid = true;
        }
        return boundingBox;
    }

    std::vector<rob::PosTemplate<float>> vertices;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::array<float, 3>> colors;
    std::vector<std::uint32_t> indices;

private:
    // The stamp, and what shows an edit of the lists that did not bump it.
    struct State
    {
        std::uint64_t stamp = 0;
        std::size_t vertexCount = 0, indexCount = 0;
        const void* vertexData = nullptr;
        const void* indexData = nullptr;
        bool operator==(const State&) const = default;
    };
    State state() const { return {changeStamp, vertices.size(), indices.size(), vertices.data(), indices.data()}; }

    struct Derived
    {
        Derived() = default;
        Derived(const Derived&) {}
        Derived& operator=(const Derived&)
        {
            std::lock_guard lock(mutex);
            kind = nullptr;
            data.reset();
            return *this;
        }
        std::mutex mutex;
        const void* kind = nullptr;
        State state;
        std::shared_ptr<const void> data;
    };

    std::string name;
    mutable Box boundingBox;
    mutable bool boundingBoxValid = false;
    std::uint64_t changeStamp = 0;
    mutable Derived derived;
};

// Two lines for diagnostics: "Vertex number: " and the vertex count, then
// "Triangle number: " and the index count over three.
std::ostream& operator<<(std::ostream& out, const Mesh& mesh);

// A mesh with one RGBA paint colour per vertex, uploaded in its own buffer.
class PaintMesh : public Mesh
{
public:
    PaintMesh() = default;
    explicit PaintMesh(std::string name) : Mesh(std::move(name)) {}

    void addColor(float r, float g, float b) { paintColors.emplace_back(r, g, b, 0.0f); }
    const Color& color(unsigned i) const { return paintColors[i]; }
    void setColor(unsigned i, const Color& c)
    {
        paintColors[i] = c;
        changedColorIndexes.push_back(i);
    }
    std::vector<std::uint32_t>& getChangedColorIndexes() { return changedColorIndexes; }
    bool hasColor() const { return !paintColors.empty(); }

private:
    std::vector<Color> paintColors;
    std::vector<std::uint32_t> changedColorIndexes;
};

} // namespace vtl::visual
