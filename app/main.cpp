#include "engine/core/Log.h"

int main() {
  eng::Log::Info("app", "bubble starting");
  return 0;
}
