#pragma once

#include <outside/sundry/Export.h>

#include <QObject>
#include <QUuid>

namespace qz {

/// Settings that the user saved under a name, kept as cleanedName() gives it, however it was given or read back.
///
/// A name that is empty in that form would show as an empty entry: one given back by a store gives way to `unnamed`,
/// the name that a new preset of the kind would get, so that the preset can still be found, chosen, renamed and
/// removed; and a new name that is empty is refused.
class SUNDRY_EXPORT QZPreset : public QObject
{
    Q_OBJECT

public:
    QZPreset(const QUuid &uuid, const QString &name, const QString &unnamed = {});

    QUuid uuid() const { return m_uuid; }
    QString name() const { return m_name; }
    virtual void setName(const QString &name);

private:
    QUuid m_uuid;
    QString m_name;
};

} // namespace qz
