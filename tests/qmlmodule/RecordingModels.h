/*
 * Turns what a QML panel does to its model into short texts in one list, `calls`, so that a test
 * can compare the whole sequence at once. The template base holds the rows, the list and the
 * active flag, and changes rows through Qt's begin/end calls so that attached views follow. The
 * three classes under it add the properties, signals and invokable functions; their recorded
 * setters append the text first, then store, then signal. Recorded functions that change rows or
 * the current row really do so, while the others leave only their text.
 */
#pragma once
// Selection models that write down, in order, every property write and call
// the pick panels make, over rows a test sets. Each shadows the members of
// the real model that the panels use, so it fits the panels' typed `model`.
#include "qmlgui/model/CurveListModel.h"
#include "qmlgui/model/EdgeListModel.h"
#include "qmlgui/model/FaceSelectionModel.h"

#include <QStringList>

namespace moduletest {

// The rows and the call record shared by the three models.
template <typename Base>
class RecordingRows : public Base {
public:
    using Base::Base;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // An invalid index has row -1 and so gets an empty value here as well.
        if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= rows.size())
            return {};
        return rows.at(index.row());
    }
    QHash<int, QByteArray> roleNames() const override { return {{Qt::DisplayRole, "display"}}; }

    QStringList rowTexts() const { return rows; }
    unsigned count() const { return unsigned(rows.size()); }
    bool isOn() const { return on; }

protected:
    // Replaces all rows as a model reset. The subclasses signal rowsChanged afterwards, as this
    // base declares no signals of its own.
    void setRowTexts(const QStringList& texts)
    {
        this->beginResetModel();
        rows = texts;
        this->endResetModel();
    }
    // An index past the end changes nothing. A -1 converted to uint is 4294967295 and is refused
    // the same way.
    void removeRowAt(uint index)
    {
        if (index >= uint(rows.size()))
            return;
        // Both ends are inclusive, so giving the index twice announces one row. The views must
        // hear of it before the list shrinks.
        this->beginRemoveRows({}, int(index), int(index));
        rows.removeAt(int(index));
        this->endRemoveRows();
    }
    // Emits nothing: `calls` shares rowsChanged as its notifier, so a binding on it is not
    // refreshed by an entry alone.
    void record(const QString& call) { calls.append(call); }
    static QString flag(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

    // Writes the write of `active` down and stores the value.
    void recordOn(bool v)
    {
        record(QStringLiteral("active=%1").arg(flag(v)));
        on = v;
    }

    QStringList rows;
    QStringList calls;
    bool on = false;
};

