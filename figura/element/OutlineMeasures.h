#pragma once

#include <QPainterPath>

#include <optional>
#include <vector>

namespace qz {

class QZGraphicPath;

/// Remembers the outlines and boxes last worked out from one path. They are kept relative to the frame's origin, so
/// that a move recomputes none of them.
class OutlineCache
{
public:
    struct Request
    {
        QRectF frame;
        bool rotated = false;
        double inset = 0;
        std::optional<double> strokeWidth = {}; ///< Asks for the area of a stroke along the outline.
    };

    enum class Box { tight, controlPoints };

    /// Nothing if the path has no outline for that request, or none that could be drawn.
    std::optional<QPainterPath> outline(const QZGraphicPath &path, const Request &request);
    /// The zero rectangle where outline() gives nothing.
    QRectF bounds(const QZGraphicPath &path, const Request &request, Box box);

    /// To be called when the path is replaced by another object.
    void clear() { m_entries.clear(); }

private:
    struct Key
    {
        double width;
        double height;
        double rotation;
        double inset;
        std::optional<double> strokeWidth;

        bool operator==(const Key &) const = default;
    };

    struct Entry
    {
        Key key;
        bool hasOutline = false;
        QRectF tightBox = {};
        QRectF controlBox = {};
        QPainterPath atOrigin = {}; ///< Of a stroke, kept only once outline() has asked for it.
        QPainterPath placed = {};
        QPointF placedAt = {};
    };

    Entry &entry(const QZGraphicPath &path, const Request &request);
    QPainterPath build(const QZGraphicPath &path, const Request &request);

    std::vector<Entry> m_entries; ///< Least recently used first.
    quint64 m_revision = 0;
};

} // namespace qz
