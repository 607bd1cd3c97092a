// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SHA-256 of a block of bytes, the same digest as QCryptographicHash gives.
// Where the processor has the SHA extensions (x86-64), they do the rounds,
// several times faster than the portable code; a save hashes the whole
// saved game for its backup's note, so this is on every save's path.

#include <QByteArray>
#include <QByteArrayView>

namespace tarvik {

// The 32 bytes of the digest.
QByteArray Sha256(QByteArrayView bytes);

// True when Sha256 uses the processor's SHA instructions.
bool Sha256UsesProcessor();

} // namespace tarvik
