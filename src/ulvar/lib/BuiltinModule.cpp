/*
 * Implements the native routines behind the builtin names a program calls, and registers them for
 * a task. A call arrives with the execution context and one Value per argument; a routine reads
 * these through the ulvar getters, raises errors on the context and pushes its result there
 * instead of returning it. registerBuiltinModule installs the types, the routine table and the
 * interrupt kinds, and a hook handed over at static initialisation calls it. Interrupt requests go
 * from ITimer, IPers or IError into a handler whose 64-bit data word the callbacks of its kind
 * later interpret. The two mutexes are shared by all tasks of the process.
 */
#include "ulvar/lib/BuiltinModule.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/BuiltinTypes.h"
#include "ulvar/lib/NativeInterface.h"
#include "ulvar/lib/SocketRoutines.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/vmcore/DatabaseInstance.h"
#include "ulvar/lib/vmcore/Executor.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"
#include "ulvar/lib/vmcore/private/ExecutorPrivate.h"
#include "ulvar/lib/vmcore/private/TimerQueue.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

namespace ulvar {

namespace {

using BuiltinCtx = ExecuteContext*;
using BuiltinArg = Value*;

// Reported together with the line number when persToText finds no variable for a request.
constexpr std::string_view kBuiltinModuleSource = "src/ulvar/lib/BuiltinModule";
constexpr double Pi = 3.141592653589793;

// Stores take this exclusively and loads take it shared, so loads may overlap each other but never
// a store.
std::shared_mutex persMutex;
std::mutex syncTaskMutex;

// A failed read shows in the context's status, not in the number returned. Routines that go on to
// act on what they read therefore check for Running first.
double builtinNum(BuiltinCtx ctx, BuiltinArg arg) { return ulvar_get_num_value(ctx, arg); }
void builtinResult(BuiltinCtx ctx, double value) { ulvar_push_num_ret_value(ctx, value); }

// toward zero into 32 bits; NaN and out-of-range numbers give the most negative value
std::int32_t builtinToInt32(double number)
{
    // Truncation happens after the test, so the lower bound is one below the smallest int32:
    // -2147483648.5 still passes and becomes -2147483648. The negated form also catches NaN, for
    // which every comparison is false; casting such a number would be undefined.
    if (!(number > -2147483649.0 && number < 2147483648.0))
        return INT32_MIN;
    return static_cast<std::int32_t>(number);
}

// --- mathematics -------------------------------------------------------------------

void fnAbs(BuiltinCtx c, BuiltinArg x) { builtinResult(c, std::fabs(builtinNum(c, x))); }
// The plain wrappers here test no domain: the result of the C++ function goes back as it is, so a
// square root of -1 gives NaN and a logarithm of 0 gives minus infinity, without an error raised
// here.
void fnAtan(BuiltinCtx c, BuiltinArg x) { builtinResult(c, std::atan(builtinNum(c, x))); }
void fnAtan2(BuiltinCtx c, BuiltinArg y, BuiltinArg x) { builtinResult(c, std::atan2(builtinNum(c, y), builtinNum(c, x))); }
void fnCeil(BuiltinCtx c, BuiltinArg x) { builtinResult(c, std::ceil(builtinNum(c, x))); }
void fnCos(BuiltinCtx c, BuiltinArg x) { builtinResult(c, std::cos(builtinNum(c, x))); }
void fnSin(BuiltinCtx c, BuiltinArg x) { builtinResult(c, std::sin(builtinNum(c, x))); }
void fnTan(BuiltinCtx c, BuiltinArg x) { builtinResult(c, std::tan(builtinNum(c, x))); }
void fnExp(BuiltinCtx c, BuiltinArg x) { builtinResult(c, std::exp(builtinNum(c, x))); }
void fnFloor(BuiltinCtx c, BuiltinArg x) { builtinResult(c, std::floor(builtinNum(c, x))); }
void fnFmod(BuiltinCtx c, BuiltinArg x, BuiltinArg y) { builtinResult(c, std::fmod(builtinNum(c, x), builtinNum(c, y))); }
void fnLog(BuiltinCtx c, BuiltinArg x) { builtinResult(c, std::log(builtinNum(c, x))); }
void fnLog10(BuiltinCtx c, BuiltinArg x) { builtinResult(c, std::log10(builtinNum(c, x))); }
void fnSqrt(BuiltinCtx c, BuiltinArg x) { builtinResult(c, std::sqrt(builtinNum(c, x))); }
void fnPow(BuiltinCtx c, BuiltinArg b, BuiltinArg e) { builtinResult(c, std::pow(builtinNum(c, b), builtinNum(c, e))); }
void fnDeg2Rad(BuiltinCtx c, BuiltinArg x) { builtinResult(c, (builtinNum(c, x) * Pi) / 180.0); }
void fnRad2Deg(BuiltinCtx c, BuiltinArg x) { builtinResult(c, (builtinNum(c, x) * 180.0) / Pi); }
// The exponent is cut toward zero first, so 2.9 scales by 2 to the power 2.
void fnLdexp(BuiltinCtx c, BuiltinArg x, BuiltinArg e) { builtinResult(c, std::ldexp(builtinNum(c, x), builtinToInt32(builtinNum(c, e)))); }

void fnMax(BuiltinCtx c, BuiltinArg a, BuiltinArg b)
{
    const double x = builtinNum(c, a), y = builtinNum(c, b);
    // With a NaN on either side the comparison is false and the second argument is returned; fnMin
    // returns its first argument in that case.
    builtinResult(c, x > y ? x : y);
}

void fnMin(BuiltinCtx c, BuiltinArg a, BuiltinArg b)
{
    const double x = builtinNum(c, a), y = builtinNum(c, b);
    builtinResult(c, x > y ? y : x);
}

// Shared by ACOS and ASIN, which raise an error outside -1 to 1 instead of returning NaN. A NaN
// argument passes both comparisons and comes out as NaN.
void arcFunction(BuiltinCtx c, BuiltinArg x, double (*f)(double))
{
    const double v = builtinNum(c, x);
    if (v < -1.0 || v > 1.0) {
        ulvar_throw_error(c, "err_argvalerr");
        return;
    }
    builtinResult(c, f(v));
}
void fnAcos(BuiltinCtx c, BuiltinArg x) { arcFunction(c, x, [](double v) { return std::acos(v); }); }
void fnAsin(BuiltinCtx c, BuiltinArg x) { arcFunction(c, x, [](double v) { return std::asin(v); }); }

// Splits x into a fraction, which is the result, and a power of two, which goes to the reference
// argument: 8 gives 0.5 and exponent 4, since 0.5 * 2^4 = 8.
void fnFrexp(BuiltinCtx c, BuiltinArg x, BuiltinArg exponent)
{
    int e = 0;
    const double m = std::frexp(builtinNum(c, x), &e);
    ulvar_set_num_ref(c, exponent, e);
    // The notification follows the write, so whoever is told about the change finds the new value.
    ulvar_notify_value_changed(c, exponent);
    builtinResult(c, m);
}

// Both parts keep the sign of x: -3.25 stores -3 in the reference argument and returns -0.25.
void fnModf(BuiltinCtx c, BuiltinArg x, BuiltinArg whole)
{
    double integral = 0.0;
    const double fraction = std::modf(builtinNum(c, x), &integral);
    ulvar_set_num_ref(c, whole, integral);
    ulvar_notify_value_changed(c, whole);
    builtinResult(c, fraction);
}

// --- values and types --------------------------------------------------------------

void fnStrLen(BuiltinCtx c, BuiltinArg s)
{
    const char* text = ulvar_get_string_value(c, s);
    // Counts bytes up to the terminator, so a multi-byte character counts more than once. A null
    // text has length 0.
    builtinResult(c, text ? static_cast<double>(std::strlen(text)) : 0.0);
}

// Returns the size of one dimension, counted from 1. The level is cut toward zero and anything
// below 2 reads the first dimension, so 0, 1 and 1.9 ask for the same one.
void fnDim(BuiltinCtx c, BuiltinArg a, BuiltinArg n)
{
    const double level = builtinNum(c, n);
    const int dims = ulvar_get_array_dimension(c, a);
    if (c->status() != Running)
        return;
    const std::int32_t k = builtinToInt32(level);
    // Only the upper end is checked here, because the call below raises small and negative levels
    // to 1.
    if (k > dims) {
        ulvar_throw_error(c, "err_outofbnd");
        return;
    }
    const int size = ulvar_get_array_size(c, a, k < 2 ? 1 : k);
    if (size <= 0) {
        ulvar_throw_error(c, "err_type_invalid");
        return;
    }
    builtinResult(c, size);
}

void fnTypeOf(BuiltinCtx c, BuiltinArg v) { ulvar_push_string_ret_value(c, ulvar_get_type_name(v)); }
void fnSizeOf(BuiltinCtx c, BuiltinArg v) { builtinResult(c, ulvar_get_type_size(v)); }
// True when the caller left an optional argument out.
void fnIsVoid(BuiltinCtx c, BuiltinArg v) { ulvar_push_bool_ret_value(c, isOmitted(v)); }
void fnMemUsed(BuiltinCtx c) { builtinResult(c, static_cast<double>(c->arena()->memUsed())); }

void fnTimestamp(BuiltinCtx c)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // Seconds since the Unix epoch with millisecond resolution: 1500 ms gives 1.5. This is the
    // wall clock, which can be set back, so the waits in this code measure with the steady clock
    // instead.
    builtinResult(c, static_cast<double>(ms) / 1000.0);
}

// The arguments after the format are the last ones of the call: they are read
// from the call's own values, not as further C arguments.
void fnPrint(BuiltinCtx c, BuiltinArg format)
{
    int count = ulvar_get_vargs_count(c);
    const char* text = ulvar_get_string_value(c, format);
    std::string_view rest = text ? text : "";
    SlotStack& locals = c->locals();
    // A count that cannot fit the slots is treated as no arguments, which keeps the subtraction
    // below from wrapping around.
    if (count < 0 || static_cast<std::size_t>(count) > locals.size())
        count = 0;
    // The extra arguments fill the last slots: with 5 slots and a count of 2, reading starts at
    // index 3.
    std::size_t next = locals.size() - static_cast<std::size_t>(count);
    std::string out;
    for (;;) {
        const std::size_t at = rest.find("{}");
        out.append(rest.substr(0, at));
        // Output ends at the first placeholder without an argument: "a={} b={}" with the single
        // argument 1 prints "a=1 b=". Arguments beyond the last placeholder are ignored.
        if (at == std::string_view::npos || count == 0)
            break;
        --count;
        rest.remove_prefix(at + 2);
        Value& arg = locals[next++];
        // An omitted argument still uses up its placeholder but prints nothing, so later arguments
        // keep their positions.
        if (!isOmitted(&arg)) {
            // Held only while this one value is turned into text, and released again before the
            // client is called.
            std::lock_guard<std::mutex> lock(c->waitMutex());
            out += arg.toString(false);
        }
    }
    if (PrintClient* client = c->printClient()) {
        client->print(std::string_view(out));
        client->flush();
    }
}

// --- errors and the run of the task -------------------------------------------------

void fnRaise(BuiltinCtx c, BuiltinArg n)
{
    const std::int32_t k = builtinToInt32(builtinNum(c, n));
    if (c->status() != Running)
        return;
    // Zero passes the current error on to the caller, 1 to 90 raise that number, and anything else
    // is itself an error. Because of the truncation 0.5 counts as 0, and NaN ends up in the error
    // branch.
    if (k == 0)
        c->raiseToCaller();
    else if (k >= 1 && k <= 90)
        c->raiseErrno(k);
    else
        c->raiseError("err_illraise");
}

void fnExit(BuiltinCtx c) { c->setStatus(Finished); }
void fnRetry(BuiltinCtx c) { c->retry(); }
void fnTryNext(BuiltinCtx c) { c->tryNext(); }
void fnSysErr(BuiltinCtx c) { c->errorHandlerEnd(); }

// --- waits -------------------------------------------------------------------------

void fnWaitTime(BuiltinCtx c, BuiltinArg t)
{
    const double seconds = builtinNum(c, t);
    // Waits of a microsecond or less return at once, and so do equally tiny negative values left
    // by rounding. Larger negative values and NaN fail the next test.
    if (std::fabs(seconds) <= 0.000001)
        return;
    if (!(seconds >= 0.0)) {
        ulvar_throw_error(c, "err_argvalerr");
        return;
    }
    const double ns = seconds * 1e9;
    // The limit lies just under 2^64 (about 1.845e19), beyond which the cast would be undefined;
    // longer waits take the largest count.
    const std::uint64_t count =
        ns >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(ns);
    c->sleepFor(count, 100000);
}

// Runs the condition routine to its end on this thread and reads its result.
bool pollCondition(BuiltinCtx c, Function* condition, double& maxTime, double& elapsed,
                   std::chrono::steady_clock::time_point& start, bool noLimit)
{
    // The caller's frame marks the end of the nested run: stepping goes on until it is the current
    // frame again, and by then its retValue holds what the condition returned.
    Frame* caller = c->currentFrame();
    if (!caller)
        return false;
    if (!c->pushFrame(condition, caller->kind, 0))
        return false;
    while (c->currentFrame() != caller) {
        c->step(*c->currentFrame());
        if (c->status() == Paused) {
            c->waitWhilePaused();
            // Time spent paused must not use up the limit. The time measured before this poll is
            // taken off and the clock restarts: with a limit of 10 and 4 elapsed, 6 remain from
            // now on. Clearing elapsed keeps a second pause in the same poll from subtracting the
            // 4 again.
            if (!noLimit) {
                maxTime -= elapsed;
                elapsed = 0;
                start = std::chrono::steady_clock::now();
            }
        }
        const int s = c->status();
        // False here means the task was stopped or failed inside the condition; the loop in
        // fnWaitUntil then sees the status and ends.
        if (s != Running && s != Paused)
            return false;
    }
    return caller->retValue.getBool();
}

void fnWaitUntil(BuiltinCtx c, BuiltinArg cond, BuiltinArg interval, BuiltinArg maxTimeArg, BuiltinArg timedOut)
{
    Type* type = cond ? cond->realType() : nullptr;
    Function* condition = nullptr;
    // Only a routine value whose declared return type is bool qualifies, since pollCondition reads
    // the result with getBool.
    if (type && type->kind() == ProtoKind) {
        Type* returns = type->d()->asProto()->returnType;
        if (returns && returns->realType() && returns->realType()->isBool())
            condition = Value::ValueToFunction(cond);
    }
    if (!condition) {
        ulvar_throw_error(c, "err_type_invalid");
        return;
    }
    const double every = builtinNum(c, interval);
    double maxTime = builtinNum(c, maxTimeArg);
    if (every < 0 || maxTime < 0 || std::fabs(every) < 0.0004) {
        ulvar_throw_error(c, "err_argvalerr");
        return;
    }
    // A limit of zero means to wait without end.
    const bool noLimit = maxTime < 0.000001;
    auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    while (c->status() == Running) {
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(every * 1000)));
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!noLimit && elapsed > maxTime) {
            // A caller that passes this argument gets the timeout as a flag and no error. It is
            // only ever set to true here, so the caller has to clear it beforehand.
            if (!isOmitted(timedOut)) {
                ulvar_set_bool_ref(c, timedOut, true);
                ulvar_notify_value_changed(c, timedOut);
                return;
            }
            ulvar_throw_error(c, "err_wait_maxtime");
            return;
        }
        if (pollCondition(c, condition, maxTime, elapsed, start, noLimit))
            return;
    }
}

