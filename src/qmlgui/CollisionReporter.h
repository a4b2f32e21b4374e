#pragma once

#include <QObject>

#include <set>
#include <utility>
#include <vector>

namespace vtl::gui {

// Follows the collision checks of a running simulation (reported on the
// simulation thread, handled on the GUI thread). When a check ends it
// announces which objects started and which stopped colliding, so the 3D
// view colours them; every pair that starts to touch goes to the event log
// once, not once per check.
class CollisionReporter : public QObject
{
    Q_OBJECT
public:
    CollisionReporter();

    // One report of a check: the checks are numbered, one without contact
    // reports once with collided false, one with contacts once per pair.
    void onCheck(int check, bool collided, uint first, uint second);
    // Takes back the colouring, as after a restored station state.
    void reset();

    // Ascending: the ids the last announcement left colliding.
    const std::vector<uint>& highlightedIds() const { return highlighted; }

private:
    void finishCheck();

    using Pair = std::pair<uint, uint>;
    int currentCheck = -1;
    std::set<uint> currentIds;
    std::set<Pair> currentPairs;
    std::set<Pair> touchingPairs;
    std::vector<uint> highlighted;
};

} // namespace vtl::gui
