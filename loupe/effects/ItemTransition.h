#pragma once

#include <platform/Observation.h>

#include <functional>
#include <optional>

namespace qz {

class QZTransition;

/// The transition of a represented object, which has one only if it is a LoupeItem with a key path for it.
class ItemTransition
{
public:
    explicit ItemTransition(std::shared_ptr<QObject> object);

    bool hasKeyPath() const { return m_keyPath.has_value(); }
    /// What is stored, valid or not.
    std::shared_ptr<QZTransition> stored() const;
    /// Null unless what is stored is valid.
    std::shared_ptr<QZTransition> valid() const;
    void set(const std::shared_ptr<QZTransition> &transition) const;

    /// Calls the handler at once, also without a key path, and after every write.
    [[nodiscard]] Observation observe(std::function<void()> handler) const;

private:
    std::shared_ptr<QObject> m_object;
    std::optional<QString> m_keyPath;
};

} // namespace qz