// A meeting point: each task adds one to a shared counter and waits until it equals the length of
// the task list. With two tasks the first stores 1 and waits, the second stores 2 and both go on.
// The counter must start at 0, be the same variable for all of them, and be raised once per listed
// task.
void fnWaitSyncTask(BuiltinCtx c, BuiltinArg counter, BuiltinArg tasks)
{
    double* value = ulvar_get_num_ref(c, counter);
    const int n = ulvar_get_array_size(c, tasks, 1);
    if (!value || c->status() != Running)
        return;
    // Other tasks change this number from their own threads, so the loop below needs atomic reads
    // to see their additions.
    std::atomic_ref<double> shared(*value);
    {
        // The load and the store are two separate atomic steps; without the lock two tasks could
        // both read 0 and both store 1, and the wait would never end.
        std::lock_guard<std::mutex> lock(syncTaskMutex);
        shared.store(shared.load() + 1.0);
    }
    while (std::fabs(shared.load() - n) > 0.000001 && c->status() == Running)
        std::this_thread::yield();
}

// --- child tasks --------------------------------------------------------------------

std::optional<std::filesystem::path> taskFilePath(const std::string& text)
{
    std::filesystem::path folder;
    // Both prefixes are five characters long and the sixth is taken as the separator:
    // "HOME:/jobs/a" becomes "jobs/a" below the home folder. Text without a prefix is resolved
    // against the process's current directory.
    const bool home = text.rfind("HOME:", 0) == 0;
    const bool temp = text.rfind("TEMP:", 0) == 0;
    if (!home && !temp)
        return std::filesystem::absolute(text);
    if (text.size() <= 6)
        return std::nullopt; // a folder is no task file
    if (home) {
        const char* value = std::getenv("HOME");
        if (!value || !*value)
            return std::nullopt;
        folder = value;
    } else {
        // The overload with an error code reports a missing temporary folder as no path instead of
        // throwing through the native call.
        std::error_code error;
        folder = std::filesystem::temp_directory_path(error);
        if (error)
            return std::nullopt;
    }
    // The separator has to go as well, because joining a path that starts with a slash would
    // replace the folder.
    return std::filesystem::absolute(folder / text.substr(6));
}

