#pragma once

#include <QObject>

namespace plugin::modeling {

// Carries the kinds of surface for QML; it has no state and no operations.
class CreateSurfaceModel : public QObject
{
    Q_OBJECT
public:
    enum SurfaceType { Circle = 0 };
    Q_ENUM(SurfaceType)

    explicit CreateSurfaceModel(QObject* parent = nullptr) : QObject(parent) {}
};

}  // namespace plugin::modeling
