/*
 * Builds a centred message, with a relink button below it, from the item's content type and media
 * fill. The content type picks a message and the kind of file to look for; the fill can change the
 * message to one about an unreadable file. All this is settled once, when the view loads, but the
 * button fetches the fill anew on each click.
 */
#include <figura/media/QZMediaFill.h>
#include <loupe/pages/InspectorInvalidMediaViewController.h>
#include <loupe/panels/MediaRelinking.h>
#include <loupe/shell/Inspector.h>
#include <loupe/shell/LoupeMediaFillObserver.h>
#include <platform/controls/Controls.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qz {

namespace {

constexpr int messageFontSize = 24;
constexpr int buttonGap = 12;

// What to tell the user about an item. A missingFile of `none` means that there is no file to
// choose, which hides the button and rules out the message about an unreadable file.
struct Problem
{
    const char *messageKey;
    /// The kind of file that would mend it.
    QZMediaFillType missingFile;
};

Problem problemOf(LoupeItemContentType type)
{
    switch (type) {
    case LoupeItemContentType::image:
        return {"QZ_COULD_NOT_FIND_MEDIA", QZMediaFillType::image};
    case LoupeItemContentType::video:
        return {"QZ_COULD_NOT_FIND_MEDIA", QZMediaFillType::video};
    case LoupeItemContentType::audio:
        return {"QZ_COULD_NOT_FIND_MEDIA", QZMediaFillType::audio};
    case LoupeItemContentType::liveVideo:
        return {"QZ_INVALID_LIVE_VIDEO", QZMediaFillType::none};
    case LoupeItemContentType::custom:
        // Custom items share the general message with values outside the enumeration.
        break;
    }
    return {"QZ_INVALID_CUE", QZMediaFillType::none};
}

/// A file that is there, but from which the item could not read what it shows, is named as such.
const char *messageKeyOf(const Problem &problem, const QZMediaFill *fill)
{
    const bool isUnreadable = problem.missingFile != QZMediaFillType::none && fill && fill->sourceExists();
    return isUnreadable ? "QZ_COULD_NOT_READ_MEDIA" : problem.messageKey;
}

} // namespace

InspectorInvalidMediaViewController::InspectorInvalidMediaViewController(QWidget *parent)
    : Controller(parent)
{}

void InspectorInvalidMediaViewController::loadView()
{
    Controller::loadView();
    // Without an item the page reads as for a missing image.
    const Problem problem = problemOf(m_item ? m_item->contentType() : LoupeItemContentType::image);

    QLabel *message = makeLabel(Inspector::bundle().text(messageKeyOf(problem, mediaFillOf(m_item.get()).get())));
    QFont font = systemFont();
    font.setPixelSize(messageFontSize);
    message->setFont(font);
    message->setAlignment(Qt::AlignCenter);

    auto *relinkButton = new QPushButton(withoutMnemonic(Inspector::bundle().text("QZ_RELINK_MEDIA")));
    relinkButton->setFont(systemFont());
    // Measured after the font is set, since the size hint depends on it.
    relinkButton->setMinimumWidth(relinkButton->sizeHint().width() + 2 * defaultSiblingSpacing);
    // `problem` is a local and is captured by copy, as the click comes long after this method has
    // returned. Without a fill the click does nothing.
    connect(relinkButton, &QPushButton::clicked, this, [this, problem] {
        if (const auto fill = mediaFillOf(m_item.get()))
            chooseReplacementFile(fill, problem.missingFile, fill->url());
    });

    auto *column = new QVBoxLayout(this);
    column->setSpacing(buttonGap);
    column->addStretch();
    column->addWidget(message);
    column->addWidget(relinkButton, 0, Qt::AlignHCenter);
    column->addStretch();
    relinkButton->setHidden(problem.missingFile == QZMediaFillType::none);
}

} // namespace qz
