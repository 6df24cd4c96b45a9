/*
 * Gives the tests readable failure messages for Qt's value types, comparisons with a tolerance,
 * and helpers that bring windows and queued work to rest. The comparisons reduce two values to a
 * list of differences for one shared check, whose message is printed through the functions at the
 * top.
 */
#include <testing/Testing.h>

#include <QCoreApplication>
#include <QTest>
#include <QUuid>
#include <QWidget>

#include <algorithm>

// GoogleTest finds PrintTo() by argument-dependent lookup, so it has to be in the namespace of
// Qt's types, which a Qt build may set.
QT_BEGIN_NAMESPACE

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QPointF &point, std::ostream *out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}

void PrintTo(const QSizeF &size, std::ostream *out)
{
    *out << size.width() << " x " << size.height();
}

void PrintTo(const QRectF &rect, std::ostream *out)
{
    PrintTo(rect.topLeft(), out);
    *out << ' ';
    PrintTo(rect.size(), out);
}

// Alpha comes first: opaque red prints as #ffff0000. An invalid colour would otherwise read as
// black.
void PrintTo(const QColor &color, std::ostream *out)
{
    *out << (color.isValid() ? color.name(QColor::HexArgb).toStdString() : "no colour");
}

void PrintTo(const QUuid &uuid, std::ostream *out)
{
    *out << uuid.toString().toStdString();
}

QT_END_NAMESPACE

namespace qz::test {
namespace {

template<typename T>
testing::AssertionResult within(const T &actual, const T &expected, double tolerance,
                                std::initializer_list<double> differences)
{
    // Each difference is judged alone and may equal the tolerance. A NaN fails, since no
    // comparison with it holds.
    if (std::ranges::all_of(differences, [&](double difference) { return std::abs(difference) <= tolerance; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is not near "
                                       << testing::PrintToString(expected);
}

} // namespace

testing::AssertionResult isNear(const QPointF &actual, const QPointF &expected, double tolerance)
{
    return within(actual, expected, tolerance, {actual.x() - expected.x(), actual.y() - expected.y()});
}

testing::AssertionResult isNear(const QSizeF &actual, const QSizeF &expected, double tolerance)
{
    return within(actual, expected, tolerance,
                  {actual.width() - expected.width(), actual.height() - expected.height()});
}

testing::AssertionResult isNear(const QRectF &actual, const QRectF &expected, double tolerance)
{
    // Position and size are compared, not the far edges, so a right edge may be off by twice the
    // tolerance.
    return within(actual, expected, tolerance,
                  {actual.x() - expected.x(), actual.y() - expected.y(), actual.width() - expected.width(),
                   actual.height() - expected.height()});
}

testing::AssertionResult isNear(const QColor &actual, const QColor &expected, double tolerance)
{
    // Channels run from 0 to 1, so a tolerance of 0.05 allows 12 steps of 255 but not 13.
    return within(actual, expected, tolerance,
                  {actual.redF() - expected.redF(), actual.greenF() - expected.greenF(),
                   actual.blueF() - expected.blueF(), actual.alphaF() - expected.alphaF()});
}

void settle()
{
    // Queued calls may queue further ones.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        // processEvents() alone can leave objects passed to deleteLater() alive, so their deletion
        // is sent explicitly. The rounds are limited and wait for nothing, so work on timers or
        // other threads needs a wait of its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void showAndActivate(QWidget &window)
{
    window.show();
    window.activateWindow();
    // Activation is up to the window system and arrives later, and keys sent before it could miss
    // the window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();
}

QString sourcePath(const QString &relativePath)
{
    return QStringLiteral(QZ_SOURCE_DIR "/") + relativePath;
}

} // namespace qz::test
