#pragma once

#include "visual/Mesh.h"
#include "visual/Visual.h"

#include <cstdint>
#include <vector>

namespace Ogre {
class Entity;
}

namespace vtl::visual {

// The paint a spray leaves on a mesh or solid body: a finer copy of the
// body's surface drawn over it, one colour per vertex, shown only where its
// coverage is set. One layer serves every spray that paints the body; it
// counts them by their ids.
class PaintVisual : public Visual
{
public:
    // Makes nothing, with a warning, when the body gives nothing to paint on.
    static void Build(Visual* parent, std::uint32_t sprayId);
    // A copy shows the same paint: it shares the node, the entity and the
    // mesh of its source and is marked copied, so that only the source
    // frees them.
    PaintVisual(const PaintVisual& other);
    PaintVisual& operator=(const PaintVisual& other);
    ~PaintVisual() override;

    void setMesh(PaintMesh* paint) { mesh = paint; }
    PaintMesh* getMesh() const { return mesh; }
    void setPaintColor(float r, float g, float b) { paintColor = Color(r, g, b, 255); }
    Color& getPaintColor() { return paintColor; }
    // Wipes every vertex's coverage, keeping its colour, and uploads it.
    void reset();

    void addSprayRef(std::uint32_t id) { sprayRefs.push_back(id); }
    void removeSprayRef(std::uint32_t id);
    std::uint32_t getSprayRefsCount() const { return std::uint32_t(sprayRefs.size()); }

protected:
    PaintVisual(Visual* parent, std::uint32_t sprayId);

private:
    std::vector<std::uint32_t> sprayRefs;
    // Registered with, and owned by, the mesh manager.
    PaintMesh* mesh = nullptr;
    Ogre::Entity* entity = nullptr;
    Color paintColor{0, 0, 0, 255};
};

} // namespace vtl::visual
