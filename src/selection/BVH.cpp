/*
 * Finds the primitives that a ray, triangle, segment or box may touch, using a binary tree of
 * bounding boxes. PrimitiveContainer owns the primitives; buildTree has a BVHBuilder sort the
 * enabled ones into nodes that live in the tree's Arena. A query then walks the tree for
 * candidates by box alone, and the container asks those candidates for the exact answer. The tree
 * holds copies of the boxes and plain pointers to the primitives, so it has to be rebuilt after
 * primitives are added, removed, moved or switched on or off, and before the next query.
 */
#include "selection/BVH.h"

#include "visual/Camera.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace vtl::selection {

// --- Arena -------------------------------------------------------------------

namespace {

constexpr std::size_t headerSize = sizeof(std::uint64_t);

// Rounds v up to a multiple of a, which must be a power of two for the mask to work: 13 with a = 8
// gives 20 & ~7 = 16.
std::uintptr_t alignUp(std::uintptr_t v, std::size_t a) { return (v + a - 1) & ~(std::uintptr_t(a) - 1); }

} // namespace

Arena::Block* Arena::makeBlock(std::size_t size)
{
    auto* data = static_cast<std::byte*>(std::malloc(size));
    if (!data)
        throw std::bad_alloc();
    return new Block{data, 0, size, nullptr};
}

Arena::Arena() : firstBlock(makeBlock(blockSize)), currentBlock(firstBlock) {}

// Frees the raw blocks without running destructors of the objects in them, so whatever is placed
// here must not own anything outside the arena.
Arena::~Arena()
{
    for (Block* block = firstBlock; block;) {
        Block* next = block->next;
        std::free(block->data);
        delete block;
        block = next;
    }
}

// Offsets are aligned as addresses, so alignments above malloc's own hold
// too; a block opened for a large request has room for its header, the
// padding and the bytes.
void* Arena::do_allocate(std::size_t bytes, std::size_t alignment)
{
    // Gives the offset of the payload and leaves at least headerSize bytes free before it. In a
    // block at a multiple of 16 with nothing used, alignment 16 gives offset 16, with the header
    // in bytes 8 to 15. If 24 bytes are taken, used becomes 40, and a request with alignment 8
    // then lands at 48.
    auto offsetIn = [&](const Block* block) {
        const auto base = reinterpret_cast<std::uintptr_t>(block->data);
        return alignUp(base + block->used + headerSize, alignment) - base;
    };
    std::size_t offset = offsetIn(currentBlock);
    if (offset + bytes > currentBlock->size) {
        // The rest of the old block is given up: allocation goes on in the new one only. Linking
        // it behind the old block is what lets the destructor find it.
        Block* block = makeBlock(std::max(bytes + headerSize + std::max(alignment, headerSize), blockSize));
        currentBlock->next = block;
        currentBlock = block;
        offset = offsetIn(block);
    }
    const std::uint64_t size = bytes;
    // Written with memcpy because the header's address need not be aligned for a 64-bit integer.
    std::memcpy(currentBlock->data + offset - headerSize, &size, headerSize);
    currentBlock->used = offset + bytes;
    return currentBlock->data + offset;
}

Arena::BlockView Arena::current() const
{
    return {currentBlock->data, currentBlock->size, std::size_t(currentBlock->used)};
}

std::size_t Arena::blockCount() const
{
    std::size_t n = 0;
    for (const Block* b = firstBlock; b; b = b->next)
        ++n;
    return n;
}

// --- Nodes -------------------------------------------------------------------

BVHInnerNode::BVHInnerNode(BVHNode* left, BVHNode* right, std::uint32_t axis)
    : BVHNode(0), leftChild(left), rightChild(right), partitionAxis(axis)
{
    assert(partitionAxis < 3 && "partitionAxis < 3");
    // The children must be complete by now, since their boxes are read here and not again later.
    box = left->box;
    box.addBox(right->box);
}

void BVHInnerNode::collectPrimitives(std::vector<BVHPrimitive*>& out) const
{
    leftChild->collectPrimitives(out);
    rightChild->collectPrimitives(out);
}

