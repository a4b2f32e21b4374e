#pragma once

#include <QObject>
#include <QString>

namespace vtl::gui {

// A key and the text shown for it.
class TabDataModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString key MEMBER key NOTIFY dataChanged)
    Q_PROPERTY(QString display MEMBER display NOTIFY dataChanged)
public:
    TabDataModel(const QString& key, const QString& display) : key(key), display(display) {}

signals:
    void dataChanged();

private:
    QString key;
    QString display;
};

} // namespace vtl::gui
