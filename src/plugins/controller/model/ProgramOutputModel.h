#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include <memory>

namespace plugin::controller {

// What the robot programs print, line by line, for the controller plug-in's
// output pane. The pieces come from the tasks' threads and are joined there,
// held to a bound, and taken over by the GUI thread in one go per pass of
// its event loop, so that a program printing without end neither floods the
// event queue nor fills the memory. Only the newest lines are kept, and a
// line longer than the pane shows goes on in the next.
class ProgramOutputModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int lineCount READ lineCount NOTIFY lineCountChanged)
    // Output was left out since the pane was cleared or the run began: the
    // program printed faster than the pane can show.
    Q_PROPERTY(bool outputDropped READ outputDropped NOTIFY outputDroppedChanged)

public:
    static constexpr int MaxLines = 10000;
    static constexpr int MaxLineLength = 2000;
    // What waits for the GUI thread at most; beyond it the oldest goes.
    static constexpr std::size_t MaxPendingBytes = 1 << 20;

    explicit ProgramOutputModel(QObject* parent = nullptr);
    ~ProgramOutputModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int lineCount() const { return int(lines.size()); }
    bool outputDropped() const { return dropped; }
    // The whole output as one text, lines joined by line feeds.
    Q_INVOKABLE QString text() const;
    Q_INVOKABLE void clear();
    // One piece of output: it continues the last line until a line feed ends it.
    void append(const QString& piece);

signals:
    void lineCountChanged();
    void outputDroppedChanged();

private:
    struct Pending;

    void takePending();
    void trim();
    void setDropped(bool on);

    QStringList lines;
    // The last line still takes what comes next.
    bool lastOpen = false;
    bool dropped = false;
    std::shared_ptr<Pending> pending;
};

} // namespace plugin::controller
