#pragma once

#include <platform/Export.h>
#include <platform/text/ParagraphStyle.h>

#include <QColor>
#include <QFont>
#include <QPointF>

#include <optional>

namespace qz {

inline constexpr double standardSystemFontSize = 13;

PLATFORM_EXPORT QFont systemFontOfSize(double size);

/// The size in canvas points, whether the font was given a point size or a pixel size.
PLATFORM_EXPORT double fontSize(const QFont &font);

enum class TextAttributeKey {
    font = 0x1,
    foregroundColor = 0x2,
    paragraphStyle = 0x4,
    kerning = 0x8,
    strokeWidth = 0x10,
    strokeColor = 0x20,
    underlineStyle = 0x40,
    underlineColor = 0x80,
    shadow = 0x100,
};
Q_DECLARE_FLAGS(TextAttributeKeys, TextAttributeKey)
Q_DECLARE_OPERATORS_FOR_FLAGS(TextAttributeKeys)

enum class UnderlineStyle { none, single };

struct TextShadow
{
    QPointF offset{};
    double blurRadius = 0;
    QColor color = Qt::black;

    bool operator==(const TextShadow &) const = default;
};

/// Remembers how a font was scaled, so that its size can be restored after any amount of copying and editing.
struct FontScaling
{
    double originalSize = 0;
    double factor = 1;

    bool operator==(const FontScaling &) const = default;
};

/// The attributes of a stretch of text. Any of them may be absent.
struct PLATFORM_EXPORT TextAttributes
{
    std::optional<QFont> font{};             ///< The standard system font when absent.
    std::optional<QColor> foregroundColor{}; ///< Black when absent.
    std::optional<ParagraphStyle> paragraphStyle{};
    std::optional<double> kerning{}; ///< Points added after each character.
    /// In percent of the font size. A positive width outlines the glyphs, a negative one fills and outlines them.
    std::optional<double> strokeWidth{};
    std::optional<QColor> strokeColor{}; ///< The foreground colour when absent.
    std::optional<UnderlineStyle> underlineStyle{};
    std::optional<QColor> underlineColor{}; ///< The foreground colour when absent.
    std::optional<TextShadow> shadow{};
    std::optional<FontScaling> fontScaling{}; ///< Comes and goes with the font.

    /// Takes over every attribute that is present in @p other.
    void add(const TextAttributes &other);
    void remove(TextAttributeKeys keys);
    /// A copy that holds none but the given attributes.
    TextAttributes only(TextAttributeKeys keys) const;

    QFont effectiveFont() const { return font ? *font : systemFontOfSize(standardSystemFontSize); }
    QColor effectiveColor() const { return foregroundColor.value_or(Qt::black); }

    bool operator==(const TextAttributes &) const = default;
};

} // namespace qz
