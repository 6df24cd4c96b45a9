#pragma once

#include <QLabel>

namespace qz {

/// A small plain-text label that reads from bottom to top. Its alignment is that of the text before it is turned.
class VerticalLabel : public QLabel
{
public:
    VerticalLabel(const QString &text, Qt::Alignment alignment);

    QSize sizeHint() const override { return QLabel::sizeHint().transposed(); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// Stands above a column of the routing matrix, and is as tall as its turned title.
class LoupeAudioOutputChannelHeaderView : public QWidget
{
    Q_OBJECT

public:
    explicit LoupeAudioOutputChannelHeaderView(QWidget *parent = nullptr);

    QLabel *titleField() const { return m_titleField; }

private:
    QLabel *m_titleField;
};

/// Stands beside a row of the routing matrix.
class LoupeAudioMediaChannelHeaderView : public QWidget
{
    Q_OBJECT

public:
    explicit LoupeAudioMediaChannelHeaderView(QWidget *parent = nullptr);

    QLabel *titleField() const { return m_titleField; }

    quint64 channelIndex() const { return m_channelIndex; }
    void setChannelIndex(quint64 index) { m_channelIndex = index; }

private:
    QLabel *m_titleField;
    quint64 m_channelIndex = 17;
};

} // namespace qz
