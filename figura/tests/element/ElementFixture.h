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
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/graphics.pb.h>
#include <platform/UndoManager.h>
#include <platform/drawing/DrawingContext.h>
#include <testing/Testing.h>

#include <QTemporaryDir>

#include <google/protobuf/message.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace qz::test {

/// The reader's refusal of `message`, which must name `property`. Absent, and a failure, where it reads the message.
inline std::optional<ProtobufSerializableError> refusalOf(const wire::Graphics_Element &message,
                                                          const QString &property)
{
    try {
        QZGraphicElement::fromProtoData(message);
    } catch (const ProtobufSerializableError &error) {
        EXPECT_EQ(error.property(), property) << error.what();
        return error;
    }
    ADD_FAILURE() << property.toStdString() << " was read";
    return std::nullopt;
}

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

/// A number in a message, by its field's full name, with a function that overwrites it.
struct MessageNumber
{
    std::string name;
    std::function<void(double)> set;
};

/// Every double in `message`, at any depth; with `counts`, also every unsigned count that is not repeated, which a
/// positive value sets to its largest and any other to 0. The functions write into `message`.
inline std::vector<MessageNumber> numbersIn(google::protobuf::Message &message, bool counts = false)
{
    using Field = google::protobuf::FieldDescriptor;
    std::vector<MessageNumber> numbers;
    const auto *access = message.GetReflection();
    for (int i = 0; i < message.GetDescriptor()->field_count(); ++i) {
        const Field *field = message.GetDescriptor()->field(i);
        if (field->cpp_type() == Field::CPPTYPE_DOUBLE) {
            numbers.push_back(
                {field->full_name(), [=, &message](double value) { access->SetDouble(&message, field, value); }});
        } else if (counts && field->cpp_type() == Field::CPPTYPE_UINT32 && !field->is_repeated()) {
            numbers.push_back({field->full_name(), [=, &message](double value) {
                                   access->SetUInt32(&message, field, value > 0 ? ~0u : 0);
                               }});
        } else if (field->cpp_type() == Field::CPPTYPE_MESSAGE) {
            const int count =
                field->is_repeated() ? access->FieldSize(message, field) : access->HasField(message, field);
            for (int index = 0; index < count; ++index) {
                google::protobuf::Message &inner = field->is_repeated()
                                                       ? *access->MutableRepeatedMessage(&message, field, index)
                                                       : *access->MutableMessage(&message, field);
                std::ranges::move(numbersIn(inner, counts), std::back_inserter(numbers));
            }
        }
    }
    return numbers;
}

using ElementPtr = std::shared_ptr<QZGraphicElement>;
using Hint = EaselElementDrawingHint;

/// An edit that a test plays on an element, by its name.
using ElementEdit = std::pair<const char *, void (*)(QZGraphicElement &)>;

/// The edits made most often: a move, a resize, a turn and a drag of the first control point.
inline std::vector<ElementEdit> commonEdits()
{
    return {
        {"move", [](QZGraphicElement &e) { e.setBoundsOriginX(e.bounds().x() + 10); }},
        {"resize", [](QZGraphicElement &e) { e.setBoundsSizeWidth(e.bounds().width() * 2 + 1); }},
        {"rotate", [](QZGraphicElement &e) { e.setRotation(e.rotation() + 30); }},
        {"drag a point",
         [](QZGraphicElement &e) {
             const QList<EaselControlPoint> points = e.controlPoints();
             if (points.isEmpty())
                 return;
             e.startControlPointDrag({points.front()});
             e.continueControlPointDrag(points.front().point(), points.front().point() + QPointF(5, 7), {});
             e.endControlPointDrag();
         }},
    };
}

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
