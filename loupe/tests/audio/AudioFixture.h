/*
 * Test fixture that joins a recording host, a video item and the Audio tab, so that a test can
 * click in the tab and compare results. Outputs and channels are in place before the tab receives
 * the item. Two helpers turn state into short strings: listedOutputs() reads what the strips show,
 * entries() what the media fill stores, and a test can check one against the other.
 */
#pragma once

#include <loupe/audio/LoupeAudioChannelRoutingViewController.h>
#include <loupe/audio/LoupeAudioChannelStackViewController.h>
#include <loupe/audio/LoupeAudioChannelStackViewItem.h>
#include <loupe/audio/LoupeAudioTabViewController.h>
#include <loupe/tests/support/PanelInput.h>
#include <loupe/tests/support/TestHost.h>
#include <loupe/tests/support/TestItems.h>
#include <testing/Testing.h>

#include <QPushButton>
#include <QTest>

namespace qz::test {

/// An Audio tab on screen, showing a video with three channels to a host with two outputs.
struct AudioTest : testing::Test
{
    AudioTest()
    {
        host.outputs = makeAudioOutputs(2);
        item->undo = &host.undo;
        audio()->setAllAudioChannels({makeChannel(0), makeChannel(1), makeChannel(2)});
        tab.setRepresentedObject(item);
        tab.setAudioDelegate(&host);
        tab.resize(340, 640);
        showAndActivate(tab);
        // Drops the calls made during setup, so that a test counts only what it causes itself.
        host.takeCalls();
    }

    // A null route still makes an entry, one without an output, whereas an empty list makes no
    // entry at all: {0, null} reads "0-" in entries().
    static QZMediaAudioChannelPtr makeChannel(int index, const QList<std::optional<quint32>> &routes = {})
    {
        auto channel = std::make_shared<QZMediaAudioChannel>(index);
        for (const auto route : routes)
            channel->appendAudioOutput(std::make_shared<QZMediaAudioOutput>(makeUuid(), route));
        return channel;
    }

    // Changes only the host's list; the tab is not told.
    void addOutput(const QString &title, quint32 index)
    {
        host.outputs.push_back(std::make_shared<TestAudioOutput>(title, index));
    }
    std::shared_ptr<QZMediaFillAudioProperties> audio() const { return item->fill()->audioProperties(); }
    LoupeAudioChannelStackViewController &page() const { return *tab.channelRoutingViewController(); }
    LoupeAudioChannelStackViewItem &strip(int index) const { return *page().configuredViewControllers().at(index); }
    // Takes the whole log, so other calls recorded up to then are gone as well.
    qsizetype takeReports() { return host.takeCalls().count("updateAudioChannelInfo"); }
    static void press(const QWidget &panel, const QString &title)
    {
        QTest::mouseClick(control<QPushButton>(panel, title), Qt::LeftButton);
    }

    /// What the strips list, as in "Output 1+Output 2|Output 1|".
    QString listedOutputs() const
    {
        // A strip without outputs still adds an empty part, so the position between the bars is
        // the strip's index.
        QStringList strips;
        for (const LoupeAudioChannelStackViewItem *each : page().configuredViewControllers()) {
            QStringList titles;
            for (const auto &label : each->audioOutputStackViewItems())
                titles.append(label.title);
            strips.append(titles.join(u'+'));
        }
        return strips.join(u'|');
    }

    /// The stored entries, as in "01|-|": a digit for each output index, a dash for an entry without one.
    QString entries() const
    {
        // Each channel starts as an empty string that its entries extend. Indexes are not
        // separated, so 1 followed by 0 reads the same as 10; keep them to one digit.
        QStringList channels;
        for (const QZMediaAudioChannelPtr &channel : audio()->audioChannels()) {
            channels.emplace_back();
            for (const QZMediaAudioOutputPtr &entry : channel->audioOutputs()) {
                const auto index = entry->selectedOutputChannelIndex();
                channels.last() += index ? QString::number(*index) : "-";
            }
        }
        return channels.join(u'|');
    }

    // Declared first and so destroyed last: the tab goes before the item it shows, and both go
    // before the host whose undo manager and delegate they point to.
    TestHost host;
    std::shared_ptr<TestVideoItem> item = makeVideoItem();
    LoupeAudioTabViewController tab;
};

} // namespace qz::test
