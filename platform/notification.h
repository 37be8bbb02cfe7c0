// Named notifications between objects that do not know each other.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ref.h"

namespace vp {

class NotificationCenter {
public:
  using Handler = std::function<void(Ref* object)>;
  static NotificationCenter* getInstance();
  // One observation per (target, name); adding it again replaces the handler.
  void addObserver(Ref* target, const Handler& handler, const std::string& name, Ref* sender = nullptr);
  void removeObserver(Ref* target, const std::string& name);
  int removeAllObservers(Ref* target);
  // Handlers run in the order they were added; a handler may remove observers
  // and post other notifications.
  void postNotification(const std::string& name, Ref* object = nullptr);
  std::size_t observerCount(const std::string& name) const;
  // What has been posted, oldest first (tests read it): the last
  // kPostedLogSize names, so that a long game does not keep them all.
  static constexpr std::size_t kPostedLogSize = 1024;
  const std::vector<std::string>& postedLog() const { return log_; }
  void clearPostedLog() { log_.clear(); }

private:
  struct Observer {
    Ref* target;
    Handler handler;
    std::string name;
    Ref* sender;
    bool removed;
  };
  std::vector<Observer> observers_;
  std::vector<std::string> log_;
  int posting_ = 0;  // handlers running now
};

}  // namespace vp
