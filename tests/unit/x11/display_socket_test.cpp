#include "platform/x11/display_socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace x11 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A TCP listener at the port of a free display number on every address of
// this machine, IPv4 and IPv6 where the machine has it: whatever address
// the machine's own name for itself resolves to reaches it. The number is
// -1 when no port could be bound.
struct TcpDisplay {
  Descriptor listener;
  int number = -1;

  TcpDisplay() {
    for (int candidate = 150; candidate < 250 && number < 0; ++candidate) {
      const auto port = htons(static_cast<std::uint16_t>(6000 + candidate));
      Descriptor socket = listenOnAllAddresses(port);
      if (socket.valid()) {
        listener = std::move(socket);
        number = candidate;
      }
    }
  }

 private:
  static bool bindAndListen(const Descriptor& socket, const sockaddr* address,
                            socklen_t length) {
    return socket.valid() && ::bind(socket.get(), address, length) == 0 &&
           ::listen(socket.get(), 4) == 0;
  }

  static Descriptor listenOnAllAddresses(std::uint16_t port) {
    Descriptor dualStack(::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int off = 0;
    sockaddr_in6 any6{};
    any6.sin6_family = AF_INET6;
    any6.sin6_port = port;
    any6.sin6_addr = in6addr_any;
    if (dualStack.valid() &&
        ::setsockopt(dualStack.get(), IPPROTO_IPV6, IPV6_V6ONLY, &off,
                     sizeof off) == 0 &&
        bindAndListen(dualStack, reinterpret_cast<sockaddr*>(&any6),
                      sizeof any6)) {
      return dualStack;
    }
    Descriptor ipv4(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in any4{};
    any4.sin_family = AF_INET;
    any4.sin_port = port;
    any4.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bindAndListen(ipv4, reinterpret_cast<sockaddr*>(&any4), sizeof any4)) {
      return ipv4;
    }
    return {};
  }
};

// Whether the machine resolves the name at all: a machine whose hosts file
// has no "localhost" cannot show that a display is reached by name.
bool resolves(const char* host) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host, nullptr, &hints, &found) != 0) return false;
  ::freeaddrinfo(found);
  return true;
}

TEST(ConnectToDisplay, ReachesATcpDisplayByAddressAndByName) {
  const TcpDisplay display;
  ASSERT_GE(display.number, 0);
  for (const std::string host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    if (!resolves(host.c_str())) {
      GTEST_SKIP() << "this machine does not resolve " << host;
    }
    const std::string name = host + ":" + std::to_string(display.number) + ".0";
    try {
      const DisplaySocket socket =
          connectToDisplay(name.c_str(), Clock::now() + 5s);
      EXPECT_TRUE(socket.socket.valid());
      EXPECT_EQ(socket.screen, 0);
    } catch (const DisplayUnreachable&) {
      ADD_FAILURE() << name << " was not reached";
    }
  }
}

TEST(ConnectToDisplay, NamesThatReachNothingAreUnreachable) {
  for (const char* name :
       {"nonsense", ":4711", "unix:4711", "127.0.0.1:4711"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW((void)connectToDisplay(name, Clock::now() + 5s),
                 DisplayUnreachable);
  }
}

// A host that does not answer (an address reserved for documentation is
// dropped or refused) is given up at the deadline, not the system's
// minutes-long connect timeout.
TEST(ConnectToDisplay, GivesUpAtTheDeadline) {
  const auto start = Clock::now();
  EXPECT_THROW((void)connectToDisplay("192.0.2.1:0", start + 300ms),
               DisplayUnreachable);
  EXPECT_LT(Clock::now() - start, 3s);
}

}  // namespace
}  // namespace x11