void BVHLeaf::collectPrimitives(std::vector<BVHPrimitive*>& out) const
{
    out.insert(out.end(), primitives.begin(), primitives.begin() + count);
}

// --- Tree --------------------------------------------------------------------

BVH::BVH() : arena(std::make_unique<Arena>()) {}

// Starts from an empty tree with its own arena and swaps, so the source is left usable and no tree
// is ever without an arena. Creating that arena can throw, hence no noexcept.
BVH::BVH(BVH&& other) : BVH() { *this = std::move(other); }

// Root and arena are swapped together because the nodes lie in the arena. The source leaves with
// the old tree and frees it when it is destroyed.
BVH& BVH::operator=(BVH&& other) noexcept
{
    if (this != &other) {
        std::swap(root, other.root);
        std::swap(arena, other.arena);
    }
    return *this;
}

BVH::~BVH() { assert(arena && "arena"); }

namespace {

// The visit stack: inline for the depths of real trees, spilling to the heap
// for deeper ones.
class NodeStack
{
public:
    // Entries 0 to 63 go inline, the 65th push is the first to reach the heap. As entries leave in
    // reverse order, `spill` holds exactly those above 64.
    void push(const BVHNode* node)
    {
        if (size < inlineNodes.size())
            inlineNodes[size] = node;
        else
            spill.push_back(node);
        ++size;
    }
    // Must not be called on an empty stack: size would wrap around. It is lowered first so that it
    // indexes the top entry.
    const BVHNode* pop()
    {
        --size;
        if (size < inlineNodes.size())
            return inlineNodes[size];
        const BVHNode* node = spill.back();
        spill.pop_back();
        return node;
    }
    bool empty() const { return size == 0; }

private:
    std::array<const BVHNode*, 64> inlineNodes;
    std::vector<const BVHNode*> spill;
    std::size_t size = 0;
};

// Depth first over the nodes whose boxes pass `test` (given a box's minimum
// and maximum corners); at an inner node the left child goes first when
// `leftFirst(axis)` says so.
template <typename Test, typename LeftFirst>
std::size_t walk(const BVHNode* root, Test&& test, LeftFirst&& leftFirst, std::vector<BVHPrimitive*>& hits)
{
    if (!root)
        return 0;
    // Counts every node taken from the stack, including those whose box fails the test. That
    // number is the return value; the hits are appended to what `hits` already holds.
    std::size_t visited = 0;
    NodeStack stack;
    stack.push(root);
    while (!stack.empty()) {
        const BVHNode* node = stack.pop();
        ++visited;
        if (!test(node->box.min, node->box.max))
            continue;
        if (node->isLeaf()) {
            const auto* leaf = static_cast<const BVHLeaf*>(node);
            // Tests the bounds copied into the leaf, so a primitive that misses is never
            // dereferenced.
            for (std::uint32_t i = 0; i < leaf->count; ++i)
                if (test(leaf->bounds[i].min, leaf->bounds[i].max))
                    hits.push_back(leaf->primitives[i]);
            continue;
        }
        const auto* inner = static_cast<const BVHInnerNode*>(node);
        // The child pushed last is popped first, so the preferred one goes second. The order
        // changes the sequence of the hits, not which ones are found.
        if (leftFirst(inner->partitionAxis)) {
            stack.push(inner->rightChild);
            stack.push(inner->leftChild);
        } else {
            stack.push(inner->leftChild);
            stack.push(inner->rightChild);
        }
    }
    return visited;
}

} // namespace

// At a node split by position the left child has the lower centres, so a ray with a positive
// direction on that axis visits it first. The walk does not stop at a hit: it collects all boxes
// within the limit.
std::size_t BVH::rayQuery(const visual::Ray& ray, std::vector<BVHPrimitive*>& hits) const
{
    const rob::Posf origin = ray.origin;
    const rob::Vec3Template<float> direction = ray.direction;
    const float limit = ray.limit;
    return walk(
        root, [&](const rob::Posf& lo, const rob::Posf& hi) { return visual::Box::SlabHit(lo, hi, origin, direction,
                                                                                          limit); },
        [&](std::uint32_t axis) { return direction[axis] > 0; }, hits);
}

