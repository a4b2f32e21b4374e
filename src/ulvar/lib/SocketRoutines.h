#pragma once

namespace ulvar {

class ExecuteContext;
class Value;

// The socket routines of the builtin module: IPv4 TCP and UDP over the
// system's sockets, with time-outs in whole seconds.
void sockSocket(ExecuteContext* ctx, Value* sock, Value* udp);
void sockConnect(ExecuteContext* ctx, Value* sock, Value* address, Value* port, Value* timeout);
void sockSend(ExecuteContext* ctx, Value* sock, Value* text, Value* data, Value* count);
void sockRecv(ExecuteContext* ctx, Value* sock, Value* text, Value* data, Value* count,
              Value* received, Value* timeout);
void sockClose(ExecuteContext* ctx, Value* sock);
void sockBind(ExecuteContext* ctx, Value* sock, Value* address, Value* port);
void sockListen(ExecuteContext* ctx, Value* sock);
void sockAccept(ExecuteContext* ctx, Value* sock, Value* client, Value* clientAddress, Value* timeout);
void sockSendTo(ExecuteContext* ctx, Value* sock, Value* address, Value* port, Value* text,
                Value* data, Value* count);
void sockRecvFrom(ExecuteContext* ctx, Value* sock, Value* address, Value* port, Value* text,
                  Value* data, Value* received, Value* timeout);
void sockGetStatus(ExecuteContext* ctx, Value* sock);
void sockPeek(ExecuteContext* ctx, Value* sock);
void sockSetOpt(ExecuteContext* ctx, Value* sock, Value* level, Value* name, Value* flag, Value* value);
void sockGetOpt(ExecuteContext* ctx, Value* sock, Value* level, Value* name, Value* flag, Value* value);

// Shuts every open socket of the context down in both directions, so that
// waits on them end and peers see the connections close. Any thread may call
// it; the records stay valid for the task's thread.
void shutdownContextSockets(const ExecuteContext* ctx);
// Closes what is still open and frees every record of the context; only when
// no routine of the task can run any more.
void releaseContextSockets(const ExecuteContext* ctx);
// open sockets of the context (for tests and diagnostics)
int openSocketCount(const ExecuteContext* ctx);

} // namespace ulvar
