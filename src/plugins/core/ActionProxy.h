#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace plugin::core {

// The QML action object `vtl`: QML invokes named actions through it.
class ActionProxy : public QObject {
    Q_OBJECT
    // Changes whenever an action appears, goes or changes its enabled state,
    // so a binding that reads it re-evaluates isEnabled().
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    explicit ActionProxy(QObject* parent = nullptr);

    // "vtl." is prepended when `name` lacks it.
    Q_INVOKABLE QVariant invoke(const QString& name, const QVariantList& args = {});
    Q_INVOKABLE bool isEnabled(const QString& name) const;

    int revision() const { return m_revision; }

signals:
    void revisionChanged();

private:
    int m_revision = 0;
};

}  // namespace plugin::core
