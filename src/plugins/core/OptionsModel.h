#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QQmlEngine>
class QTranslator;

namespace plugin::core {

// The QML object `optionsModel`: the user's options. The language is a
// locale name ("en_US", "zh_CN"); a language with a catalogue of the widget
// module gets it installed and every text on screen retranslated.
class OptionsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
public:
    explicit OptionsModel(QObject* parent = nullptr);

    QString language() const { return m_language; }
    void setLanguage(const QString& language);

    // The engine whose texts follow a change of language.
    void setEngine(QQmlEngine* engine) { m_engine = engine; }

signals:
    void languageChanged();

private:
    void installCatalogue();

    QString m_language;
    QTranslator* m_translator = nullptr;
    QPointer<QQmlEngine> m_engine;
};

}  // namespace plugin::core
