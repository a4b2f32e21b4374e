#pragma once

#include <QObject>
#include <QString>

// The text rules of the interface's number fields: cleaning the text while
// the user types, telling whether the value differs from the one editing
// started with, and the final text when editing ends. Stateless.
class NumberInputModel : public QObject
{
    Q_OBJECT
public:
    explicit NumberInputModel(QObject* parent = nullptr);

    Q_INVOKABLE QString formatNumericInput(QString text, int maxIntegerLength, int maxDecimals) const;
    Q_INVOKABLE QString generateData(QString text, int maxDecimals, double maxValue, double minValue) const;
    Q_INVOKABLE QString normalizeValue(QString text, int maxDecimals) const;
    Q_INVOKABLE bool isValueChanged(QString current, QString last, int maxDecimals) const;
};
