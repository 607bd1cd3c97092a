// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NearestWord.h"

#include <algorithm>
#include <vector>

namespace tarvik {

namespace {
// Edit distance with adjacent transpositions (optimal string alignment).
int editDistance(const QString& a, const QString& b)
{
    const qsizetype n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i) d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j) d[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int v = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                              d[size_t(i - 1)][size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = v;
        }
    }
    return d[size_t(n)][size_t(m)];
}
} // namespace

QString NearestWord(const QString& word, const QStringList& candidates)
{
    const QString w = word.toLower();
    QString best;
    int bestDistance = 0;
    for (const QString& c : candidates) {
        const int d = editDistance(w, c.toLower());
        // Short words are near only by one edit, longer ones by two; a word
        // must keep more than half of its letters.
        const int allowed = c.size() <= 4 ? 1 : 2;
        if (d == 0 || d > allowed || d * 2 >= c.size()) continue;
        if (best.isEmpty() || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace tarvik
