/*
 * Checks Event as a list of subscribers: the order of calls, removal by member or by token,
 * changes made during a raise, and members of components that have since been destroyed. The
 * subscribers write into a shared list or counter, which the tests compare after raising.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "tests/support/TestScene.h"

namespace {

struct Listener {
  // Not owned; the list must outlive the listener.
  std::vector<std::string>* out;
  void OnValue(int v) { out->push_back("member " + std::to_string(v)); }
  void OnOther(int v) { out->push_back("other " + std::to_string(v)); }
};

class ListenerComponent : public Engine::Component {
 public:
  int received = 0;
  void OnValue(int) { ++received; }
};

TEST(Event, CallsInSubscriptionOrderAndRemovesLikeADelegate) {
  std::vector<std::string> out;
  Engine::Event<int> event([](int) {});  // starts with a do-nothing subscriber
  Listener listener{&out};
  event.Add([&](int v) { out.push_back("first " + std::to_string(v)); });
  event.Add(&listener, &Listener::OnValue);
  event.Add(&listener, &Listener::OnOther);
  event.Add(&listener, &Listener::OnValue);
  // The do-nothing subscriber from the constructor counts too, which makes five with the four
  // added here.
  EXPECT_EQ(event.Count(), 5);

  EXPECT_TRUE(event.Remove(&listener, &Listener::OnValue));  // the later of the two goes
  event.Raise(1);
  EXPECT_EQ(out, (std::vector<std::string>{"first 1", "member 1", "other 1"}));

  EXPECT_TRUE(event.Remove(&listener, &Listener::OnValue));
  EXPECT_FALSE(event.Remove(&listener, &Listener::OnValue));
  EXPECT_EQ(event.Count(), 3);
}

TEST(Event, ARaiseCallsTheSubscribersItStartedWith) {
  std::vector<std::string> out;
  Engine::Event<> event;
  // Declared before the first subscriber because that lambda captures it by reference and reads it
  // only when raised.
  Engine::Event<>::Token second = 0;
  event.Add([&] {
    out.push_back("a");
    event.Remove(second);
    event.Add([&] { out.push_back("added"); });
  });
  second = event.Add([&] { out.push_back("b"); });
  event.Raise();
  event.Raise();
  // The first raise still calls b, removed while it runs, and leaves out the newcomer. The second
  // calls a and that newcomer, but not the one a adds this time.
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "a", "added"}));
}

TEST(Event, SkipsAMemberOfADestroyedComponent) {
  Testing::TestScene test;
  auto& listener = test.Create("l").AddComponent<ListenerComponent>();
  Engine::Event<int> event;
  event.Add(&listener, &ListenerComponent::OnValue);
  event.Raise(1);
  EXPECT_EQ(listener.received, 1);
  Engine::DestroyImmediate(listener.Owner());
  event.Raise(2);  // must not touch freed memory (the sanitizer build checks)
  // Skipping a dead subscriber does not unsubscribe it, so the count stays at 1.
  EXPECT_EQ(event.Count(), 1);
}

}  // namespace
