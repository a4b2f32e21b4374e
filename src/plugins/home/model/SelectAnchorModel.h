#pragma once

#include <QObject>
#include <QString>

namespace plugin::home {

// Lets a pane pick an anchor object from the object tree: while active, a
// single selected assembly, part, tool, device or robot becomes the anchor;
// any other selection leaves the anchor as it is.
class SelectAnchorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString anchorName READ anchorName NOTIFY anchorNameChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    explicit SelectAnchorModel(QObject* parent = nullptr);

    // 0: no anchor.
    unsigned anchorId() const { return m_anchorId; }
    QString anchorName() const;
    bool active() const { return m_active; }
    void setActive(bool active);
    // Takes the object as anchor when its kind can carry a frame; false otherwise.
    bool setAnchor(unsigned id);

    Q_INVOKABLE void selectionChanged();
    Q_INVOKABLE void clearAnchor();

signals:
    void anchorNameChanged();
    void activeChanged();

private slots:
    void onTreeSelectionChanged();

private:
    unsigned m_anchorId = 0;
    bool m_active = false;
};

} // namespace plugin::home
