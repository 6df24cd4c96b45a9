#pragma once

#include <figura/fill/QZGraphicFillData.h>
#include <figura/media/QZMediaFillParent.h>

#include <QObject>

#include <memory>

namespace qz {

class QZMediaFill;

/// The data of a fill that shows media.
class FIGURA_EXPORT QZGraphicFillDataMedia : public QObject, public QZGraphicFillData, public QZMediaFillParent
{
    Q_OBJECT
    Q_PROPERTY(std::shared_ptr<qz::QZMediaFill> mediaFill READ mediaFill WRITE setMediaFill NOTIFY mediaFillChanged)

public:
    /// Becomes the owner of `media`, which must not be null.
    explicit QZGraphicFillDataMedia(std::shared_ptr<QZMediaFill> media);

    /// The copy has a media fill with a new identity, and refers to the same fill until another takes it. Neither call
    /// registers undo.
    std::shared_ptr<QZGraphicFillDataMedia> copy() const;
    void copyProperties(const QZGraphicFillDataMedia &from);

    /// Never null. Replacing it can be undone.
    const std::shared_ptr<QZMediaFill> &mediaFill() const { return m_mediaFill; }
    void setMediaFill(std::shared_ptr<QZMediaFill> mediaFill);

    UndoManager *undoManager() const override { return QZGraphicFillData::undoManager(); }
    /// None: the addresses of an element's media stay absolute.
    QUrl documentRelativeBaseURL() const override { return {}; }

Q_SIGNALS:
    void mediaFillChanged();

private:
    std::shared_ptr<QZMediaFill> m_mediaFill;
};

} // namespace qz
