#pragma once

#include <loupe/shell/LoupeAudioOutput.h>

#include <QWidget>

class QListWidget;

namespace qz::showcase {

/// The application's audio outputs, at first eight, which the user can rename, add to and remove.
class AudioOutputsWindow : public QWidget
{
    Q_OBJECT

public:
    AudioOutputsWindow();

    /// An output keeps its channel index when others come and go.
    LoupeAudioOutputs outputs() const;
    void showWindow();

Q_SIGNALS:
    void renamed();
    void countChanged();

private:
    void addOutput(const QString &title);

    QListWidget *m_list;
    std::uint32_t m_nextChannel = 0;
};

} // namespace qz::showcase
