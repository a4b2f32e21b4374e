/*
 * Keeps a stack of running actions per thread, so an action can reach its arguments and leave a
 * result without either being passed to it. Begin pushes an entry, the static GetArgs and
 * InjectReturn look it up by receiver, and End pops it and hands back the result. Begin and End
 * must therefore pair up on one thread.
 */
#include "esys/MethodAction.h"

#include <vector>

namespace vtl {

namespace {

struct Invocation {
    QObject* receiver;
    QVariantList args;
    QVariant result;
};

// Actions run on the thread that invokes them; each thread has its own stack.
std::vector<Invocation>& invocations()
{
    thread_local std::vector<Invocation> stack;
    return stack;
}

// The pointer is good only until the next Begin or End on this thread, since a push may reallocate
// the vector.
Invocation* running(QObject* receiver)
{
    auto& stack = invocations();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (it->receiver == receiver)
            return &*it;
    return nullptr;
}

}  // namespace

MethodAction::MethodAction(QObject* receiver) : m_args(GetArgs(receiver)) {}

MethodAction::MethodAction(QVariantList args) : m_args(std::move(args)) {}

QVariant MethodAction::args(int n) const
{
    return n >= 0 && n < m_args.size() ? m_args.at(n) : QVariant();
}

QVariant MethodAction::GetArgs(QObject* receiver, int n)
{
    const Invocation* invocation = running(receiver);
    if (!invocation || n < 0 || n >= invocation->args.size())
        return {};
    return invocation->args.at(n);
}

QVariantList MethodAction::GetArgs(QObject* receiver)
{
    const Invocation* invocation = running(receiver);
    return invocation ? invocation->args : QVariantList();
}

bool MethodAction::InjectReturn(QObject* receiver, const QVariant& value)
{
    Invocation* invocation = running(receiver);
    if (!invocation)
        return false;
    invocation->result = value;
    return true;
}

void MethodAction::Begin(QObject* receiver, const QVariantList& args)
{
    invocations().push_back({receiver, args, {}});
}

// Needs an earlier unmatched Begin: back() on an empty stack is undefined.
QVariant MethodAction::End()
{
    auto& stack = invocations();
    QVariant result = std::move(stack.back().result);
    stack.pop_back();
    return result;
}

}  // namespace vtl
