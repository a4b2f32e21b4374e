#pragma once

#include "visual/Box.h"

#include "rob/Pos.h"

#include <OgreSimpleRenderable.h>

#include <cstdint>
#include <vector>

namespace vtl::visual {

enum class RenderOpType : std::int32_t { PointList = 0, LineList = 1, LineStrip = 2 };

// A renderable whose vertex buffer is refilled on demand and reused while big
// enough: capacities are powers of two, doubled to fit and halved while the
// count stays below half.
class DynamicRenderable : public Ogre::SimpleRenderable
{
public:
    DynamicRenderable();
    ~DynamicRenderable() override;

    Ogre::Real getBoundingRadius() const override;
    Ogre::Real getSquaredViewDepth(const Ogre::Camera* camera) const override;
    std::uint64_t getVertexCapacity() const { return vertexCapacity; }

    // The capacity a buffer of `capacity` vertices gets for `count` vertices.
    static std::uint64_t NextCapacity(std::uint64_t capacity, std::uint64_t count);

protected:
    void setupRenderOp(RenderOpType type, bool useIndices);
    void reserveVertexBuffer(std::uint64_t count);
    virtual void declareVertexLayout() = 0;

    RenderOpType opType = RenderOpType::LineList;
    std::uint64_t vertexCapacity = 0;
    std::uint64_t indexCapacity = 0;
};

// Points joined as a line list or strip, uploaded by update().
class DynamicLines : public DynamicRenderable
{
public:
    explicit DynamicLines(RenderOpType type = RenderOpType::LineList);

    void addPoint(float x, float y, float z);
    void setPoint(unsigned index, const rob::PosTemplate<float>& p);
    std::size_t getNumPoints() const { return points.size(); }
    const std::vector<rob::PosTemplate<float>>& getPoints() const { return points; }
    RenderOpType getOperationType() const { return opType; }
    void clear();
    // Refills the buffer when the points changed and at least two are held.
    void update();
    bool isDirty() const { return dirty; }

protected:
    void declareVertexLayout() override;

private:
    Box box;
    std::vector<rob::PosTemplate<float>> points;
    bool dirty = true;
};

} // namespace vtl::visual
