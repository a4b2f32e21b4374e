#pragma once

#include <QAbstractListModel>

#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <vector>

namespace vtl::gui {

// The curve bodies a user picks, in order. While active, every curve body
// that becomes selected in the object tree is appended. Owners hold it as a
// member and read getCurves().
class CurveListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool showDirection MEMBER showDirection NOTIFY showDirectionChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int currentIndex READ getCurrentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(unsigned int curveCount READ curveCount NOTIFY curveCountChanged)

public:
    struct CurveData
    {
        std::uint32_t bodyId = 0;
        TopoDS_Shape shape;  // the curve visual's edge or wire when the row was added
        bool reversed = false;
    };

    explicit CurveListModel(QObject* parent = nullptr);
    explicit CurveListModel(bool showDirection, QObject* parent = nullptr);
    ~CurveListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    Q_INVOKABLE void clear();
    // Row indexes out of range are ignored.
    Q_INVOKABLE void removeCurve(uint index);
    Q_INVOKABLE void reverseCurve(uint index);
    Q_INVOKABLE void onItemSelected(uint index);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void addSelectedCurves();

    // Appends the body when the scene shows it as a curve (also twice).
    void addCurves(uint bodyId, bool reversed);
    const std::vector<CurveData>& getCurves() const { return curves; }
    int getCurrentIndex() const { return currentIndex; }
    bool isActive() const { return active; }
    void setActive(bool on);
    void setCurrentIndex(int index);
    unsigned int curveCount() const { return unsigned(curves.size()); }

signals:
    void curveCountChanged();
    void showDirectionChanged();
    void curveReversed();
    void activeChanged();
    void currentIndexChanged();

private slots:
    void onTreeSelectionChanged();

private:
    bool showDirection = false;
    bool active = false;
    int currentIndex = -1;
    std::vector<CurveData> curves;
};

} // namespace vtl::gui
