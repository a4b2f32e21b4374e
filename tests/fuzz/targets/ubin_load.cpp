// Compiled task files are zip archives of a manifest and compiled modules.
// Input starting with "PK" is taken as the whole file, so the archive layer
// is fuzzed too; any other input lists the entries ("<name>\n<bytes>", split
// by Separator) and is packed here with sound sizes and checksums, so that
// mutations reach the module reader instead of failing the checksum.
#include "FuzzSupport.h"
#include "UlvarQuiet.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/BinaryFileLoader.h"

#include <zip.h>

#include <string>
#include <string_view>

namespace {

constexpr std::string_view Separator = "\n@@entry:";

void packEntries(std::string_view input, const std::filesystem::path& path)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        fuzz::violated("cannot create the archive", path.string());
    std::size_t at = 0;
    while (at <= input.size()) {
        std::size_t end = input.find(Separator, at);
        if (end == std::string_view::npos)
            end = input.size();
        const std::string_view entry = input.substr(at, end - at);
        const std::size_t newline = entry.find('\n');
        const std::string name(entry.substr(0, newline));
        const std::string_view bytes =
            newline == std::string_view::npos ? std::string_view() : entry.substr(newline + 1);
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1) == ZIP_OK) {
            zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
            zipCloseFileInZip(zip);
        }
        at = end + Separator.size();
    }
    zipClose(zip, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = fuzz::scratch() / "task.ubin";
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.starts_with("PK"))
        fuzz::writeFile(path, data, size);
    else
        packEntries(input, path);

    fuzz::QuietClient client;
    static ulvar::Arena arena;
    {
        ulvar::Task task(&arena);
        ulvar::BinaryFileLoader loader;
        // An entry that breaks the format's invariants (an empty entry, a kind
        // outside its table, a string or type index out of range) raises the
        // internal error to the caller.
        try {
            if (!loader.load(&task, path) && loader.errorText().empty())
                fuzz::violated("a failed load gives no reason", "");
        } catch (const ulvar::BaseError& error) {
            if (std::string_view(error.what()) != "unexpected")
                fuzz::violated("an internal error with another text", error.what());
        }
    }
    arena.reset();
    return 0;
}