// Loads a task file and starts it as a child of the calling task. A bad path or a failed load is
// not raised here: the result is false and the id is 0. Only a malformed library list raises an
// error.
void fnLoadTask(BuiltinCtx c, BuiltinArg name, BuiltinArg file, BuiltinArg breakOnEntry, BuiltinArg libs, BuiltinArg taskId)
{
    const char* taskName = ulvar_get_string_value(c, name);
    const char* fileText = ulvar_get_string_value(c, file);
    const bool breakFirst = ulvar_get_bool_value(c, breakOnEntry);
    if (c->status() != Running)
        return;
    std::vector<std::string> extra;
    if (!isOmitted(libs)) {
        const int dims = ulvar_get_array_dimension(c, libs);
        const int size = ulvar_get_array_size(c, libs, 1);
        if (dims != 1 || size < 1) {
            ulvar_throw_error(c, "err_lib_syscall");
            return;
        }
        // The array's storage is read as consecutive string pointers, which is why just one
        // dimension is accepted above. A null element becomes an empty name.
        auto* texts = static_cast<char**>(ulvar_get_anytype_ref(c, libs));
        for (int i = 0; texts && i < size; ++i)
            extra.emplace_back(texts[i] ? texts[i] : "");
    }
    Task* child = nullptr;
    if (const auto path = taskFilePath(fileText ? fileText : "")) {
        const std::optional<Task*> loaded =
            c->loadTask(taskName ? taskName : "", *path, breakFirst, extra, nullptr, -1);
        if (loaded) {
            ExecuteContext* childContext = c->executor()->d()->findContext(*loaded);
            // A child is started only from the Loaded state, and is marked Linked before the
            // start.
            if (childContext && childContext->status() == Loaded) {
                childContext->setStatus(Linked);
                c->startLoadedTask(*loaded);
                child = *loaded;
            }
        }
    }
    if (!isOmitted(taskId)) {
        // The id is the child's address as a number. A double holds integers up to 2^53 exactly,
        // so an address below that comes back unchanged when fnUnloadTask compares it.
        ulvar_set_num_ref(c, taskId,
                          child ? static_cast<double>(reinterpret_cast<std::uintptr_t>(child)) : 0.0);
        ulvar_notify_value_changed(c, taskId);
    }
    ulvar_push_bool_ret_value(c, child != nullptr);
}

