#include <figura/media/QZMediaFill.h>
#include <loupe/panels/LoupeBindings.h>
#include <loupe/panels/LoupeForm.h>
#include <loupe/panels/LoupeMediaDrawingPropertiesViewController.h>
#include <loupe/shell/Inspector.h>
#include <loupe/shell/LoupeMediaPreviewViewControllerDelegate.h>
#include <outside/sundry/NumberFormatters.h>
#include <platform/KeyPath.h>
#include <platform/Rect.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Field.h>
#include <platform/controls/Stepper.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStandardItemModel>

namespace qz {

namespace {

constexpr int insetFieldWidth = 60;
constexpr int crossSpacing = 2;

/// One edge of the custom bounds, and the cell of its field in the cross. Its caption is in the cell before.
struct Edge
{
    const char *captionKey;
    const char *property;
    Qt::Orientation axis;
    int row;
    int column;
};

constexpr std::array<Edge, 4> edges{{
    {"QZ_SCALE_BEHAVIOR_TOP", "customImageBoundsTop", Qt::Vertical, 0, 2},
    {"QZ_SCALE_BEHAVIOR_LEFT", "customImageBoundsLeft", Qt::Horizontal, 1, 1},
    {"QZ_SCALE_BEHAVIOR_RIGHT", "customImageBoundsRight", Qt::Horizontal, 1, 3},
    {"QZ_SCALE_BEHAVIOR_BOTTOM", "customImageBoundsBottom", Qt::Vertical, 2, 2},
}};

template<typename Cases>
QComboBox *makePopUpOf(const Cases &cases)
{
    QComboBox *popUp = makePopUp();
    for (const auto value : cases)
        popUp->addItem(displayName(value), int(value));
    popUp->setCurrentIndex(-1);
    return popUp;
}

void setEntryEnabled(QComboBox *popUp, int tag, bool enabled)
{
    static_cast<QStandardItemModel *>(popUp->model())->item(popUp->findData(tag))->setEnabled(enabled);
}

QString imagePropertyPath(const char *property)
{
    return QStringLiteral("imageProperties.") + QLatin1StringView(property);
}

} // namespace

LoupeMediaDrawingPropertiesViewController::LoupeMediaDrawingPropertiesViewController(QWidget *parent)
    : LoupeMediaPropertyViewController(parent)
{}

void LoupeMediaDrawingPropertiesViewController::loadView()
{
    const Bundle &bundle = Inspector::bundle();
    m_scaleBehaviorPopUp = makePopUpOf(allScaleBehaviors);
    m_customScaleView = makeCustomScaleView();
    m_scaleAlignmentPopUp = makePopUpOf(allScaleAlignments);
    m_flipHorizontally = makeCheckBox(bundle.text("QZ_FLIP_HORIZONTALLY"));
    m_flipVertically = makeCheckBox(bundle.text("QZ_FLIP_VERTICALLY"));
    m_nativeRotationPopUp = makePopUpOf(allNativeRotations);

    auto *form = new LoupeForm(this);
    form->addRow(bundle.text("QZ_SCALE_BEHAVIOR_LABEL"), m_scaleBehaviorPopUp);
    form->addWidget(m_customScaleView);
    m_scaleAlignmentView = form->addRow(bundle.text("QZ_SCALE_ALIGNMENT_LABEL"), m_scaleAlignmentPopUp);
    form->addRow({}, m_flipHorizontally);
    form->addRow({}, m_flipVertically);
    m_nativeRotationView = form->addRow(bundle.text("NATIVE_ROTATION"), m_nativeRotationPopUp);
}

QWidget *LoupeMediaDrawingPropertiesViewController::makeCustomScaleView()
{
    auto *view = new QWidget;
    auto *cross = new QGridLayout(view);
    cross->setContentsMargins(0, crossSpacing, 0, crossSpacing);
    cross->setHorizontalSpacing(crossSpacing);
    cross->setVerticalSpacing(defaultSiblingSpacing);
    cross->setAlignment(Qt::AlignHCenter);

    for (std::size_t i = 0; i < edges.size(); ++i) {
        const QString caption = Inspector::bundle().text(edges[i].captionKey);
        Inset &inset = m_insets[i];
        inset.formatter = std::make_shared<QZCustomNumberFormatter>();
        inset.formatter->minimum = 0;
        inset.field = makeField(inset.formatter);
        inset.field->setFixedWidth(insetFieldWidth);
        inset.field->setAccessibleName(caption);
        inset.stepper = new Stepper;
        inset.stepper->setAccessibleName(caption);

        QLabel *label = makeCaption(caption);
        label->setContentsMargins(0, 0, crossSpacing, 0);
        QWidget *control = makeSteppedField(inset.field, inset.stepper);
        control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        cross->addWidget(label, edges[i].row, edges[i].column - 1);
        cross->addWidget(control, edges[i].row, edges[i].column);
    }
    return view;
}

std::shared_ptr<QZMediaFillImageProperties> LoupeMediaDrawingPropertiesViewController::imageProperties() const
{
    return mediaFill() ? mediaFill()->imageProperties() : nullptr;
}

void LoupeMediaDrawingPropertiesViewController::setupMediaFillBindings()
{
    using Self = LoupeMediaDrawingPropertiesViewController;
    const auto fill = mediaFill();
    if (!imageProperties())
        return;

    const auto at = [&](const char *property) { return LoupeBindingTarget{fill.get(), imagePropertyPath(property)}; };
    const auto observe = [&](const char *property, void (Self::*handler)()) {
        m_bindings.push_back(observeKeyPath(fill.get(), imagePropertyPath(property), std::bind_front(handler, this)));
    };

    setEntryEnabled(m_scaleBehaviorPopUp, int(QZScaleBehavior::customScale),
                    fill->type() != QZMediaFillType::liveVideo);
    m_bindings.push_back(bindSelectedTag(m_scaleBehaviorPopUp, at("scaleBehavior")));
    observe("scaleBehavior", &Self::scaleBehaviorChanged);

    for (std::size_t i = 0; i < edges.size(); ++i) {
        m_bindings.push_back(bindValue(m_insets[i].field, at(edges[i].property)));
        m_bindings.push_back(bindValue(m_insets[i].stepper, at(edges[i].property)));
    }
    observe("naturalSize", &Self::naturalSizeChanged);

    m_bindings.push_back(bindSelectedTag(m_scaleAlignmentPopUp, at("scaleAlignment")));
    observe("scaleAlignment", &Self::reportScaleMode);

    m_bindings.push_back(bindChecked(m_flipHorizontally, at("isFlippedHorizontally")));
    m_bindings.push_back(bindChecked(m_flipVertically, at("isFlippedVertically")));
    // Connected after the bindings, so that the host finds the fill up to date.
    for (QCheckBox *flip : {m_flipHorizontally, m_flipVertically})
        m_bindings.emplace_back(connect(flip, &QCheckBox::clicked, this, &Self::reportFlips));

    const bool isVideo = fill->type() == QZMediaFillType::video;
    if (isVideo) {
        m_bindings.push_back(bindSelectedTag(m_nativeRotationPopUp, at("nativeRotation")));
        observe("nativeRotation", &Self::reportNativeRotation);
    }
    m_nativeRotationView->setVisible(isVideo);

    setEnabled(true);
    naturalSizeChanged();
    scaleBehaviorChanged();
}

void LoupeMediaDrawingPropertiesViewController::teardownMediaFillBindings()
{
    m_bindings.clear();
    setEnabled(false);
}

void LoupeMediaDrawingPropertiesViewController::scaleBehaviorChanged()
{
    using enum QZScaleBehavior;
    const auto properties = imageProperties();
    const auto behavior = properties ? std::optional(properties->scaleBehavior()) : std::nullopt;
    m_customScaleView->setVisible(behavior == customScale);
    m_scaleAlignmentView->setVisible(behavior == scaleToFit || behavior == scaleToFill);
    reportScaleMode();
    seedCustomImageBounds();
}

void LoupeMediaDrawingPropertiesViewController::naturalSizeChanged()
{
    const auto properties = imageProperties();
    if (!properties)
        return;

    // Zero bounds that were seeded before the size was known are seeded again.
    seedCustomImageBounds();
    const QSizeF size = properties->naturalSize();
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const double maximum = edges[i].axis == Qt::Horizontal ? size.width() : size.height();
        const double value = properties->property(edges[i].property).toDouble();
        m_insets[i].formatter->maximum = maximum;
        m_insets[i].field->setValue(value);
        m_insets[i].stepper->setRange(0, maximum);
        m_insets[i].stepper->setValue(value);
    }
}

void LoupeMediaDrawingPropertiesViewController::seedCustomImageBounds()
{
    const auto properties = imageProperties();
    if (!properties || properties->scaleBehavior() != QZScaleBehavior::customScale)
        return;
    if (const QRectF whole({}, properties->naturalSize()); isZero(properties->customImageBounds()) && !isZero(whole))
        properties->setCustomImageBounds(whole);
}

void LoupeMediaDrawingPropertiesViewController::reportScaleMode()
{
    if (const auto properties = imageProperties(); properties && previewDelegate())
        previewDelegate()->setScaleMode(properties->scaleBehavior(), properties->scaleAlignment());
}

void LoupeMediaDrawingPropertiesViewController::reportFlips()
{
    if (previewDelegate())
        previewDelegate()->setFlipped(m_flipHorizontally->isChecked(), m_flipVertically->isChecked());
}

void LoupeMediaDrawingPropertiesViewController::reportNativeRotation()
{
    if (const auto properties = imageProperties(); properties && previewDelegate())
        previewDelegate()->setNativeRotation(properties->nativeRotation());
}

} // namespace qz
