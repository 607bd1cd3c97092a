// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The warning box of a failure the model returned, as the editor has always
// shown it.

#include "core/Errors.h"

namespace tarvik {

void ShowFailure(const Failure& failure);

} // namespace tarvik
