#pragma once

#include "selection/Result.h"

#include "visual/Box.h"

#include "rob/Line.h"
#include "rob/Triangle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

namespace vtl::visual {
struct Ray;
}

namespace vtl::selection {

// Bump allocation in a chain of blocks of at least 4096 bytes; nothing is
// given back before the arena dies.
class Arena : public std::pmr::memory_resource
{
public:
    static constexpr std::size_t blockSize = 4096;

    Arena();
    ~Arena() override;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // The block that serves allocations, for inspection.
    struct BlockView
    {
        const std::byte* data;
        std::size_t size;
        std::size_t used;
    };
    BlockView current() const;
    std::size_t blockCount() const;

protected:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource&) const noexcept override { return false; }

private:
    struct Block
    {
        std::byte* data = nullptr;
        std::uint64_t used = 0;
        std::size_t size = 0;
        Block* next = nullptr;
    };
    static Block* makeBlock(std::size_t size);
    Block* firstBlock = nullptr;
    Block* currentBlock = nullptr;
};

class BVHPrimitive;
class PlaneBoundedVolume;

// A node of a hierarchy; nodes live in their tree's arena and are never
// deleted one by one.
class BVHNode
{
public:
    virtual ~BVHNode() = default;
    bool isLeaf() const { return type == 1; }
    // Every primitive below, left subtree first, leaf primitives in order.
    virtual void collectPrimitives(std::vector<BVHPrimitive*>& out) const = 0;

    std::int32_t type;
    visual::Box box;

protected:
    explicit BVHNode(std::int32_t t) : type(t) {}
};

class BVHInnerNode : public BVHNode
{
public:
    BVHInnerNode(BVHNode* left, BVHNode* right, std::uint32_t axis);
    void collectPrimitives(std::vector<BVHPrimitive*>& out) const override;

    BVHNode* leftChild;
    BVHNode* rightChild;
    std::uint32_t partitionAxis;
};

class BVHLeaf : public BVHNode
{
public:
    static constexpr std::uint32_t capacity = 4;
    BVHLeaf() : BVHNode(1) {}
    void collectPrimitives(std::vector<BVHPrimitive*>& out) const override;

    std::array<BVHPrimitive*, capacity> primitives{};
    std::uint32_t count = 0;
    // The primitives' boxes as they were at the build, beside the pointers,
    // so a leaf visit reads no primitive.
    struct Bounds
    {
        rob::PosTemplate<float> min, max;
    };
    std::array<Bounds, capacity> bounds{};
};

// A bounding-volume hierarchy over axis-aligned boxes. Each query appends
// the primitives whose own boxes pass its test, depth first, near child
// first, and returns the number of nodes it visited.
class BVH
{
public:
    BVH();
    BVH(BVH&& other);
    BVH& operator=(BVH&& other) noexcept;
    BVH(const BVH&) = delete;
    BVH& operator=(const BVH&) = delete;
    ~BVH();

    std::size_t rayQuery(const visual::Ray& ray, std::vector<BVHPrimitive*>& hits) const;
    std::size_t triangleQuery(const rob::TriangleTemplate<float>& triangle, std::vector<BVHPrimitive*>& hits) const;
    std::size_t lineQuery(const rob::LineTemplate<float>& segment, std::vector<BVHPrimitive*>& hits) const;
    std::size_t boxQuery(const visual::Box& box, std::vector<BVHPrimitive*>& hits) const;
    // The enabled primitives of every leaf whose box is inside or partly
    // inside the volume, right child first; primitive boxes are not tested.
    std::size_t volumeQuery(const PlaneBoundedVolume& volume, std::vector<BVHPrimitive*>& hits) const;

    BVHNode* root = nullptr;
    std::unique_ptr<Arena> arena;
};

// A list of owned primitives and the hierarchy over the enabled ones as they
// were at its last build; the owner rebuilds the tree after changing the list.
class PrimitiveContainer
{
public:
    using Visitor = BVHPrimitive::Visitor;

    PrimitiveContainer() = default;
    PrimitiveContainer(const PrimitiveContainer&) = delete;
    PrimitiveContainer& operator=(const PrimitiveContainer&) = delete;
    virtual ~PrimitiveContainer();

    // Takes ownership.
    void add(BVHPrimitive* primitive);
    // Gives ownership back; the tree is not touched.
    void remove(BVHPrimitive* primitive);
    // Builds the tree over the enabled primitives.
    void buildTree();

    // The nearest hit; ties keep the earlier candidate.
    Result select(const visual::Ray& ray) const;
    // The first hit.
    Result sense(const rob::TriangleTemplate<float>& triangle) const;
    // The nearest hit along the segment.
    Result sense(const rob::LineTemplate<float>& segment) const;
    // The query of every primitive whose box overlaps the box.
    void query(const visual::Box& box, Visitor visitor) const;

    std::vector<BVHPrimitive*> primitives;
    BVH tree;
};

// Builds a hierarchy with the surface-area heuristic over eight buckets.
class BVHBuilder
{
public:
    explicit BVHBuilder(std::vector<BVHPrimitive*>& primitives) : primitives(primitives) {}

    BVH build();

    // How the range start..end-1 of `indices` (more than four entries) is
    // split: halved in its current order when the centres spread less than 40
    // units, else at the bucket boundary of least cost. Valid after build.
    struct SplitPlan
    {
        std::uint32_t axis = 0;
        bool halved = false;
        float splitPos = 0;
        std::uint32_t best = 0;
        std::array<float, 7> costs{};
    };
    SplitPlan planSplit(std::uint32_t start, std::uint32_t end) const;

    std::vector<std::uint32_t> indices;

private:
    BVHNode* buildNode(Arena& arena, std::uint32_t start, std::uint32_t end);
    float centre(std::uint32_t i, unsigned axis) const { return refs[i].centre[axis]; }
    void swap(std::uint32_t i, std::uint32_t j);

    // The boxes and centres of the entries of `indices`, kept in step with
    // it, so splitting reads contiguous memory instead of the primitives.
    struct Ref
    {
        rob::PosTemplate<float> min, max, centre;
    };
    std::vector<Ref> refs;

    std::vector<BVHPrimitive*>& primitives;
};

} // namespace vtl::selection
