#pragma once

#include <platform/Observation.h>
#include <platform/controls/Controller.h>

namespace qz {

class LoupeAudioFadeViewController;

/// The fade-in and fade-out of the represented video or audio item. Edits go to its media fill; the host is not told.
class LoupeAudioTransitionsViewController : public Controller
{
    Q_OBJECT

public:
    explicit LoupeAudioTransitionsViewController(QWidget *parent = nullptr);

    void setRepresentedObject(std::shared_ptr<QObject> object) override;

protected:
    void loadView() override;

private:
    LoupeAudioFadeViewController *m_fadeIn;
    LoupeAudioFadeViewController *m_fadeOut;
    Observation m_fillReplacements;
};

} // namespace qz
