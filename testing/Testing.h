#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
class QUuid;
class QWidget;

void PrintTo(const QString &text, std::ostream *out);
void PrintTo(const QPointF &point, std::ostream *out);
void PrintTo(const QSizeF &size, std::ostream *out);
void PrintTo(const QRectF &rect, std::ostream *out);
void PrintTo(const QColor &color, std::ostream *out);
void PrintTo(const QUuid &uuid, std::ostream *out);
QT_END_NAMESPACE

namespace qz::test {

/// For `EXPECT_TRUE(isNear(actual, expected))`: every component lies within the tolerance.
testing::AssertionResult isNear(const QPointF &actual, const QPointF &expected, double tolerance = 1e-6);
testing::AssertionResult isNear(const QSizeF &actual, const QSizeF &expected, double tolerance = 1e-6);
testing::AssertionResult isNear(const QRectF &actual, const QRectF &expected, double tolerance = 1e-6);
testing::AssertionResult isNear(const QColor &actual, const QColor &expected, double tolerance = 0.02);

/// Any Qt warning fails the running test, except one that contains a text announced here; that one has to occur.
void expectWarning(const QString &text);

/// Runs queued calls and deferred deletions. Ends the current undo event, as returning to the event loop does.
void settle();

/// Shows the window and waits until it is active, so that focus and key events work.
void showAndActivate(QWidget &window);

/// The absolute path of a file of the source tree, given from its root.
QString sourcePath(const QString &relativePath);

} // namespace qz::test
