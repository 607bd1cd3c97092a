// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word nearest to a mistyped one, for "did you mean ...?" hints of the
// command line, the filter line and the file readers.

#include <QString>
#include <QStringList>

namespace tarvik {

// The candidate nearest to `word` (letters swapped, one missing, one too
// many or one wrong count as one edit), or an empty text when none is near
// enough to be what was meant. Case is ignored.
QString NearestWord(const QString& word, const QStringList& candidates);

} // namespace tarvik
