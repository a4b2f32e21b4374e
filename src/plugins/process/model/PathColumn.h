#pragma once

#include <QObject>
#include <QString>

namespace plugin::process {

// Publishes the path table's column kinds to QML as PathColumn.Type.
class PathColumn : public QObject
{
    Q_OBJECT
public:
    enum class Type { PathAndLocations = 0, Motion = 1, Zone = 2, Speed = 3, Tool = 4 };
    Q_ENUM(Type)

    using QObject::QObject;

    // The translated header text; empty for a value outside the enumeration.
    static QString HeaderText(Type type);
};

}  // namespace plugin::process
