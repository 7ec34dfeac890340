#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/x11/watchdog.h"

namespace x11 {

// XCB hands out replies, errors and events as malloc'ed blocks; every one of
// them is owned by one of these and freed with free().
struct FreeDeleter {
  void operator()(void* block) const { std::free(block); }
};
template <class T>
using Owned = std::unique_ptr<T, FreeDeleter>;

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

// What the server answered to one request: a reply, or the protocol error it
// sent instead (then `reply` is empty).
template <class Reply>
struct Answer {
  Owned<Reply> reply;
  Owned<xcb_generic_error_t> error;
};

// The atoms the backend and its tools look up, interned once per connection.
struct Atoms {
  xcb_atom_t utf8String = XCB_ATOM_NONE;
  xcb_atom_t compoundText = XCB_ATOM_NONE;
  xcb_atom_t netClientList = XCB_ATOM_NONE;
  xcb_atom_t netWmName = XCB_ATOM_NONE;
  xcb_atom_t netWmPid = XCB_ATOM_NONE;
  xcb_atom_t netWmState = XCB_ATOM_NONE;
  xcb_atom_t netWmStateHidden = XCB_ATOM_NONE;
  xcb_atom_t netWmWindowType = XCB_ATOM_NONE;
  xcb_atom_t netWmWindowTypeDesktop = XCB_ATOM_NONE;
  xcb_atom_t netWmWindowTypeDock = XCB_ATOM_NONE;
  xcb_atom_t netActiveWindow = XCB_ATOM_NONE;
  xcb_atom_t netRestackWindow = XCB_ATOM_NONE;
  xcb_atom_t netWmDesktop = XCB_ATOM_NONE;
  xcb_atom_t netCurrentDesktop = XCB_ATOM_NONE;
  xcb_atom_t netSupportingWmCheck = XCB_ATOM_NONE;
  xcb_atom_t wmState = XCB_ATOM_NONE;
  xcb_atom_t wmProtocols = XCB_ATOM_NONE;
  xcb_atom_t wmDeleteWindow = XCB_ATOM_NONE;
};

// One connection to the X display named by DISPLAY, with the root of the
// screen it names and the interned atoms. Every wait for the server is
// bounded by a deadline: a server that stops answering ends the wait instead
// of hanging the tool. The waits of this class poll with the deadline as
// timeout; the waits inside libxcb, which has none (the set-up, the rest of
// a reply that has begun to arrive, room to write), are bounded by a
// watchdog that breaks the connection when the deadline passes, after which
// every call fails with the no-answer error.
class Connection {
 public:
  // How long a wait for one batch of replies may take unless the caller
  // gives its own deadline; also the bound of connecting and the set-up.
  // It bounds a server that has stopped answering, and is what a user then
  // waits: a run against a display silent at its set-up, or stalled halfway
  // through a reply, ended after 5.0 s (measured on Xvfb).
  static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

  // Connects, reads the set-up and interns the atoms, all within
  // kDefaultTimeout. Throws DisplayUnreachable when DISPLAY names no display
  // or nothing listens there, and platform::PlatformError when the server
  // refuses the connection, sends a set-up that does not hold together, or
  // does not answer in time. libxcb writes the reason of a refusal to
  // descriptor 2 by itself (see StandardStreams for where that goes).
  [[nodiscard]] static std::unique_ptr<Connection> open();

  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  [[nodiscard]] xcb_connection_t* get() const { return connection_; }
  [[nodiscard]] const xcb_screen_t& screen() const { return *screen_; }
  [[nodiscard]] xcb_window_t root() const { return screen_->root; }
  [[nodiscard]] const Atoms& atoms() const { return atoms_; }

  // A deadline `timeout` from now.
  [[nodiscard]] static Deadline after(std::chrono::nanoseconds timeout) {
    return Clock::now() + timeout;
  }

