/*
 * Gives the controller tests their common ground: a temporary station, a small controller around
 * the signal code, recorders for broker events and motion moves, and a helper that compiles and
 * runs a program. Tests act through the controller, the gate or the executor and then compare what
 * the recorders hold. Events and moves can arrive on other threads, so the recorders guard their
 * lists with a mutex. Station, broker and executor are shared by the whole process, so the fixture
 * closes its station, the log drops its connections and the program helper removes its task.
 */
#pragma once

#include "controller/InstructionManager.h"
#include "controller/SignalManager.h"
#include "controller/SignalTable.h"
#include "controller/TaskOwner.h"
#include "controller/VendorBuiltin.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AtomicFile.h"
#include "sdformat/Element.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "support/ControllerStub.h"
#include "ulvar/NativeSupport.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/frontend/Compiler.h"
#include "ulvar/lib/vmcore/Executor.h"

#include <QObject>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace controllertest {

// Polls until the condition holds; false after a generous minute.
inline bool waitUntilTrue(const std::function<bool()>& condition)
{
    // The condition is tested before the first sleep, so one that already holds costs no delay;
    // 6000 sleeps of 10 ms make up the minute.
    for (int i = 0; i < 6000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A fresh station in a private temporary folder.
class StationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so it needs a writable string, and dir is set from it
        // afterwards.
        std::string pattern = (vtl::common::GetPrivateTempDir() / "controller-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        vtl::station::Create(dir / "Cell.x");
        station = vtl::GetStationElem();
    }
    void TearDown() override
    {
        // The station is closed before its folder goes. The error_code overload keeps a failed
        // removal from throwing out of the teardown.
        vtl::station::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path dir;
    std::shared_ptr<sdf::Element> station;
};

// A controller as small as the signal and task code needs: its element, its
// signal table and its signal manager on the process-wide executor.
class FakeController : public testsupport::ControllerStub, public vtl::controller::TaskOwner {
public:
    // Members are built in declaration order, not in the order written here: the element is moved
    // in before the table reads it, and the manager exists before the table takes it.
    FakeController(unsigned controllerId, std::shared_ptr<sdf::Element> controllerElement)
        : id(controllerId), element(std::move(controllerElement)), manager(*this, ulvar::Executor::inst()),
          table(*this, element, manager)
    {
        // Loading waits for the constructor body, when all members exist and virtual calls already
        // reach the overrides below.
        table.load();
    }

    unsigned getId() const override { return id; }
    unsigned controllerId() const override { return id; }
    std::shared_ptr<sdf::Element> controllerElement() const override { return element; }
    vtl::controller::SignalManager& signalManager() override { return manager; }

    const std::map<unsigned, vtl::SignalInterface*>& getSignals() const override { return table.getSignals(); }
    vtl::SignalInterface* getSignal(unsigned signalId) const override { return table.getSignal(signalId); }
    void setSignalValue(unsigned signalId, std::variant<int, double> value, bool flag) override
    {
        table.setSignalValue(signalId, value, flag);
    }
    void notifyValueChanged(vtl::SignalInterface* signal) override
    {
        // Counted before the manager is told, so a test sees the notification whatever the manager
        // does with it.
        ++notified;
        manager.onValueChanged(signal);
    }

    unsigned id;
    std::shared_ptr<sdf::Element> element;
    vtl::controller::SignalManager manager;
    vtl::controller::SignalTable table;
    int notified = 0;
};

// Broker events written down as text lines, in order, from any thread.
class BrokerLog {
public:
    BrokerLog() = default;
    // The slots capture this log while the broker lives on, so they are disconnected here, before
    // the mutex and the list they write to are destroyed.
    ~BrokerLog()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    BrokerLog(const BrokerLog&) = delete;
    BrokerLog& operator=(const BrokerLog&) = delete;

    // Returns a copy taken under the lock, so a test can compare it while other threads go on
    // adding.
    std::vector<std::string> lines() const
    {
        std::lock_guard lock(mutex);
        return log;
    }

protected:
    // The log is no QObject, so the broker itself serves as the context object. A direct
    // connection runs the slot in the emitting thread during the emit, which needs no event loop
    // and keeps the order of the events.
    template <typename Signal, typename Slot>
    void on(Signal signal, Slot slot)
    {
        auto* broker = vtl::broker::SignalBrokerPrivate::inst();
        connections.push_back(QObject::connect(broker, signal, broker, slot, Qt::DirectConnection));
    }
    void add(std::string line)
    {
        std::lock_guard lock(mutex);
        log.push_back(std::move(line));
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> log;
    std::vector<QMetaObject::Connection> connections;
};

// The broker's signal and controller events, in order: "changed c s",
// "propagate c s value flag", "event code text".
class BrokerEvents : public BrokerLog {
public:
    // Events are recorded from construction on, so create the log before the action under test.
    BrokerEvents()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        on(&B::signalValueChanged,
           [this](uint c, uint s) { add("changed " + std::to_string(c) + " " + std::to_string(s)); });
        // std::to_string prints a double with six decimals: 1.5 for signal 3 of controller 7200
        // with the flag set becomes "propagate 7200 3 double 1.500000 true".
        on(&B::propagateSignal, [this](uint c, uint s, vtl::signal_value_t v, bool flag) {
            const std::string value = std::holds_alternative<int>(v) ? "int " + std::to_string(std::get<int>(v))
                                                                     : "double " + std::to_string(std::get<double>(v));
            add("propagate " + std::to_string(c) + " " + std::to_string(s) + " " + value + (flag ? " true" : " false"));
        });
        on(&B::reportEvent, [this](std::string code, std::string text, std::string, std::string) {
            add("event " + code + " " + text);
        });
    }
};

// Keeps the moves the gate hands over and lets a test wait for them.
class RecordingReceiver : public vtl::controller::MoveReceiver {
public:
    void addMovej(vtl::rob::MoveJ* move) override { add(move); }
    void addMovel(vtl::rob::MoveL* move) override { add(move); }
    void addMovec(vtl::rob::MoveC* move) override { add(move); }
    void addMoveabsj(vtl::rob::MoveAbsJ* move) override { add(move); }
    // Modes do not wake waitFor, which counts moves alone.
    void setCirPathMode(vtl::rob::CirPathMode mode) override
    {
        std::lock_guard lock(mutex);
        modes.push_back(mode);
    }

    // False when fewer than n moves arrived within a generous time.
    bool waitFor(std::size_t n)
    {
        std::unique_lock lock(mutex);
        // n is the total since construction, not the number of new moves. The predicate is checked
        // under the lock first, so moves that came before the call count too.
        return arrived.wait_for(lock, std::chrono::seconds(20), [&] { return moves.size() >= n; });
    }
    std::size_t count()
    {
        std::lock_guard lock(mutex);
        return moves.size();
    }
    // The receiver keeps ownership. The pointer stays valid when more moves arrive, since the
    // vector then relocates the unique_ptrs and not the moves; an index out of range throws.
    vtl::rob::Move* at(std::size_t i)
    {
        std::lock_guard lock(mutex);
        return moves.at(i).get();
    }

    std::vector<vtl::rob::CirPathMode> modes;

private:
    void add(vtl::rob::Move* move)
    {
        std::lock_guard lock(mutex);
        moves.emplace_back(move);
        arrived.notify_all();
    }

    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::unique_ptr<vtl::rob::Move>> moves;
};

// Compiles one module of source in a private folder and runs it on the
// process-wide executor with the given vendor routine tables.
class ProgramRun {
public:
    ProgramRun(const std::string& name, const std::string& source,
               std::vector<const vtl::controller::VendorBuiltin*> tables)
    {
        std::string pattern = (vtl::common::GetPrivateTempDir() / "controller-program-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        std::filesystem::create_directories(dir / "main");
        // The temporary stream is closed at the end of this statement, so the source is on disk
        // before the compiler reads it.
        std::ofstream(dir / "main" / "program.u") << source;
        ulvar::Compiler compiler;
        compiler.addInput(dir / "main", false, false, false);
        compiler.setOutput(dir / "task.ubin");
        compiled = compiler.execute() == 0;
        // After a failed compile task stays null and the destructor leaves the executor alone; a
        // test reads compiled to find out.
        if (!compiled)
            return;
        task = ulvar::Executor::inst()->addTask(name);
        // Binary, vendor routines and print client are all in place before execute, as the program
        // may call and print as soon as it starts.
        task->setBin(dir / "task.ubin");
        for (const auto* table : tables)
            table->registerWith(task);
        ulvar::Executor::inst()->setPrintClient(task, &out);
        ulvar::Executor::inst()->execute(task);
    }
    ~ProgramRun()
    {
        // Stopping first keeps the wait from depending on the program's own end, and the task is
        // removed after the wait. The output client is a member, so it outlives the task.
        if (task) {
            ulvar::Executor::inst()->stopTask(task);
            ulvar::Executor::inst()->waitTasks();
            ulvar::Executor::inst()->removeTask(task);
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Needs a successful compile, because task is null otherwise.
    ulvar::TaskStatus finish()
    {
        ulvar::Executor::inst()->waitTasks();
        return ulvar::Executor::inst()->getTaskStatus(task);
    }

    bool compiled = false;
    ulvar::Task* task = nullptr;
    // what the program prints, and its error texts
    ulvar::test::OutputClient out;
    std::filesystem::path dir;
};

} // namespace controllertest
