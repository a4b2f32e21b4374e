#pragma once

#include <QAbstractListModel>
#include <QList>

#include <vector>

namespace vtl::gui {

// Station objects listed by id; each row reads the object's id and name from
// the registry when shown. Rows are only added.
class ObjectListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ObjectListModel(QObject* parent = nullptr);
    ~ObjectListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Nothing for an object no longer registered.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void addObj(unsigned id);
    // An empty list adds nothing and announces nothing.
    void addObjs(std::vector<unsigned>& ids);

private:
    QList<uint32_t> ids;
};

} // namespace vtl::gui
