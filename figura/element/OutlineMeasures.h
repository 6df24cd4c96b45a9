#pragma once

#include <QPainterPath>

#include <optional>
#include <vector>

namespace qz {

class QZGraphicPath;

/// Remembers the boxes and stroke areas last worked out from an element's path. They are kept relative to the frame's
/// origin, so that a move recomputes none of them.
class OutlineMeasures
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

    /// Nothing if the path has no outline for that request, or if stored numbers put it beyond what can be drawn.
    static std::optional<QPainterPath> outline(const QZGraphicPath &path, const QRectF &frame, bool rotated,
                                               double inset);

    /// The zero rectangle where there is no outline.
    QRectF bounds(const QZGraphicPath &path, const Request &request, Box box);
    std::optional<QPainterPath> area(const QZGraphicPath &path, const Request &request);
    /// False where the point is clear of the outline and of its stroke. Takes next to no time while the request
    /// repeats.
    bool isNear(const QZGraphicPath &path, const Request &request, QPointF point);

private:
    struct Key
    {
        quint64 revision;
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
        std::optional<QPainterPath> area = {}; ///< Large, so kept only once a hit test has asked for it.
    };

    static Key keyOf(const QZGraphicPath &path, const Request &request);
    const Entry &entry(const QZGraphicPath &path, const Request &request, bool withArea);

    std::optional<Key> m_reachKey;
    QRectF m_reach;
    std::vector<Entry> m_entries; ///< Least recently used first.
};

} // namespace qz
