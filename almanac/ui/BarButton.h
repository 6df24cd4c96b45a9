#pragma once

#include <QToolButton>

namespace qz {

/// A square button of the list's bottom bar. It is nothing but its image, which leaves no room for a bevel.
class BarButton : public QToolButton
{
public:
    BarButton(const char *objectName, int side);

    /// The description is the tool tip and the accessible name.
    void setLook(const char *image, const char *descriptionKey);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace qz
