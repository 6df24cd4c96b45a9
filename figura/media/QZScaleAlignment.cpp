/*
 * Converts alignments to and from raw values and wire values, and builds their localised names.
 */
#include <figura/FiguraBundle.h>
#include <figura/media/MessageCases.h>
#include <figura/media/QZScaleAlignment.h>

namespace qz {

namespace {

using enum QZScaleAlignment;
// Not the enum's order: middleCenter comes first here although its raw value is 4. The two orders
// must not be interchanged.
constexpr std::array messageOrder{middleCenter, topLeft,      topCenter,  topRight,  middleRight,
                                  bottomRight,  bottomCenter, bottomLeft, middleLeft};

} // namespace

std::optional<QZScaleAlignment> scaleAlignmentFromRawValue(int rawValue)
{
    return caseWithRawValue(allScaleAlignments, rawValue);
}

QString displayName(QZScaleAlignment alignment)
{
    constexpr const char *rows[] = {"TOP_", "MIDDLE_", "BOTTOM_"};
    constexpr const char *columns[] = {"LEFT", "CENTER", "RIGHT"};
    // The raw value is read as a cell of a three by three grid. For middleRight, 5 / 3 picks row 1
    // and 5 % 3 picks column 2, so the key ends in MIDDLE_RIGHT.
    const QByteArray key =
        QByteArray("QZ_MEDIA_FILL_SCALE_ALIGNMENT_") + rows[int(alignment) / 3] + columns[int(alignment) % 3];
    return figuraBundle().text(key.constData());
}

wire::Media_ScaleAlignment protoData(QZScaleAlignment alignment)
{
    return writeCase<wire::Media_ScaleAlignment>(messageOrder, alignment);
}

QZScaleAlignment fromProtoData(wire::Media_ScaleAlignment value)
{
    return readCase(messageOrder, value, "scaleAlignment");
}

} // namespace qz
