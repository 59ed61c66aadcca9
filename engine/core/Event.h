#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

// A multicast event. Subscribers are called in subscription order. Like a delegate, a raise calls
// the subscribers present when it began: one removed or added during the raise is still called, or
// not yet called, in that raise. Member subscriptions compare by object and method, so Remove(obj,
// &T::M) undoes Add(obj, &T::M) (the last such subscription); a member of an engine object that has
// been destroyed is skipped. Lambdas are removed by the token Add returned. Main thread only.
template <class... Args>
class Event {
 public:
  using Token = std::uint64_t;
  using Handler = std::function<void(Args...)>;

  Event() = default;
  // An event that starts with one subscriber, typically a do-nothing one.
  explicit Event(Handler initial) { Add(std::move(initial)); }

  Token Add(Handler handler) {
    Token token = nextToken_++;
    Modify([&](List& list) { list.push_back({token, nullptr, {}, std::move(handler)}); });
    return token;
  }

  template <class T>
  void Add(T* object, void (T::*method)(Args...)) {
    Key key = MakeKey(method);
    Handler handler;
    if constexpr (std::is_base_of_v<Object, T>) {
      handler = [ref = Ref<T>(object), method](Args... args) {
        if (T* target = ref.Get()) (target->*method)(args...);
      };
    } else {
      handler = [object, method](Args... args) { (object->*method)(args...); };
    }
    Modify([&](List& list) { list.push_back({nextToken_++, object, key, std::move(handler)}); });
  }

  bool Remove(Token token) {
    return RemoveLast([&](const Entry& e) { return e.token == token && e.object == nullptr; });
  }

  template <class T>
  bool Remove(T* object, void (T::*method)(Args...)) {
    Key key = MakeKey(method);
    return RemoveLast([&](const Entry& e) { return e.object == object && e.key == key; });
  }

  void Clear() { list_.reset(); }
  int Count() const { return list_ ? static_cast<int>(list_->size()) : 0; }

  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot = list_;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.handler(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  // A member-function pointer is compared by its bytes, the way delegates compare their method.
  struct Key {
    unsigned char bytes[sizeof(void(Object::*)())] = {};
    friend bool operator==(const Key& a, const Key& b) {
      return std::memcmp(a.bytes, b.bytes, sizeof(a.bytes)) == 0;
    }
  };
  struct Entry {
    Token token;
    const void* object;
    Key key;
    Handler handler;
  };
  using List = std::vector<Entry>;

  template <class M>
  static Key MakeKey(M method) {
    static_assert(sizeof(M) <= sizeof(Key::bytes));
    Key key;
    std::memcpy(key.bytes, &method, sizeof(M));
    return key;
  }

  // Copy on write: a raise in progress keeps the list it started with.
  template <class F>
  void Modify(F&& change) {
    auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
    change(*next);
    list_ = std::move(next);
  }

  template <class P>
  bool RemoveLast(P&& matches) {
    if (!list_) return false;
    for (auto i = list_->size(); i-- > 0;) {
      if (matches((*list_)[i])) {
        Modify([&](List& list) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(i)); });
        return true;
      }
    }
    return false;
  }

  std::shared_ptr<const List> list_;
  Token nextToken_ = 1;
};

}  // namespace Engine
