#pragma once

#include "platform/os/files.h"

namespace qm {

// The bytes of a resource of type "CUSTOM" in the running program, exactly as stored.
bool ReadCustomResource(int resourceId, Bytes& content);

}  // namespace qm
