#pragma once

#include "qmlgui/model/EdgeListModel.h"

#include <QObject>
#include <QVariantList>

#include <numbers>

namespace plugin::modeling {

// Rounds the picked edges of one solid body with one radius, keeping the
// body's face colours, as one undo step. A failed build reports "60003".
class CreateFilletModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(vtl::gui::EdgeListModel* edgeList READ getEdgeList NOTIFY edgeListChanged)
    Q_PROPERTY(double radius READ getRadius WRITE setRadius NOTIFY radiusChanged)
public:
    explicit CreateFilletModel(QObject* parent = nullptr);

    vtl::gui::EdgeListModel* getEdgeList() { return &edgeList; }
    double getRadius() const { return radius; }
    void setRadius(double value);

    // True when the body got its new shape.
    Q_INVOKABLE bool create();

signals:
    void edgeListChanged();
    void radiusChanged();

private slots:
    void onOpenPane(QVariantList args);

private:
    vtl::gui::EdgeListModel edgeList;
    double radius = 1.0;
};

// Bevels the picked edges of one solid body by two lengths or a length and an
// angle, each measured on the face the edge was picked on. A failed build
// reports "60002".
class CreateChamferModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(vtl::gui::EdgeListModel* edgeList READ getEdgeList NOTIFY edgeListChanged)
    Q_PROPERTY(Mode mode READ getMode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(double length1 READ getLength1 WRITE setLength1 NOTIFY length1Changed)
    Q_PROPERTY(double length2 READ getLength2 WRITE setLength2 NOTIFY length2Changed)
    // Degrees; kept in radians.
    Q_PROPERTY(double angle READ getAngle WRITE setAngle NOTIFY angleChanged)
public:
    enum Mode { LengthAngle = 0, LengthLength = 1 };
    Q_ENUM(Mode)

    explicit CreateChamferModel(QObject* parent = nullptr);

    vtl::gui::EdgeListModel* getEdgeList() { return &edgeList; }
    Mode getMode() const { return mode; }
    void setMode(Mode value);
    double getLength1() const { return length1; }
    void setLength1(double value);
    double getLength2() const { return length2; }
    void setLength2(double value);
    double getAngle() const { return angle * 180 / std::numbers::pi; }
    void setAngle(double degrees) { angle = degrees * std::numbers::pi / 180; }
    double getAngleRadians() const { return angle; }

    Q_INVOKABLE bool create();

signals:
    void edgeListChanged();
    void modeChanged();
    void length1Changed();
    void length2Changed();
    void angleChanged();

private:
    vtl::gui::EdgeListModel edgeList;
    Mode mode = LengthAngle;
    double length1 = 1.0;
    double length2 = 1.0;
    double angle = std::numbers::pi / 4;
};

}  // namespace plugin::modeling
