#include "platform/x11/display_socket.h"

#include <X11/Xauth.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace x11 {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint16_t kFamilyLocal = 256;  // FamilyLocal of Xauth
constexpr std::uint16_t kFamilyInternet = 0;
constexpr std::uint16_t kFamilyInternet6 = 6;
constexpr int kFirstTcpPort = 6000;

[[noreturn]] void cannotOpen() { throw DisplayUnreachable(); }

int millisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

// Connects a non-blocking socket, waiting for a connection in progress no
// longer than the deadline. A local socket whose listener has a full
// backlog refuses at once (EAGAIN); it is tried again until the deadline.
bool connectBefore(int socket, const sockaddr* address, socklen_t length,
                   Clock::time_point deadline) {
  for (;;) {
    if (::connect(socket, address, length) == 0) {
      return true;
    }
    if (errno == EINTR) {
      continue;
    }
    if (errno == EAGAIN && millisecondsLeft(deadline) > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    if (errno != EINPROGRESS) {
      return false;
    }
    break;
  }
  pollfd ready{socket, POLLOUT, 0};
  int polled = 0;
  do {
    polled = ::poll(&ready, 1, millisecondsLeft(deadline));
  } while (polled < 0 && errno == EINTR);
  int error = 0;
  socklen_t size = sizeof error;
  return polled > 0 &&
         ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
         error == 0;
}

Descriptor newSocket(int family) {
  return Descriptor(
      ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
}

// The abstract socket first (it needs no file system and is what a server
// in the same network namespace listens on), then the file.
Descriptor connectLocal(int display, Clock::time_point deadline) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
  for (const bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;  // abstract: leading NUL
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                               path.size() + (abstract ? 0 : 1));
    Descriptor socket = newSocket(AF_UNIX);
    if (socket.valid() &&
        connectBefore(socket.get(), reinterpret_cast<sockaddr*>(&address),
                      length, deadline)) {
      return socket;
    }
  }
  return {};
}

// The addresses of a host, resolved within the deadline: a lookup that
// takes longer (a name server that does not answer) counts as failed.
struct AddressList {
  gaicb request{};
  addrinfo hints{};
  std::string host;
  std::string port;
};

Descriptor connectTcp(const std::string& host, int display,
                      Clock::time_point deadline) {
  // Owned by the lookup until it has finished or been cancelled; a lookup
  // that cannot be cancelled keeps it (a small leak, for a failed run).
  auto lookup = std::make_unique<AddressList>();
  lookup->host = host;
  lookup->port = std::to_string(kFirstTcpPort + display);
  lookup->hints.ai_socktype = SOCK_STREAM;
  lookup->hints.ai_family = AF_UNSPEC;
  lookup->request.ar_name = lookup->host.c_str();
  lookup->request.ar_service = lookup->port.c_str();
  lookup->request.ar_request = &lookup->hints;
  gaicb* requests[] = {&lookup->request};
  if (::getaddrinfo_a(GAI_NOWAIT, requests, 1, nullptr) != 0) {
    return {};
  }
  for (;;) {
    const int left = millisecondsLeft(deadline);
    const timespec wait{left / 1000, (left % 1000) * 1000000L};
    const int waited = ::gai_suspend(requests, 1, &wait);
    if (waited == EAI_INTR) continue;
    if (waited == 0 || ::gai_error(&lookup->request) != EAI_INPROGRESS) break;
    if (::gai_cancel(&lookup->request) == EAI_NOTCANCELED) {
      (void)lookup.release();
    }
    return {};
  }
  if (::gai_error(&lookup->request) != 0) {
    return {};
  }
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(
      lookup->request.ar_result, &::freeaddrinfo);
  for (const addrinfo* at = addresses.get(); at != nullptr; at = at->ai_next) {
    Descriptor socket = newSocket(at->ai_family);
    if (socket.valid() &&
        connectBefore(socket.get(), at->ai_addr, at->ai_addrlen, deadline)) {
      const int on = 1;
      ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      return socket;
    }
  }
  return {};
}

// The cookie for the display from the authority file, looked up by the
// peer's address as libxcb does: a local or loopback peer by this host's
// name, a remote one by its address.
std::optional<AuthorizationCookie> findCookie(int socket, int display) {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  std::uint16_t family = kFamilyLocal;
  std::string address;
  if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &size) == 0) {
    if (peer.ss_family == AF_INET6) {
      const in6_addr& ip = reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr;
      if (IN6_IS_ADDR_V4MAPPED(&ip)) {
        const char* v4 = reinterpret_cast<const char*>(&ip) + 12;
        if (std::memcmp(v4, "\x7f\0\0\x01", 4) != 0) {
          family = kFamilyInternet;
          address.assign(v4, 4);
        }
      } else if (!IN6_IS_ADDR_LOOPBACK(&ip)) {
        family = kFamilyInternet6;
        address.assign(reinterpret_cast<const char*>(&ip), 16);
      }
    } else if (peer.ss_family == AF_INET) {
      const in_addr& ip = reinterpret_cast<sockaddr_in*>(&peer)->sin_addr;
      if (ip.s_addr != htonl(INADDR_LOOPBACK)) {
        family = kFamilyInternet;
        address.assign(reinterpret_cast<const char*>(&ip), 4);
      }
    }
  }
  if (family == kFamilyLocal) {
    std::array<char, 256> hostName{};
    if (::gethostname(hostName.data(), hostName.size() - 1) != 0) {
      return std::nullopt;
    }
    address = hostName.data();
  }
  const std::string number = std::to_string(display);
  char name[] = "MIT-MAGIC-COOKIE-1";
  char* names[] = {name};
  int nameLengths[] = {static_cast<int>(sizeof name - 1)};
  std::unique_ptr<Xauth, decltype(&::XauDisposeAuth)> entry(
      ::XauGetBestAuthByAddr(
          family, static_cast<unsigned short>(address.size()), address.data(),
          static_cast<unsigned short>(number.size()), number.data(), 1, names,
          nameLengths),
      &::XauDisposeAuth);
  if (!entry) {
    return std::nullopt;
  }
  return AuthorizationCookie{std::string(entry->name, entry->name_length),
                             std::string(entry->data, entry->data_length)};
}

}  // namespace

Descriptor::~Descriptor() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

DisplaySocket connectToDisplay(const char* name, Clock::time_point deadline) {
  char* rawHost = nullptr;
  int display = 0;
  int screen = 0;
  if (::xcb_parse_display(name, &rawHost, &display, &screen) == 0) {
    cannotOpen();
  }
  const std::string host = rawHost;
  std::free(rawHost);
  Descriptor socket = host.empty() || host == "unix"
                          ? connectLocal(display, deadline)
                          : connectTcp(host, display, deadline);
  if (!socket.valid()) {
    cannotOpen();
  }
  std::optional<AuthorizationCookie> cookie = findCookie(socket.get(), display);
  return DisplaySocket{std::move(socket), screen, std::move(cookie)};
}

}  // namespace x11
