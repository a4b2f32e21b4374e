#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string_view>
#include <vector>

namespace ulvar {

// Memory resource of tasks, modules, symbols, tables, values and syntax trees.
// Hands out memory from large zero-filled blocks and frees nothing until it is
// reset or destroyed; objects placed in it are destroyed by their owners.
class Arena : public std::pmr::memory_resource {
public:
    static constexpr std::size_t BlockSize = 0x100000;

    Arena();
    ~Arena() override;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // bytes in use over all blocks, size words and alignment gaps included
    std::uint64_t memUsed() const;
    // bytes held over all blocks; never below memUsed
    std::uint64_t capacity() const;

    // a new NUL-terminated text holding a followed by b
    char* concat(const char* a, const char* b);
    // a NUL-terminated copy of the text
    char* copyString(std::string_view text);

    // frees every block and starts again with one empty block
    void reset();

protected:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override;

private:
    struct Block {
        std::byte* buffer = nullptr;
        std::uint64_t used = 0;
        Block* next = nullptr;
        std::size_t capacity = 0;
        std::size_t bufferAlignment = 0;
    };

    // A mapping that blocks are cut from: 2 MiB aligned, so that the system
    // can back it with huge pages (page walks weigh heavily on a large tree).
    struct Chunk {
        void* base = nullptr;
        std::size_t size = 0;
    };

    Block* newBlock(std::size_t capacity, std::size_t alignment);
    static void freeBlock(Block* block);
    void freeAll(bool wipe);

    Block* m_first = nullptr;
    Block* m_last = nullptr;
    std::vector<Chunk> m_chunks;
    std::byte* m_spare = nullptr; // the unused rest of the last chunk
    std::size_t m_spareSize = 0;
};

// The process-wide arena (created on first use, never deleted): syntax trees
// and compiler scopes live here.
Arena* DefaultArena();

} // namespace ulvar
