#include <platform/controls/Popover.h>
#include <testing/RandomInput.h>
#include <testing/Testing.h>

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>

namespace qz {
namespace {

/// Takes its popover away as soon as it is dragged on, as a popover goes whose content the host replaces meanwhile.
class Slippery : public QWidget
{
public:
    explicit Slippery(int &taken)
        : m_taken(taken)
    {
        setMinimumSize(160, 120);
    }

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || !window()->isVisible())
            return;
        ++m_taken;
        window()->close();
        window()->deleteLater();
    }

private:
    int &m_taken;
};

TEST(RandomInput, GoesOnWhenItsWindowGoesInTheMiddleOfAGesture)
{
    QWidget window;
    window.resize(400, 300);
    test::showAndActivate(window);
    int taken = 0;
    test::RandomInput input(window, 1);
    for (int event = 0; event < 300; ++event) {
        if (!QApplication::activePopupWidget()) {
            auto *popover = new Popover(Popover::Behavior::transient, &window);
            popover->layout()->addWidget(new Slippery(taken));
            popover->showRelativeTo(&window);
        }
        input.act();
    }
    EXPECT_GT(taken, 2);
}

} // namespace
} // namespace qz
