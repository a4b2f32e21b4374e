#include "ulvar/lib/debug/Debugger.h"

#include "ulvar/lib/debug/DebuggerPrivate.h"
#include "ulvar/lib/debug/Inspection.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"

namespace ulvar {

Debugger::Debugger(Executor* executor) : m_d(std::make_unique<DebuggerPrivate>(executor))
{
    m_d->owner = this;
}

Debugger::~Debugger() = default;

void Debugger::loadTaskCallback(Task* task) { m_d->loadTaskCallback(task); }
void Debugger::setLoadTaskCallback(Task* task) { m_d->setLoadTaskCallback(task); }
Executor* Debugger::getExecutor() const { return m_d->executor; }
void Debugger::loadTasks() { m_d->loadTasks(); }
bool Debugger::tasksLoaded() const { return m_d->tasksLoaded; }

DebugStatus Debugger::getStatus() const { return m_d->getStatus(); }
void Debugger::reset() { m_d->reset(); }
bool Debugger::isInDebugging(Task* task) const { return m_d->isInDebugging(task); }
Task* Debugger::getHitTask() const { return m_d->getHitTask(); }
void Debugger::setDebugMode(DebugMode mode) { m_d->mode = mode; }
void Debugger::setBreakpointOnEntry(bool on) { m_d->breakOnEntryEnabled = on; }
bool Debugger::isHandleErrorEnabled() const { return m_d->handleErrorEnabled; }
void Debugger::setHandleErrorEnabled(bool on) { m_d->handleErrorEnabled = on; }
bool Debugger::isHandleErrorExecuted(Task* task) const { return m_d->isHandleErrorExecuted(task); }

DebugStatus Debugger::run(Task* task) { return m_d->run(task); }
DebugStatus Debugger::debugContinue(Task* task) { return m_d->debugContinue(task); }
DebugStatus Debugger::stepOver(Task* task) { return m_d->stepOver(task); }
DebugStatus Debugger::stepIn(Task* task) { return m_d->stepIn(task); }
DebugStatus Debugger::stepOut(Task* task) { return m_d->stepOut(task); }
DebugStatus Debugger::motionIn(Task* task) { return m_d->motionIn(task); }
DebugStatus Debugger::motionOver(Task* task) { return m_d->motionOver(task); }

bool Debugger::addBreakpoint(Task* task, const std::filesystem::path& file, unsigned line,
                             bool enabled, unsigned hitCount, std::string_view logMessage,
                             std::string_view condition)
{
    return m_d->addBreakpoint(task, file, line, enabled, hitCount, logMessage, condition);
}

void Debugger::deleteBreakpoint(Task* task, const std::filesystem::path& file, unsigned line)
{
    m_d->deleteBreakpoint(task, file, line);
}

void Debugger::removeBreakpoints(Task* task) { m_d->removeBreakpoints(task); }
void Debugger::disableBreakpoints() { m_d->disableBreakpoints(); }
void Debugger::enableBreakpoints() { m_d->enableBreakpoints(); }
void Debugger::clearBreakpoints() { m_d->clearBreakpoints(); }
std::vector<Breakpoint> Debugger::getBreakpoints(Task* task) const { return m_d->getBreakpoints(task); }

std::optional<BreakpointHit> Debugger::getHitBreakpoint(Task* task) const
{
    return m_d->getHitBreakpoint(task);
}

bool Debugger::addWatchpoint(Task* task, Var* var) { return m_d->addWatchpoint(task, var); }

bool Debugger::addWatchpoint(Task* task, const std::filesystem::path& file, unsigned line,
                             std::string_view name)
{
    return m_d->addWatchpoint(task, file, line, name);
}

void Debugger::deleteWatchpoint(Task* task, Var* var) { m_d->deleteWatchpoint(task, var); }

void Debugger::deleteWatchpoint(Task* task, const std::filesystem::path& file, unsigned line,
                                std::string_view name)
{
    m_d->deleteWatchpoint(task, file, line, name);
}

void Debugger::clearWatchpoints() { m_d->clearWatchpoints(); }
std::vector<Watchpoint> Debugger::getWatchpoints(Task* task) const { return m_d->getWatchpoints(task); }

std::optional<WatchpointHit> Debugger::getHitWatchpoint(Task* task) const
{
    return m_d->getHitWatchpoint(task);
}

bool Debugger::setProgramPointer(Task* task, const std::filesystem::path& file, unsigned line)
{
    return m_d->setProgramPointer(task, file, line);
}

void Debugger::setMotionPointer(Task* task, const std::filesystem::path& file, unsigned line)
{
    m_d->setMotionPointer(task, file, line);
}

DebugStatus Debugger::debugBackward(Task* task) { return m_d->debugBackward(task); }
DebugStatus Debugger::stepOverBackward(Task* task) { return m_d->stepOverBackward(task); }
unsigned Debugger::getHitBackward() const { return m_d->hitBackward; }
DebugStatus Debugger::debugForward(Task* task) { return m_d->debugForward(task); }

ReloadResult Debugger::debugReload(Task** task, const std::filesystem::path& compiledFile,
                                   const std::filesystem::path& snapshotFile, bool,
                                   std::optional<unsigned> line)
{
    return m_d->debugReload(task, compiledFile, snapshotFile, line);
}

// --- inspection: a suspended task's current line is the one it halted at ---

CallStack Debugger::getCallStack(Task* task) const
{
    return inspect::callStack(m_d->contextOf(task), m_d->stopLine(task));
}

FrameVarView Debugger::getFrameVarView(Task* task, unsigned frame) const
{
    return inspect::frameVarView(m_d->contextOf(task), frame);
}

std::optional<Var*> Debugger::getVar(Task* task, std::string_view name) const
{
    return inspect::findVar(m_d->contextOf(task), name);
}

std::optional<Value> Debugger::evalExpr(Task* task, std::string_view text) const
{
    return inspect::evalExpr(m_d->contextOf(task), text);
}

bool Debugger::setValue(Task* task, std::string_view module, std::string_view target,
                        std::string_view valueText)
{
    return inspect::setValue(m_d->executor, task ? m_d->contextOf(task) : nullptr, module, target,
                             valueText);
}

Module* Debugger::getCurrentModule(Task* task) const
{
    return inspect::currentModule(m_d->contextOf(task));
}

std::string_view Debugger::getCurrentSourceFile(Task* task) const
{
    return inspect::currentSourceFile(m_d->contextOf(task));
}

unsigned Debugger::getCurrentLineNum(Task* task) const
{
    return inspect::currentLineNum(m_d->contextOf(task));
}

std::optional<int> Debugger::getFirstLine(Function* function) const
{
    return inspect::firstLine(function);
}

void Debugger::pushEntry(Task* task) { m_d->pushEntry(task); }
void Debugger::doNonDebugWork(Task* task) { m_d->doNonDebugWork(task); }
void Debugger::stopNonDebugWork(Task* task) { m_d->stopNonDebugWork(task); }
void Debugger::pauseNonDebugWork(Task* task) { m_d->pauseNonDebugWork(task); }
void Debugger::resumeNonDebugWork(Task* task) { m_d->resumeNonDebugWork(task); }
void Debugger::stopNonDebugWorks() { m_d->stopNonDebugWorks(); }
void Debugger::pauseNonDebugWorks() { m_d->pauseNonDebugWorks(); }
void Debugger::resumeNonDebugWorks() { m_d->resumeNonDebugWorks(); }

} // namespace ulvar
