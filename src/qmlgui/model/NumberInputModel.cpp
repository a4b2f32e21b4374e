/*
 * Treats a field's content as plain text while it is being typed, and as a parsed number when it
 * is limited, rounded or compared. The typing rules run in a fixed order, each on the result of
 * the one before.
 */
#include "qmlgui/model/NumberInputModel.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

NumberInputModel::NumberInputModel(QObject* parent) : QObject(parent) {}

QString NumberInputModel::formatNumericInput(QString text, int maxIntegerLength, int maxDecimals) const
{
    // Leading zeros, one per call for a positive number.
    if (text.startsWith(QLatin1Char('0')) && text.size() >= 2 && text.at(1) != QLatin1Char('.'))
        text.remove(0, 1);
    if (text.startsWith(QLatin1Char('-')) && text.size() >= 2) {
        static const QRegularExpression separators(QStringLiteral("[.,]"));
        static const QRegularExpression zerosThenDigit(QStringLiteral("^0+[1-9]"));
        static const QRegularExpression leadingZeros(QStringLiteral("^0+(?=[1-9])"));
        // Only zeros followed by another digit go: "-007" becomes "-7", while "-0.5" stays.
        // Rejoining also turns a comma into a point, so "-007,5" becomes "-7.5".
        QStringList parts = text.mid(1).split(separators);
        if (zerosThenDigit.match(parts.front()).hasMatch()) {
            parts.front().remove(leadingZeros);
            text = QLatin1Char('-') + parts.join(QLatin1Char('.'));
        }
    }
    // A point right after the minus.
    if (text.startsWith(QLatin1Char('-')) && text.size() >= 2 && text.at(1) == QLatin1Char('.'))
        text.remove(1, 1);
    // The integer part's length, the minus counted.
    {
        // With a limit of 4, "-1234.5" becomes "-123.5".
        const QStringList parts = text.split(QLatin1Char('.'));
        if (parts.front().size() > maxIntegerLength) {
            text = parts.front().left(maxIntegerLength);
            if (parts.size() > 1)
                text += QLatin1Char('.') + parts.at(1);
        }
    }
    // A second point cuts the text after the decimals.
    {
        // With two decimals "1.234.5" becomes "1.23"; text with a single point is not shortened
        // here.
        const QStringList parts = text.split(QLatin1Char('.'));
        if (parts.size() > 2)
            text = parts.front() + QLatin1Char('.') + parts.at(1).left(maxDecimals);
    }
    if (text == QLatin1String("."))
        return QStringLiteral("0.");
    if (text.startsWith(QLatin1Char('.')) && text.size() >= 2 && text.at(1).isDigit())
        text.prepend(QLatin1Char('0'));
    return text;
}

QString NumberInputModel::generateData(QString text, int maxDecimals, double maxValue, double minValue) const
{
    if (text.trimmed().isEmpty())
        text = QStringLiteral("0");
    const QStringList parts = text.split(QLatin1Char('.'));
    // Rounds instead of cutting: with two decimals "1.239" becomes "1.24". Shorter text is not
    // padded.
    if (parts.size() == 2 && parts.at(1).size() > maxDecimals)
        text = QString::number(text.toDouble(), 'f', maxDecimals);
    if (text.endsWith(QLatin1Char('.')))
        text = text.left(text.indexOf(QLatin1Char('.')));
    const double value = text.toDouble();
    // The limits are written with up to 15 significant digits, independent of maxDecimals.
    if (value > maxValue)
        return QString::number(maxValue, 'g', 15);
    if (value < minValue)
        return QString::number(minValue, 'g', 15);
    return text;
}

QString NumberInputModel::normalizeValue(QString text, int maxDecimals) const
{
    const int decimals = std::max(0, maxDecimals);
    // Zero carries the same number of decimals as other results, so the texts can be compared
    // directly.
    const QString zero = QString::number(0.0, 'f', decimals);
    text = text.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("0");
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return zero;
    // Rounding comes first, so -0.004 with two decimals is written "-0.00" and then falls under
    // the zero case.
    const QString written = QString::number(value, 'f', decimals);
    // "-0.00" is no other value than "0.00".
    return written.toDouble() == 0.0 ? zero : written;
}

bool NumberInputModel::isValueChanged(QString current, QString last, int maxDecimals) const
{
    // "1,5" and "1.50" count as equal at two decimals.
    return normalizeValue(current, maxDecimals) != normalizeValue(last, maxDecimals);
}

#include "moc_NumberInputModel.cpp"
