#include <figura/media/QZMediaFill.h>
#include <loupe/tests/shell/InspectorFixture.h>
#include <platform/NotificationCenter.h>
#include <testing/RandomInput.h>

#include <QScopedValueRollback>

namespace qz::test {
namespace {

/// Its host lets deferred deletions run inside each of its callbacks, as one that spins an event loop there would, and
/// now and then answers what it is told by changing the selection, the transport or its outputs.
class RandomInspectorInput : public InspectorFixture
{
protected:
    RandomInspectorInput()
    {
        host.meanwhile = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
        QObject::connect(&host, &TestHost::told, [this] { answer(); });
    }

    void answer()
    {
        if (!m_input || m_isAnswering || !m_input->chance(10))
            return;
        const QScopedValueRollback answering(m_isAnswering, true);
        const LoupeItemPtr items[] = {cue, image, video, audio, live};
        switch (m_input->pick(4)) {
        case 0:
            inspector->setSelectedInspectorItem(items[m_input->pick(int(std::size(items)))]);
            break;
        case 1:
            host.setTransportState(m_input->chance(50), m_input->chance(80));
            break;
        case 2:
            host.outputs = makeAudioOutputs(1 + m_input->pick(4));
            inspector->logicalAudioChannelCountChanged();
            break;
        default:
            NotificationCenter::instance().post(QZMediaFill::urlChangedNotification, audio->fill().get());
            break;
        }
    }

    /// Rows, tabs and the routing button, which random clicks find too seldom.
    void navigate()
    {
        if (m_input->target() != window.get())
            return;
        if (m_input->chance(50)) {
            const QAbstractItemModel *rows = outline()->model();
            const QModelIndexList shown =
                rows->match(rows->index(0, 0), Qt::DisplayRole, "*", -1, Qt::MatchWildcard | Qt::MatchRecursive);
            if (!shown.isEmpty())
                clickRow(shown[m_input->pick(int(shown.size()))].data().toString());
        } else if (page()) {
            const auto tabs = page()->tabBarViewController()->segmentedControl()->findChildren<QAbstractButton *>();
            if (!tabs.isEmpty())
                clickTab(tabs[m_input->pick(int(tabs.size()))]->text());
            // The host may have answered the click with another item, whose page is not a media page.
            if (!page())
                return;
            const auto controls = page()->findChildren<QAbstractButton *>();
            const auto routing = std::ranges::find(controls, "Channel Routing:", &QAbstractButton::text);
            if (routing != controls.end() && (*routing)->isVisible() && m_input->chance(50))
                QTest::mouseClick(*routing, Qt::LeftButton);
        }
    }

    std::optional<RandomInput> m_input;
    bool m_isAnswering = false;
};

TEST_F(RandomInspectorInput, TheInspectorSurvivesThousandsOfEvents)
{
    for (const unsigned seed : {1, 2, 3}) {
        m_input.emplace(*window, seed);
        SCOPED_TRACE(testing::Message() << "seed " << m_input->seed() << " (QZ_RANDOM_SEED replays it)");
        for (int event = 0; event < 1000 && !HasFatalFailure(); ++event) {
            if (m_input->chance(20))
                navigate();
            else
                m_input->act();
            if (m_input->chance(20))
                settle();
            if (!window->isVisible()) {
                inspector->setDelegate(&host);
                window->showWindow();
            }
        }
        m_input.reset();
        settle();
    }
}

} // namespace
} // namespace qz::test
