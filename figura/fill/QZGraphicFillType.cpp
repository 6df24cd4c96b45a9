/*
 * Looks up the display name of a fill type in Figura's bundle.
 */
#include <figura/FiguraBundle.h>
#include <figura/fill/QZGraphicFillType.h>

namespace qz {

QString localizedName(QZGraphicFillType type)
{
    switch (type) {
    case QZGraphicFillType::color:
        return figuraBundle().text("QZ_ELEMENT_FILL_TYPE_COLOR");
    case QZGraphicFillType::gradient:
        return figuraBundle().text("QZ_ELEMENT_FILL_TYPE_GRADIENT");
    case QZGraphicFillType::media:
        return figuraBundle().text("QZ_ELEMENT_FILL_TYPE_MEDIA");
    // Shares the final return with values outside the enumeration, so every input gets a text.
    case QZGraphicFillType::none:
        break;
    }
    return figuraBundle().text("QZ_ELEMENT_FILL_TYPE_NONE");
}

} // namespace qz
