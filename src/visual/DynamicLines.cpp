/*
 * Keeps line points in memory and copies them to an OGRE vertex buffer on request. Changing a
 * point only sets the dirty flag; update() then sizes the buffer through reserveVertexBuffer() and
 * writes all points anew. The base class owns the render operation's data and the capacity rule,
 * the derived class the points and the vertex layout.
 */
#include "visual/DynamicLines.h"
#include "visual/Drawable.h"

#include <Ogre.h>

#include <cassert>
#include <stdexcept>
#include <string>
#include <cmath>

namespace vtl::visual {

DynamicRenderable::DynamicRenderable() = default;

DynamicRenderable::~DynamicRenderable()
{
    // Both were allocated by setupRenderOp(); without indices indexData is null and the delete
    // does nothing.
    delete mRenderOp.vertexData;
    delete mRenderOp.indexData;
}

std::uint64_t DynamicRenderable::NextCapacity(std::uint64_t capacity, std::uint64_t count)
{
    // From 0, a count of 5 goes 1, 2, 4, 8. From 16, a count of 3 halves to 8 and then 4, where 3
    // is no longer below half. A count of exactly half keeps the capacity, and a count of 0 ends
    // at 1, so the result is never 0.
    std::uint64_t next = capacity;
    if (count > capacity || capacity == 0) {
        if (next == 0)
            next = 1;
        while (next < count)
            next *= 2;
    } else if (count < capacity / 2) {
        while (count < next / 2)
            next /= 2;
    }
    return next;
}

void DynamicRenderable::setupRenderOp(RenderOpType type, bool useIndices)
{
    opType = type;
    switch (type) {
    case RenderOpType::PointList:
        mRenderOp.operationType = Ogre::RenderOperation::OT_POINT_LIST;
        break;
    case RenderOpType::LineList:
        mRenderOp.operationType = Ogre::RenderOperation::OT_LINE_LIST;
        break;
    case RenderOpType::LineStrip:
        mRenderOp.operationType = Ogre::RenderOperation::OT_LINE_STRIP;
        break;
    default:
        assert(0 && "unknown render operation type");
    }
    // Allocates on each call, so call it once per object. It must run from a derived constructor:
    // declareVertexLayout() is pure virtual and has no override yet while the base is being
    // constructed.
    mRenderOp.vertexData = new Ogre::VertexData();
    mRenderOp.useIndexes = useIndices;
    if (useIndices)
        mRenderOp.indexData = new Ogre::IndexData();
    vertexCapacity = 0;
    indexCapacity = 0;
    declareVertexLayout();
    setRenderQueueGroup(60);
}

void DynamicRenderable::reserveVertexBuffer(std::uint64_t count)
{
    const std::uint64_t next = NextCapacity(vertexCapacity, count);
    // A new buffer starts without the old vertices, so the caller has to write all of them after
    // this call.
    if (next != vertexCapacity) {
        vertexCapacity = next;
        Ogre::VertexData* data = mRenderOp.vertexData;
        auto buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
            data->vertexDeclaration->getVertexSize(0), vertexCapacity, Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY,
            false);
        data->vertexBufferBinding->setBinding(0, buffer);
    }
    // The count, not the capacity, is what gets drawn: 5 points in a buffer of 8 leave the last 3
    // places unused.
    mRenderOp.vertexData->vertexCount = count;
}

Ogre::Real DynamicRenderable::getBoundingRadius() const
{
    return std::sqrt(std::max(mBox.getMaximum().squaredLength(), mBox.getMinimum().squaredLength()));
}

Ogre::Real DynamicRenderable::getSquaredViewDepth(const Ogre::Camera* camera) const
{
    const Ogre::Vector3 centre = mBox.getMinimum() + (mBox.getMaximum() - mBox.getMinimum()) * 0.5f;
    return camera->getDerivedPosition().squaredDistance(centre);
}

DynamicLines::DynamicLines(RenderOpType type)
{
    setupRenderOp(type, false);
    dirty = true;
}

void DynamicLines::declareVertexLayout()
{
    // One position of three floats from offset 0. The writes in update() follow this layout, so
    // the two must change together.
    mRenderOp.vertexData->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
}

void DynamicLines::addPoint(float x, float y, float z)
{
    // OGRE's bounds assert on what is not a number: a path or envelope point
    // from a program or a document is refused here.
    if (!Drawable(rob::PosTemplate<float>(x, y, z)))
        throw std::invalid_argument("a line point that is not finite or lies beyond ±1e9 mm cannot be drawn");
    points.emplace_back(x, y, z);
    dirty = true;
}

void DynamicLines::setPoint(unsigned index, const rob::PosTemplate<float>& p)
{
    // Both checks come before the write, so a refused call leaves the points and the dirty flag as
    // they were.
    if (index >= points.size())
        throw std::out_of_range("line point " + std::to_string(index) + " of " + std::to_string(points.size()));
    if (!Drawable(p))
        throw std::invalid_argument("a line point that is not finite or lies beyond ±1e9 mm cannot be drawn");
    points[index] = p;
    dirty = true;
}

void DynamicLines::clear()
{
    points.clear();
    dirty = true;
}

void DynamicLines::update()
{
    if (!dirty || points.size() < 2)
        return;
    Box fresh;
    // Must precede getBuffer(), as it may bind a different buffer.
    reserveVertexBuffer(points.size());
    auto buffer = mRenderOp.vertexData->vertexBufferBinding->getBuffer(0);
    auto* out = static_cast<float*>(buffer->lock(Ogre::HardwareBuffer::HBL_NORMAL));
    for (const auto& p : points) {
        *out++ = p.x;
        *out++ = p.y;
        *out++ = p.z;
        mBox.merge(Ogre::Vector3(p.x, p.y, p.z));
        fresh.addPoint(p);
    }
    buffer->unlock();
    // Lines not yet attached to a node have none to notify.
    if (getParentSceneNode())
        getParentSceneNode()->needUpdate();
    fresh.expand();
    box = fresh;
    dirty = false;
}

} // namespace vtl::visual
