/*
 * Hands edits to the GUI thread and remembers which objects have one waiting. PostPendingEdit
 * joins the two: it reserves the id, posts the edit and releases the id when the edit ends. A
 * mutex guards the ids, since reserving and releasing can happen on different threads.
 */
#include "plugins/smart/component/GuiQueue.h"

#include "common/AppLogger.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <exception>

namespace plugin::smart {

void PostToGuiThread(std::string what, std::function<void()> edit)
{
    auto run = [what = std::move(what), edit = std::move(edit)] {
        try {
            edit();
        } catch (const std::exception& failure) {
            // Caught here because an exception must not escape into Qt's event loop.
            vtl::AppLogger::inst().error(what + " failed: " + failure.what());
        }
    };
    // Queued even if the caller is on the GUI thread already, so the edit does not run inside the
    // caller.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(run), Qt::QueuedConnection);
    else
        run();
}

bool PostPendingEdit(PendingObjects& pending, unsigned id, std::string what, std::function<void()> edit)
{
    if (!pending.reserve(id))
        return false;
    PostToGuiThread(std::move(what), [&pending, id, edit = std::move(edit)] {
        // Releasing in a destructor frees the id when the edit throws too; otherwise the object
        // would stay pending for good. The set is held by reference and must outlive the queued
        // call.
        struct Release {
            PendingObjects& pending;
            unsigned id;
            ~Release() { pending.release(id); }
        } release{pending, id};
        edit();
    });
    return true;
}

bool PendingObjects::reserve(unsigned id)
{
    const std::lock_guard lock(mutex);
    // Test and insertion happen under one lock, so of two threads reserving the same id just one
    // gets true.
    return ids.insert(id).second;
}

void PendingObjects::release(unsigned id)
{
    const std::lock_guard lock(mutex);
    ids.erase(id);
}

bool PendingObjects::contains(unsigned id) const
{
    const std::lock_guard lock(mutex);
    return ids.contains(id);
}

} // namespace plugin::smart
