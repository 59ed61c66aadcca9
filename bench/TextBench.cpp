#include <benchmark/benchmark.h>

#include "engine/core/Format.h"
#include "engine/ui/TextLayout.h"

namespace {

// A countdown label rebuilt as its digits change, as the recording timer does every frame.
void BM_CountdownLayout(benchmark::State& state) {
  Engine::TextLayout layout;
  Engine::TextSettings settings;
  settings.fontSize = 60.0f;
  int frame = 0;
  for (auto _ : state) {
    layout.Build(Engine::Format("<mspace=25>{0:00}:{1:00}</mspace>", frame / 100 % 60, frame % 100), settings,
                 {-200, -50, 400, 100});
    ++frame;
    benchmark::DoNotOptimize(layout.Info().characters.data());
  }
}
BENCHMARK(BM_CountdownLayout);

// A paragraph with links and colours wrapped in a phone-wide rectangle.
void BM_RichParagraphLayout(benchmark::State& state) {
  Engine::TextLayout layout;
  Engine::TextSettings settings;
  const char* text =
      "By continuing you accept the <link=\"url=https://example.com/terms\"><u>terms of use</u></link> and "
      "the "
      "<link=\"url=https://example.com/privacy\"><u>privacy policy</u></link>. <color=#FFC107>Videos stay on "
      "this device</color> until you share them; <b>nothing</b> is uploaded without asking.";
  for (auto _ : state) {
    layout.Build(text, settings, {-480, -300, 960, 600});
    benchmark::DoNotOptimize(layout.Info().characters.data());
  }
}
BENCHMARK(BM_RichParagraphLayout);

}  // namespace
