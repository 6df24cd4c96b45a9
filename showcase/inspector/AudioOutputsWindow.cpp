/*
 * Lets the user add, rename and remove audio outputs in a list. The list widget is itself the
 * store: a row's text is the title, and its item data holds the channel. outputs() builds new
 * objects from the rows at each call, so a caller has to ask again after a change.
 */
#include <platform/controls/Theme.h>
#include <platform/controls/WindowFrame.h>
#include <showcase/inspector/AudioOutput.h>
#include <showcase/inspector/AudioOutputsWindow.h>

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace qz::showcase {
namespace {

constexpr int channelRole = Qt::UserRole;

} // namespace

AudioOutputsWindow::AudioOutputsWindow()
    : m_list(new QListWidget)
{
    applyDarkTheme(this);
    setWindowTitle(tr("Audio Outputs"));
    // Keeps this window from counting when Qt decides whether the last window has closed and the
    // application should quit.
    setAttribute(Qt::WA_QuitOnClose, false);
    keepWindowOnScreen(*this);
    m_list->setAccessibleName(windowTitle());
    for (const QString &title : {tr("Main Left"), tr("Main Right"), tr("Center"), tr("Subwoofer"), tr("Stage Left"),
                                 tr("Stage Right"), tr("Lobby"), tr("Stream")})
        addOutput(title);
    // Each addOutput() makes its own row current, so the selection is moved back to the top.
    m_list->setCurrentRow(0);

    auto *add = new QPushButton(tr("Add"));
    auto *rename = new QPushButton(tr("Rename"));
    auto *remove = new QPushButton(tr("Remove"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_list, 0, 0, 1, 3);
    for (int column = 0; QPushButton * button : {add, rename, remove})
        grid->addWidget(button, 1, column++);

    connect(m_list, &QListWidget::itemChanged, this, &AudioOutputsWindow::renamed);
    connect(m_list, &QListWidget::currentItemChanged, this, [=](const QListWidgetItem *current) {
        rename->setEnabled(current != nullptr);
        remove->setEnabled(current != nullptr);
    });
    connect(add, &QPushButton::clicked, this, [this] {
        // The title counts from one and the channel from zero: when the next channel is 8, the row
        // reads "Output 9".
        addOutput(tr("Output %1").arg(m_nextChannel + 1));
        Q_EMIT countChanged();
    });
    connect(rename, &QPushButton::clicked, this, [this] { m_list->editItem(m_list->currentItem()); });
    connect(remove, &QPushButton::clicked, this, [this] {
        // Deleting an item also takes it out of the list. Its channel is not handed out again, as
        // the counter only goes up.
        delete m_list->currentItem();
        Q_EMIT countChanged();
    });
}

LoupeAudioOutputs AudioOutputsWindow::outputs() const
{
    LoupeAudioOutputs outputs;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem *item = m_list->item(row);
        outputs.push_back(std::make_shared<AudioOutput>(item->text(), item->data(channelRole).toUInt()));
    }
    return outputs;
}

void AudioOutputsWindow::showWindow()
{
    // Showing alone would leave a window that is already open behind the others.
    show();
    raise();
    activateWindow();
}

void AudioOutputsWindow::addOutput(const QString &title)
{
    auto *item = new QListWidgetItem(title);
    // Data and flags are set before the item joins the list, so that they do not set off
    // itemChanged and pass for a rename.
    item->setData(channelRole, m_nextChannel++);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_list->addItem(item);
    m_list->setCurrentItem(item);
}

} // namespace qz::showcase
