#pragma once

#include <figura/effects/QZGraphicFeather.h>
#include <figura/effects/QZGraphicShadow.h>
#include <figura/effects/QZGraphicStroke.h>
#include <figura/element/QZGraphicElement.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillDataColor.h>
#include <figura/fill/QZGraphicFillDataGradient.h>
#include <figura/fill/QZGraphicFillDataMedia.h>
#include <figura/media/QZMediaFill.h>
#include <figura/path/QZGraphicPath.h>
#include <platform/UndoManager.h>
#include <platform/drawing/DrawingContext.h>
#include <testing/Testing.h>

#include <QTemporaryDir>

#include <google/protobuf/message.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

namespace qz::test {

/// The full name of the first double in `message`, at any depth, that is not finite; empty if there is none.
inline std::string firstNonFinite(const google::protobuf::Message &message)
{
    using Field = google::protobuf::FieldDescriptor;
    const auto *access = message.GetReflection();
    std::vector<const Field *> fields;
    access->ListFields(message, &fields);
    for (const Field *field : fields) {
        const int count = field->is_repeated() ? access->FieldSize(message, field) : 1;
        for (int index = 0; index < count; ++index) {
            if (field->cpp_type() == Field::CPPTYPE_DOUBLE) {
                const double value = field->is_repeated() ? access->GetRepeatedDouble(message, field, index)
                                                          : access->GetDouble(message, field);
                if (!std::isfinite(value))
                    return field->full_name();
            } else if (field->cpp_type() == Field::CPPTYPE_MESSAGE) {
                const std::string inner =
                    firstNonFinite(field->is_repeated() ? access->GetRepeatedMessage(message, field, index)
                                                        : access->GetMessage(message, field));
                if (!inner.empty())
                    return inner;
            }
        }
    }
    return {};
}

using ElementPtr = std::shared_ptr<QZGraphicElement>;
using Hint = EaselElementDrawingHint;

/// Processor time that `work` takes, in seconds: what a slow draw costs whatever else the machine is doing.
template<typename Work>
double processorSeconds(Work work)
{
    const std::clock_t start = std::clock();
    work();
    return double(std::clock() - start) / CLOCKS_PER_SEC;
}

/// A document with one element in it: a rectangle of the default colour.
class ElementFixture : public testing::Test, public QZGraphicElementParent
{
public:
    UndoManager *documentUndoManager() const override { return &history; }

    /// Fills `target` with a picture of 40 × 20 pixels, red in its left half and green in its right.
    QZMediaFillImageProperties &fillWithPicture(QZGraphicElement &target)
    {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QPainter(&picture).fillRect(20, 0, 20, 20, Qt::green);
        const QString file = folder.filePath("picture.png");
        EXPECT_TRUE(picture.save(file));

        const UndoDisabler disabler(&history);
        target.fill()->setType(QZGraphicFillType::media);
        target.fill()->mediaData()->setMediaFill(QZMediaFill::mediaFill(QUrl::fromLocalFile(file)));
        return *target.fill()->imageProperties();
    }

    /// A star that uses every part.
    ElementPtr decoratedStar()
    {
        const UndoDisabler disabler(&history);
        const ElementPtr star = QZGraphicElement::create(QZShapeType::star, {80, 60, 160, 140}, this);
        star->setName("Star");
        star->setRotation(20);
        star->setOpacity(0.75);
        star->fill()->setType(QZGraphicFillType::gradient);
        star->fill()->gradientData()->setGradient(std::make_shared<QZGradient>(
            QZGradientStop::create({Qt::red, Qt::cyan, Qt::yellow}, {0.1, 0.3, 0.9}), 45, 2, QZGradientType::radial));
        star->stroke()->setEnabled(true);
        star->shadow()->setEnabled(true);
        star->feather()->setType(QZGraphicFeatherType::center);
        return star;
    }

    /// 400 × 300 canvas points on a transparent ground, turned.
    static QImage painted(QZGraphicElement &target, EaselElementDrawingHints hints = {}, double zoom = 1,
                          double devicePixelRatio = 1)
    {
        QImage image(QSize(400, 300) * zoom * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.scale(zoom, zoom);
            DrawingContext context(painter);
            target.draw(context, true, hints);
        }
        return image;
    }

    static QColor colorAt(const QImage &image, double x, double y)
    {
        const double scale = image.width() / 400.0;
        return image.pixelColor(int(x * scale), int(y * scale));
    }

    mutable UndoManager history;
    QTemporaryDir folder;
    const QRectF frame{100, 100, 200, 100};
    ElementPtr element = QZGraphicElement::create(QZShapeType::rectangle, frame, this);
};

} // namespace qz::test
