#pragma once
// What every fuzz target shares: a check that stops the run (libFuzzer then keeps the input that broke it),
// and a start-up that keeps the readers' error lines off stderr, where they would drown the fuzzer's own.

namespace fuzz {

// Aborts when `condition` is false.
void Require(bool condition);

}  // namespace fuzz
