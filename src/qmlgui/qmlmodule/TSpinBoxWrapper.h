#pragma once

#include "qmlgui/qmlmodule/FormulaReader.h"

#include <QJSValue>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vtl::gui {

// The value model behind the module's numeric spin box: range, step grid and
// decimals decide which requested values are taken; a try function lets the
// control's user take over values that must not change at once. Every value
// taken is written into the control's text input (the child named "input").
class TSpinBoxWrapper : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ getValue WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
    Q_PROPERTY(double from READ from WRITE setFrom NOTIFY fromChanged)
    Q_PROPERTY(double to READ to WRITE setTo NOTIFY toChanged)
    Q_PROPERTY(double step READ step WRITE setStep NOTIFY stepChanged)
    Q_PROPERTY(bool miniEnable READ miniEnable WRITE setMiniEnable NOTIFY miniEnableChanged)
    Q_PROPERTY(double miniStep READ miniStep WRITE setMiniStep NOTIFY miniStepChanged)
    Q_PROPERTY(bool immediately READ immediately WRITE setImmediately NOTIFY immediatelyChanged)
    Q_PROPERTY(QJSValue tryValue READ tryValue WRITE setTryValue NOTIFY tryValueChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(bool snapToStep READ snapToStep WRITE setSnapToStep NOTIFY snapToStepChanged)
    // A one-way feed: each change, and a value other than 0 at completion, is forced.
    Q_PROPERTY(double bind READ bind WRITE setBind NOTIFY bindChanged)
    // The tooltip text; the first time it is not empty, `tipArea` is made.
    Q_PROPERTY(QString tipText READ tipText WRITE setTipText NOTIFY tipTextChanged)
    Q_PROPERTY(QQmlComponent* tipArea READ tipArea WRITE setTipArea NOTIFY tipAreaChanged)
    // The key filter of the control's text input, set up by the control.
    Q_PROPERTY(vtl::gui::FormulaValidator* formulaValidator READ formulaValidator CONSTANT)

public:
    explicit TSpinBoxWrapper(QQuickItem* parent = nullptr);

    Q_INVOKABLE double getValue() const { return m_value; }
    Q_INVOKABLE void setValue(double v);
    // Bypasses range, snapping and the try function.
    Q_INVOKABLE void forceValue(double v);
    // A typed formula's reading: {"ok", "value"} or {"ok": false, "error"}.
    // Typed text is only ever read by this, never run as script.
    Q_INVOKABLE QVariantMap readFormula(const QString& text) const;

    int decimals() const { return m_decimals; }
    void setDecimals(int d);
    double from() const { return m_from; }
    void setFrom(double f);
    double to() const { return m_to; }
    void setTo(double t);
    double step() const { return m_step; }
    void setStep(double s);
    bool miniEnable() const { return m_miniEnable; }
    void setMiniEnable(bool on);
    double miniStep() const { return m_miniStep; }
    void setMiniStep(double m);
    bool immediately() const { return m_immediately; }
    void setImmediately(bool on);
    QJSValue tryValue() const { return m_tryValue; }
    void setTryValue(const QJSValue& function);
    bool selected() const { return m_selected; }
    void setSelected(bool on);
    bool snapToStep() const { return m_snapToStep; }
    void setSnapToStep(bool on);
    double bind() const { return m_bind; }
    void setBind(double v);
    QString tipText() const { return m_tipText; }
    void setTipText(const QString& text);
    QQmlComponent* tipArea() const { return m_tipArea; }
    void setTipArea(QQmlComponent* component);
    FormulaValidator* formulaValidator() const { return m_formulaValidator; }

    // Two values are the same when they differ by less than 0.1^(decimals + 1).
    bool sameValue(double a, double b) const;

signals:
    void valueChanged();
    void decimalsChanged();
    void fromChanged();
    void toChanged();
    void stepChanged();
    void miniEnableChanged();
    void miniStepChanged();
    void immediatelyChanged();
    void tryValueChanged();
    void selectedChanged();
    void snapToStepChanged();
    void bindChanged();
    void tipTextChanged();
    void tipAreaChanged();

protected:
    void componentComplete() override;

private:
    void store(double v);
    void showInInput();
    void makeTipArea();

    double m_value = 0.0;
    int m_decimals = 2;
    double m_from = -1000000.0;
    double m_to = 1000000.0;
    double m_step = 1.0;
    bool m_miniEnable = false;
    double m_miniStep = 0.1;
    bool m_immediately = true;
    QJSValue m_tryValue;
    bool m_trying = false;
    QPointer<QObject> m_input;
    bool m_selected = false;
    bool m_snapToStep = false;
    double m_bind = 0.0;
    QString m_tipText;
    QPointer<QQmlComponent> m_tipArea;
    QObject* m_tip = nullptr;
    FormulaValidator* m_formulaValidator;
};

} // namespace vtl::gui
