#pragma once

#include <showcase/CalendarHost.h>
#include <showcase/Slide.h>

namespace qz::showcase {

/// The slide and the calendar, at first the samples, and the file that keeps them.
///
/// A file is a signature, the SHA-256 of the rest, and a Document message of document.proto. The digest is there
/// because a message that has lost its end, or had a number changed, often still parses.
class Document : public QObject
{
    Q_OBJECT

public:
    static constexpr char suffix[] = "qzshow";

    Document();

    Slide &slide() { return m_slide; }
    CalendarHost &calendar() { return m_calendar; }

    /// Empty until the document has been opened or saved.
    QString path() const { return m_path; }
    bool isModified() const { return m_isModified; }

    /// Each answers why it failed, for the user to read. A failure changes neither the document nor the file.
    [[nodiscard]] std::optional<QString> open(const QString &path);
    [[nodiscard]] std::optional<QString> save(const QString &path);

Q_SIGNALS:
    /// path() or isModified() may have changed.
    void stateChanged();

private:
    void markModified();
    void markSaved(const QString &path);

    Slide m_slide;
    CalendarHost m_calendar;
    QString m_path;
    bool m_isModified = false;
};

} // namespace qz::showcase
