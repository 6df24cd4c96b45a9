#pragma once

#include <outside/sundry/Export.h>

#include <QObject>
#include <QUuid>

namespace qz {

/// Settings that the user saved under a name, kept as cleanedName() gives it, however it was given or read back.
class SUNDRY_EXPORT QZPreset : public QObject
{
    Q_OBJECT

public:
    QZPreset(const QUuid &uuid, const QString &name);

    QUuid uuid() const { return m_uuid; }
    QString name() const { return m_name; }
    virtual void setName(const QString &name);

private:
    QUuid m_uuid;
    QString m_name;
};

} // namespace qz
