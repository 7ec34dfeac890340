#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// A display of this process that misbehaves on purpose. It takes a free
// display number the way X servers do (the lock file /tmp/.X<n>-lock) and
// listens on its local socket, the file and the abstract one, until it goes.
class FakeDisplay {
 public:
  enum class Behaviour {
    // Accepts connections and never answers the set-up.
    kSilent,
    // Answers the set-up with success and lengths that do not fit it.
    kGarbledSetUp,
    // Relays to `upstream` and stops relaying the server's bytes halfway
    // through the first reply that has more than its 32-byte header.
    kStallMidReply,
    // Relays to `upstream`, and before the first reply with more than its
    // header reaches the client, runs `beforeReply` (on this object's
    // thread, the relay waiting meanwhile).
    kHoldFirstReply,
  };

  explicit FakeDisplay(Behaviour behaviour, std::string upstream = {},
                       std::function<void()> beforeReply = {});
  ~FakeDisplay();
  FakeDisplay(const FakeDisplay&) = delete;
  FakeDisplay& operator=(const FakeDisplay&) = delete;

  // ":N".
  [[nodiscard]] const std::string& display() const { return display_; }

 private:
  void serve(const std::stop_token& stop);

  Behaviour behaviour_;
  std::string upstream_;  // ":M", a display with a local socket file
  std::function<void()> beforeReply_;
  int number_ = -1;
  std::string display_;
  std::vector<int> listeners_;
  std::jthread thread_;
};

}  // namespace e2e
