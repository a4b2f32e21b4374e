#pragma once

#include <QObject>
#include <QString>

#include <memory>

class TopoDS_Face;

namespace plugin::home {

// Turns a left click on a body face in the 3D view into the picked face and
// its display text, while active.
class SelectFaceModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString faceName READ faceName WRITE setFaceName NOTIFY faceNameChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    explicit SelectFaceModel(QObject* parent = nullptr);
    ~SelectFaceModel() override;

    QString faceName() const { return m_faceName; }
    void setFaceName(const QString& name);
    bool active() const { return m_active; }
    void setActive(bool value);

    Q_INVOKABLE void onFaceClicked(uint bodyId, uint faceIndex, int btn, int modifiers);

    unsigned bodyId() const { return m_bodyId; }
    unsigned faceIndex() const { return m_faceIndex; }
    const TopoDS_Face& face() const;

signals:
    void faceNameChanged();
    void activeChanged();

private:
    QString m_faceName;
    bool m_active = false;
    unsigned m_bodyId = 0;
    unsigned m_faceIndex = 0;
    std::unique_ptr<TopoDS_Face> m_face;
};

} // namespace plugin::home
