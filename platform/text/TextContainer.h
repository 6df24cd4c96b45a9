#pragma once

#include <QSizeF>
#include <QTextOption>

#include <limits>

namespace qz {

/// The box in which text is laid out.
struct TextContainer
{
    static constexpr double unlimited = std::numeric_limits<double>::infinity();

    QSizeF size{unlimited, unlimited};
    QTextOption::WrapMode wrapMode = QTextOption::WrapAtWordBoundaryOrAnywhere;
};

} // namespace qz
