#include "TestSupport.h"

#include <zip.h>

#include <stdexcept>

namespace fs = std::filesystem;

namespace stationtest {

void writeRawZip(const fs::path& archive, const std::map<std::string, std::string>& entries)
{
    zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        throw std::runtime_error("cannot create " + archive.string());
    for (const auto& [name, content] : entries) {
        zip_fileinfo info{};
        info.tmz_date = {0, 0, 0, 1, 0, 2020};
        if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 0)
                != ZIP_OK
            || zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) != ZIP_OK
            || zipCloseFileInZip(zip) != ZIP_OK) {
            zipClose(zip, nullptr);
            throw std::runtime_error("cannot write entry " + name);
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK)
        throw std::runtime_error("cannot finish " + archive.string());
}

} // namespace stationtest