// Signals and properties are declared here and in each sibling because Qt's moc does not accept
// Q_OBJECT in a class template.
class RecordingFaceModel : public RecordingRows<vtl::gui::FaceSelectionModel> {
    Q_OBJECT
    Q_PROPERTY(QStringList rows READ rowTexts WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(QStringList calls MEMBER calls NOTIFY rowsChanged)
    Q_PROPERTY(unsigned int faceCount READ count NOTIFY rowsChanged)
    Q_PROPERTY(bool active READ isOn WRITE setOn NOTIFY onChanged)
    Q_PROPERTY(bool singleSelection READ isSingle WRITE setSingle NOTIFY singleChanged)
    Q_PROPERTY(int selectionMode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(int extendDirection READ direction WRITE setDirection NOTIFY directionChanged)
public:
    // Adds nothing to `calls`, so rows seeded by a test stay out of the record.
    void setRows(const QStringList& texts)
    {
        setRowTexts(texts);
        emit rowsChanged();
    }
    void setOn(bool v) { recordOn(v), emit onChanged(); }
    bool isSingle() const { return single; }
    // There is no check for an unchanged value: writing false over false still leaves an entry and
    // sends the signal.
    void setSingle(bool v) { record(QStringLiteral("singleSelection=%1").arg(flag(v))), single = v, emit singleChanged(); }
    int mode() const { return selectionModeValue; }
    void setMode(int v) { record(QStringLiteral("selectionMode=%1").arg(v)), selectionModeValue = v, emit modeChanged(); }
    int direction() const { return directionValue; }
    void setDirection(int v)
    {
        record(QStringLiteral("extendDirection=%1").arg(v));
        directionValue = v;
        emit directionChanged();
    }

    // Leaves one entry, since setRows records nothing itself.
    Q_INVOKABLE void clear() { record(QStringLiteral("clear")), setRows({}); }
    Q_INVOKABLE void clearSelection() { record(QStringLiteral("clearSelection")); }
    // The index is written as given, without a range check: 2 gives "onItemSelected 2".
    Q_INVOKABLE void onItemSelected(uint index) { record(QStringLiteral("onItemSelected %1").arg(index)); }
    // The call is recorded and rowsChanged is sent even when the index is past the end and no row
    // goes.
    Q_INVOKABLE void removeFace(uint index)
    {
        record(QStringLiteral("removeFace %1").arg(index));
        removeRowAt(index);
        emit rowsChanged();
    }

signals:
    void rowsChanged();
    void onChanged();
    void singleChanged();
    void modeChanged();
    void directionChanged();

private:
    bool single = false;
    int selectionModeValue = 0;
    int directionValue = 4;
};

class RecordingEdgeModel : public RecordingRows<vtl::gui::EdgeListModel> {
    Q_OBJECT
    Q_PROPERTY(QStringList rows READ rowTexts WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(QStringList calls MEMBER calls NOTIFY rowsChanged)
    Q_PROPERTY(unsigned int edgeCount READ count NOTIFY rowsChanged)
    Q_PROPERTY(bool active READ isOn WRITE setOn NOTIFY onChanged)
    Q_PROPERTY(bool showDirection READ isShown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(int selectionMode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(double tangentAngle READ angle WRITE setAngle NOTIFY angleChanged)
public:
    void setRows(const QStringList& texts)
    {
        setRowTexts(texts);
        emit rowsChanged();
    }
    void setOn(bool v) { recordOn(v), emit onChanged(); }
    bool isShown() const { return shown; }
    void setShown(bool v) { record(QStringLiteral("showDirection=%1").arg(flag(v))), shown = v, emit shownChanged(); }
    int mode() const { return modeValue; }
    void setMode(int v) { record(QStringLiteral("selectionMode=%1").arg(v)), modeValue = v, emit modeChanged(); }
    double angle() const { return angleValue; }
    // The entry names the property without its number; the value itself can be read back from
    // tangentAngle.
    void setAngle(double v) { record(QStringLiteral("tangentAngle")), angleValue = v, emit angleChanged(); }

    Q_INVOKABLE void clear() { record(QStringLiteral("clear")), setRows({}); }
    Q_INVOKABLE void clearSelection() { record(QStringLiteral("clearSelection")); }
    Q_INVOKABLE void onItemSelected(uint index) { record(QStringLiteral("onItemSelected %1").arg(index)); }
    Q_INVOKABLE void reverseEdge(uint index) { record(QStringLiteral("reverseEdge %1").arg(index)); }
    Q_INVOKABLE void removeEdge(uint index)
    {
        record(QStringLiteral("removeEdge %1").arg(index));
        removeRowAt(index);
        emit rowsChanged();
    }

signals:
    void rowsChanged();
    void onChanged();
    void shownChanged();
    void modeChanged();
    void angleChanged();

private:
    bool shown = false;
    int modeValue = 0;
    double angleValue = 0.0872664626;
};

// Keeps the current row as the real curve list does: a row click makes it
// current, removing the current row leaves none.
class RecordingCurveModel : public RecordingRows<vtl::gui::CurveListModel> {
    Q_OBJECT
    Q_PROPERTY(QStringList rows READ rowTexts WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(QStringList calls MEMBER calls NOTIFY rowsChanged)
    Q_PROPERTY(unsigned int curveCount READ count NOTIFY rowsChanged)
    Q_PROPERTY(bool active READ isOn WRITE setOn NOTIFY onChanged)
    Q_PROPERTY(bool showDirection MEMBER shown NOTIFY shownChanged)
    Q_PROPERTY(int currentIndex READ current WRITE setCurrent NOTIFY currentChanged)
public:
    void setRows(const QStringList& texts)
    {
        setRowTexts(texts);
        emit rowsChanged();
    }
    void setOn(bool v) { recordOn(v), emit onChanged(); }
    int current() const { return currentRow; }
    // Leaves no entry, like a write of showDirection in this class, so currentIndex has to be
    // checked by its value.
    void setCurrent(int v) { currentRow = v, emit currentChanged(); }

    // rowsChanged goes out before the current row is reset, so a handler of it still sees the old
    // currentIndex.
    Q_INVOKABLE void clear() { record(QStringLiteral("clear")), setRows({}), setCurrent(-1); }
    Q_INVOKABLE void clearSelection() { record(QStringLiteral("clearSelection")); }
    Q_INVOKABLE void onItemSelected(uint index) { record(QStringLiteral("onItemSelected %1").arg(index)), setCurrent(int(index)); }
    Q_INVOKABLE void reverseCurve(uint index) { record(QStringLiteral("reverseCurve %1").arg(index)); }
    Q_INVOKABLE void removeCurve(uint index)
    {
        record(QStringLiteral("removeCurve %1").arg(index));
        removeRowAt(index);
        emit rowsChanged();
        // The list has already shrunk here. With three rows and row 2 current, removing row 0
        // leaves two, and 2 >= 2 drops the current row too.
        if (int(index) == currentRow || currentRow >= rows.size())
            setCurrent(-1);
    }

signals:
    void rowsChanged();
    void onChanged();
    void shownChanged();
    void currentChanged();

private:
    bool shown = false;
    // -1 means no current row.
    int currentRow = -1;
};

} // namespace moduletest
