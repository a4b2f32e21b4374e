// What a user types into a number field: the formula reading either gives a
// number or says why not, and the field's key filter agrees with it.
#include "FuzzSupport.h"

#include "qmlgui/qmlmodule/FormulaReader.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const vtl::gui::FormulaResult result = vtl::gui::ReadFormula(text);
    if (result.ok && !result.error.isEmpty())
        fuzz::violated("a formula read with an error", text.toStdString());
    if (!result.ok && result.error.isEmpty())
        fuzz::violated("a formula refused without a reason", text.toStdString());

    vtl::gui::FormulaValidator validator;
    validator.setBottom(-1e300);
    validator.setTop(1e300);
    QString input = text;
    int pos = int(input.size());
    const QValidator::State state = validator.validate(input, pos);
    if (result.ok && state == QValidator::Invalid)
        fuzz::violated("the key filter refuses a formula that reads", text.toStdString());
    (void)validator.accepts(text);
    validator.fixup(input);
    validator.setFormulaEnabled(false);
    input = text;
    (void)validator.validate(input, pos);
    return 0;
}
