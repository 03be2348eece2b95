// Reading a remote-configuration file of many keys: the engine's JSON reader alone, and the remote values the
// stand-in takes from it. Goal: time proportional to the number of keys (the complexity row reads O(N); an
// ordered map searched at every insertion made it O(N^2): 40,000 keys took 17 s before the first frame).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Json.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace {

// An object of `keys` distinct keys with short text values, as a generated remote configuration has.
std::string ManyKeys(int keys) {
  std::string text = "{";
  for (int i = 0; i < keys; ++i) {
    if (i) text += ",";
    text += "\"key_" + std::to_string(i) + "\": \"value " + std::to_string(i) + "\"";
  }
  return text + "}";
}

void BM_JsonParseManyKeys(benchmark::State& state) {
  const std::string text = ManyKeys(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    eng::JsonParseResult parsed = eng::Json::Parse(text);
    benchmark::DoNotOptimize(parsed.ok);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParseManyKeys)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity()->Unit(benchmark::kMillisecond);

// The same values as an array: no keys to place, so what is left is the cost of the values and of memory; the
// object of as many keys should cost about as much.
void BM_JsonParseManyElements(benchmark::State& state) {
  std::string text = "[";
  for (int i = 0; i < state.range(0); ++i) text += (i ? ",\"" : "\"") + std::string("key_") + std::to_string(i) + "\", \"value " + std::to_string(i) + "\"";
  text += "]";
  for (auto _ : state) {
    eng::JsonParseResult parsed = eng::Json::Parse(text);
    benchmark::DoNotOptimize(parsed.ok);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_JsonParseManyElements)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity()->Unit(benchmark::kMillisecond);

void BM_RemoteServerValuesManyKeys(benchmark::State& state) {
  const std::string text = ManyKeys(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto values = sdk::RemoteConfig::ParseServerValues(text);
    benchmark::DoNotOptimize(values);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RemoteServerValuesManyKeys)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 18)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
