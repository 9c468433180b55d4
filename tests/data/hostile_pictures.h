// Pictures whose data asks for far more than their declared size, made in code so that
// no large file is kept: each must be refused, or decoded, within the size it declares.
#pragma once

#include "platform/os/files.h"

namespace qm::testing {

// A PNG of 4 x 4 pixels (1 MB) whose stream inflates to 1 GiB of zeros.
Bytes PngInflatingFarPastItsRows();

// The stored form of a picture claiming 4096 x 4096 RGBA pixels, with a stream of about
// 100 bytes that holds only the first rows.
Bytes PackedClaimingFarMoreThanItsStream();

}  // namespace qm::testing
