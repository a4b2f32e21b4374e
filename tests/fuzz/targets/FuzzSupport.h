#pragma once

// Shared pieces of the fuzz targets: a private scratch folder for the process
// and helpers that put the input where the reader under test expects a file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

// A folder of mode 0700 with a unique name, made on first use and removed at
// exit. Each fuzzing process (and each parallel job) gets its own.
inline const std::filesystem::path& scratch()
{
    static const std::filesystem::path folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/korvelle-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        static struct Remover {
            std::filesystem::path path;
            ~Remover()
            {
                std::error_code error;
                std::filesystem::remove_all(path, error);
            }
        } remover{pattern};
        return std::filesystem::path(pattern);
    }();
    return folder;
}

inline void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

inline void clearFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

// Stops the run on a broken promise of the code under test.
[[noreturn]] inline void violated(const char* what, std::string_view detail)
{
    std::fprintf(stderr, "fuzz invariant violated: %s: %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

} // namespace fuzz