// The sign of the triangle's normal on the split axis picks the child to visit first. This matters
// to the triangle version of sense, which takes the first hit it gets.
std::size_t BVH::triangleQuery(const rob::TriangleTemplate<float>& triangle, std::vector<BVHPrimitive*>& hits) const
{
    const rob::Vec3Template<float> normal = (triangle.p2 - triangle.p1).cross(triangle.p3 - triangle.p1);
    return walk(
        root,
        [&](const rob::Posf& lo, const rob::Posf& hi) { return visual::Box(lo.x, lo.y, lo.z, hi.x, hi.y,
                                                                           hi.z).intersect(triangle); },
        [&](std::uint32_t axis) { return normal[axis] > 0; }, hits);
}

// Treats the segment as a ray from its start with its length as the limit. An empty tree returns
// before direction and length are worked out.
std::size_t BVH::lineQuery(const rob::LineTemplate<float>& segment, std::vector<BVHPrimitive*>& hits) const
{
    if (!root)
        return 0;
    const rob::Vec3Template<float> direction = segment.getDirection();
    const float length = segment.getLength();
    return walk(
        root,
        [&](const rob::Posf& lo, const rob::Posf& hi) { return visual::Box::SlabHit(lo, hi, segment.start, direction,
                                                                                    length); },
        [&](std::uint32_t axis) { return direction[axis] > 0; }, hits);
}

std::size_t BVH::boxQuery(const visual::Box& box, std::vector<BVHPrimitive*>& hits) const
{
    return walk(
        root,
        [&](const rob::Posf& lo, const rob::Posf& hi) {
            // Two boxes overlap when they do so on all three axes. The comparisons are inclusive,
            // so a box ending at x = 10 meets one that starts at x = 10.
            return hi.x >= box.min.x && box.max.x >= lo.x && hi.y >= box.min.y && box.max.y >= lo.y
                && hi.z >= box.min.z && box.max.z >= lo.z;
        },
        [](std::uint32_t) { return true; }, hits);
}

// --- Container ---------------------------------------------------------------

PrimitiveContainer::~PrimitiveContainer()
{
    for (BVHPrimitive* p : primitives)
        delete p;
}

// Takes ownership, so the same pointer must not be added twice: the destructor would delete it
// twice. Queries find it only after the next buildTree.
void PrimitiveContainer::add(BVHPrimitive* primitive) { primitives.push_back(primitive); }

// Gives ownership back to the caller without deleting. The tree keeps its pointer until buildTree
// runs, so rebuild before querying or deleting the primitive.
void PrimitiveContainer::remove(BVHPrimitive* primitive)
{
    const auto it = std::find(primitives.begin(), primitives.end(), primitive);
    assert(it != primitives.end());
    if (it != primitives.end())
        primitives.erase(it);
}

// The assignment swaps, so the old nodes go with the temporary at the end of this statement.
void PrimitiveContainer::buildTree() { tree = BVHBuilder(primitives).build(); }

namespace {

// The nearest hit among the candidates; ties keep the earlier one.
template <typename Ask>
Result nearest(const std::vector<BVHPrimitive*>& candidates, Ask&& ask)
{
    Result result;
    for (BVHPrimitive* p : candidates) {
        Result r = ask(*p);
        if (r.hit && result.depth > r.depth)
            result = std::move(r);
    }
    return result;
}

} // namespace

// Box hits are only candidates; each is asked for its exact hit and the one of least depth wins.
Result PrimitiveContainer::select(const visual::Ray& ray) const
{
    std::vector<BVHPrimitive*> hits;
    tree.rayQuery(ray, hits);
    return nearest(hits, [&](BVHPrimitive& p) { return p.select(ray); });
}

Result PrimitiveContainer::sense(const rob::TriangleTemplate<float>& triangle) const
{
    std::vector<BVHPrimitive*> hits;
    tree.triangleQuery(triangle, hits);
    // Any contact will do here, so the search ends at the first one and no depths are compared.
    for (BVHPrimitive* p : hits) {
        Result r = p->sense(triangle);
        if (r.hit)
            return r;
    }
    return {};
}