// Only the caller's own children, stopped first. Removing a task waits for
// its thread: a child that runs on would be waited for without end, a task
// cannot wait for its own thread, and two tasks that removed each other at
// the same time would each wait for the other for ever. Loaders and the
// tasks they loaded form a tree, and removals that only go down it never
// meet. A task number is outside input: it is only compared with the
// table's tasks.
void fnUnloadTask(BuiltinCtx c, BuiltinArg taskId)
{
    const double number = builtinNum(c, taskId);
    if (c->status() != Running)
        return;
    Executor* executor = c->executor();
    Task* child = nullptr;
    // NaN, negative and too large numbers are refused first, since converting them to an unsigned
    // integer would be undefined. They simply give the result false.
    if (executor && number >= 0 && number < 18446744073709551615.0) {
        const auto key = static_cast<std::uintptr_t>(static_cast<std::uint64_t>(number));
        for (Task* task : executor->tasks()) {
            if (reinterpret_cast<std::uintptr_t>(task) != key)
                continue;
            ExecuteContext* context = executor->d()->findContext(task);
            // The parent test is what limits removal to direct children. A task that exists but
            // was loaded by another one is treated like an unknown number.
            if (context && context != c && context->parent() == c)
                child = task;
        }
    }
    if (child) {
        executor->stopTask(child);
        executor->removeTask(child);
    }
    ulvar_push_bool_ret_value(c, child != nullptr);
}

