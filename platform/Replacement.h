#pragma once

#include <QtGlobal>

#include <functional>
#include <utility>

namespace qz {

/// Replaces one of the platform's hooks for its lifetime, so that a host can put its own dialog there and a test
/// need not wait: `const Replacement answer(alertRunner(), [](const Alert &, QWidget *) { return AlertResponse{1}; });`
template<typename Signature>
class Replacement
{
public:
    template<typename Function>
    Replacement(std::function<Signature> &hook, Function replacement)
        : m_hook(hook)
        , m_previous(std::exchange(hook, std::move(replacement)))
    {}
    ~Replacement() { m_hook = std::move(m_previous); }
    Q_DISABLE_COPY_MOVE(Replacement)

private:
    std::function<Signature> &m_hook;
    std::function<Signature> m_previous;
};

} // namespace qz
