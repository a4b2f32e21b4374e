#pragma once

// The process log as a window test reads it: what was written since a point.

#include "common/AppLogger.h"

#include <QFile>
#include <QString>

namespace korvelle::test {

// The log's size now, to read what comes after it.
inline qint64 LogSize()
{
    return QFile(QString::fromStdString(vtl::AppLogger::inst().file().string())).size();
}

// The new lines of the process log since `from` (its size then).
inline QString LogSince(qint64 from)
{
    QFile file(QString::fromStdString(vtl::AppLogger::inst().file().string()));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace korvelle::test
