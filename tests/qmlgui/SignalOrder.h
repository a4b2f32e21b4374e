#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QtCore/private/qobject_p.h>

#include <string>
#include <vector>

namespace testsupport {

// Records the names of the signals one object emits, in the order their
// emissions begin (a signal forwarded by a signal-to-signal connection comes
// after the one that triggered it), whoever else listens. One at a time.
class SignalOrder
{
public:
    explicit SignalOrder(const QObject* watched)
    {
        current() = this;
        object = watched;
        // Qt keeps the pointer, so the set lives as long as the process.
        static QSignalSpyCallbackSet callbacks{&SignalOrder::begin, nullptr, nullptr, nullptr};
        qt_register_signal_spy_callbacks(&callbacks);
    }
    ~SignalOrder()
    {
        qt_register_signal_spy_callbacks(nullptr);
        current() = nullptr;
    }
    SignalOrder(const SignalOrder&) = delete;
    SignalOrder& operator=(const SignalOrder&) = delete;

    // The names so far; the record starts afresh.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(names);
        return taken;
    }

private:
    static SignalOrder*& current()
    {
        static SignalOrder* recorder = nullptr;
        return recorder;
    }
    static void begin(QObject* sender, int index, void**)
    {
        SignalOrder* self = current();
        if (self && sender == self->object)
            self->names.push_back(signalName(sender->metaObject(), index));
    }

    // Qt numbers signals on their own, base classes first.
    static std::string signalName(const QMetaObject* meta, int signalIndex)
    {
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && signalIndex-- == 0)
                return method.name().toStdString();
        }
        return "?";
    }

    const QObject* object = nullptr;
    std::vector<std::string> names;
};

} // namespace testsupport
