#pragma once

#include "broker/SignalBrokerPrivate.h"

#include <QMetaMethod>
#include <QObject>

#include <vector>

namespace vtl::broker::test {

// Records, in delivery order, the index of every broker event emitted on the
// main thread while it exists.
class EventLog : public QObject
{
    Q_OBJECT

public:
    EventLog()
    {
        SignalBrokerPrivate *broker = SignalBrokerPrivate::inst();
        const QMetaObject *meta = broker->metaObject();
        const QMetaMethod slot = staticMetaObject.method(staticMetaObject.indexOfSlot("record()"));
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod signal = meta->method(i);
            // A short form shares the connection list of its full form.
            if (!(signal.attributes() & QMetaMethod::Cloned))
                connect(broker, signal, this, slot, Qt::DirectConnection);
        }
    }

    const std::vector<int> &indexes() const { return indexes_; }

public slots:
    void record() { indexes_.push_back(senderSignalIndex() - SignalBrokerPrivate::staticMetaObject.methodOffset()); }

private:
    std::vector<int> indexes_;
};

// Another object whose signal is relayed into the broker.
class Relay : public QObject
{
    Q_OBJECT

signals:
    void renamed(uint objectId, const QString &name);
};

} // namespace vtl::broker::test
