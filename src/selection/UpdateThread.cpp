/*
 * Runs one job on a worker thread, driven by two flags and two condition variables under one
 * mutex. `request` sets `pending` and wakes `run`, which turns it into `running` for the length of
 * the job; `drain` sleeps until both are clear. Destruction lets a job in progress finish but
 * starts no further one.
 */
#include "selection/UpdateThread.h"

#include "selection/VisualSelection.h"

#include "visual/Scene.h"

#include "common/AppLogger.h"

#include <exception>

namespace vtl::selection {

UpdateThread::UpdateThread(std::function<void()> work) : job(std::move(work)), thread([this] { run(); }) {}

UpdateThread::~UpdateThread()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void UpdateThread::request()
{
    {
        std::lock_guard lock(mutex);
        pending = true;
    }
    wake.notify_one();
}

void UpdateThread::drain()
{
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return (!pending && !running) || stopping; });
}

void UpdateThread::run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return pending || stopping; });
        if (stopping)
            break;
        // Cleared before the job starts, so a request arriving during the job sets it again and
        // causes another run.
        pending = false;
        running = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            AppLogger::inst().error(std::string("Picking update failed: ") + e.what());
        } catch (...) {
            AppLogger::inst().error("Picking update failed");
        }
        lock.lock();
        running = false;
        idle.notify_all();
    }
    running = false;
    idle.notify_all();
}

void UpdatePicking()
{
    visual::Scene* scene = visual::Scene::Get();
    if (!scene)
        return;
    std::lock_guard lock(scene->mutex());
    VisualSelection::Get()->update();
}

} // namespace vtl::selection
