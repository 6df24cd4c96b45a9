/*
 * Times turning serialized elements into live ones against parsing the same bytes alone and, under
 * glibc, counts the heap that a live element holds. Both timed sides share one loop and one list
 * of encoded messages, which is built on first request and kept until the program ends. They
 * differ just in what they make of a parsed message, so the gap between them is the cost of
 * building elements.
 */
#include <benchmarks/Comparison.h>
#include <figura/effects/QZGraphicShadow.h>
#include <figura/effects/QZGraphicStroke.h>
#include <figura/element/QZGraphicElement.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillDataMedia.h>
#include <figura/media/QZMediaFill.h>
#include <outside/wireform/graphics.pb.h>
#include <platform/drawing/DrawingContext.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace qz {
namespace {

constexpr int elementCount = 10'000;

/// Every shape with every type of fill, some stroked and some shadowed.
const std::vector<std::string> &encodedElements()
{
    static const std::vector<std::string> encoded = [] {
        std::vector<std::string> list;
        // The index also counts the custom shapes that are passed over, so it can run beyond
        // 10,000 while the list still ends at exactly that size.
        for (size_t i = 0; list.size() < elementCount; ++i) {
            const QZShapeType shape = allShapeTypes[i % allShapeTypes.size()];
            if (shape == QZShapeType::custom)
                continue;
            const auto element = QZGraphicElement::create(shape, QRectF(double(i % 1800), double(i % 1000), 120, 80));
            element->setName(QStringLiteral("Element %1").arg(i));
            element->fill()->setType(allGraphicFillTypes[i % allGraphicFillTypes.size()]);
            if (const auto &media = element->fill()->mediaData())
                media->setMediaFill(
                    QZMediaFill::mediaFill(QUrl::fromLocalFile(QStringLiteral("/media/%1.png").arg(i))));
            // Index 3 gets a stroke, 5 a shadow, 15 both and 7 neither.
            element->stroke()->setEnabled(i % 3 == 0);
            element->shadow()->setEnabled(i % 5 == 0);
            list.push_back(element->protoData().SerializeAsString());
        }
        return list;
    }();
    return encoded;
}

/// Parses every message and keeps what `convert` makes of it. Freeing that again is not part of loading.
template<typename Convert>
void parseAll(benchmark::State &state, Convert convert)
{
    // Fetched before the loop, so that encoding the elements for the first caller is not timed.
    const std::vector<std::string> &encoded = encodedElements();
    std::vector<std::invoke_result_t<Convert, const wire::Graphics_Element &>> results;
    for (auto _ : state) {
        for (const std::string &bytes : encoded) {
            wire::Graphics_Element message;
            if (!message.ParseFromString(bytes))
                state.SkipWithError("A message does not parse.");
            results.push_back(convert(message));
        }
        state.PauseTiming();
        // The vector keeps its capacity, so later iterations do not pay for its growth again.
        results.clear();
        state.ResumeTiming();
    }
}

const Comparison load(
    "load",
    [](benchmark::State &state) {
        parseAll(state, [](const wire::Graphics_Element &message) { return QZGraphicElement::fromProtoData(message); });
    },
    [](benchmark::State &state) {
        parseAll(state, [](const wire::Graphics_Element &message) { return message.rotation(); });
    });

#ifdef __GLIBC__
/// The heap that a plain rectangle holds once it has been measured and drawn; with argument 1, also observed.
void elementMemory(benchmark::State &state)
{
    constexpr int count = 1000;
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawingContext context(painter);
    for (auto _ : state) {
        std::vector<std::shared_ptr<QZGraphicElement>> elements(count);
        // Read once the vector has its storage, so the pointers themselves are not counted.
        const size_t before = mallinfo2().uordblks;
        for (auto &element : elements) {
            element = QZGraphicElement::create(QZShapeType::rectangle, QRectF(20, 20, 120, 80));
            if (state.range(0))
                QObject::connect(element.get(), &QZGraphicElement::changed, [] {});
            // Measuring and drawing come before the second reading, so that what an element
            // allocates on first use and keeps is included.
            benchmark::DoNotOptimize(element->drawingBounds(true));
            element->draw(context, true, {});
        }
        state.counters["bytes_per_element"] = double(mallinfo2().uordblks - before) / count;
    }
}
// The result is the counter, which a second iteration would merely overwrite.
BENCHMARK(elementMemory)->ArgName("observed")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

} // namespace
} // namespace qz