// --- persistent variables ------------------------------------------------------------

Var* persistentVar(BuiltinCtx c, BuiltinArg v, Module*& owner)
{
    void* data = ulvar_get_anytype_ref(c, v);
    if (!data)
        return nullptr;
    for (Module* module : c->task()->modules()) {
        for (Var* var : module->vars()) {
            Var* real = var->realVar();
            if (real && real->isAllocated() && real->value()->ptr() == data) {
                owner = module;
                return real->isPers() ? real : nullptr;
            }
        }
    }
    return nullptr;
}

void fnStorePers(BuiltinCtx c, BuiltinArg v)
{
    DatabaseInstance* db = Executor::inst()->getDatabase();
    Module* module = nullptr;
    Var* var = db ? persistentVar(c, v, module) : nullptr;
    // Without a database, or for a variable that is not persistent, the call does nothing and
    // raises no error.
    if (!var)
        return;
    std::unique_lock<std::shared_mutex> lock(persMutex);
    db->store(c->task(), module, var);
}

void fnLoadPers(BuiltinCtx c, BuiltinArg v)
{
    DatabaseInstance* db = Executor::inst()->getDatabase();
    Module* module = nullptr;
    Var* var = db ? persistentVar(c, v, module) : nullptr;
    if (!var)
        return;
    std::shared_lock<std::shared_mutex> lock(persMutex);
    db->load(c->task(), module, var);
}

// --- interrupts --------------------------------------------------------------------

// The timer behind one timer request; the request's data points at it.
struct TimerRecord {
    TimerQueue* queue = nullptr;
    // Given out by the queue and needed to cancel the timer; 0 is the queue's sign that nothing
    // was started.
    std::uint64_t id = 0;
    // Seconds, after the limits in startTimer were applied; timerToText writes this value.
    double period = 0;
};

InterruptHandler* handlerOf(void* object) { return static_cast<InterruptHandler*>(object); }
// The data word means something different for each kind: a TimerRecord pointer for timers, a
// storage address for persistent variables, a number for errors. Here 0 reads as a null record,
// that is, a request without a running timer.
TimerRecord* timerOf(InterruptHandler* handler)
{
    return reinterpret_cast<TimerRecord*>(static_cast<std::uintptr_t>(handler->data));
}

