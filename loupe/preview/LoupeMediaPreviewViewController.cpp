/*
 * Shows an item's title, the host's preview and the host's accessory, and keeps them in step with
 * the delegate, the represented object and the panel's visibility. A first item, an item of
 * another content type or another delegate makes it ask the delegate for an accessory, which it
 * remembers weakly. The two add methods do nothing while the panel is not visible, so
 * viewWillAppear() calls them again and viewWillDisappear() empties both slots. Subclasses join in
 * through the setup and teardown methods that run around the switch of objects.
 */
#include <loupe/panels/LoupeBindings.h>
#include <loupe/panels/LoupeForm.h>
#include <loupe/preview/LoupeMediaPreviewViewController.h>
#include <loupe/preview/PreviewLayout.h>
#include <loupe/shell/Inspector.h>
#include <loupe/shell/LentWidgetSlot.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Field.h>

namespace qz {

namespace {

constexpr int titleFontIncrease = 4;

} // namespace

LoupeMediaPreviewViewController::LoupeMediaPreviewViewController(QWidget *parent)
    : Controller(parent)
    , m_titleField(makeBorderlessField())
    , m_accessoryContainer(new LentWidgetSlot)
    , m_previewContainer(new LentWidgetSlot)
    , m_lowerAccessoryView(new QWidget)
{
    QFont titleFont = systemFont(ControlSize::regular, QFont::Medium);
    titleFont.setPixelSize(titleFont.pixelSize() + titleFontIncrease);
    m_titleField->setFont(titleFont);
    m_titleField->setReadOnly(true);
    m_titleField->setAccessibleName(Inspector::bundle().text("QZ_INSPECTOR_TITLE_FIELD"));

    // The container fills its own background through the Shadow role, so whatever the preview
    // leaves uncovered is black while the other palette roles stay untouched.
    QPalette black;
    black.setColor(QPalette::Shadow, Qt::black);
    m_previewContainer->setPalette(black);
    m_previewContainer->setBackgroundRole(QPalette::Shadow);
    m_previewContainer->setAutoFillBackground(true);

    QWidget *header = makeControlGroup({m_titleField, m_accessoryContainer}, defaultSiblingSpacing);
    // Hidden until addAccessoryView() has an accessory to place, so that no empty slot sits beside
    // the title.
    m_accessoryContainer->hide();
    new PreviewLayout(this, header, m_previewContainer, m_lowerAccessoryView);
}

LoupeMediaPreviewViewController::~LoupeMediaPreviewViewController() = default;

QWidget *LoupeMediaPreviewViewController::previewContainer() const
{
    return m_previewContainer;
}

void LoupeMediaPreviewViewController::setDelegate(LoupeMediaPreviewViewControllerDelegate *delegate)
{
    // Compared before the assignment, which overwrites the old delegate. Giving the same delegate
    // again, or null, keeps the present accessory.
    const bool isAnother = delegate && delegate != m_delegate;
    m_delegate = delegate;
    addPreviewView();
    if (isAnother && item()) {
        fetchAccessory();
        addAccessoryView();
    }
}

void LoupeMediaPreviewViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    const LoupeItemPtr oldItem = item();
    const auto newItem = std::dynamic_pointer_cast<LoupeItem>(object);
    // Loading comes before the two isViewLoaded() tests, or the first item would miss its setup.
    if (newItem)
        ensureLoaded();

    // Teardown runs while item() still returns the old object, setup once it returns the new one.
    if (isViewLoaded())
        teardownRepresentedObject();
    Controller::setRepresentedObject(std::move(object));
    if (isViewLoaded())
        setupRepresentedObject();

    // From one audio item to the next the accessory stays and gets the new object; from audio to
    // video, or from no item to an item, the delegate is asked again.
    if (newItem && (!oldItem || oldItem->contentType() != newItem->contentType())) {
        fetchAccessory();
        addAccessoryView();
    } else if (m_accessory) {
        m_accessory->setRepresentedObject(representedObject());
    }
}

void LoupeMediaPreviewViewController::setupRepresentedObject()
{
    const LoupeItemPtr shown = item();
    const auto keyPath = shown ? shown->keyPath(LoupeItemMediaProperty::name) : std::nullopt;
    m_titleField->setReadOnly(!keyPath);
    m_titleBinding = bindText(m_titleField, {shown.get(), keyPath});
}

void LoupeMediaPreviewViewController::teardownRepresentedObject()
{
    m_titleBinding.reset();
}

void LoupeMediaPreviewViewController::viewWillAppear()
{
    Controller::viewWillAppear();
    addPreviewView();
    addAccessoryView();
    // A host may lend one accessory to every page, and the page that has just gone has cleared it.
    if (m_accessory && m_accessory->representedObject() != representedObject())
        m_accessory->setRepresentedObject(representedObject());
}

void LoupeMediaPreviewViewController::viewWillDisappear()
{
    Controller::viewWillDisappear();
    m_previewContainer->setWidget(nullptr);
    m_accessoryContainer->setWidget(nullptr);
}

void LoupeMediaPreviewViewController::addPreviewView()
{
    if (isVisible())
        m_previewContainer->setWidget(m_delegate ? m_delegate->contentPreviewView() : nullptr);
}

// Reads the item's content type whenever there is a delegate, so item() must not be null then;
// both callers test that first.
void LoupeMediaPreviewViewController::fetchAccessory()
{
    const LoupeItemPtr shown = item();
    m_accessory = m_delegate ? m_delegate->previewAccessoryViewController(shown->contentType(), shown) : nullptr;
    if (m_accessory)
        m_accessory->setRepresentedObject(shown);
}

void LoupeMediaPreviewViewController::addAccessoryView()
{
    if (!isVisible())
        return;
    m_accessoryContainer->setWidget(m_accessory);
    m_accessoryContainer->setVisible(m_accessory != nullptr);
}

} // namespace qz
