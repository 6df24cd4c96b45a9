/*
 * Stacks a panel on screen before the test body runs, then lets show() swap items in through the
 * stack. Lookups by caption read the panel's current rows, so they belong after show(), which lets
 * pending work settle.
 */
#pragma once

#include <folio/QZStackViewController.h>
#include <loupe/tests/support/PanelInput.h>
#include <loupe/tests/support/TestHost.h>
#include <loupe/tests/support/TestItems.h>
#include <platform/controls/Field.h>
#include <testing/Testing.h>

#include <QComboBox>

namespace qz::test {

/// One property panel, stacked and on screen, whose preview delegate is `host`.
template<typename Panel>
class PanelFixture : public testing::Test
{
protected:
    PanelFixture()
    {
        panel->setPreviewDelegate(&host);
        stack.addChildViewController(panel);
        stack.resize(286, 400);
        showAndActivate(stack);
    }

    template<typename Item>
    std::shared_ptr<Item> show(std::shared_ptr<Item> item)
    {
        // Set before the item is shown, so that edits made through the panel land on the host's
        // undo stack.
        item->undo = &host.undo;
        stack.setRepresentedObject(item);
        settle();
        return item;
    }

    Field *field(const QString &caption) const { return control<Field>(*panel, caption); }
    QComboBox *popUp(const QString &caption) const { return control<QComboBox>(*panel, caption); }
    QStringList rows() const { return shownCaptions(*panel); }

    // Declared before the stack and so destroyed after it, because the panel refers to it as
    // delegate.
    TestHost host;
    QZStackViewController stack;
    Panel *panel = new Panel;
};

} // namespace qz::test
