#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <string>

namespace vtl {

// The one conversion between a Qt text and a file system path, through
// UTF-8 both ways. A path built from a wide or locale string converts with
// the C locale and throws for any letter outside ASCII ("é", "ü", "ß").
inline std::filesystem::path ToPath(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(bytes.constData()),
                                               static_cast<std::size_t>(bytes.size())));
}

inline QString ToQString(const std::filesystem::path& path)
{
    const std::u8string bytes = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace vtl
