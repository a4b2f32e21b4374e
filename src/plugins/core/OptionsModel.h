#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QQmlEngine>

namespace plugin::core {

// The QML object `optionsModel`: the user's options. The language is a
// locale name ("en_US", "zh_CN") kept by vtl::UiLanguage, which every
// plug-in's catalogue follows too; this model adds the widget module's
// catalogue to it and retranslates every text on screen on a change,
// wherever the change came from.
class OptionsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
public:
    explicit OptionsModel(QObject* parent = nullptr);

    QString language() const;
    void setLanguage(const QString& language);

    // The engine whose texts follow a change of language.
    void setEngine(QQmlEngine* engine) { m_engine = engine; }

signals:
    void languageChanged();

private:
    void warnOfMissingCatalogue() const;

    QPointer<QQmlEngine> m_engine;
};

}  // namespace plugin::core
