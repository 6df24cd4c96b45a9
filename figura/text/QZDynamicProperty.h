#pragma once

#include <figura/Export.h>
#include <platform/Weak.h>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace qz {

/// The host defines every kind but `textReveal`.
enum class QZDynamicPropertyType { kind0, textReveal, kind2, kind3, kind4 };

FIGURA_EXPORT std::optional<QZDynamicPropertyType> dynamicPropertyTypeFromRawValue(int rawValue);

/// A host object that reveals text click by click. It is a QObject so that its count can be reached by key path.
class FIGURA_EXPORT QZDynamicTextRevealController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int clickCount READ clickCount NOTIFY clickCountChanged)

public:
    using QObject::QObject;

    virtual int clickCount() const = 0;

Q_SIGNALS:
    void clickCountChanged();
};

/// Binds a kind of live value to a property of some object. The library only stores it; the host acts on it.
struct FIGURA_EXPORT QZDynamicProperty
{
    QZDynamicProperty(QZDynamicPropertyType type, QObject *object, QString keyPath,
                      std::optional<QString> token = std::nullopt);
    /// Binds the controller's click count.
    explicit QZDynamicProperty(QZDynamicTextRevealController *textRevealController);

    QZDynamicPropertyType type;
    Weak<QObject> object;
    QString keyPath;
    std::optional<QString> token;
};

using QZDynamicPropertyList = QList<std::shared_ptr<QZDynamicProperty>>;

} // namespace qz
