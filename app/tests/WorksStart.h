#pragma once

// The schedule form given its works start as a user types it, for the
// program tests that type into its rates.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace programtest {

// Gives the schedule form `form` (B090) its works start as a user types it:
// a click into the box, the whole text selected, the date and Enter. The
// schedule keeps its rates by the months of the works period.
inline void typeWorksStart(QWidget& form)
{
    auto* start = form.findChild<QLineEdit*>(QStringLiteral("txtStart"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center());
    QTest::keyClick(start, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(start, QStringLiteral("2026/04/01"));
    QTest::keyClick(start, Qt::Key_Return);
    QApplication::processEvents();
}

// Gives the schedule form `form` its whole works period as a user types it:
// the start as above, then the end (2026/12/31, nine months) the same way.
// The schedule's page prints its items and amount only for a known period.
inline void typeWorksPeriod(QWidget& form)
{
    ASSERT_NO_FATAL_FAILURE(typeWorksStart(form));
    auto* end = form.findChild<QLineEdit*>(QStringLiteral("txtEnd"));
    ASSERT_NE(end, nullptr);
    QTest::mouseClick(end, Qt::LeftButton, {}, end->rect().center());
    QTest::keyClick(end, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(end, QStringLiteral("2026/12/31"));
    QTest::keyClick(end, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace programtest