// The first raise comes one period after the start, later ones every whole
// millisecond period; a single request's timer fires once. The callback only
// queues the raise: a sleeping or deleted request ignores it there.
bool startTimer(InterruptHandler* handler, double period)
{
    ExecuteContext* context = handler->context;
    TimerQueue* queue = context ? context->timers() : nullptr;
    if (!queue)
        return false;
    // beyond some thirty years the clock's count would overflow
    if (!(period >= 0.001))
        period = 0.001;
    if (period > 1e9)
        period = 1e9;
    using std::chrono::duration_cast;
    using Duration = TimerQueue::Clock::duration;
    // The first delay keeps the fraction that the repeat loses: a period of 0.0025 raises after
    // 2.5 ms and then every 2 ms. The floor of 0.001 keeps the repeat at 1 ms or more; a shorter
    // one would be cut to zero, the value that means a single shot.
    const auto first = duration_cast<Duration>(std::chrono::duration<double>(period));
    const Duration repeat =
        handler->mode != 0 ? Duration::zero()
                           : duration_cast<Duration>(std::chrono::milliseconds(
                                 static_cast<std::int64_t>(period * 1000.0)));
    double* var = handler->var;
    const std::uint64_t id = queue->add(first, repeat, [context, var] { context->raiseConnected(var); });
    if (id == 0)
        return false;
    handler->data = reinterpret_cast<std::uintptr_t>(new TimerRecord{queue, id, period});
    return true;
}

// The timer is cancelled before its record is freed, and clearing the data word makes a second
// release do nothing.
void timerRelease(void* object)
{
    InterruptHandler* handler = handlerOf(object);
    if (TimerRecord* timer = timerOf(handler)) {
        timer->queue->cancel(timer->id);
        delete timer;
        handler->data = 0;
    }
}

// Kind texts live per thread: tasks writing snapshots at once keep their own.
thread_local char kindText[32];

const char* timerToText(void* object)
{
    const TimerRecord* timer = timerOf(handlerOf(object));
    kindText[0] = '\0';
    if (timer) {
        const auto end = std::to_chars(kindText, kindText + sizeof kindText - 1, timer->period,
                                       std::chars_format::fixed, 6);
        *(end.ec == std::errc() ? end.ptr : kindText) = '\0';
    }
    return kindText;
}

bool timerFromText(void* object, const char* text)
{
    double period = 0;
    const char* end = text ? text + std::strlen(text) : nullptr;
    if (!text)
        return false;
    const auto read = std::from_chars(text, end, period);
    // The whole text has to be a number: "0.5s" stops at the s and is refused.
    if (read.ec != std::errc() || read.ptr != end)
        return false;
    // A restored request gets a new timer and waits one full period before its first raise,
    // because the text carries no time already passed.
    return startTimer(handlerOf(object), period);
}

bool sameData(void* object, std::uint64_t data) { return handlerOf(object)->data == data; }

// Writes a name because a storage address means nothing in another run; persFromText looks the
// name up and stores the new address.
const char* persToText(void* object)
{
    InterruptHandler* handler = handlerOf(object);
    const void* data = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(handler->data));
    for (Module* module : handler->context->task()->modules()) {
        for (Var* var : module->vars()) {
            Var* real = var->realVar();
            if (real && real->isAllocated() && real->value()->ptr() == data) {
                // The pointer handed back must outlive this call, so the string is kept per thread
                // and overwritten by the next call.
                thread_local std::string name;
                name = var->name();
                return name.c_str();
            }
        }
    }
    ThrowUnexpected(kBuiltinModuleSource, __LINE__);
}

bool persFromText(void* object, const char* text)
{
    InterruptHandler* handler = handlerOf(object);
    for (Module* module : handler->context->task()->modules()) {
        Var* var = text ? module->findVar(text, true) : nullptr;
        Var* real = var ? var->realVar() : nullptr;
        // Goes on to the next module while the name is unknown or its variable has no storage yet,
        // and fails when none is left.
        if (real && real->isAllocated()) {
            handler->data = reinterpret_cast<std::uintptr_t>(real->value()->ptr());
            return true;
        }
    }
    return false;
}

const char* errorToText(void* object)
{
    const auto number = static_cast<std::int32_t>(static_cast<std::uint32_t>(handlerOf(object)->data));
    const auto end = std::to_chars(kindText, kindText + sizeof kindText - 1, number);
    *end.ptr = '\0';
    return kindText;
}

bool errorFromText(void* object, const char* text)
{
    int number = 0;
    const char* end = text ? text + std::strlen(text) : nullptr;
    if (!text)
        return false;
    const auto read = std::from_chars(text, end, number);
    if (read.ec != std::errc() || read.ptr != end)
        return false;
    // Widened with its sign, as fnIError does: -1 sets all 64 bits in both cases, so sameData can
    // match a restored request with a new one.
    handlerOf(object)->data = static_cast<std::uint64_t>(static_cast<std::int64_t>(number));
    return true;
}

void registerInterruptKinds(Task* task)
{
    TaskPrivate* d = task->d();
    // signal interrupts of a host; the host may install its own text conversions
    d->setKindHandlers(0, nullptr, nullptr, nullptr, nullptr);
    d->setKindHandlers(ExecuteContext::TimerKind, nullptr, timerRelease, timerToText, timerFromText);
    d->setKindHandlers(ExecuteContext::PersKind, nullptr, nullptr, persToText, persFromText);
    // Persistent and error requests are compared by their data word. Timers get no such test; each
    // one points to a record of its own, so two would never be equal.
    d->setKindConflict(ExecuteContext::PersKind, sameData);
    // the snapshot request on "snapint"; never written into a snapshot
    d->setKindHandlers(ExecuteContext::SnapshotKind, nullptr, nullptr, nullptr, nullptr);
    d->setKindHandlers(ExecuteContext::ErrorKind, nullptr, nullptr, errorToText, errorFromText);
    d->setKindConflict(ExecuteContext::ErrorKind, sameData);
}

