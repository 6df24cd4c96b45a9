#pragma once

#include <QFrame>
#include <QImage>
#include <QPixmap>

namespace qz {

/// A framed 16:9 well that shows a picture centred, reduced if need be and never enlarged.
class LoupeThumbnailView : public QFrame
{
public:
    explicit LoupeThumbnailView(QWidget *parent = nullptr);

    /// May be null.
    const QImage &image() const { return m_image; }
    void setImage(const QImage &image);

    QSize sizeHint() const override { return maximumSize(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QPixmap m_scaled;
};

} // namespace qz
