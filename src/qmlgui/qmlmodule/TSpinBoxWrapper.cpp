/*
 * Holds the value of a numeric field and decides which proposed values replace it. setValue is the
 * checked way in: it applies the range and the step grid, then stores the value or offers it to
 * the tryValue function. forceValue, which bind uses, skips those checks. Both store through
 * store(), which updates the input child before it signals. The input is looked up only when the
 * component completes, so earlier writes are held in the members until then.
 */
#include "qmlgui/qmlmodule/TSpinBoxWrapper.h"

#include "qmlgui/qmlmodule/FormulaReader.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QtGlobal>

#include <cmath>

namespace vtl::gui {

namespace {

// Searches the QObject children depth first, testing each child before its own descendants, and
// returns the first match.
QObject* findInput(QObject* object)
{
    for (QObject* child : object->children()) {
        if (child->objectName() == QLatin1String("input"))
            return child;
        if (QObject* found = findInput(child))
            return found;
    }
    return nullptr;
}

// Signals only a real change; the signal comes as a member pointer, so one body serves all the
// flags.
template <typename T, typename Signal>
void assignFlag(TSpinBoxWrapper* wrapper, T& stored, T value, Signal changed)
{
    if (stored == value)
        return;
    stored = value;
    emit(wrapper->*changed)();
}

} // namespace

TSpinBoxWrapper::TSpinBoxWrapper(QQuickItem* parent)
    : QQuickItem(parent), m_formulaValidator(new FormulaValidator(this))
{
    setFlag(ItemHasContents);
}

bool TSpinBoxWrapper::sameValue(double a, double b) const
{
    // The tolerance is a tenth of the last shown digit: at 2 decimals it is 0.001, so 1.234 and
    // 1.2345 are the same value and 1.23 and 1.24 are not. A NaN is never the same as anything.
    return std::abs(a - b) < std::pow(0.1, m_decimals + 1);
}

void TSpinBoxWrapper::componentComplete()
{
    // The base call marks the component complete, which makeTipArea below checks for.
    QQuickItem::componentComplete();
    m_input = findInput(this);
    Q_ASSERT_X(m_input, "TSpinBoxWrapper", "the control has no child named \"input\"");
    showInInput();
    // After every other property of the field is set: the decimals decide what is the same value.
    if (m_bind != 0.0)
        forceValue(m_bind);
    makeTipArea();
}

void TSpinBoxWrapper::setBind(double v)
{
    if (v == m_bind)
        return;
    m_bind = v;
    emit bindChanged();
    // Before completion the value only waits in m_bind; componentComplete applies it.
    if (isComponentComplete())
        forceValue(v);
}

void TSpinBoxWrapper::setTipText(const QString& text)
{
    if (text == m_tipText)
        return;
    m_tipText = text;
    emit tipTextChanged();
    makeTipArea();
}

void TSpinBoxWrapper::setTipArea(QQmlComponent* component)
{
    if (component == m_tipArea)
        return;
    m_tipArea = component;
    emit tipAreaChanged();
    makeTipArea();
}

// Most fields have no tip: only a field that gets one pays for its hover area.
void TSpinBoxWrapper::makeTipArea()
{
    // Text, component and completion may come in any order; each calls here, and the last one
    // makes the tip, once.
    if (m_tip || m_tipText.isEmpty() || !m_tipArea || !isComponentComplete())
        return;
    // The component's own context lets the tip use the names visible where it was declared. The
    // caller owns what create returns, hence the parent set below.
    m_tip = m_tipArea->create(m_tipArea->creationContext());
    if (m_tip)
        m_tip->setParent(this);
}

void TSpinBoxWrapper::setValue(double v)
{
    // A value out of range is refused, not clamped: it falls back to the current value and the
    // next check returns. NaN fails both comparisons and goes the same way.
    double candidate = (m_from <= v && v <= m_to) ? v : m_value;
    if (sameValue(candidate, m_value))
        return;
    // A step that is not positive has no grid to snap to (0 would give NaN).
    if (m_snapToStep && m_step > 0.0)
        candidate = std::round((candidate - m_from) / m_step) * m_step + m_from;
    if (m_immediately || m_trying) {
        store(candidate);
        return;
    }
    // While the function runs, a setValue it makes finds m_trying set and stores directly. That is
    // how the function accepts a value; if it makes none, the old value stays.
    m_trying = true;
    if (m_tryValue.isCallable())
        m_tryValue.call({QJSValue(candidate)});
    m_trying = false;
}

void TSpinBoxWrapper::forceValue(double v)
{
    // The reading of what was typed goes too: a refused value left in it
    // would be asked for again when the focus leaves the field.
    if (sameValue(v, m_value)) {
        showInInput();
        return;
    }
    store(v);
}

QVariantMap TSpinBoxWrapper::readFormula(const QString& text) const
{
    const FormulaResult result = ReadFormula(text);
    // The error key exists only on failure and the value key only on success, so a caller has to
    // look at ok first.
    if (!result.ok)
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), result.error}};
    return {{QStringLiteral("ok"), true}, {QStringLiteral("value"), result.value}};
}

