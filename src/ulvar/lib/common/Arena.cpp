#include "ulvar/lib/common/Arena.h"

#include "ulvar/lib/BaseError.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include <sys/mman.h>

namespace ulvar {

namespace {

constexpr std::string_view kArenaSource = "src/ulvar/lib/common/Arena";
constexpr std::size_t SizeWord = sizeof(std::uint64_t);
// Block buffers start on a page boundary, so an offset rounded up inside a
// block gives an address with the same alignment (up to this value).
constexpr std::size_t MinBufferAlignment = 4096;
constexpr std::size_t HugePage = std::size_t(2) << 20;

std::uintptr_t arenaAlignUp(std::uintptr_t value, std::size_t alignment)
{
    return (value + alignment - 1) & ~static_cast<std::uintptr_t>(alignment - 1);
}

} // namespace

Arena::Arena()
{
    m_first = m_last = newBlock(BlockSize, MinBufferAlignment);
}

Arena::~Arena()
{
    freeAll(true);
}

Arena::Block* Arena::newBlock(std::size_t capacity, std::size_t alignment)
{
    alignment = std::max(alignment, MinBufferAlignment);
    std::byte* buffer = nullptr;
    if (alignment == MinBufferAlignment) {
        // Fresh anonymous pages are zero already; filling them by hand would
        // touch every page of every block up front.
        if (capacity > m_spareSize) {
            const std::size_t size = arenaAlignUp(capacity, HugePage);
            void* base = ::mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (base == MAP_FAILED)
                throw std::bad_alloc();
            m_chunks.push_back({base, size + HugePage});
            auto* start = reinterpret_cast<std::byte*>(arenaAlignUp(reinterpret_cast<std::uintptr_t>(base), HugePage));
            // only advice: without huge pages the chunk works the same
            ::madvise(start, size, MADV_HUGEPAGE);
            m_spare = start;
            m_spareSize = size;
        }
        buffer = m_spare;
        m_spare += capacity;
        m_spareSize -= capacity;
    } else {
        buffer = static_cast<std::byte*>(::operator new(capacity, std::align_val_t(alignment)));
        std::memset(buffer, 0, capacity);
    }
    auto* block = new Block;
    block->buffer = buffer;
    block->capacity = capacity;
    block->bufferAlignment = alignment;
    return block;
}

void Arena::freeBlock(Block* block)
{
    // blocks cut from chunks go with their chunk
    if (block->bufferAlignment != MinBufferAlignment)
        ::operator delete(block->buffer, std::align_val_t(block->bufferAlignment));
    delete block;
}

void Arena::freeAll(bool wipe)
{
    for (Block* block = m_first; block;) {
        Block* next = block->next;
        // pages handed back to the system need no wiping: nothing of this
        // process sees them again
        if (wipe && block->bufferAlignment != MinBufferAlignment)
            std::memset(block->buffer, 0, block->used);
        freeBlock(block);
        block = next;
    }
    m_first = m_last = nullptr;
    for (const Chunk& chunk : m_chunks)
        ::munmap(chunk.base, chunk.size);
    m_chunks.clear();
    m_spare = nullptr;
    m_spareSize = 0;
}

void* Arena::do_allocate(std::size_t bytes, std::size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    if ((alignment & (alignment - 1)) != 0)
        throw std::bad_alloc();
    const std::size_t limit = std::numeric_limits<std::size_t>::max() / 2;
    if (bytes > limit || alignment > limit)
        throw std::bad_alloc();

    // Offsets are rounded on the address itself, so alignments above the
    // buffer's own alignment are honoured as well.
    const auto base = reinterpret_cast<std::uintptr_t>(m_last->buffer);
    std::size_t offset = arenaAlignUp(base + m_last->used + SizeWord, alignment) - base;
    if (bytes + offset > m_last->capacity) {
        // The new block is aligned for this request; it is sized from the
        // aligned offset so that an alignment above 16 still fits.
        const std::size_t firstOffset = arenaAlignUp(SizeWord, alignment);
        const std::size_t needed = bytes + std::max<std::size_t>(16, firstOffset);
        Block* block = newBlock(std::max(needed, BlockSize), alignment);
        m_last->next = block;
        m_last = block;
        offset = firstOffset;
    }
    const std::uint64_t size = bytes;
    std::memcpy(m_last->buffer + offset - SizeWord, &size, SizeWord);
    m_last->used = offset + bytes;
    return m_last->buffer + offset;
}

void Arena::do_deallocate(void*, std::size_t, std::size_t)
{
}

bool Arena::do_is_equal(const std::pmr::memory_resource&) const noexcept
{
    return false;
}

std::uint64_t Arena::memUsed() const
{
    std::uint64_t sum = 0;
    for (const Block* block = m_first; block; block = block->next)
        sum += block->used;
    return sum;
}

std::uint64_t Arena::capacity() const
{
    std::uint64_t sum = 0;
    for (const Block* block = m_first; block; block = block->next)
        sum += block->capacity;
    return sum;
}

char* Arena::concat(const char* a, const char* b)
{
    if (!a || !b)
        ThrowUnexpected(kArenaSource, __LINE__);
    const std::size_t lengthA = std::strlen(a);
    const std::size_t lengthB = std::strlen(b);
    auto* text = static_cast<char*>(allocate(lengthA + lengthB + 1, 1));
    std::memcpy(text, a, lengthA);
    std::memcpy(text + lengthA, b, lengthB);
    text[lengthA + lengthB] = '\0';
    return text;
}

char* Arena::copyString(std::string_view text)
{
    auto* copy = static_cast<char*>(allocate(text.size() + 1, 1));
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

void Arena::reset()
{
    freeAll(false);
    m_first = m_last = newBlock(BlockSize, MinBufferAlignment);
}

Arena* DefaultArena()
{
    static Arena* arena = new Arena;
    return arena;
}

} // namespace ulvar
