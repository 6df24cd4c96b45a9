/*
 * Fills the fact box from the current media fill. Changes to the address, the input device's
 * format or its list of formats all lead to fillMediaInfo, which empties the box and hands over to
 * one method per fill type. Each of those first checks that the fill has the properties it needs,
 * then picks the visible rows through configureView and writes the values. Facts that cannot be
 * read therefore stay blank.
 */
#include <figura/media/QZMediaFill.h>
#include <loupe/panels/LoupeForm.h>
#include <loupe/panels/LoupeMediaInfoBox.h>
#include <loupe/panels/LoupeMediaInfoViewController.h>
#include <outside/sundry/QZTimeTransformer.h>
#include <platform/KeyPath.h>
#include <platform/Rect.h>

#include <QFileInfo>

#include <cmath>

namespace qz {

namespace {

// Row indexes into the box; the order must match the names given to it in loadView.
enum Row { typeRow, durationRow, formatRow, sizeRow, fpsRow };

// Passed to cacheImage only to have the picture read; the size shown is the image's natural size.
constexpr QSizeF probeSize{160, 90};

// Fractions are cut off, not rounded, so 1919.9 by 1080 reads as 1919 x 1080. A size that is not
// finite gives an empty string.
QString sizeToString(const QSizeF &size)
{
    if (!isFinite(size))
        return {};
    return fixedPoint(std::trunc(size.width()), 0) + QStringLiteral(" x ") + fixedPoint(std::trunc(size.height()), 0);
}

// Whole rates get no decimals and others two: 25 is formatted with 0, 29.97 with 2. NaN and
// infinity give an empty string.
QString frameRateToString(double rate)
{
    return std::isfinite(rate) ? fixedPoint(rate, rate == std::floor(rate) ? 0 : 2) : QString();
}

// Takes what follows the last dot of the file name, so clip.final.mov gives MOV; a name without a
// dot gives an empty string.
QString fileType(const QZMediaFill &fill)
{
    return QFileInfo(fill.url().fileName()).suffix().toUpper();
}

} // namespace

LoupeMediaInfoViewController::LoupeMediaInfoViewController(QWidget *parent)
    : LoupeMediaPropertyViewController(parent)
{}

void LoupeMediaInfoViewController::loadView()
{
    m_box = new LoupeMediaInfoBox({QStringLiteral("Type"), QStringLiteral("Duration"), QStringLiteral("Format"),
                                   QStringLiteral("Size"), QStringLiteral("FPS")});
    (new LoupeForm(this))->addWidget(m_box);
}

// Custom items keep the rows that are already showing.
void LoupeMediaInfoViewController::configureView(LoupeItemContentType itemType)
{
    switch (itemType) {
    case LoupeItemContentType::image:
        return m_box->showOnlyRows({typeRow, sizeRow});
    case LoupeItemContentType::video:
        return m_box->showOnlyRows({typeRow, durationRow, formatRow, sizeRow, fpsRow});
    case LoupeItemContentType::audio:
        return m_box->showOnlyRows({typeRow, durationRow});
    case LoupeItemContentType::liveVideo:
        return m_box->showOnlyRows({typeRow, sizeRow, fpsRow});
    case LoupeItemContentType::custom:
        return;
    }
}

// Without a fill nothing is observed and the box keeps its cleared state.
void LoupeMediaInfoViewController::setupMediaFillBindings()
{
    if (!mediaFill())
        return;
    // The formats are followed too: a device that was read from a document gets them from the identity panel.
    for (const char *keyPath :
         {"url", "liveVideoProperties.videoInputDevice.formatIndex", "liveVideoProperties.videoInputDevice.formats"}) {
        m_observations.push_back(
            observeKeyPath(mediaFill().get(), QLatin1StringView(keyPath), [this] { fillMediaInfo(); }));
    }
    fillMediaInfo();
}

// Observers go first, so none can refill the box after it is emptied.
void LoupeMediaInfoViewController::teardownMediaFillBindings()
{
    m_observations.clear();
    m_box->clearValues();
}

// Needs a fill, which setupMediaFillBindings has checked before it observes or calls. Clearing
// first keeps old facts from remaining when a fill method returns early.
void LoupeMediaInfoViewController::fillMediaInfo()
{
    const auto fill = mediaFill();
    m_box->clearValues();
    switch (fill->type()) {
    case QZMediaFillType::image:
        return fillImageInfo(*fill);
    case QZMediaFillType::video:
        return fillVideoInfo(*fill);
    case QZMediaFillType::audio:
        return fillAudioInfo(*fill);
    case QZMediaFillType::liveVideo:
        return fillLiveVideoInfo(*fill);
    case QZMediaFillType::none:
    case QZMediaFillType::webContent:
        return;
    }
}

// The fill is not const here because cacheImage may have to load the picture. That must come
// before naturalSize is read for the box, or a size of 0 by 0 would be shown.
void LoupeMediaInfoViewController::fillImageInfo(QZMediaFill &fill)
{
    const auto image = fill.imageProperties();
    if (!image)
        return;
    configureView(LoupeItemContentType::image);
    // Reading the picture is what records its size.
    if (exactlyEqual(image->naturalSize(), QSizeF(0, 0)))
        fill.cacheImage(probeSize, true);
    m_box->setValue(typeRow, fileType(fill));
    m_box->setValue(sizeRow, sizeToString(image->naturalSize()));
}

// All three property sets must be there, otherwise every value stays blank.
void LoupeMediaInfoViewController::fillVideoInfo(const QZMediaFill &fill)
{
    if (!fill.imageProperties() || !fill.audioFileProperties() || !fill.videoProperties())
        return;
    configureView(LoupeItemContentType::video);
    const double rate = fill.videoProperties()->frameRate();
    m_box->setValue(typeRow, fileType(fill));
    // The end point times the rate gives a frame count for the time code: 10 at a rate of 25 makes
    // 250.
    m_box->setValue(durationRow,
                    QZTimeTransformer::transformTimeCodeToString(fill.audioFileProperties()->endPoint() * rate, rate));
    m_box->setValue(formatRow, fill.format());
    m_box->setValue(sizeRow, sizeToString(fill.imageProperties()->naturalSize()));
    m_box->setValue(fpsRow, frameRateToString(rate));
}

void LoupeMediaInfoViewController::fillAudioInfo(const QZMediaFill &fill)
{
    const auto file = fill.audioFileProperties();
    if (!file)
        return;
    configureView(LoupeItemContentType::audio);
    m_box->setValue(typeRow, fileType(fill));
    m_box->setValue(durationRow, QZTimeTransformer::transformSecondsToString(file->duration(), true, true));
}

// The facts come in steps: without a device all rows stay blank, and without a current format only
// the type is filled in.
void LoupeMediaInfoViewController::fillLiveVideoInfo(const QZMediaFill &fill)
{
    if (!fill.liveVideoProperties())
        return;
    // Shows all three rows again, undoing what an earlier format hid below, so it must precede the
    // setRowVisible calls.
    configureView(LoupeItemContentType::liveVideo);
    const auto device = fill.liveVideoProperties()->videoInputDevice();
    if (!device)
        return;
    m_box->setValue(typeRow, device->modelID());
    const auto format = device->currentFormat();
    if (!format)
        return;
    m_box->setValue(sizeRow, sizeToString(QSizeF(format->width(), format->height())));
    // A zero width or height hides the row rather than showing something like 0 x 1080; a zero
    // refresh rate does the same for the FPS row.
    m_box->setRowVisible(sizeRow, format->width() != 0 && format->height() != 0);
    m_box->setValue(fpsRow, frameRateToString(format->refreshRate()));
    m_box->setRowVisible(fpsRow, format->refreshRate() != 0);
}

} // namespace qz
