#pragma once

#include <QLabel>

namespace qz::showcase {

class CanvasHost;

/// One line that says what is selected or being edited, and what the user can do with it.
class CanvasStatus : public QLabel
{
    Q_OBJECT

public:
    explicit CanvasStatus(CanvasHost &host);

private:
    static QString describe(const CanvasHost &host);
};

} // namespace qz::showcase
