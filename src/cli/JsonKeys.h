// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Duplicate keys in JSON text. Qt's reader keeps the last of two equal keys
// of an object and drops the first without a word, so {"slot":1,"slot":3}
// would edit slot 3; the edits are refused instead, naming the key.

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tarvik::cli {

// The path of the first key that an object of `json` gives twice, in the
// form the edits' messages use ("units[0].slot"); nothing when every object's
// keys differ. Keys are compared after their escapes are read ("a" and
// "\u0061" are one key). Text that is not JSON gives nothing: the reader
// refuses it on its own.
std::optional<QString> DuplicateKey(QByteArrayView json);

} // namespace tarvik::cli
