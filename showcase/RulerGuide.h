/*
 * Holds one ruler guide in memory, with an orientation fixed at construction and a location that
 * can be moved later.
 */
#pragma once

#include <easel/guides/EaselRulerGuideline.h>

namespace qz::showcase {

class RulerGuide : public EaselRulerGuideline
{
public:
    RulerGuide(QZRulerGuidelineOrientation orientation, double location)
        : m_orientation(orientation)
        , m_location(location)
    {}

    QUuid uuid() const override { return m_uuid; }
    QZRulerGuidelineOrientation orientation() const override { return m_orientation; }
    double location() const override { return m_location; }
    void setLocation(double location) override { m_location = location; }

private:
    // Drawn afresh for each object and not a constructor argument, so a guide rebuilt from stored
    // data has a new one.
    QUuid m_uuid = QUuid::createUuid();
    QZRulerGuidelineOrientation m_orientation;
    double m_location;
};

} // namespace qz::showcase