Result PrimitiveContainer::sense(const rob::LineTemplate<float>& segment) const
{
    std::vector<BVHPrimitive*> hits;
    tree.lineQuery(segment, hits);
    return nearest(hits, [&](BVHPrimitive& p) { return p.sense(segment); });
}

void PrimitiveContainer::query(const visual::Box& box, Visitor visitor) const
{
    std::vector<BVHPrimitive*> hits;
    tree.boxQuery(box, hits);
    for (BVHPrimitive* p : hits)
        p->query(box, visitor);
}

// --- Builder -----------------------------------------------------------------

BVH BVHBuilder::build()
{
    BVH tree;
    if (primitives.empty())
        return tree;
    indices.clear();
    indices.reserve(primitives.size());
    refs.clear();
    // `indices` and `refs` run in parallel and skip disabled primitives. Later steps reorder these
    // two only; the caller's list keeps its order.
    for (std::uint32_t i = 0; i < primitives.size(); ++i) {
        if (!primitives[i]->enabled)
            continue;
        indices.push_back(i);
        const visual::Box& b = primitives[i]->box;
        refs.push_back({b.min, b.max, rob::Posf((b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2,
                                                (b.min.z + b.max.z) / 2)});
    }
    // With everything disabled the root stays null, which queries read as an empty tree. buildNode
    // would throw on an empty range.
    if (indices.empty())
        return tree;
    tree.root = buildNode(*tree.arena, 0, std::uint32_t(indices.size()));
    return tree;
}

void BVHBuilder::swap(std::uint32_t i, std::uint32_t j)
{
    std::swap(indices[i], indices[j]);
    std::swap(refs[i], refs[j]);
}

// Chooses the axis on which the centres spread most, then the cheapest of seven cuts between eight
// equal buckets along it.
BVHBuilder::SplitPlan BVHBuilder::planSplit(std::uint32_t start, std::uint32_t end) const
{
    SplitPlan plan;
    rob::Posf lo = refs[start].centre, hi = lo;
    for (std::uint32_t i = start + 1; i < end; ++i) {
        const rob::Posf& c = refs[i].centre;
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    const visual::Box centroids(lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
    plan.axis = centroids.maxDim();
    const unsigned axis = plan.axis;
    const float width = centroids.getExtent(axis) / 8;
    // Below a spread of 40 the range is simply halved in its present order. This also covers
    // centres that all coincide, where the width would be 0 and the division below would fail.
    if (width < 5) {
        plan.halved = true;
        return plan;
    }

    // Buckets by centre along the axis; a bucket's box is the union of its
    // primitives' boxes.
    struct BucketInfo
    {
        std::uint32_t count = 0;
        // The box starts inside out, so the first add replaces both corners whatever its values.
        rob::Posf min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                      std::numeric_limits<float>::max()};
        rob::Posf max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                -std::numeric_limits<float>::max()};
        void add(const rob::Posf& a, const rob::Posf& b)
        {
            min = {std::min(min.x, a.x), std::min(min.y, a.y), std::min(min.z, a.z)};
            max = {std::max(max.x, b.x), std::max(max.y, b.y), std::max(max.z, b.z)};
        }
        float area() const
        {
            const float dx = max.x - min.x, dy = max.y - min.y, dz = max.z - min.z;
            return 2 * dx * dy + 2 * dx * dz + 2 * dy * dz;
        }
    };
    std::array<BucketInfo, 8> bucketInfo;
    const float origin = lo[axis];
    for (std::uint32_t i = start; i < end; ++i) {
        // With origin 0 and width 10, a centre at 35 falls into bucket 3. The highest centre, at
        // 80, computes to 8 and is clamped into bucket 7.
        const int b = std::clamp(int((refs[i].centre[axis] - origin) / width), 0, 7);
        ++bucketInfo[b].count;
        bucketInfo[b].add(refs[i].min, refs[i].max);
    }

    // Sweeps from both sides give the left and right unions of every split.
    std::array<BucketInfo, 7> left, right;
    BucketInfo sweep;
    for (unsigned i = 0; i < 7; ++i) {
        if (bucketInfo[i].count) {
            sweep.count += bucketInfo[i].count;
            sweep.add(bucketInfo[i].min, bucketInfo[i].max);
        }
        left[i] = sweep;
    }
    sweep = BucketInfo();
    // left[i] covers buckets 0 to i and right[i] covers i + 1 to 7, hence the shifted index in
    // this downward sweep.
    for (unsigned i = 7; i > 0; --i) {
        if (bucketInfo[i].count) {
            sweep.count += bucketInfo[i].count;
            sweep.add(bucketInfo[i].min, bucketInfo[i].max);
        }
        right[i - 1] = sweep;
    }
    for (unsigned i = 0; i < 7; ++i) {
        assert(left[i].count + right[i].count == end - start && "leftCounts[i] + rightCounts[i] == primNum");
        // Cost is surface area times count, summed over both sides: 3 primitives in area 100 and 5
        // in area 50 cost 550. A cut with an empty side gets the maximum, which also keeps area()
        // away from an inside-out box.
        plan.costs[i] = left[i].count == 0 || right[i].count == 0
            ? std::numeric_limits<float>::max()
            : left[i].area() * float(left[i].count) + right[i].area() * float(right[i].count);
    }
    for (unsigned i = 1; i < 7; ++i)
        if (plan.costs[i] < plan.costs[plan.best])
            plan.best = i;
    // The upper edge of the best bucket: best 3 with origin 0 and width 10 gives 40, so buckets 0
    // to 3 go left.
    plan.splitPos = origin + width * float(plan.best + 1);
    return plan;
}

// Builds the node for the half-open range [start, end), children before parent because the
// parent's box is their union. A range that fits into one leaf ends the recursion.
BVHNode* BVHBuilder::buildNode(Arena& arena, std::uint32_t start, std::uint32_t end)
{
    const std::uint32_t primNum = end - start;
    if (primNum == 0)
        throw std::runtime_error("prim num = 0");
    std::pmr::polymorphic_allocator<std::byte> alloc(&arena);
    if (primNum <= BVHLeaf::capacity) {
        auto* leaf = alloc.new_object<BVHLeaf>();
        leaf->count = primNum;
        rob::Posf lo = refs[start].min, hi = refs[start].max;
        for (std::uint32_t i = 0; i < primNum; ++i) {
            const Ref& ref = refs[start + i];
            // `indices` leads back from the sorted position to the caller's list.
            leaf->primitives[i] = primitives[indices[start + i]];
            leaf->bounds[i] = {ref.min, ref.max};
            lo = {std::min(lo.x, ref.min.x), std::min(lo.y, ref.min.y), std::min(lo.z, ref.min.z)};
            hi = {std::max(hi.x, ref.max.x), std::max(hi.y, ref.max.y), std::max(hi.z, ref.max.z)};
        }
        leaf->box.set(lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
        return leaf;
    }

    const SplitPlan plan = planSplit(start, end);
    std::uint32_t mid = start + primNum / 2;
    if (!plan.halved) {
        std::uint32_t i = start, j = end - 1;
        for (;;) {
            // Partitions in place: i stops at a centre that belongs right, j at one that belongs
            // left, and the two are swapped. The bounds keep both inside the range; for j they
            // also prevent an unsigned wrap below 0.
            while (i < end - 1 && centre(i, plan.axis) < plan.splitPos)
                ++i;
            while (j > start && centre(j, plan.axis) >= plan.splitPos)
                --j;
            if (i >= j)
                break;
            swap(i, j);
            ++i;
            --j;
        }
        mid = i;
        // Both halves need at least one primitive, since an empty one would make the recursion
        // throw.
        if (mid == start)
            mid = start + 1;
        else if (mid == end)
            mid = end - 1;
    }
    BVHNode* left = buildNode(arena, start, mid);
    BVHNode* right = buildNode(arena, mid, end);
    // The axis is stored after plain halving too; there it only steers the visiting order.
    return alloc.new_object<BVHInnerNode>(left, right, plan.axis);
}

} // namespace vtl::selection