// Zero asks for repeated raises; startTimer takes any other value as a single shot.
int singleMode(BuiltinCtx c, BuiltinArg mode) { return ulvar_get_enum_value(c, mode, "SINGLEMODE"); }

void fnIConnect(BuiltinCtx c, BuiltinArg ino, BuiltinArg trap)
{
    if (isOmitted(ino)) {
        ulvar_throw_error(c, "err_argvalerr");
        return;
    }
    double* var = ulvar_get_num_ref(c, ino);
    Type* type = trap && !isOmitted(trap) ? trap->realType() : nullptr;
    if (!type || type->kind() != ProtoKind) {
        ulvar_throw_error(c, "err_type_invalid");
        return;
    }
    Function* routine = Value::ValueToFunction(trap);
    if (!var || !routine) {
        ulvar_throw_error(c, "err_argvalerr");
        return;
    }
    // A variable can have only one routine at a time, so a second connection is an error and the
    // first one stays.
    if (c->connectedRoutine(var)) {
        ulvar_throw_error(c, "err_alrdycnt");
        return;
    }
    c->connectRoutine(var, routine);
}

void fnITimer(BuiltinCtx c, BuiltinArg periodArg, BuiltinArg ino, BuiltinArg modeArg)
{
    double period = builtinNum(c, periodArg);
    double* var = ulvar_get_num_ref(c, ino);
    const int mode = singleMode(c, modeArg);
    if (c->status() != Running)
        return;
    if (!(period >= 0.001))
        period = 0.001;
    // The handler is added with an empty data word because startTimer reads the context, mode and
    // variable from it and then fills that word in.
    InterruptHandler* handler = c->addInterruptHandler(ExecuteContext::TimerKind, mode, var, 0);
    if (!handler)
        return;
    // the request stays, silent, until IDelete; the program learns at once
    if (!startTimer(handler, period))
        ulvar_throw_error(c, "err_lib_syscall");
}

void fnIPers(BuiltinCtx c, BuiltinArg v, BuiltinArg ino, BuiltinArg modeArg)
{
    void* data = ulvar_get_anytype_ref(c, v);
    double* var = ulvar_get_num_ref(c, ino);
    const int mode = singleMode(c, modeArg);
    if (c->status() != Running)
        return;
    // The storage address is the request's data, the same address persToText searches for.
    c->addInterruptHandler(ExecuteContext::PersKind, mode, var, reinterpret_cast<std::uintptr_t>(data));
}

void fnIError(BuiltinCtx c, BuiltinArg number, BuiltinArg ino, BuiltinArg modeArg)
{
    const double n = builtinNum(c, number);
    double* var = ulvar_get_num_ref(c, ino);
    const int mode = singleMode(c, modeArg);
    if (c->status() != Running)
        return;
    const std::int64_t data =
        n > -9223372036854775808.0 && n < 9223372036854775808.0 ? static_cast<std::int64_t>(n) : INT64_MIN;
    c->addInterruptHandler(ExecuteContext::ErrorKind, mode, var, static_cast<std::uint64_t>(data));
}

// The context is given the address of the interrupt's variable, not its number; the timer callback
// raises by that same address.
void fnIDelete(BuiltinCtx c, BuiltinArg ino) { c->deleteInterrupt(ulvar_get_num_ref(c, ino)); }
void fnISleep(BuiltinCtx c, BuiltinArg ino) { c->sleepInterrupt(ulvar_get_num_ref(c, ino)); }
void fnIWatch(BuiltinCtx c, BuiltinArg ino) { c->wakeInterrupt(ulvar_get_num_ref(c, ino)); }
void fnIDisable(BuiltinCtx c) { c->setInterruptsDisabled(true); }
void fnIEnable(BuiltinCtx c) { c->setInterruptsDisabled(false); }

// Drops the function's type, so the compiler cannot check the parameters of a table entry. Each
// routine must keep the context first and then one Value pointer for each declared parameter.
template <typename F>
void* builtinFn(F* function)
{
    return reinterpret_cast<void*>(function);
}

