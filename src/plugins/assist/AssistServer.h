#pragma once

#include "assist/PatternHandlers.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>

namespace plugin::assist {

// The port an "assist" option's text asks for: a decimal number that fits 32
// bits, else 0.
quint32 PortFromOption(const QString& text);
// The port the server listens at: 8076 for 1000 and below.
quint32 EffectivePort(quint32 port);

// The assistant's HTTP server. Listens on the loopback interface once the
// application first becomes active, answers POST "/alive" on its own worker
// threads and hands every pattern request to the GUI thread (where one that
// comes while another waits runs inside that one's event loop), replying 200 (with the handler's JSON reply, if any) or 405 for every
// refusal and failure. Requests that carry an Origin, name a host that is
// not this computer, lack the token of $KORVELLE_ASSIST_TOKEN (when set) or
// exceed 1 MiB of body are refused. At the application's quit it stops, and
// requests still waiting for the GUI thread get 405.
class AssistServer : public QObject {
    Q_OBJECT

public:
    static AssistServer* inst();
    ~AssistServer() override;

    // Fixes the port (EffectivePort) and listens at the first activation.
    static void start(quint32 port);
    // The address to listen at instead of 127.0.0.1; before activation only.
    void setBindAddress(const QString& address);
    // Routes POST "/" + name to the pattern; only before listening.
    void addPattern(const std::string& name, vtl::assist::PatternHandler pattern);

    void onApplicationStateChanged(Qt::ApplicationState state);

private:
    AssistServer();
    void listenNow();
    // Stops listening, fails every request still waiting and joins the threads.
    void stop();

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace plugin::assist
