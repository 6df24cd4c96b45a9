#pragma once

#include <QFlags>

namespace qz {

/// Tunes how an element draws. The canvas sets `isBeingEdited`, `screenScaleFactor2x` and `isBeingCustomScaleEdited`;
/// the others come from the host's own renderers.
enum class EaselElementDrawingHint : int {
    none = 0,
    lowQuality = 0x1,
    staticContent = 0x2, ///< Draw a still picture.
    isBeingEdited = 0x4, ///< The element's text is being edited in place.
    allowTextPlaceholder = 0x8,
    forRenderer = 0x10,
    skipFill = 0x20,
    skipStroke = 0x40,
    skipContents = 0x80,
    halfOpacity = 0x100,
    skipClip = 0x200,
    forRendererPre = 0x400,
    forRendererPost = 0x800,
    withoutText = 0x1000,
    screenScaleFactor2x = 0x2000,
    isBeingCustomScaleEdited = 0x4000, ///< The element is the target of the custom scale editor.
    fullOpacity = 0x8000,              ///< Draw fully opaque whatever the element's opacity.
    forRenderMask = 0x10000,
    skipShadow = 0x20000,
    forIdentification = 0x40000,
};
Q_DECLARE_FLAGS(EaselElementDrawingHints, EaselElementDrawingHint)
Q_DECLARE_OPERATORS_FOR_FLAGS(EaselElementDrawingHints)

} // namespace qz
