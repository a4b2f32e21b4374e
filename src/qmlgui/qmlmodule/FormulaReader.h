#pragma once

#include <QString>
#include <QStringView>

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

} // namespace vtl::gui
