#include "ulvar/lib/common/private/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace ulvar {

std::filesystem::path temporaryBeside(const std::filesystem::path& target)
{
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    ::fchmod(fd, 0644);
    ::close(fd);
    return pattern;
}

std::string replaceWith(const std::filesystem::path& temporary, const std::filesystem::path& target)
{
    // the data reaches the disk before the name does
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        return "cannot flush " + temporary.string();
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error)
        return "cannot replace " + target.string() + ": " + error.message();
    return {};
}

} // namespace ulvar
