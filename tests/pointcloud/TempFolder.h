/*
 * Makes a uniquely named folder under the system's temporary directory on construction and deletes
 * the whole tree on destruction, so files written through it last as long as the object.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace vtl::pcd::test {

// A private folder made for one test and removed with everything in it.
class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp replaces the six X in place, so the string must be writable and is stored only
        // after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "vtlpcdl-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder()
    {
        // With an error_code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }

    std::filesystem::path write(const std::string &name, const std::string &bytes) const
    {
        const std::filesystem::path file = path_ / name;
        // Binary mode keeps CR LF and byte-order marks as given.
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    static std::string readAll(const std::filesystem::path &file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};

} // namespace vtl::pcd::test
