#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>

class TopoDS_Edge;

namespace plugin::modeling {

// One temporary scene visual under a transient id, removed with the handle.
class TempVisualHandle {
public:
    TempVisualHandle() = default;
    ~TempVisualHandle();
    TempVisualHandle(const TempVisualHandle&) = delete;
    TempVisualHandle& operator=(const TempVisualHandle&) = delete;

    // The direction arrow on the edge, below the body's visual.
    static std::unique_ptr<TempVisualHandle> Arrow(unsigned bodyId, const TopoDS_Edge& edge, bool reversed);
    // A preview point at a position in the body's frame.
    static std::unique_ptr<TempVisualHandle> Point(unsigned bodyId, double x, double y, double z);

    unsigned id() const { return visualId; }

private:
    unsigned visualId = 0;
};

// A point part on a picked edge, at a curve length from the edge's start
// (or its end with `isReversed`), previewed first if the user wishes.
class CreatePointModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isReversed READ getIsReversed WRITE setIsReversed NOTIFY isReversedChanged)
    Q_PROPERTY(bool edgeSelected READ isEdgeSelected NOTIFY edgeSelectedChanged)
    Q_PROPERTY(QString curveName READ getCurveName WRITE setCurveName NOTIFY curveNameChanged)
    Q_PROPERTY(double curveLength READ getCurveLength WRITE setCurveLength NOTIFY curveLengthChanged)
public:
    explicit CreatePointModel(QObject* parent = nullptr);
    ~CreatePointModel() override;

    bool getIsReversed() const { return isReversed; }
    void setIsReversed(bool reversed);
    bool isEdgeSelected() const;
    QString getCurveName() const { return curveName; }
    void setCurveName(const QString& name);
    double getCurveLength() const { return curveLength; }
    void setCurveLength(double length);

    // The edge the 3D view's mouse handler holds, on that body.
    Q_INVOKABLE void onEdgeClicked(uint bodyId);
    Q_INVOKABLE void preview(double distance);
    // The new part's id; 0 when nothing was created (the reason is shown).
    Q_INVOKABLE unsigned createPoint(double distance);

    // The same as onEdgeClicked for a given edge of the body.
    void pickEdge(unsigned bodyId, const TopoDS_Edge& edge);

signals:
    void isReversedChanged();
    void edgeSelectedChanged();
    void curveNameChanged();
    void curveLengthChanged();

private slots:
    void onOpenPane(QVariantList args);

private:
    struct Pick;
    std::unique_ptr<Pick> pick;
    bool isReversed = false;
    QString curveName;
    double curveLength = 0;
    std::unique_ptr<TempVisualHandle> arrow;
    std::unique_ptr<TempVisualHandle> point;
};

// The length of a picked edge.
class MeasureModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString curveName READ getCurveName WRITE setCurveName NOTIFY curveNameChanged)
    Q_PROPERTY(QString results READ getResults WRITE setResults NOTIFY resultsChanged)
public:
    explicit MeasureModel(QObject* parent = nullptr);

    QString getCurveName() const { return curveName; }
    void setCurveName(const QString& name);
    QString getResults() const { return results; }
    void setResults(const QString& text);

    Q_INVOKABLE void onEdgeClicked(uint bodyId);
    void pickEdge(unsigned bodyId, const TopoDS_Edge& edge);

signals:
    void curveNameChanged();
    void resultsChanged();

private slots:
    void onOpenPane(QVariantList args);

private:
    QString curveName;
    QString results;
};

}  // namespace plugin::modeling
