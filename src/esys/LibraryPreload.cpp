#include "esys/LibraryPreload.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>

namespace vtl::detail {

namespace {

// A read-only view of a whole file, unmapped on destruction.
class MappedFile {
public:
    explicit MappedFile(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* data = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                m_data = static_cast<const unsigned char*>(data);
                m_size = size_t(st.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFile()
    {
        if (m_data)
            ::munmap(const_cast<unsigned char*>(m_data), m_size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The `count` objects of type T at `offset`, or null when they do not fit.
    template <typename T>
    const T* at(std::uint64_t offset, std::uint64_t count = 1) const
    {
        if (!m_data || offset > m_size || count > (m_size - offset) / sizeof(T))
            return nullptr;
        return reinterpret_cast<const T*>(m_data + offset);
    }

    // The NUL-terminated text at `offset`, or null when it runs past the end.
    const char* text(std::uint64_t offset) const
    {
        if (!m_data || offset >= m_size)
            return nullptr;
        const void* end = std::memchr(m_data + offset, '\0', m_size - offset);
        return end ? reinterpret_cast<const char*>(m_data + offset) : nullptr;
    }

private:
    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
};

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Splits a colon-separated search path; false on an empty entry (which the
// linker reads as the working folder) or a token other than $ORIGIN.
bool splitSearchPath(const std::string& text, const std::string& origin, std::vector<std::string>& folders)
{
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(':', start), text.size());
        std::string entry = text.substr(start, end - start);
        if (entry.empty())
            return false;
        for (const char* token : {"${ORIGIN}", "$ORIGIN"}) {
            for (size_t at; (at = entry.find(token)) != std::string::npos;)
                entry.replace(at, std::strlen(token), origin);
        }
        if (entry.find('$') != std::string::npos)
            return false;
        folders.push_back(entry);
        start = end + 1;
    }
    return true;
}

bool isFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Where the linker finds `name` in `folders` (in order), empty when in none.
// False when a folder has hardware-capability subfolders, which the linker
// searches first.
bool findIn(const std::vector<std::string>& folders, const std::string& name, std::string& found)
{
    for (const std::string& folder : folders) {
        if (isFolder(folder + "/glibc-hwcaps"))
            return false;
        if (isFile(folder + "/" + name)) {
            found = folder + "/" + name;
            return true;
        }
    }
    found.clear();
    return true;
}

bool loaded(const std::string& name)
{
    void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

// This library's own file: bare names it opens are looked up in its run path
// before the system's folders.
std::string ownFile()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&ownFile), &info) == 0 || !info.dli_fname)
        return {};
    return info.dli_fname;
}

}  // namespace

bool ReadDynamicInfo(const std::string& file, DynamicInfo& info)
{
    info = {};
    const MappedFile map(file);
    const auto* header = map.at<Elf64_Ehdr>(0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64
        || header->e_ident[EI_DATA] != ELFDATA2LSB || (header->e_type != ET_DYN && header->e_type != ET_EXEC)
        || header->e_machine != EM_X86_64
        || header->e_phentsize != sizeof(Elf64_Phdr))
        return false;
    const auto* segments = map.at<Elf64_Phdr>(header->e_phoff, header->e_phnum);
    if (!segments)
        return false;

    // Addresses in the dynamic section are where the file is mapped; the
    // loadable segments translate them back to file offsets.
    const auto fileOffset = [&](std::uint64_t address, std::uint64_t& offset) {
        for (int i = 0; i < header->e_phnum; ++i) {
            const Elf64_Phdr& s = segments[i];
            if (s.p_type == PT_LOAD && address >= s.p_vaddr && address - s.p_vaddr < s.p_filesz) {
                offset = address - s.p_vaddr + s.p_offset;
                return true;
            }
        }
        return false;
    };
    const Elf64_Dyn* dynamic = nullptr;
    std::uint64_t dynamicCount = 0;
    for (int i = 0; i < header->e_phnum; ++i) {
        if (segments[i].p_type == PT_DYNAMIC) {
            dynamicCount = segments[i].p_filesz / sizeof(Elf64_Dyn);
            dynamic = map.at<Elf64_Dyn>(segments[i].p_offset, dynamicCount);
        }
    }
    if (!dynamic)
        return false;

    std::uint64_t strings = 0;
    bool haveStrings = false;
    for (std::uint64_t i = 0; i < dynamicCount && dynamic[i].d_tag != DT_NULL; ++i) {
        if (dynamic[i].d_tag == DT_STRTAB)
            haveStrings = fileOffset(dynamic[i].d_un.d_ptr, strings);
    }
    if (!haveStrings)
        return false;
    const std::string origin = folderOf(file);
    for (std::uint64_t i = 0; i < dynamicCount && dynamic[i].d_tag != DT_NULL; ++i) {
        const Elf64_Dyn& entry = dynamic[i];
        if (entry.d_tag != DT_NEEDED && entry.d_tag != DT_RUNPATH && entry.d_tag != DT_RPATH)
            continue;
        const char* text = map.text(strings + entry.d_un.d_val);
        if (!text)
            return false;
        if (entry.d_tag == DT_NEEDED)
            info.needed.emplace_back(text);
        else if (entry.d_tag == DT_RPATH)
            info.hasRpath = true;
        else if (!splitSearchPath(text, origin, info.runpath))
            return false;
    }
    return true;
}

std::vector<std::string> UnloadedDependenciesInLoadOrder(const std::string& file)
{
    // A privileged process ignores the user's search path.
    if (getauxval(AT_SECURE))
        return {};
    std::vector<std::string> userFolders;
    if (const char* path = std::getenv("LD_LIBRARY_PATH"); path && *path) {
        // Its tokens mean other things there, and ';' separates as well:
        // only plain folders between colons are read.
        if (std::strchr(path, ';') || !splitSearchPath(path, "$", userFolders))
            return {};
    }
    // The program's DT_RPATH would be searched for every library without a
    // run path of its own.
    DynamicInfo program;
    if (!ReadDynamicInfo("/proc/self/exe", program) || program.hasRpath)
        return {};
    DynamicInfo own;
    const std::string self = ownFile();
    if (self.empty() || !ReadDynamicInfo(self, own) || own.hasRpath)
        return {};
    // The folders the system's cache lists on this platform; a name found in
    // a run path and here as well is left to the linker.
    const std::vector<std::string> systemFolders = {"/usr/local/lib/x86_64-linux-gnu", "/usr/local/lib",
                                                    "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu",
                                                    "/lib", "/usr/lib"};

    // Breadth first, as the linker walks the tree; reversed, a library comes
    // after everything found below it.
    std::vector<std::string> order;
    std::set<std::string> seen;
    std::deque<std::string> pending{file};
    while (!pending.empty()) {
        const std::string object = pending.front();
        pending.pop_front();
        DynamicInfo info;
        if (!ReadDynamicInfo(object, info) || info.hasRpath)
            return {};
        for (const std::string& name : info.needed) {
            if (!seen.insert(name).second || loaded(name))
                continue;
            if (name.find('/') != std::string::npos)
                return {};
            std::string path;
            if (!findIn(userFolders, name, path))
                return {};
            if (path.empty() && !findIn(info.runpath, name, path))
                return {};
            if (path.empty()) {
                // Asked by its bare name, this library would search its own
                // run path first.
                std::string mine;
                if (!findIn(own.runpath, name, mine) || !mine.empty())
                    return {};
                order.push_back(name);
            } else {
                std::string system;
                if (!findIn(systemFolders, name, system) || !system.empty())
                    return {};
                order.push_back(path);
                pending.push_back(path);
            }
        }
    }
    std::reverse(order.begin(), order.end());
    return order;
}

void PreloadDependenciesOwnSymbolsFirst(const std::string& file)
{
    for (const std::string& library : UnloadedDependenciesInLoadOrder(file)) {
        // Never closed: plug-in libraries stay loaded until the process ends.
        if (!dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_DEEPBIND)) {
            const char* error = dlerror();
            AppLogger::inst().debug(common::format("Preloading {} for {}: {}", library, file, error ? error : "failed"));
            return;
        }
    }
}

}  // namespace vtl::detail
