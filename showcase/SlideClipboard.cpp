/*
 * Moves slide elements to and from the system clipboard. Copying puts two forms into one data
 * object: what the first element offers by itself, and a slide message with all of them. Pasting
 * prefers the message, falls back to the single element, and copies the result so that it can join
 * the originals on a slide.
 */
#include <outside/wireform/ProtobufSerializableError.h>
#include <showcase/SlideClipboard.h>
#include <showcase/SlideMessage.h>
#include <showcase/document.pb.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace qz::showcase {
namespace {

SlideElements decode(const QMimeData &data)
{
    if (!data.hasFormat(QZSlideElement::pasteboardType())) {
        const SlideElementPtr element = QZSlideElement::fromMimeData(&data);
        return element ? SlideElements{element} : SlideElements();
    }
    stored::Slide message;
    if (!message.ParseFromString(data.data(QZSlideElement::pasteboardType()).toStdString()))
        return {};
    // Values that the reader rejects end like bytes that do not parse, in an empty list.
    try {
        return fromMessage(message).elements;
    } catch (const ProtobufSerializableError &) {
        return {};
    }
}

} // namespace

void copyToClipboard(const SlideElements &elements)
{
    if (elements.isEmpty())
        return;
    std::unique_ptr<QMimeData> data = elements.first()->mimeData();
    data->setData(QZSlideElement::pasteboardType(),
                  QByteArray::fromStdString(toMessage({.elements = elements}).SerializeAsString()));
    // The clipboard takes ownership of the data, hence the release().
    QGuiApplication::clipboard()->setMimeData(data.release());
}

bool clipboardHasElements()
{
    // Looks only at the format, so decoding may still yield nothing.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QZGraphicElement::pasteboardType());
}

SlideElements elementsFromClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // What is decoded still has the identities of the originals.
    return data ? copiesOf(decode(*data)) : SlideElements();
}

} // namespace qz::showcase
