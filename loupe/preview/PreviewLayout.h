#pragma once

#include <QLayout>

namespace qz {

/// Three widgets, top to bottom: a header, the largest 16:9 picture for which there is room, and a strip that clings
/// to the picture's lower edge. Qt's height-for-width cannot narrow a widget when height is what is lacking.
class PreviewLayout : public QLayout
{
public:
    PreviewLayout(QWidget *parent, QWidget *header, QWidget *picture, QWidget *strip);
    ~PreviewLayout() override;

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;

    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int narrowestWidth() const;
    int headerHeight() const;
    int stripHeight() const;
    QSize sizeForPictureWidth(int width) const;

    QList<QLayoutItem *> m_items;
    QWidget *m_header;
    QWidget *m_picture;
    QWidget *m_strip;
};

} // namespace qz
