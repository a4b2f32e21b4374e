#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

// The application's default settings store, opened for one access and
// closed (changes written back) when it goes out of scope.
class VantrelSettings : public QSettings
{
    Q_OBJECT
public:
    VantrelSettings() = default;
    ~VantrelSettings() override;
};

namespace vtl::gui {

// Reads `key`; when it holds no value, stores `defaultValue` under it and
// returns that. A stored value of another type is converted to T.
template <typename T>
T ReadSettingWithDefault(const QString& key, const T& defaultValue)
{
    const QVariant stored = VantrelSettings().value(key);
    if (stored.isNull()) {
        VantrelSettings().setValue(key, QVariant::fromValue(defaultValue));
        return defaultValue;
    }
    return stored.value<T>();
}

} // namespace vtl::gui
