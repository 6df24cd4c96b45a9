#pragma once

#include <platform/Export.h>

#include <QWidget>

class QAbstractButton;

namespace qz {

/// A row of joined buttons. Setters never signal, and ignore an index that names no segment.
class PLATFORM_EXPORT SegmentedControl : public QWidget
{
    Q_OBJECT

public:
    enum class Tracking { selectOne, selectAny, momentary };

    explicit SegmentedControl(Tracking tracking = Tracking::selectOne, QWidget *parent = nullptr);

    int segmentCount() const { return int(m_segments.size()); }
    /// The segments that remain keep their label and state.
    void setSegmentCount(int count);
    /// Sets the count and every label.
    void setLabels(const QStringList &labels);

    QString label(int index) const;
    void setLabel(int index, const QString &label);
    /// The description is the segment's tool tip and accessible name.
    void setIcon(int index, const QIcon &icon, const QString &description);

    bool isSegmentEnabled(int index) const;
    void setSegmentEnabled(int index, bool enabled);

    /// The first selected segment, or −1.
    int selectedSegment() const;
    /// Selects this segment alone; −1 selects none.
    void setSelectedSegment(int index);
    bool isSelected(int index) const;
    void setSelected(int index, bool selected);

    /// The segment's button, or null.
    QAbstractButton *segment(int index) const { return m_segments.value(index); }

Q_SIGNALS:
    /// The user clicked a segment, selected already or not. The selection has been updated.
    void activated(int index);

private:
    Tracking m_tracking;
    QList<QAbstractButton *> m_segments;
};

} // namespace qz
