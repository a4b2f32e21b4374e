/*
 * Turns a stream of numbered collision reports into highlight changes and log events. Ids and
 * pairs gather in the current sets until a report with another number arrives; finishCheck then
 * announces the difference from the previous check and makes them the new baseline. The sets need
 * no lock because the broker's signals are queued to one thread.
 */
#include "qmlgui/CollisionReporter.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

namespace vtl::gui {

namespace {

// Reports are handled late, so the object may be gone by now; id 12 then reads "object 12".
std::string nameOf(uint id)
{
    if (!sdf::SdfManager::Exists(id))
        return "object " + std::to_string(id);
    auto* node = sdf::SdfManager::Get<sdf::SdfNode>(id);
    return node ? node->getName() : "object " + std::to_string(id);
}

} // namespace

CollisionReporter::CollisionReporter()
{
    using broker::SignalBrokerPrivate;
    auto* broker = SignalBrokerPrivate::inst();
    // Queued to this (GUI) thread: the checks run on the simulation thread.
    connect(broker, &SignalBrokerPrivate::detectCollision, this, &CollisionReporter::onCheck, Qt::QueuedConnection);
    // Queued like the reports, so a reset does not overtake those posted before it.
    connect(broker, &SignalBrokerPrivate::restoreSimulation, this, &CollisionReporter::reset, Qt::QueuedConnection);
    connect(broker, &SignalBrokerPrivate::jumpToPathBeginning, this, &CollisionReporter::reset, Qt::QueuedConnection);
}

void CollisionReporter::onCheck(int check, bool collided, uint first, uint second)
{
    // An exception must not escape from a slot into Qt's event loop.
    try {
        // Nothing marks the end of a check: the first report with another number, collided or not,
        // closes it.
        if (check != currentCheck) {
            finishCheck();
            currentCheck = check;
        }
        if (!collided || first == 0 || second == 0)
            return;
        currentIds.insert(first);
        currentIds.insert(second);
        // Smaller id first, so 7 and 3 make the same pair as 3 and 7.
        const Pair pair(std::min(first, second), std::max(first, second));
        // The pair is inserted even if it touched before; left out of the new baseline, it would
        // be logged again one check later.
        if (!currentPairs.insert(pair).second || touchingPairs.contains(pair))
            return;
        broker::SignalBroker::reportEvent("30006", nameOf(pair.first), nameOf(pair.second), "");
    } catch (const std::exception& e) {
        AppLogger::inst().error(std::string("collision report: ") + e.what());
    }
}

void CollisionReporter::finishCheck()
{
    if (currentCheck < 0)
        return;
    const std::vector<uint> now(currentIds.begin(), currentIds.end());
    std::vector<uint> added, removed;
    // set_difference needs both ranges ascending, which the set's order ensures. Going from {3, 7}
    // to {7, 9}, added is {9} and removed is {3}.
    std::set_difference(now.begin(), now.end(), highlighted.begin(), highlighted.end(), std::back_inserter(added));
    std::set_difference(highlighted.begin(), highlighted.end(), now.begin(), now.end(), std::back_inserter(removed));
    if (!added.empty() || !removed.empty())
        broker::SignalBroker::collisionHighlightChanged(added, removed);
    highlighted = now;
    touchingPairs = std::move(currentPairs);
    currentPairs.clear();
    currentIds.clear();
}

void CollisionReporter::reset()
{
    if (!highlighted.empty())
        broker::SignalBroker::collisionHighlightChanged({}, highlighted);
    highlighted.clear();
    currentIds.clear();
    currentPairs.clear();
    // With the baseline gone, a pair that still touches is logged anew.
    touchingPairs.clear();
    // Keeps the next report from closing the check dropped here.
    currentCheck = -1;
}

} // namespace vtl::gui

#include "moc_CollisionReporter.cpp"
