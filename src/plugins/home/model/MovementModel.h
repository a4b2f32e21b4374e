#pragma once

#include <QObject>

namespace plugin::home {

// Whether a station object may move in the tree at all, and whether it may
// go under a given target; performs the tree's drag-and-drop moves. One
// instance for the process, the QML context's "movementModel".
class MovementModel : public QObject {
    Q_OBJECT
public:
    static MovementModel* inst();

    // False for an attached object and below a library-connected object.
    Q_INVOKABLE static bool isSourceMovable(uint srcId);
    Q_INVOKABLE static bool isTargetAddable(uint srcId, uint targetId);
    // Moves the tree's one selected object under targetId, or to the top
    // level when targetType is the station's tree kind; false when the move
    // is not allowed (nothing pushed).
    Q_INVOKABLE bool dragAndMoveTo(uint targetId, int targetType, bool keepPos);

private:
    MovementModel();
};

} // namespace plugin::home
