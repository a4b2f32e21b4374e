#pragma once

#include <QObject>

namespace vtl::gui {

// Only gives QML the names of a progress state; QML may not create one.
class ProgressStatus : public QObject
{
    Q_OBJECT
public:
    enum Status { Fail = -1, Success = 0, Start = 1, End = 2 };
    Q_ENUM(Status)

    ProgressStatus() = default;
};

} // namespace vtl::gui
