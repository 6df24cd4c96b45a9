#pragma once

#include <loupe/audio/RoutingHeaders.h>

#include <QScrollArea>

namespace qz {

class MatrixView;

/// A matrix of square cells with a header for each row and column. It scrolls where it would outgrow the screen, and
/// the headers then stay in sight.
class RoutingGrid : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int cellSize = 36;

    struct RowTitle
    {
        QString text;
        quint64 channelIndex;
    };

    explicit RoutingGrid(QWidget *parent = nullptr);

    MatrixView *matrix() const { return m_matrix; }
    const QList<LoupeAudioMediaChannelHeaderView *> &mediaChannelHeaders() const { return m_rowHeaders; }
    const QList<LoupeAudioOutputChannelHeaderView *> &outputChannelHeaders() const { return m_columnHeaders; }

    /// There may be fewer titles than rows or columns.
    void setRows(int count, const QList<RowTitle> &titles);
    void setColumns(int count, const QStringList &titles);

    /// These two show the headers that are level with the visible cells. The owner takes them over, and lays them out
    /// along the left and the top edge of the grid.
    QWidget *mediaChannelHeaderContainer() const { return m_rowHeaderContainer; }
    QWidget *outputChannelHeaderContainer() const { return m_columnHeaderContainer; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void scrollContentsBy(int dx, int dy) override;

private:
    void resizeMatrix();
    void placeHeaders();

    MatrixView *m_matrix;
    QWidget *m_rowHeaderContainer;
    QWidget *m_columnHeaderContainer;
    QList<LoupeAudioMediaChannelHeaderView *> m_rowHeaders;
    QList<LoupeAudioOutputChannelHeaderView *> m_columnHeaders;
};

} // namespace qz