void TSpinBoxWrapper::store(double v)
{
    m_value = v;
    // The input is updated first, so handlers of valueChanged already find it showing the new
    // value.
    showInInput();
    emit valueChanged();
}

void TSpinBoxWrapper::showInInput()
{
    if (!m_input)
        return;
    QQmlProperty(m_input, QStringLiteral("editingValue"), qmlContext(m_input)).write(m_value);
}

void TSpinBoxWrapper::setDecimals(int d)
{
    if (d == m_decimals)
        return;
    m_decimals = qMax(d, 0);
    emit decimalsChanged();
}

void TSpinBoxWrapper::setFrom(double f)
{
    // A change within the tolerance of sameValue is dropped, so the decimals also set how finely
    // the limits can move.
    if (sameValue(f, m_from))
        return;
    m_from = f;
    emit fromChanged();
}

void TSpinBoxWrapper::setTo(double t)
{
    if (sameValue(t, m_to))
        return;
    m_to = t;
    emit toChanged();
}

void TSpinBoxWrapper::setStep(double s)
{
    // A negative or NaN step turns into the current one, so nothing changes. Zero is kept and
    // switches the snapping in setValue off.
    if (s < 0.0 || std::isnan(s))
        s = m_step;
    if (sameValue(s, m_step))
        return;
    m_step = s;
    emit stepChanged();
}

void TSpinBoxWrapper::setMiniStep(double m)
{
    // Written as a negated range so that NaN is refused too. With a step of 1, 0.1 is taken and 1
    // is not.
    if (!(m >= 0.0 && m < m_step))
        return;
    if (sameValue(m, m_miniStep))
        return;
    m_miniStep = m;
    emit miniStepChanged();
}

void TSpinBoxWrapper::setMiniEnable(bool on)
{
    assignFlag(this, m_miniEnable, on, &TSpinBoxWrapper::miniEnableChanged);
}

void TSpinBoxWrapper::setImmediately(bool on)
{
    assignFlag(this, m_immediately, on, &TSpinBoxWrapper::immediatelyChanged);
}

void TSpinBoxWrapper::setSelected(bool on)
{
    assignFlag(this, m_selected, on, &TSpinBoxWrapper::selectedChanged);
}

void TSpinBoxWrapper::setSnapToStep(bool on)
{
    assignFlag(this, m_snapToStep, on, &TSpinBoxWrapper::snapToStepChanged);
}

void TSpinBoxWrapper::setTryValue(const QJSValue& function)
{
    // Anything but a function is ignored, so the last function set stays in use.
    if (!function.isCallable())
        return;
    m_tryValue = function;
    emit tryValueChanged();
}

} // namespace vtl::gui

#include "moc_TSpinBoxWrapper.cpp"
