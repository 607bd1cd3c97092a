// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kill drills' child: this test program started once more to run one of
// its own test functions (a save loop), which prints "ready" when it starts
// saving; after a while it is killed with SIGKILL (TerminateProcess on
// Windows), as a crash or a power cut ends a program.

#include <QString>

namespace tarvik::test {

// Starts the test program's `function` with TARVIK_DRILL_CHILD=`folder`,
// waits for its "ready", lets it run `microseconds`, then kills it. An empty
// result when all went as planned; otherwise what went wrong.
QString RunAndKill(const QString& function, const QString& folder, unsigned long microseconds);

} // namespace tarvik::test
