#include "platform/x11/window_snapshot.h"

#include <algorithm>
#include <unordered_map>

#include "platform/x11/window_properties.h"

namespace x11 {

namespace {

struct PendingGeometry {
  xcb_get_window_attributes_cookie_t attributes;
  xcb_get_geometry_cookie_t geometry;
  xcb_translate_coordinates_cookie_t position;
};

// Finds the child of the root above each window, one tree level per round
// trip for all windows at once (a reparenting window manager adds one or
// two levels). Windows that are gone map to XCB_WINDOW_NONE.
std::vector<xcb_window_t> topLevelAncestors(Connection& connection,
                                            std::vector<xcb_window_t> windows,
                                            Deadline deadline) {
  std::vector<xcb_window_t> result(windows.size(), XCB_WINDOW_NONE);
  std::vector<std::size_t> open(windows.size());
  for (std::size_t i = 0; i < open.size(); ++i) {
    open[i] = i;
  }
  constexpr int kMaxDepth = 16;
  for (int depth = 0; depth < kMaxDepth && !open.empty(); ++depth) {
    std::vector<xcb_query_tree_cookie_t> cookies;
    cookies.reserve(open.size());
    for (std::size_t i : open) {
      cookies.push_back(xcb_query_tree(connection.get(), windows[i]));
    }
    std::vector<std::size_t> next;
    for (std::size_t k = 0; k < open.size(); ++k) {
      const std::size_t i = open[k];
      auto answer =
          connection.require<xcb_query_tree_reply_t>(cookies[k], deadline);
      if (!answer.reply) {
        continue;  // gone
      }
      if (answer.reply->parent == connection.root()) {
        result[i] = windows[i];
      } else if (answer.reply->parent != XCB_WINDOW_NONE) {
        windows[i] = answer.reply->parent;
        next.push_back(i);
      }
    }
    open = std::move(next);
  }
  return result;
}

}  // namespace

std::optional<xcb_window_t> topLevelAncestor(Connection& connection,
                                             xcb_window_t window,
                                             Deadline deadline) {
  const xcb_window_t top =
      topLevelAncestors(connection, {window}, deadline).front();
  if (top == XCB_WINDOW_NONE) {
    return std::nullopt;
  }
  return top;
}

std::vector<platform::WindowRecord> readWindowSnapshot(Connection& connection,
                                                       Deadline deadline) {
  xcb_connection_t* c = connection.get();
  const auto treeCookie = xcb_query_tree(c, connection.root());
  const std::vector<xcb_window_t> clients =
      readClientList(connection, deadline);
  auto tree = connection.require<xcb_query_tree_reply_t>(treeCookie, deadline);

  // Geometry requests first, then the properties; every request is out
  // before the first of their replies is awaited.
  std::vector<PendingGeometry> pending;
  pending.reserve(clients.size());
  for (xcb_window_t window : clients) {
    pending.push_back(
        {xcb_get_window_attributes(c, window), xcb_get_geometry(c, window),
         xcb_translate_coordinates(c, window, connection.root(), 0, 0)});
  }
  const std::vector<ClientWindow> properties =
      readClientWindows(connection, clients,
                        kTitle | kProcessId | kWindowClass | kState, deadline);
  const auto identifiers = bundleIdentifiersByProcess(properties);

  struct Candidate {
    platform::WindowRecord record;
    xcb_window_t window;
  };
  std::vector<Candidate> onScreen;
  for (std::size_t i = 0; i < clients.size(); ++i) {
    auto attributes = connection.require<xcb_get_window_attributes_reply_t>(
        pending[i].attributes, deadline);
    auto geometry = connection.require<xcb_get_geometry_reply_t>(
        pending[i].geometry, deadline);
    auto position = connection.require<xcb_translate_coordinates_reply_t>(
        pending[i].position, deadline);
    const ClientWindow& client = properties[i];
    if (!attributes.reply || !geometry.reply || !position.reply ||
        attributes.reply->map_state != XCB_MAP_STATE_VIEWABLE ||
        client.hidden || client.desktopOrDock) {
      continue;
    }
    platform::WindowRecord record;
    record.windowID = clients[i];
    record.title = client.title;
    record.frame = platform::Rect{static_cast<double>(position.reply->dst_x),
                                  static_cast<double>(position.reply->dst_y),
                                  static_cast<double>(geometry.reply->width),
                                  static_cast<double>(geometry.reply->height)};
    if (client.processId) {
      record.owningApplication =
          platform::Owner{identifiers.at(*client.processId), *client.processId};
    }
    onScreen.push_back({std::move(record), clients[i]});
  }

  // The root's children come bottom to top; a client is as high as the
  // frame that holds it.
  std::unordered_map<xcb_window_t, std::size_t> stackPosition;
  if (tree.reply) {
    const xcb_window_t* children = xcb_query_tree_children(tree.reply.get());
    const int count = xcb_query_tree_children_length(tree.reply.get());
    for (int i = 0; i < count; ++i) {
      stackPosition[children[i]] = static_cast<std::size_t>(i);
    }
  }
  std::vector<xcb_window_t> windows;
  windows.reserve(onScreen.size());
  for (const Candidate& candidate : onScreen) {
    windows.push_back(candidate.window);
  }
  const std::vector<xcb_window_t> tops =
      topLevelAncestors(connection, windows, deadline);
  std::vector<std::size_t> height(onScreen.size(), 0);
  for (std::size_t i = 0; i < onScreen.size(); ++i) {
    const auto found = stackPosition.find(tops[i]);
    height[i] = found != stackPosition.end() ? found->second + 1 : 0;
  }
  std::vector<std::size_t> order(onScreen.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  std::stable_sort(
      order.begin(), order.end(),
      [&](std::size_t a, std::size_t b) { return height[a] > height[b]; });
  std::vector<platform::WindowRecord> result;
  result.reserve(onScreen.size());
  for (std::size_t i : order) {
    result.push_back(std::move(onScreen[i].record));
  }
  return result;
}

}  // namespace x11
