#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <vector>

namespace plugin::modeling {

// Cuts a cutting body out of a target body into a new part at the target's
// place, one body per piece, in the target's colour; optionally the objects
// that held the two bodies go in the same undo step.
class BooleanOperationModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lhsName READ getLhsName NOTIFY lhsNameChanged)
    Q_PROPERTY(QString rhsName READ getRhsName NOTIFY rhsNameChanged)
    Q_PROPERTY(unsigned lhsBodyID READ getLhsBodyId WRITE setLhsBodyId NOTIFY lhsBodyIDChanged)
    Q_PROPERTY(unsigned rhsBodyID READ getRhsBodyId WRITE setRhsBodyId NOTIFY rhsBodyIDChanged)
    Q_PROPERTY(bool keepSourceBodies READ getKeepSourceBodies WRITE setKeepSourceBodies NOTIFY keepSourceBodiesChanged)
public:
    explicit BooleanOperationModel(QObject* parent = nullptr);

    QString getLhsName() const;
    QString getRhsName() const;
    unsigned getLhsBodyId() const { return lhsBodyID; }
    void setLhsBodyId(unsigned id);
    unsigned getRhsBodyId() const { return rhsBodyID; }
    void setRhsBodyId(unsigned id);
    bool getKeepSourceBodies() const { return keepSourceBodies; }
    void setKeepSourceBodies(bool keep);

    Q_INVOKABLE void onOpenPane();
    Q_INVOKABLE void onLhsSelectionChanged();
    Q_INVOKABLE void onRhsSelectionChanged();
    Q_INVOKABLE void setLhsInputChecked(bool checked);
    Q_INVOKABLE void setRhsInputChecked(bool checked);
    // The new part's id; 0 when nothing changed (a failed cut reports "60002",
    // other refusals are shown).
    Q_INVOKABLE unsigned subtract();
    Q_INVOKABLE bool canDeleteSourceBodies();

    // The objects that subtracting without keeping the sources deletes, each
    // once: the target's assembly or else its part, then the cutting body's
    // part unless that goes with the first. std::invalid_argument for a body
    // whose part hangs on a mechanism's link.
    std::vector<unsigned> sourceObjects() const;

signals:
    void lhsNameChanged();
    void rhsNameChanged();
    void lhsBodyIDChanged();
    void rhsBodyIDChanged();
    void keepSourceBodiesChanged();

private:
    unsigned lhsBodyID = 0;
    unsigned rhsBodyID = 0;
    bool keepSourceBodies = true;
    QMetaObject::Connection lhsConnection;
    QMetaObject::Connection rhsConnection;
};

}  // namespace plugin::modeling