  // The answer to the request whose cookie is given, waiting no longer than
  // the deadline. Nothing when the deadline passes first; the late reply is
  // then discarded by XCB when it comes. Throws platform::PlatformError
  // when the connection breaks.
  template <class Reply, class Cookie>
  [[nodiscard]] std::optional<Answer<Reply>> await(Cookie cookie,
                                                   Deadline deadline) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!awaitRaw(cookie.sequence, deadline, &reply, &error)) {
      return std::nullopt;
    }
    return Answer<Reply>{Owned<Reply>(static_cast<Reply*>(reply)),
                         Owned<xcb_generic_error_t>(error)};
  }

  // As `await`, but a missed deadline throws platform::PlatformError too.
  // The reply may still be empty (protocol error).
  template <class Reply, class Cookie>
  [[nodiscard]] Answer<Reply> require(Cookie cookie, Deadline deadline) {
    auto answer = await<Reply>(cookie, deadline);
    if (!answer) {
      throwNoAnswer();
    }
    return std::move(*answer);
  }

  // Waits for the server to have handled every request sent so far.
  // Throws platform::PlatformError on timeout.
  void sync(Deadline deadline);

  // The next event, or nothing when the deadline passes first.
  [[nodiscard]] Owned<xcb_generic_event_t> waitForEvent(Deadline deadline);

  // Whether the server offers the extension (its data is cached by XCB).
  [[nodiscard]] bool hasExtension(xcb_extension_t* extension) const;

  // First event code of the extension; meaningful only when present.
  [[nodiscard]] std::uint8_t firstEvent(xcb_extension_t* extension) const;

  // Sends the requests queued so far; bounded by the enclosing `bound`.
  void flush() const { xcb_flush(connection_); }

  // Bounds everything done through the connection while it lives, the
  // sending of requests included: when the deadline passes first, the
  // connection is broken and every later call fails with the no-answer
  // error. A service that may send many requests holds one for its whole
  // run. Nested bounds keep the earliest deadline.
  [[nodiscard]] Watchdog::Armed bound(Deadline deadline) {
    return watchdog_->arm(deadline);
  }

  // Throws the platform error of a missed deadline or a broken connection.
  [[noreturn]] void throwNoAnswer() const;

  // The owner process of every window whose owner was read on this
  // connection. A window keeps the process that created it for as long as
  // it exists, so a later read asks the server only about new windows.
  [[nodiscard]] std::unordered_map<xcb_window_t, std::int32_t>& windowOwners() {
    return windowOwners_;
  }

  // Whether the Composite and DAMAGE versions were agreed on (they answer
  // only clients that did); set by the capture once it has done so.
  [[nodiscard]] bool captureExtensionsReady() const { return captureReady_; }
  void setCaptureExtensionsReady() { captureReady_ = true; }

 private:
  Connection(xcb_connection_t* connection, std::unique_ptr<Watchdog> watchdog);
  void internAtoms(Deadline deadline);
  // Throws the error of a broken connection: no answer when the watchdog
  // broke it, lost otherwise.
  [[noreturn]] void throwBroken() const;
  // How long a call into libxcb may block past the start of the call even
  // when the deadline is nearer: libxcb has begun to read a packet and waits
  // for its rest, which a working server sends at once.
  static constexpr std::chrono::milliseconds kInsideGrace{100};
  // Bounds a call into libxcb by the deadline of the wait around it.
  [[nodiscard]] Watchdog::Armed boundInside(Deadline deadline);
  [[nodiscard]] bool awaitRaw(unsigned int sequence, Deadline deadline,
                              void** reply, xcb_generic_error_t** error);
  // Blocks until the connection's socket is readable or the deadline passes.
  [[nodiscard]] bool waitReadable(Deadline deadline) const;

  std::unique_ptr<Watchdog> watchdog_;  // outlives the XCB connection
  xcb_connection_t* connection_;
  const xcb_screen_t* screen_ = nullptr;
  Atoms atoms_;
  bool captureReady_ = false;
  std::unordered_map<xcb_window_t, std::int32_t> windowOwners_;
};

// The bytes of a property value (any type, format 8), or nothing when the
// window has no such property.
[[nodiscard]] std::optional<std::string> propertyBytes(
    const xcb_get_property_reply_t* reply);

// The first 32-bit item of a property value, if there is one.
[[nodiscard]] std::optional<std::uint32_t> propertyCard32(
    const xcb_get_property_reply_t* reply);

// Sends a get_property request for up to `maxLength` 32-bit units of any type.
[[nodiscard]] xcb_get_property_cookie_t requestProperty(
    const Connection& connection, xcb_window_t window, xcb_atom_t property,
    std::uint32_t maxLength = 1u << 16);

}  // namespace x11
