/*
 * Measures the cost of ticking a scene full of small components. A manual clock drives time, so
 * each tick follows the same 1/30 s step however long the real one takes.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

class Spinner : public Engine::Component {
 public:
  float angle = 0.0f;

 protected:
  void OnUpdate() override { angle += Engine::Time::DeltaTime(); }
};

// One frame of a scene of 100 objects with 10 components each, a tenth of them inactive.
void BM_SceneTick(benchmark::State& state) {
  auto clock = std::make_shared<Engine::ManualClock>();
  Engine::Time::SetClock(clock);
  Engine::Scene scene;
  const int components = static_cast<int>(state.range(0));
  for (int i = 0; i < components / 10; ++i) {
    Engine::SceneObject& o = scene.CreateObject("object");
    for (int c = 0; c < 10; ++c) o.AddComponent<Spinner>();
    // Objects 0, 10, 20 and so on are switched off: with 1000 components, 10 of 100 objects.
    if (i % 10 == 0) o.SetActive(false);
  }
  for (auto _ : state) {
    clock->Advance(1.0 / 30.0);
    scene.Tick();
  }
  // The item count includes the components on inactive objects.
  state.SetItemsProcessed(state.iterations() * components);
}
BENCHMARK(BM_SceneTick)->Arg(1000);

}  // namespace
