/*
 * Answers questions from fields that a test has set, and turns what the host is told into lines of
 * text. Both go through asked(), which runs the test's hook. Transport changes travel the other
 * way, from the test through a signal to the handlers.
 */
#include <loupe/tests/support/TestHost.h>

#include <algorithm>

namespace qz::test {

LoupeAudioOutputs makeAudioOutputs(int count)
{
    LoupeAudioOutputs outputs;
    for (int index = 0; index < count; ++index)
        outputs.push_back(std::make_shared<TestAudioOutput>(QString("Output %1").arg(index + 1), index));
    return outputs;
}

TestHost::TestHost() = default;

TestHost::~TestHost()
{
    expireWeakReferences();
}

void TestHost::setTransportState(bool playing, bool enabled)
{
    // Both fields are stored before the signal, so a handler that reads them back gets the new
    // pair.
    m_isPlaying = playing;
    m_isTransportEnabled = enabled;
    Q_EMIT transportStateChanged();
}

QMetaObject::Connection TestHost::onTransportStateChanged(QObject *context, std::function<void()> handler)
{
    return connect(this, &TestHost::transportStateChanged, context, std::move(handler));
}

std::optional<QColor> TestHost::barColor(const LoupeItemPtr &item)
{
    asked();
    // Looked up after asked(), because the hook may change the map.
    const auto found = barColors.find(item.get());
    return found == barColors.end() ? std::nullopt : std::optional(found->second);
}

LoupeItems TestHost::sorted(const LoupeItems &children, const LoupeItemPtr &)
{
    asked();
    LoupeItems result = children;
    if (sortsChildrenByName)
        std::ranges::sort(result, {}, &LoupeItem::name);
    return result;
}

void TestHost::inspectorItemSelected(const LoupeItemPtr &item)
{
    record("selected", {item ? item->name() : QString("nothing")});
}

void TestHost::record(QString call, const QVariantList &arguments)
{
    for (const QVariant &argument : arguments)
        call += ' ' + argument.toString();
    // The line is in the list before the hook and told() run, so takeCalls() from either of them
    // includes it.
    m_calls.append(call);
    asked();
    Q_EMIT told(call);
}

} // namespace qz::test
