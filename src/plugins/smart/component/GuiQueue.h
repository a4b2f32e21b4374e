#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace plugin::smart {

// Runs the edit on the GUI thread's event loop, later, whatever thread posts
// it: components never change station objects from the simulation thread,
// which must never wait on the GUI thread. An exception of the edit is logged
// with `what`. Without an application the edit runs at once.
void PostToGuiThread(std::string what, std::function<void()> edit);

// Objects with an edit posted and not yet run, so that a second signal does
// not post the same edit again before the first has landed. Safe from any
// thread.
class PendingObjects
{
public:
    // False when the object is pending already.
    bool reserve(unsigned id);
    void release(unsigned id);
    bool contains(unsigned id) const;

private:
    mutable std::mutex mutex;
    std::set<unsigned> ids;
};

// Posts the edit for the object unless one is pending for it already (then
// false); the object stays pending until the edit has run.
bool PostPendingEdit(PendingObjects& pending, unsigned id, std::string what, std::function<void()> edit);

} // namespace plugin::smart
