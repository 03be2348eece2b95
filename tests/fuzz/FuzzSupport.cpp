/*
 * Aborts the process on a failed check and mutes stderr logging at start-up.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace fuzz {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetStderr(false);
  return 0;
}
