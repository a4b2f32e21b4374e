/*
 * Holds the diagram's geometry as bindable properties that share one change signal. calculate
 * fills in the joint and link values from the area's size and writes the fields directly, so a
 * full layout is announced once. The setters change one value at a time through store, which stays
 * silent when nothing changed. Setting a value recomputes none of the others, so a layout that
 * depends on it needs another calculate.
 */
#pragma once

#include "plugins/modeling/model/CreateCrankModel.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>

namespace plugin::modeling {

// The screen geometry of the crank pane's four-bar diagram, in pixels: a
// rectangle per link and a circle per joint. It knows nothing of the real
// linkage.
class LinkageLayoutModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QPointF fixedLinkPos MEMBER fixedLinkPos WRITE setFixedLinkPos NOTIFY dataChanged)
    Q_PROPERTY(QPointF inputLinkPos MEMBER inputLinkPos WRITE setInputLinkPos NOTIFY dataChanged)
    Q_PROPERTY(QPointF couplerLinkPos MEMBER couplerLinkPos WRITE setCouplerLinkPos NOTIFY dataChanged)
    Q_PROPERTY(QPointF outputLinkPos MEMBER outputLinkPos WRITE setOutputLinkPos NOTIFY dataChanged)
    Q_PROPERTY(double fixedLinkRotation MEMBER fixedLinkRotation WRITE setFixedLinkRotation NOTIFY dataChanged)
    Q_PROPERTY(double inputLinkRotation MEMBER inputLinkRotation WRITE setInputLinkRotation NOTIFY dataChanged)
    Q_PROPERTY(double couplerLinkRotation MEMBER couplerLinkRotation WRITE setCouplerLinkRotation NOTIFY dataChanged)
    Q_PROPERTY(double outputLinkRotation MEMBER outputLinkRotation WRITE setOutputLinkRotation NOTIFY dataChanged)
    Q_PROPERTY(QSizeF fixedLinkSize MEMBER fixedLinkSize WRITE setFixedLinkSize NOTIFY dataChanged)
    Q_PROPERTY(QSizeF inputLinkSize MEMBER inputLinkSize WRITE setInputLinkSize NOTIFY dataChanged)
    Q_PROPERTY(QSizeF couplerLinkSize MEMBER couplerLinkSize WRITE setCouplerLinkSize NOTIFY dataChanged)
    Q_PROPERTY(QSizeF outputLinkSize MEMBER outputLinkSize WRITE setOutputLinkSize NOTIFY dataChanged)
    Q_PROPERTY(QPointF inputJointPos MEMBER inputJointPos WRITE setInputJointPos NOTIFY dataChanged)
    Q_PROPERTY(QPointF inputCouplerJointPos MEMBER inputCouplerJointPos WRITE setInputCouplerJointPos NOTIFY dataChanged)
    Q_PROPERTY(QPointF couplerOutputJointPos MEMBER couplerOutputJointPos WRITE setCouplerOutputJointPos NOTIFY dataChanged)
    Q_PROPERTY(QPointF outputJointPos MEMBER outputJointPos WRITE setOutputJointPos NOTIFY dataChanged)
    Q_PROPERTY(double jointSize MEMBER jointSize WRITE setJointSize NOTIFY dataChanged)
public:
    explicit LinkageLayoutModel(QObject* parent = nullptr);

    // The enum is written with its full namespace because moc records parameter types as text, and
    // QML calls are matched by that name.
    Q_INVOKABLE void calculate(double parentWidth, double parentHeight, plugin::modeling::CreateCrankModel::CrankType type);

    void setFixedLinkPos(const QPointF& v) { store(fixedLinkPos, v); }
    void setInputLinkPos(const QPointF& v) { store(inputLinkPos, v); }
    void setCouplerLinkPos(const QPointF& v) { store(couplerLinkPos, v); }
    void setOutputLinkPos(const QPointF& v) { store(outputLinkPos, v); }
    void setFixedLinkRotation(double v) { store(fixedLinkRotation, v); }
    void setInputLinkRotation(double v) { store(inputLinkRotation, v); }
    void setCouplerLinkRotation(double v) { store(couplerLinkRotation, v); }
    void setOutputLinkRotation(double v) { store(outputLinkRotation, v); }
    void setFixedLinkSize(const QSizeF& v) { store(fixedLinkSize, v); }
    void setInputLinkSize(const QSizeF& v) { store(inputLinkSize, v); }
    void setCouplerLinkSize(const QSizeF& v) { store(couplerLinkSize, v); }
    void setOutputLinkSize(const QSizeF& v) { store(outputLinkSize, v); }
    void setInputJointPos(const QPointF& v) { store(inputJointPos, v); }
    void setInputCouplerJointPos(const QPointF& v) { store(inputCouplerJointPos, v); }
    void setCouplerOutputJointPos(const QPointF& v) { store(couplerOutputJointPos, v); }
    void setOutputJointPos(const QPointF& v) { store(outputJointPos, v); }
    void setJointSize(double v) { store(jointSize, v); }

    QPointF fixedLinkPos, inputLinkPos, couplerLinkPos, outputLinkPos;
    // calculate sets only the coupler's rotation; the other three links run along an axis and stay
    // at 0 unless a setter changes them. The coupler has to turn about the middle of its left
    // edge, which calculate puts on the centre of the coupler-output joint.
    double fixedLinkRotation = 0, inputLinkRotation = 0, couplerLinkRotation = 0, outputLinkRotation = 0;
    QSizeF fixedLinkSize, inputLinkSize, couplerLinkSize, outputLinkSize;
    QPointF inputJointPos, inputCouplerJointPos, couplerOutputJointPos, outputJointPos;
    // Diameter of a joint circle. calculate uses it to find the centres, so a new size moves the
    // links only at the next calculate.
    double jointSize = 30;

signals:
    void dataChanged();

private:
    template <typename T>
    void store(T& member, const T& value)
    {
        // Keeps a binding that writes the same value back from signalling again and again. Qt
        // compares QPointF and QSizeF approximately, so a difference within rounding is dropped as
        // well.
        if (member == value)
            return;
        member = value;
        emit dataChanged();
    }

    // Thickness of the links: the height of the horizontal ones and the width of the vertical
    // ones.
    double linkWidth = 20;
};

}  // namespace plugin::modeling
