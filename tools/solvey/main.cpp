#include <cstdio>

#include "engine/core/Application.h"

int main() {
  std::printf("Solvey %s\n", Engine::Application::Version().c_str());
  return 0;
}
