#pragma once

#include <QString>

#include <charconv>
#include <string>

namespace plugin::home {

// A library text's leading decimal number, whatever the locale; 0 without one.
inline double LeadingNumber(const QString& text)
{
    const std::string bytes = text.trimmed().toStdString();
    const char* first = bytes.data();
    if (!bytes.empty() && bytes.front() == '+')
        ++first;
    double value = 0;
    std::from_chars(first, bytes.data() + bytes.size(), value);
    return value;
}

} // namespace plugin::home
