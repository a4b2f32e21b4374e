#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

namespace plugin::controller {

// What the robot programs print, line by line, for the controller plug-in's
// output pane. The pieces arrive through the broker from the tasks' threads
// and are put together into lines here, on the GUI thread. Only the newest
// lines are kept, so a program printing in a loop cannot fill the memory.
class ProgramOutputModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int lineCount READ lineCount NOTIFY lineCountChanged)

public:
    static constexpr int MaxLines = 10000;

    explicit ProgramOutputModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int lineCount() const { return int(lines.size()); }
    // The whole output as one text, lines joined by line feeds.
    Q_INVOKABLE QString text() const;
    Q_INVOKABLE void clear();
    // One piece of output: it continues the last line until a line feed ends it.
    void append(const QString& piece);

signals:
    void lineCountChanged();

private:
    void trim();

    QStringList lines;
    // The last line still takes what comes next.
    bool lastOpen = false;
};

} // namespace plugin::controller
