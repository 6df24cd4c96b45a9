/*
 * Shows the matrix in a scroll area, with its headers in two containers outside the scrolled
 * content. Setting rows or columns matches the headers to the titles, sizes their container, and
 * then fits the matrix to the counts. The headers are placed anew after each of these steps and
 * after scrolling, from the matrix's current offset.
 */
#include <loupe/audio/RoutingGrid.h>
#include <outside/sundry/MatrixView.h>
#include <outside/sundry/Truncation.h>
#include <platform/controls/Theme.h>

#include <QScreen>
#include <QScrollBar>

namespace qz {

namespace {

constexpr int rowTitleLimit = 16;
constexpr int columnTitleLimit = 13;
/// Of the screen's width and height; the rest is left to the headers and to what lies behind.
constexpr double largestShareOfScreen = 0.65;

template<typename Header>
void setHeaderCount(QList<Header *> &headers, qsizetype count, QWidget *container)
{
    while (headers.size() > count)
        delete headers.takeLast();
    while (headers.size() < count) {
        headers.append(new Header(container));
        // A child added to a parent that is already visible stays hidden until it is shown.
        headers.last()->show();
    }
}

/// Sets the title, and answers the size that the header then needs.
QSize entitle(auto *header, const QString &title, int limit)
{
    // Cut in the middle, so that long titles which differ only at the end can still be told apart.
    header->titleField()->setText(truncated(title, limit, TruncationPosition::middle));
    return header->sizeHint();
}

} // namespace

RoutingGrid::RoutingGrid(QWidget *parent)
    : QScrollArea(parent)
    , m_matrix(new MatrixView(0, 0))
    , m_rowHeaderContainer(new QWidget(this))
    , m_columnHeaderContainer(new QWidget(this))
{
    m_matrix->setAllowsNonLinearSelection(false);
    m_matrix->setOffStateColor(grey(0.25));
    m_matrix->setDisabledColor(grey(0.21));
    // The margins count from the cell's centre: 18 of the 36 pixels reach its edge, and the other
    // 18 keep half of the next cell in sight.
    connect(m_matrix, &MatrixView::currentCellMoved, this,
            [this](const QRect &cell) { ensureVisible(cell.center().x(), cell.center().y(), cellSize, cellSize); });

    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // The scroll area takes ownership of the matrix. It is not set to resize its widget, so the
    // size from resizeMatrix() stands.
    setWidget(m_matrix);
    horizontalScrollBar()->setSingleStep(cellSize);
    verticalScrollBar()->setSingleStep(cellSize);
}

void RoutingGrid::setRows(int count, const QList<RowTitle> &titles)
{
    m_matrix->setNumberOfRows(count);
    setHeaderCount(m_rowHeaders, titles.size(), m_rowHeaderContainer);
    // The widest title decides; without titles the container shrinks to nothing.
    int width = 0;
    for (int row = 0; row < titles.size(); ++row) {
        m_rowHeaders[row]->setChannelIndex(titles[row].channelIndex);
        width = std::max(width, entitle(m_rowHeaders[row], titles[row].text, rowTitleLimit).width());
    }
    m_rowHeaderContainer->setFixedWidth(width);
    resizeMatrix();
}

void RoutingGrid::setColumns(int count, const QStringList &titles)
{
    m_matrix->setNumberOfColumns(count);
    setHeaderCount(m_columnHeaders, titles.size(), m_columnHeaderContainer);
    int height = 0;
    for (int column = 0; column < titles.size(); ++column)
        height = std::max(height, entitle(m_columnHeaders[column], titles[column], columnTitleLimit).height());
    m_columnHeaderContainer->setFixedHeight(height);
    resizeMatrix();
}

QSize RoutingGrid::sizeHint() const
{
    const QSize whole = m_matrix->size();
    // On a 1920 by 1080 screen the limit is 1248 by 702. A matrix of 40 columns and 8 rows, 1440
    // by 288, is cut to 1248 wide, and the horizontal bar's height is added so that the bar does
    // not cover a row.
    const QSize visible = whole.boundedTo(screen()->availableSize() * largestShareOfScreen);
    return visible
           + QSize(visible.height() < whole.height() ? verticalScrollBar()->sizeHint().width() : 0,
                   visible.width() < whole.width() ? horizontalScrollBar()->sizeHint().height() : 0);
}

QSize RoutingGrid::minimumSizeHint() const
{
    return sizeHint().boundedTo({2 * cellSize, 2 * cellSize});
}

void RoutingGrid::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    placeHeaders();
}

void RoutingGrid::resizeMatrix()
{
    const QSize size = QSize(m_matrix->numberOfColumns(), m_matrix->numberOfRows()) * cellSize;
    if (size != m_matrix->size()) {
        m_matrix->resize(size);
        updateGeometry();
    }
    // Needed even at an unchanged size, since the titles or the containers may have changed.
    placeHeaders();
}

void RoutingGrid::placeHeaders()
{
    // The matrix's y is negative once scrolled: at -72, row 2 lands at -72 + 2 * 36 = 0, the
    // container's top, and the container clips the rows above.
    for (int row = 0; row < m_rowHeaders.size(); ++row)
        m_rowHeaders[row]->setGeometry(0, m_matrix->y() + row * cellSize, m_rowHeaderContainer->width(), cellSize);
    for (int column = 0; column < m_columnHeaders.size(); ++column)
        m_columnHeaders[column]->setGeometry(m_matrix->x() + column * cellSize, 0, cellSize,
                                             m_columnHeaderContainer->height());
}

} // namespace qz
