/*
 * Builds the common pieces of the audio sections: a heading over a framed box, small buttons, and
 * sliders paired with number fields. The callers fill the layout that layOutSection() returns.
 * itemWithSound() decides which represented items they work with, and its null result means there
 * is nothing to show.
 */
#include <loupe/audio/AudioSection.h>
#include <loupe/panels/LoupeForm.h>
#include <loupe/shell/LoupeItem.h>
#include <platform/controls/Controller.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Field.h>

#include <QPushButton>
#include <QSlider>

namespace qz {

namespace {

constexpr int sectionSpacing = 15;

class Box : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override { paintRecess(this); }
};

} // namespace

std::shared_ptr<LoupeItem> itemWithSound(const Controller &controller)
{
    const auto item = controller.represented<LoupeItem>();
    if (!item || item->contentType() == LoupeItemContentType::image
        || item->contentType() == LoupeItemContentType::custom)
        return nullptr;
    return item;
}

QVBoxLayout *layOutSection(QWidget *section, QWidget *heading, Qt::Alignment headingAlignment)
{
    // Made without a parent: adding it to the section's layout makes it the section's child, which
    // also settles who deletes it.
    auto *box = new Box;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(defaultSiblingSpacing, sectionSpacing, defaultSiblingSpacing, sectionSpacing);
    layout->setSpacing(sectionSpacing);
    layout->addWidget(heading, 0, headingAlignment);
    layout->addWidget(box);

    auto *content = new QVBoxLayout(box);
    content->setContentsMargins({});
    return content;
}

QPushButton *makeSmallButton(const QString &title)
{
    auto *button = new QPushButton(withoutMnemonic(title));
    button->setFont(systemFont(ControlSize::compact));
    button->setFocusPolicy(Qt::TabFocus);
    // Measured after setFont(), since the compact font decides the width. The plain title is
    // measured, not the button's text, which withoutMnemonic() may have altered.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(title) + 2 * defaultChildSpacing);
    return button;
}

QSlider *makeLevelSlider(double minimum, double maximum, double stepsPerUnit, const QString &accessibleName)
{
    QSlider *slider = makeSlider();
    // QSlider holds integers, so values are scaled. From -1 to 1 with 100 steps per unit the range
    // is -100 to 100 and the span 200: a page is 20, and ticks every 100 fall on -100, 0 and 100.
    // The single step of 5 is then 0.05.
    slider->setRange(qRound(minimum * stepsPerUnit), qRound(maximum * stepsPerUnit));
    const int span = slider->maximum() - slider->minimum();
    slider->setSingleStep(5);
    slider->setPageStep(span / 10);
    slider->setTickInterval(span / 2);
    slider->setTickPosition(QSlider::TicksAbove);
    slider->setAccessibleName(accessibleName);
    return slider;
}

Field *makeLevelField(const std::shared_ptr<const Formatter> &formatter, double widestValue,
                      const QString &accessibleName)
{
    Field *field = makeBorderlessField();
    field->setFormatter(formatter);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The width is fixed, so it is taken from the formatted text of the widest value rather than
    // from the number itself.
    field->setWidthForText(formatter->text(widestValue));
    field->setAccessibleName(accessibleName);
    return field;
}

} // namespace qz
