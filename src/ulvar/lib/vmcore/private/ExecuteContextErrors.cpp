// Language errors: raising, the routines' error handlers, RETRY and TRYNEXT.
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/vmcore/UlvarError.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"

#include <string>

namespace ulvar {

namespace {

constexpr std::string_view kExecuteContextErrorsSource = "src/ulvar/lib/vmcore/private/ExecuteContextErrors";

bool isCompound(std::int32_t kind) { return kind >= 10 && kind <= 13; } // IF, FOR, WHILE, SWITCH

// Gives null when there is no task, no errno variable, or when that variable currently holds a
// non-numeric value. Callers then read errno as 0 and skip the write.
Value* errnoValue(Task* task)
{
    Var* var = task ? task->getErrnoVar() : nullptr;
    if (!var)
        return nullptr;
    Value* value = var->value();
    Type* type = value->realType();
    return type && type->isNum() ? value : nullptr;
}

} // namespace

// A handler exists only if handlerStart indexes a real instruction: with 10 instructions, 9
// counts, while -1 and 10 do not.
bool ExecuteContext::hasErrorHandler(const Function* fn)
{
    if (!fn)
        return false;
    const std::int32_t start = fn->d()->handlerStart;
    const std::size_t count = fn->insns().size();
    return count != 0 && start >= 0 && static_cast<std::size_t>(start) < count;
}

int ExecuteContext::currentErrno() const
{
    const Value* value = errnoValue(m_task);
    if (!value)
        return 0;
    const double number = value->getNum();
    // Converting an out-of-range double to int is undefined, so the range is tested first. The
    // test is written as a negation so that NaN, which fails both comparisons, also yields 0.
    if (!(number > -2147483649.0 && number < 2147483648.0))
        return 0;
    return static_cast<int>(number);
}

void ExecuteContext::setErrno(int number)
{
    if (Value* value = errnoValue(m_task))
        value->set(static_cast<double>(number));
    if (number == 0)
        return;
    // The matching pointer is taken under the lock, but raiseConnected runs after its release, so
    // m_handlerMutex is not held during that call. The first handler that is awake and matches
    // wins.
    double* ino = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        for (const InterruptHandler& handler : m_handlers) {
            if (handler.kind == ErrorKind && !handler.sleeping &&
                static_cast<std::int32_t>(static_cast<std::uint32_t>(handler.data)) == number) {
                ino = handler.var;
                break;
            }
        }
    }
    if (ino)
        raiseConnected(ino);
}

void ExecuteContext::raiseErrno(int number)
{
    setErrno(number);
    // errno is already set here, so whoever catches the error can read it. Outside Running nothing
    // is thrown and only the status records the failure.
    if (status() == Running)
        throw UlvarError(number, kExecuteContextErrorsSource, __LINE__);
    setStatus(Error);
}

void ExecuteContext::raiseError(const char* name) { raiseErrno(m_task->getErrno(name)); }

void ExecuteContext::raise(int number)
{
    // a CATCH section's default branch passes 0: the error it does not list
    // goes on to the caller
    if (number == 0)
        raiseToCaller();
    else
        raiseErrno(number);
}

void ExecuteContext::reportOpError(OpKind, OpError error, const Location&)
{
    switch (error) {
    case OpDivideByZero:
        raiseError("err_divzero");
        break;
    case OpNotInteger:
        raiseError("err_notintval");
        break;
    case OpOutOfBounds:
        raiseError("err_outofbnd");
        break;
    // This case sets no errno and throws nothing; it goes straight to the Error status.
    case OpIllegalOperand:
        printError("illegal operator for operand\n");
        setStatus(Error);
        break;
    default:
        break;
    }
}

bool ExecuteContext::enterErrorHandler()
{
    Frame* f = currentFrame();
    if (!f || !hasErrorHandler(f->fn))
        return false;
    const auto start = static_cast<std::uint32_t>(f->fn->d()->handlerStart);
    // an error inside the handler is not handled by the same handler
    if (f->pc > start)
        return false;
    // Saved before jumpTo moves the pc, because retry and tryNext locate the failed statement by
    // it. With start 20 and pc 20, errPc becomes 19, the last instruction before the handler.
    f->errPc = static_cast<std::int32_t>(f->pc) - 1;
    jumpTo(*f, start);
    return true;
}

void ExecuteContext::raiseToCaller()
{
    // Read before any frame is popped, then raised again once unwinding has finished.
    const int number = currentErrno();
    Frame* f = currentFrame();
    if (f && f->kind == 1) {
        while (currentFrame())
            popFrame();
    } else if (f) {
        // The current frame goes even if it has a handler; popping then stops at the first caller
        // with one, or at an empty stack.
        do {
            popFrame();
        } while (currentFrame() && !hasErrorHandler(currentFrame()->fn));
    }
    raiseErrno(number);
}

void ExecuteContext::retry()
{
    Frame* f = currentFrame();
    if (f) {
        const std::int64_t e = f->errPc;
        for (const CodeBlock* block : f->fn->d()->blocks) {
            // Compound blocks are skipped because they also enclose the failed statement, and
            // matching one would restart all of it. With errPc 6 and a simple block 4 to 7,
            // execution resumes at 4.
            if (!isCompound(block->kind) && block->first <= e && e <= block->last) {
                jumpTo(*f, block->first);
                return;
            }
        }
    }
    printError("retry: stmt not found\n");
    setStatus(Stopped);
}

void ExecuteContext::tryNext()
{
    Frame* f = currentFrame();
    if (f) {
        const std::int64_t e = f->errPc;
        const CodeBlock* compound = nullptr;
        // Relies on blocks being ordered by first: the last enclosing compound seen is then the
        // innermost, and the first block past errPc is the next statement. For errPc 6 in a loop
        // spanning 2 to 9, a next block at 8 is jumped to directly, while one at 12 lies outside,
        // so control returns to 2.
        for (const CodeBlock* block : f->fn->d()->blocks) {
            if (isCompound(block->kind) && block->first < e && e < block->last)
                compound = block;
            if (block->first > e) {
                // leaving the innermost compound statement goes back to its head
                if (compound && block->first > compound->last)
                    jumpTo(*f, compound->first);
                else
                    jumpTo(*f, block->first);
                return;
            }
        }
    }
    printError("trynext: stmt not found\n");
    setStatus(Stopped);
}

void ExecuteContext::errorHandlerEnd()
{
    Frame* f = currentFrame();
    // Without a current frame the message is still printed, with an empty name.
    const std::string name = f ? std::string(f->fn->name()) : std::string();
    printError("the end of user defined error handler is reached, at %s\n", name.c_str());
    setStatus(Stopped);
}

} // namespace ulvar
