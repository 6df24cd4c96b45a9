/*
 * Offers two made-up video sources and draws the picture that each would show at a given time. A
 * source carries only its identifier and formats; testPattern() picks the drawing by that
 * identifier and the frame's shape by the current format. A band low in the frame names the format
 * and shows the time passing.
 */
#include <platform/controls/Controls.h>
#include <showcase/inspector/TestPatterns.h>

#include <QPainter>

#include <cmath>

namespace qz::showcase {
namespace {

constexpr QLatin1StringView colorBarsID("showcase.colorBars");
constexpr QLatin1StringView gridID("showcase.grid");
constexpr int patternHeight = 540;
constexpr double sweepSeconds = 4;

void paintColorBars(QPainter &painter, QSize size)
{
    constexpr QRgb bars[] = {0xbfbfbf, 0xbfbf00, 0x00bfbf, 0x00bf00, 0xbf00bf, 0xbf0000, 0x0000bf};
    // Seven bars seldom divide the width evenly: at 960 pixels each is about 137.1 wide. The extra
    // pixel in the fill covers the seams, and the next bar paints over it.
    const double width = double(size.width()) / std::size(bars);
    for (int bar = 0; const QRgb color : bars)
        painter.fillRect(QRectF(width * bar++, 0, width + 1, size.height()), QColor(color));
}

void paintGrid(QPainter &painter, QSize size)
{
    // A frame of 960 × 540 gets vertical lines at 0, 60 and so on to 960, and a circle of radius
    // 240 about its center.
    constexpr int pitch = 60;
    painter.fillRect(QRect({}, size), QColor(0x20, 0x28, 0x38));
    painter.setPen(QPen(Qt::lightGray, 2));
    for (int x = 0; x <= size.width(); x += pitch)
        painter.drawLine(x, 0, x, size.height());
    for (int y = 0; y <= size.height(); y += pitch)
        painter.drawLine(0, y, size.width(), y);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawEllipse(QRectF({}, size).center(), 4 * pitch, 4 * pitch);
}

} // namespace

std::vector<std::shared_ptr<QZVideoInputDevice>> testPatternSources()
{
    // Rates are given as fractions: 30000 over 1001 is about 29.97 frames a second, and 25 over 1
    // is exact.
    const auto source = [](const QString &name, const QString &id) {
        const QZDisplayModes formats{std::make_shared<QZDisplayMode>(1920, 1080, 30000, 1001, false),
                                     std::make_shared<QZDisplayMode>(1280, 720, 50, 1, false),
                                     std::make_shared<QZDisplayMode>(768, 576, 25, 1, true)};
        return std::make_shared<QZVideoInputDevice>(QZVideoInputDeviceType::generic, name, id,
                                                    QObject::tr("Test Pattern"), formats, 0);
    };
    return {source(QObject::tr("Color Bars"), colorBarsID), source(QObject::tr("Alignment Grid"), gridID)};
}

QImage testPattern(const QZVideoInputDevice *source, double seconds)
{
    const QZDisplayModePtr format = source ? source->currentFormat() : nullptr;
    if (!format)
        return {};
    // The height is fixed and the width follows the format: 1920 × 1080 gives 960, 768 × 576 gives
    // 720. A new QImage holds undefined pixels, so both patterns have to cover the whole frame.
    QImage frame(int(patternHeight * format->width() / format->height()), patternHeight, QImage::Format_RGB32);
    QPainter painter(&frame);
    (source->uniqueID() == colorBarsID ? paintColorBars : paintGrid)(painter, frame.size());

    const QRectF band(0, patternHeight * 0.8, frame.width(), patternHeight * 0.12);
    // The bar starts over every four seconds: at 5 seconds it fills a quarter of the band.
    const double sweep = std::fmod(seconds / sweepSeconds, 1);
    painter.fillRect(band, Qt::black);
    painter.fillRect(QRectF(band.topLeft(), QSizeF(band.width() * sweep, band.height())), Qt::darkGray);
    QFont font = systemFont();
    font.setPixelSize(qRound(band.height() * 0.6));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, format->name());
    return frame;
}

} // namespace qz::showcase