// Names are matched to routines here only; the entry with the null name ends the table and has to
// stay last.
const ulvar_opaque_function kBuiltinTable[] = {
    {"ABS", builtinFn(fnAbs), nullptr},
    {"ACOS", builtinFn(fnAcos), nullptr},
    {"ASIN", builtinFn(fnAsin), nullptr},
    {"ATAN", builtinFn(fnAtan), nullptr},
    {"ATAN2", builtinFn(fnAtan2), nullptr},
    {"CEIL", builtinFn(fnCeil), nullptr},
    {"COS", builtinFn(fnCos), nullptr},
    {"DEG2RAD", builtinFn(fnDeg2Rad), nullptr},
    {"EXP", builtinFn(fnExp), nullptr},
    {"FLOOR", builtinFn(fnFloor), nullptr},
    {"FMOD", builtinFn(fnFmod), nullptr},
    {"FREXP", builtinFn(fnFrexp), nullptr},
    {"LDEXP", builtinFn(fnLdexp), nullptr},
    {"LOG", builtinFn(fnLog), nullptr},
    {"LOG10", builtinFn(fnLog10), nullptr},
    {"MAX", builtinFn(fnMax), nullptr},
    {"MIN", builtinFn(fnMin), nullptr},
    {"MODF", builtinFn(fnModf), nullptr},
    {"POW", builtinFn(fnPow), nullptr},
    {"RAD2DEG", builtinFn(fnRad2Deg), nullptr},
    {"SIN", builtinFn(fnSin), nullptr},
    {"SQRT", builtinFn(fnSqrt), nullptr},
    {"TAN", builtinFn(fnTan), nullptr},
    {"LoadTask", builtinFn(fnLoadTask), nullptr},
    {"store_pers", builtinFn(fnStorePers), nullptr},
    {"load_pers", builtinFn(fnLoadPers), nullptr},
    {"UnloadTask", builtinFn(fnUnloadTask), nullptr},
    {"waitsynctask", builtinFn(fnWaitSyncTask), nullptr},
    {"IDelete", builtinFn(fnIDelete), nullptr},
    {"IDisable", builtinFn(fnIDisable), nullptr},
    {"IEnable", builtinFn(fnIEnable), nullptr},
    {"IPers", builtinFn(fnIPers), nullptr},
    {"IError", builtinFn(fnIError), nullptr},
    {"ISleep", builtinFn(fnISleep), nullptr},
    {"ITimer", builtinFn(fnITimer), nullptr},
    {"IWatch", builtinFn(fnIWatch), nullptr},
    {"IConnect", builtinFn(fnIConnect), nullptr},
    {"Dim", builtinFn(fnDim), nullptr},
    {"Exit", builtinFn(fnExit), nullptr},
    {"SysErr", builtinFn(fnSysErr), nullptr},
    {"IsVoid", builtinFn(fnIsVoid), nullptr},
    {"Print", builtinFn(fnPrint), nullptr},
    {"Raise", builtinFn(fnRaise), nullptr},
    {"Retry", builtinFn(fnRetry), nullptr},
    {"StrLen", builtinFn(fnStrLen), nullptr},
    {"Timestamp", builtinFn(fnTimestamp), nullptr},
    {"MemUsed", builtinFn(fnMemUsed), nullptr},
    {"TryNext", builtinFn(fnTryNext), nullptr},
    {"TypeOf", builtinFn(fnTypeOf), nullptr},
    {"SizeOf", builtinFn(fnSizeOf), nullptr},
    {"WaitTime", builtinFn(fnWaitTime), nullptr},
    {"WaitUntil", builtinFn(fnWaitUntil), nullptr},
    {"SOCKET", builtinFn(sockSocket), nullptr},
    {"CONNECT", builtinFn(sockConnect), nullptr},
    {"SEND", builtinFn(sockSend), nullptr},
    {"RECV", builtinFn(sockRecv), nullptr},
    {"CLOSE", builtinFn(sockClose), nullptr},
    {"BIND", builtinFn(sockBind), nullptr},
    {"LISTEN", builtinFn(sockListen), nullptr},
    {"ACCEPT", builtinFn(sockAccept), nullptr},
    {"SENDTO", builtinFn(sockSendTo), nullptr},
    {"RECVFROM", builtinFn(sockRecvFrom), nullptr},
    {"GETSOCKSTATUS", builtinFn(sockGetStatus), nullptr},
    {"PEEK", builtinFn(sockPeek), nullptr},
    {"SETSOCKOPT", builtinFn(sockSetOpt), nullptr},
    {"GETSOCKOPT", builtinFn(sockGetOpt), nullptr},
    {nullptr, nullptr, nullptr},
};

// Handed over as a side effect of initialising the constant below. Nothing reads that constant,
// but without it the hook would not be registered.
void registerHook(Task* task) { registerBuiltinModule(task); }

// every task that imports the builtin library gets the table
[[maybe_unused]] const bool builtinRegistered = (RegisterBuiltinModuleHook(registerHook), true);

} // namespace

const ulvar_opaque_function* builtinFunctionTable() { return kBuiltinTable; }

// A null task is ignored. The table is passed as a pointer to static storage, so it stays valid
// for as long as the program runs and is not tied to one task.
void registerBuiltinModule(Task* task)
{
    if (!task)
        return;
    registerBuiltinTypes(task);
    task->d()->addNativeTable("__builtin__", kBuiltinTable);
    registerInterruptKinds(task);
}

} // namespace ulvar
