/*
 * Names a list whose entries share ownership of their elements.
 */
#pragma once

#include <QList>

#include <memory>

namespace qz {

// A declaration suffices, as shared_ptr accepts an incomplete type.
class EaselElement;

using EaselElementPtr = std::shared_ptr<EaselElement>;
using EaselElementList = QList<EaselElementPtr>;

} // namespace qz
