/*
 * Keeps a world point and turns it into view pixels for the info box, again after each camera move
 * while the box is visible. Broker signals and direct calls share the same setters, and the
 * registered instance clears itself from Get() on destruction.
 */
#include "qmlgui/model/InfoBoxModel.h"

#include "qmlgui/Init.h"
#include "qmlgui/MouseHandler.h"

#include "broker/SignalBrokerPrivate.h"

namespace vtl::gui {

namespace {

InfoBoxModel* instance = nullptr;

} // namespace

InfoBoxModel* InfoBoxModel::Get()
{
    return instance;
}

void SetInfoBoxModel(InfoBoxModel* model)
{
    instance = model;
}

InfoBoxModel::InfoBoxModel(QObject* parent) : QObject(parent)
{
    // Camera moves may come from the render thread; they always queue.
    connect(MouseHandler::Get(), &MouseHandler::cameraMoved, this, &InfoBoxModel::onCameraMoved,
            Qt::QueuedConnection);
    using Broker = broker::SignalBrokerPrivate;
    connect(Broker::inst(), &Broker::setInfoBoxPos, this, &InfoBoxModel::setPos);
    connect(Broker::inst(), &Broker::setInfoBoxText, this,
            static_cast<void (InfoBoxModel::*)(const std::string&)>(&InfoBoxModel::setText));
    connect(Broker::inst(), &Broker::setInfoBoxVisible, this, &InfoBoxModel::setBoxVisible);
}

InfoBoxModel::~InfoBoxModel()
{
    if (instance == this)
        instance = nullptr;
}

void InfoBoxModel::setProjector(Projector replacement)
{
    projector = std::move(replacement);
}

void InfoBoxModel::setBoxVisible(bool visible)
{
    boxVisible = visible;
    emit boxVisibleChanged(visible);
}

void InfoBoxModel::setText(const QString& newText)
{
    text = newText;
    emit textChanged(text);
}

void InfoBoxModel::setText(const std::string& newText)
{
    setText(QString::fromStdString(newText));
}

void InfoBoxModel::setPos(float x, float y, float z)
{
    // Stored before projecting, so a point behind the camera is kept for the next camera move,
    // while pos and visibility stay as they were.
    worldPoint = {x, y, z};
    int px = 0;
    int py = 0;
    const bool projected = projector ? projector(x, y, z, &px, &py) : WorldToScreen(x, y, z, &px, &py);
    if (!projected)
        return;
    // The position goes out before the visibility, so a hidden box appears at its new place.
    pos = QPoint(px, py);
    emit posChanged(pos);
    setBoxVisible(true);
}

void InfoBoxModel::onCameraMoved()
{
    // setPos ends by showing the box; without this test a camera move would reopen a hidden one.
    if (boxVisible)
        setPos(worldPoint[0], worldPoint[1], worldPoint[2]);
}

} // namespace vtl::gui

#include "moc_InfoBoxModel.cpp"
