/*
 * Stacks a header, a 16:9 picture and a strip, all of one width. That width is the largest that
 * the area's width and height both allow, but not less than narrowestWidth(). The size hints add
 * up the same header and strip heights that setGeometry() subtracts, so the minimum size has room
 * for all three.
 */
#include <loupe/preview/PreviewLayout.h>
#include <platform/controls/Controls.h>

#include <QWidget>

namespace qz {

namespace {

constexpr double aspectRatio = 16.0 / 9;
/// Small enough that the outline and the tabs fit beside it on a screen of 960 points.
constexpr int minimumPictureWidth = 320;
constexpr int preferredPictureWidth = 640;

int pictureHeight(int width)
{
    return qRound(width / aspectRatio);
}

} // namespace

PreviewLayout::PreviewLayout(QWidget *parent, QWidget *header, QWidget *picture, QWidget *strip)
    : QLayout(parent)
    , m_header(header)
    , m_picture(picture)
    , m_strip(strip)
{
    setContentsMargins(defaultChildSpacing, 0, defaultChildSpacing, 0);
    for (QWidget *widget : {header, picture, strip})
        addWidget(widget);
}

PreviewLayout::~PreviewLayout()
{
    qDeleteAll(m_items);
}

// Returns null for an index out of range, which QList::takeAt() does not allow. The caller owns
// the item it gets.
QLayoutItem *PreviewLayout::takeAt(int index)
{
    return index >= 0 && index < count() ? m_items.takeAt(index) : nullptr;
}

int PreviewLayout::narrowestWidth() const
{
    return std::max({minimumPictureWidth, m_header->minimumSizeHint().width(), m_strip->minimumSizeHint().width()});
}

int PreviewLayout::headerHeight() const
{
    return m_header->sizeHint().height() + defaultChildSpacing;
}

// A widget without a layout hints a height of -1, so an unfilled strip still leaves the usual
// spacing below the picture.
int PreviewLayout::stripHeight() const
{
    return std::max(defaultChildSpacing, m_strip->sizeHint().height());
}

QSize PreviewLayout::sizeForPictureWidth(int width) const
{
    return QSize(width, headerHeight() + pictureHeight(width) + stripHeight()).grownBy(contentsMargins());
}

QSize PreviewLayout::minimumSize() const
{
    return sizeForPictureWidth(narrowestWidth());
}

QSize PreviewLayout::sizeHint() const
{
    return sizeForPictureWidth(std::max(narrowestWidth(), preferredPictureWidth));
}

void PreviewLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    const int roomForPicture = area.height() - headerHeight() - stripHeight();
    // In an area of 900 by 500 with 40 for the header and 60 for the strip, 400 remain for the
    // picture: its width is 711, its height 400, and it starts 94 from the left. An area narrower
    // than the minimum gets the minimum width from its left edge, and the rest runs over on the
    // right.
    const int width = std::max(narrowestWidth(), std::min(area.width(), qRound(roomForPicture * aspectRatio)));
    const QRect picture(area.left() + std::max(0, area.width() - width) / 2, area.top() + headerHeight(), width,
                        pictureHeight(width));

    m_header->setGeometry(picture.left(), area.top(), width, m_header->sizeHint().height());
    m_picture->setGeometry(picture);
    // QRect::bottom() is the last row inside the picture, hence the 1.
    m_strip->setGeometry(picture.left(), picture.bottom() + 1, width, stripHeight());
}

} // namespace qz
