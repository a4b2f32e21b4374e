/*
 * Tests define mechanisms by id in the single registry, and a model copies its mechanism from
 * there on initData. A later setValues travels back from the registry to the models, which compare
 * ids and signal the change. The registry must hold a mechanism before initData asks for it, as a
 * later define doesn't reach a model's copy. Since the registry outlives single tests, reset is
 * needed between them.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

// A stand-in for the controller plug-in's joint model, registered under the
// same import. The mechanisms it knows, whether it refuses jog steps, and a
// log of every call live in the one `jogFake` registry the tests drive.
class JogModelFake;

class JogFakeRegistry : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList log MEMBER log)
    Q_PROPERTY(bool refuse MEMBER refuse)
public:
    static JogFakeRegistry& Get()
    {
        static JogFakeRegistry registry;
        return registry;
    }

    struct Mechanism {
        QVariantList limits, variableLimits, values;
    };

    QHash<uint, Mechanism> mechanisms;
    // Models are owned elsewhere; a destroyed one leaves a null entry, which setValues skips.
    QList<QPointer<JogModelFake>> models;
    // There is no change signal, so a QML binding on it isn't updated; tests read it after the
    // calls.
    QStringList log;
    bool refuse = false;

    Q_INVOKABLE void define(uint id, const QVariantList& limits, const QVariantList& variableLimits,
                            const QVariantList& values)
    {
        mechanisms[id] = {limits, variableLimits, values};
    }
    // The mechanism moved: every model showing it re-reads its values.
    Q_INVOKABLE void setValues(uint id, const QVariantList& values);
    Q_INVOKABLE void note(const QString& line) { log << line; }
    Q_INVOKABLE void reset()
    {
        // Mechanisms and registered models survive a reset.
        log.clear();
        refuse = false;
    }
};

class JogModelFake : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList values READ values NOTIFY valuesChanged)
    Q_PROPERTY(QVariantList limits READ limits NOTIFY limitsChanged)
    Q_PROPERTY(QVariantList variableLimits READ variableLimits NOTIFY variableLimitsChanged)
public:
    explicit JogModelFake(QObject* parent = nullptr) : QObject(parent)
    {
        JogFakeRegistry::Get().models << this;
    }

    QVariantList values() const { return m.values; }
    QVariantList limits() const { return m.limits; }
    QVariantList variableLimits() const { return m.variableLimits; }

    Q_INVOKABLE void initData(uint id)
    {
        note(QStringLiteral("initData(%1)").arg(id));
        mechanismId = id;
        // An unknown id yields empty lists, and the signals are still sent.
        m = JogFakeRegistry::Get().mechanisms.value(id);
        emit limitsChanged();
        emit variableLimitsChanged();
        emit valuesChanged();
    }
    Q_INVOKABLE void initJogging(double v) { note(QStringLiteral("initJogging(%1)").arg(v)); }
    Q_INVOKABLE bool setJointValue(uint joint, double v)
    {
        note(QStringLiteral("setJointValue(%1,%2)").arg(joint).arg(v));
        // The step is logged even when refused, for example as "setJointValue(2,0.5)", and doesn't
        // change the values; those move through setValues.
        return !JogFakeRegistry::Get().refuse;
    }
    Q_INVOKABLE void setJointValueWithCmd(uint joint, double v)
    {
        note(QStringLiteral("setJointValueWithCmd(%1,%2)").arg(joint).arg(v));
    }
    Q_INVOKABLE void setTcpLockStatus(bool lock, uint manipId)
    {
        note(QStringLiteral("setTcpLockStatus(%1,%2)").arg(lock ? "true" : "false").arg(manipId));
    }

    void moved(uint id, const QVariantList& values)
    {
        if (id != mechanismId)
            return;
        m.values = values;
        emit valuesChanged();
    }

signals:
    void valuesChanged();
    void limitsChanged();
    void variableLimitsChanged();

private:
    static void note(const QString& line) { JogFakeRegistry::Get().log << line; }

    uint mechanismId = 0;
    JogFakeRegistry::Mechanism m;
};

// Defined down here because it needs the complete JogModelFake. An id not yet defined gets an
// entry with empty limits.
inline void JogFakeRegistry::setValues(uint id, const QVariantList& values)
{
    mechanisms[id].values = values;
    for (const auto& model : models)
        if (model)
            model->moved(id, values);
}
