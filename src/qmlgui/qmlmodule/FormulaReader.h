#pragma once

#include <QString>
#include <QStringView>
#include <QValidator>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vtl::gui {

// What a typed formula reads as: a number, or why it has none.
struct FormulaResult {
    bool ok = false;
    double value = 0.0;
    QString error;
};

// Reads the arithmetic a numeric field accepts, and nothing else: decimal
// operands, each with an optional leading minus and an optional trailing "%"
// (times 0.01), joined by + - * /; * and / bind tighter, equal ranks go left
// to right. Division by zero gives ±infinity (NaN for 0/0), which the field's
// range then clamps. Numbers are read with "." whatever the locale.
FormulaResult ReadFormula(QStringView text);

// The key filter of a numeric field. With formula entry it takes what
// ReadFormula reads, Intermediate for a formula still being typed ("5+", "-",
// "" or "."), Invalid for anything else, in one scan of the text (a field
// needs no regular expression of its own). Without it, whole numbers within
// [bottomInt, topInt] at 0 decimals, else numbers within [bottom, top] with
// at most `decimals` digits after the point, always with "." as the point.
// A helper of the spin box (its wrapper holds one), so no type of the module.
class FormulaValidator : public QValidator {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool formulaEnabled READ formulaEnabled WRITE setFormulaEnabled NOTIFY changed)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY changed)
    Q_PROPERTY(double bottom READ bottom WRITE setBottom NOTIFY changed)
    Q_PROPERTY(double top READ top WRITE setTop NOTIFY changed)
    Q_PROPERTY(int bottomInt READ bottomInt WRITE setBottomInt NOTIFY changed)
    Q_PROPERTY(int topInt READ topInt WRITE setTopInt NOTIFY changed)

public:
    explicit FormulaValidator(QObject* parent = nullptr);
    ~FormulaValidator() override;

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    // Whether `text` could still become valid input: the field uses it to
    // tell the user why a key it refuses was not taken.
    Q_INVOKABLE bool accepts(const QString& text) const;

    bool formulaEnabled() const { return m_formulaEnabled; }
    void setFormulaEnabled(bool on);
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    double bottom() const { return m_bottom; }
    void setBottom(double bottom);
    double top() const { return m_top; }
    void setTop(double top);
    int bottomInt() const { return m_bottomInt; }
    void setBottomInt(int bottom);
    int topInt() const { return m_topInt; }
    void setTopInt(int top);

private:
    template <typename T>
    void assign(T& stored, T value);
    // The validator of the plain reading, made the first time it is asked for.
    QValidator* plain() const;

    bool m_formulaEnabled = true;
    int m_decimals = 2;
    double m_bottom;
    double m_top;
    int m_bottomInt;
    int m_topInt;
    mutable std::unique_ptr<QIntValidator> m_int;
    mutable std::unique_ptr<QDoubleValidator> m_double;
};

} // namespace vtl::gui
