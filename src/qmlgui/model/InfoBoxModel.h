#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>
#include <string>

namespace vtl::gui {

// The 3D view's one info box: a text that points at a 3D location and
// follows it while the camera moves. Driven directly or through the broker.
class InfoBoxModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool boxVisible READ getBoxVisible WRITE setBoxVisible NOTIFY boxVisibleChanged)
    Q_PROPERTY(QPoint pos READ getPos NOTIFY posChanged)
    Q_PROPERTY(QString text READ getText NOTIFY textChanged)
public:
    // World point to view pixels; false for a point behind the camera.
    using Projector = std::function<bool(float x, float y, float z, int* px, int* py)>;

    // Null before the GUI library is initialised.
    static InfoBoxModel* Get();

    explicit InfoBoxModel(QObject* parent = nullptr);
    ~InfoBoxModel() override;

    // Replaces the 3D view's projection (tests); null restores it.
    void setProjector(Projector projector);

    bool getBoxVisible() const { return boxVisible; }
    QPoint getPos() const { return pos; }
    QString getText() const { return text; }

    // Each emits its signal on every call.
    void setBoxVisible(bool visible);
    void setText(const QString& text);
    void setText(const std::string& text);
    // Shows the box at the point's place in the view; a point behind the
    // camera is only remembered.
    void setPos(float x, float y, float z);
    void onCameraMoved();

signals:
    void boxVisibleChanged(bool visible);
    void textChanged(QString t);
    void posChanged(QPoint p);

private:
    bool boxVisible = false;
    QPoint pos;
    QString text;
    std::array<float, 3> worldPoint{0, 0, 0};
    Projector projector;
};

// Kept for Get(); set by the GUI library's start.
void SetInfoBoxModel(InfoBoxModel* model);

} // namespace vtl::gui
