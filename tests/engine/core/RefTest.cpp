#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "tests/support/TestScene.h"

namespace {

class Marker : public Engine::Component {};

TEST(Ref, ReadsAsNullOnceDestroyedAndNeverResolvesToASuccessor) {
  Testing::TestScene test;
  Engine::SceneObject& o = test.Create("o");
  Marker& marker = o.AddComponent<Marker>();
  Engine::Ref<Engine::SceneObject> objectRef(o);
  Engine::Ref<Marker> markerRef(marker);
  Engine::Ref<Engine::Component> asBase = markerRef;
  EXPECT_EQ(markerRef.Get(), &marker);
  EXPECT_EQ(asBase.Get(), &marker);

  Engine::Destroy(o);
  EXPECT_TRUE(objectRef);  // destroy waits for the end of the frame
  test.Step();
  EXPECT_FALSE(objectRef);
  EXPECT_EQ(markerRef, nullptr);
  EXPECT_EQ(asBase.Get(), nullptr);

  // The freed slots are taken by new objects; the old handles still read as null.
  Engine::SceneObject& next = test.Create("next");
  next.AddComponent<Marker>();
  EXPECT_EQ(objectRef.Get(), nullptr);
  EXPECT_EQ(markerRef.Get(), nullptr);
}

TEST(Ref, ComponentDestroyedAloneLeavesItsObject) {
  Testing::TestScene test;
  Engine::SceneObject& o = test.Create("o");
  Engine::Ref<Marker> ref(o.AddComponent<Marker>());
  Engine::DestroyImmediate(*ref);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(o.Components().size(), 1u);
}

}  // namespace
