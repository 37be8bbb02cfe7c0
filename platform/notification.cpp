/*
 * Delivers named notifications by calling the matching handlers synchronously from one shared,
 * ordered list. Removal only marks an entry, and the outermost post erases the marked ones when it
 * ends, so handlers can add, remove and post while a loop is running.
 */
#include "platform/notification.h"

#include <algorithm>

namespace vp {

NotificationCenter* NotificationCenter::getInstance() {
  static auto* c = new NotificationCenter();
  return c;
}

void NotificationCenter::addObserver(Ref* target, const Handler& handler, const std::string& name, Ref* sender) {
  for (auto& o : observers_)
    if (!o.removed && o.target == target && o.name == name) {
      o.handler = handler;
      o.sender = sender;
      return;
    }
  observers_.push_back({target, handler, name, sender, false});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
  // The handler is skipped from now on, even by a post already under way. Adding the pair again
  // makes a new entry at the end.
  for (auto& o : observers_)
    if (o.target == target && o.name == name) o.removed = true;
}

int NotificationCenter::removeAllObservers(Ref* target) {
  int n = 0;
  for (auto& o : observers_)
    if (!o.removed && o.target == target) {
      o.removed = true;
      ++n;
    }
  return n;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  // At 1024 names the oldest 512 go, leaving 513 after this post is logged.
  if (log_.size() >= kPostedLogSize) log_.erase(log_.begin(), log_.begin() + kPostedLogSize / 2);
  log_.push_back(name);
  // Index loop: handlers may add observers (appended) or remove them (marked).
  const std::size_t n = observers_.size();
  for (std::size_t i = 0; i < n && i < observers_.size(); ++i) {
    if (observers_[i].removed || observers_[i].name != name) continue;
    // A null on either side matches anything; only two different non-null senders are skipped.
    if (observers_[i].sender && object && observers_[i].sender != object) continue;
    // Copied because the handler may add observers, which can reallocate the vector, or replace
    // itself.
    Handler h = observers_[i].handler;
    ++posting_;
    h(object);
    --posting_;
  }
  // Only the outermost post compacts: a nested one would move the entries
  // under the loops still running.
  if (posting_ == 0)
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [](auto& o) { return o.removed; }),
        observers_.end());
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
  return std::count_if(observers_.begin(), observers_.end(), [&](auto& o) { return !o.removed && o.name == name; });
}

}  // namespace vp
