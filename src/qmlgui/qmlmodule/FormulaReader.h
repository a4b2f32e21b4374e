#pragma once

#include <QString>
#include <QStringView>
#include <QValidator>
#include <QtQml/qqmlregistration.h>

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

// The key filter of a numeric field with formula entry: it takes what
// ReadFormula reads, Intermediate for a formula still being typed ("5+", "-",
// "" or "."), Invalid for anything else. One scan of the text, so a field
// needs no regular expression of its own.
class FormulaValidator : public QValidator {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FormulaValidator(QObject* parent = nullptr) : QValidator(parent) {}

    State validate(QString& input, int& pos) const override;
};

} // namespace vtl::gui
