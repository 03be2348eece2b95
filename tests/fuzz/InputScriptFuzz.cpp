// libFuzzer target: any bytes as an input script. Parsing never crashes; an accepted script holds events
// in time order at finite times and pixels, and replaying it pushes them without fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::InputScript script;
  std::string error;
  if (!script.Parse(text, &error)) {
    fuzz::Require(!error.empty());
    fuzz::Require(script.Events().empty());
    return 0;
  }
  double last = -INFINITY;
  for (const eng::InputScript::Event& e : script.Events()) {
    fuzz::Require(std::isfinite(e.time) && e.time >= last);
    fuzz::Require(std::isfinite(e.position.x) && std::isfinite(e.position.y));
    last = e.time;
  }
  // Replay in a few steps; the pushed events are dropped with the frame.
  if (!script.Events().empty()) {
    const double end = script.Events().back().time;
    for (int step = 0; step <= 4; ++step) {
      script.Pump(script.Events().front().time + (end - script.Events().front().time) * step / 4.0);
      eng::Input::Reset();
    }
    script.Pump(end + 1.0);
    eng::Input::Reset();
  }
  return 0;
}
