#pragma once

#include <platform/controls/Controller.h>

namespace qz::showcase {

class Player;

/// Shows where the player is and lets the user drag it: the accessory beside a recording's title.
class PlayheadView : public Controller
{
    Q_OBJECT

public:
    explicit PlayheadView(Player &player);
};

} // namespace qz::showcase
