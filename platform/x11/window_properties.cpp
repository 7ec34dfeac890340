#include "platform/x11/window_properties.h"

#include <xcb/res.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/text.h"
#include "platform/x11/compound_text.h"
#include "platform/x11/icccm_clients.h"

namespace x11 {

namespace {

// Requests in flight for one window; a cookie with sequence 0 was not sent.
struct PendingWindow {
  xcb_get_property_cookie_t netWmName{};
  xcb_get_property_cookie_t wmName{};
  xcb_get_property_cookie_t netWmPid{};
  xcb_get_property_cookie_t wmClass{};
  xcb_get_property_cookie_t netWmState{};
  xcb_get_property_cookie_t windowType{};
  xcb_res_query_client_ids_cookie_t clientIds{};
};

std::vector<xcb_atom_t> atomList(const xcb_get_property_reply_t* reply) {
  if (reply == nullptr || reply->format != 32) {
    return {};
  }
  const auto* atoms =
      static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
  return {atoms, atoms + xcb_get_property_value_length(reply) / 4};
}

std::optional<std::int32_t> pidFromClientIds(
    const xcb_res_query_client_ids_reply_t* reply) {
  if (reply == nullptr) {
    return std::nullopt;
  }
  for (auto ids = xcb_res_query_client_ids_ids_iterator(reply); ids.rem > 0;
       xcb_res_client_id_value_next(&ids)) {
    if ((ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) != 0 &&
        xcb_res_client_id_value_value_length(ids.data) >= 1) {
      return static_cast<std::int32_t>(
          *xcb_res_client_id_value_value(ids.data));
    }
  }
  return std::nullopt;
}

std::optional<std::int32_t> pidProperty(const xcb_get_property_reply_t* reply) {
  if (const auto value = propertyCard32(reply)) {
    return static_cast<std::int32_t>(*value);
  }
  return std::nullopt;
}

// WM_CLASS holds two NUL-terminated strings, instance then class.
std::string classFromWmClass(const std::optional<std::string>& value) {
  if (!value) {
    return {};
  }
  const std::size_t end = value->find('\0');
  if (end == std::string::npos) {
    return {};
  }
  const std::string rest = value->substr(end + 1);
  return rest.substr(0, rest.find('\0'));
}

}  // namespace

std::optional<std::vector<xcb_window_t>> readNetClientList(
    Connection& connection, Deadline deadline) {
  auto answer = connection.require<xcb_get_property_reply_t>(
      requestProperty(connection, connection.root(),
                      connection.atoms().netClientList),
      deadline);
  const xcb_get_property_reply_t* reply = answer.reply.get();
  if (reply == nullptr || reply->format != 32 ||
      reply->type != XCB_ATOM_WINDOW) {
    return std::nullopt;
  }
  const auto* windows =
      static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
  return std::vector<xcb_window_t>(
      windows, windows + xcb_get_property_value_length(reply) / 4);
}

std::vector<xcb_window_t> readClientList(Connection& connection,
                                         Deadline deadline) {
  if (auto list = readNetClientList(connection, deadline)) {
    return std::move(*list);
  }
  return readIcccmClients(connection, deadline);
}

std::vector<ClientWindow> readClientWindows(
    Connection& connection, const std::vector<xcb_window_t>& windows,
    unsigned fields, Deadline deadline) {
  const Atoms& atoms = connection.atoms();
  auto& owners = connection.windowOwners();
  const bool withResource =
      (fields & kProcessId) != 0 && connection.hasExtension(&xcb_res_id);
  std::vector<PendingWindow> pending(windows.size());
  std::vector<ClientWindow> result(windows.size());
  // Whose process is still to be asked for, and how.
  const auto needsOwner = [&](std::size_t i) {
    return (fields & kProcessId) != 0 && !result[i].processId;
  };
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const xcb_window_t window = windows[i];
    PendingWindow& p = pending[i];
    result[i].window = window;
    if ((fields & kTitle) != 0) {
      p.netWmName = requestProperty(connection, window, atoms.netWmName);
      p.wmName = requestProperty(connection, window, XCB_ATOM_WM_NAME);
    }
    if ((fields & kProcessId) != 0) {
      if (const auto known = owners.find(window); known != owners.end()) {
        result[i].processId = known->second;
      } else if (withResource) {
        const xcb_res_client_id_spec_t pidOfWindow{
            window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        p.clientIds =
            xcb_res_query_client_ids(connection.get(), 1, &pidOfWindow);
      } else {
        p.netWmPid = requestProperty(connection, window, atoms.netWmPid, 1);
      }
    }
    if ((fields & kWindowClass) != 0) {
      p.wmClass = requestProperty(connection, window, XCB_ATOM_WM_CLASS, 256);
    }
    if ((fields & kState) != 0) {
      p.netWmState = requestProperty(connection, window, atoms.netWmState, 64);
      p.windowType =
          requestProperty(connection, window, atoms.netWmWindowType, 64);
    }
  }

  auto property = [&](xcb_get_property_cookie_t cookie) {
    return connection.require<xcb_get_property_reply_t>(cookie, deadline).reply;
  };
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const PendingWindow& p = pending[i];
    ClientWindow& client = result[i];
    if ((fields & kTitle) != 0) {
      auto netWmName = property(p.netWmName);
      auto wmName = property(p.wmName);
      client.title = titleText(netWmName.get(), atoms);
      if (!client.title) {
        client.title = titleText(wmName.get(), atoms);
      }
    }
    if (needsOwner(i)) {
      if (withResource) {
        auto ids = connection.require<xcb_res_query_client_ids_reply_t>(
            p.clientIds, deadline);
        client.processId = pidFromClientIds(ids.reply.get());
      } else {
        client.processId = pidProperty(property(p.netWmPid).get());
      }
    }
    if ((fields & kWindowClass) != 0) {
      client.windowClass =
          classFromWmClass(propertyBytes(property(p.wmClass).get()));
    }
    if ((fields & kState) != 0) {
      const auto states = atomList(property(p.netWmState).get());
      client.hidden = std::find(states.begin(), states.end(),
                                atoms.netWmStateHidden) != states.end();
      for (xcb_atom_t type : atomList(property(p.windowType).get())) {
        if (type == atoms.netWmWindowTypeDesktop ||
            type == atoms.netWmWindowTypeDock) {
          client.desktopOrDock = true;
        }
      }
    }
  }

  // _NET_WM_PID, which the client sets itself, only where X-Resource (the
  // server's own knowledge) had no answer: one more round trip, for remote
  // clients and windows gone meanwhile only.
  if (withResource) {
    std::vector<std::pair<std::size_t, xcb_get_property_cookie_t>> fallback;
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (needsOwner(i)) {
        fallback.emplace_back(
            i, requestProperty(connection, windows[i], atoms.netWmPid, 1));
      }
    }
    for (const auto& [i, cookie] : fallback) {
      result[i].processId = pidProperty(property(cookie).get());
    }
  }
  if ((fields & kProcessId) != 0) {
    for (const ClientWindow& client : result) {
      if (client.processId) {
        owners.emplace(client.window, *client.processId);
      }
    }
  }
  return result;
}

std::optional<std::string> titleText(const xcb_get_property_reply_t* reply,
                                     const Atoms& atoms) {
  std::optional<std::string> bytes = propertyBytes(reply);
  if (!bytes) {
    return std::nullopt;
  }
  if (reply->type == atoms.utf8String) {
    return platform::text::repairUtf8(*bytes);
  }
  if (reply->type == XCB_ATOM_STRING) {
    return decodeLatin1(*bytes);
  }
  return decodeCompoundText(*bytes);
}

std::string bundleIdentifierForClass(std::string_view windowClass) {
  constexpr std::string_view kMessengerClass = "wechat";
  const bool isMessenger =
      windowClass.size() == kMessengerClass.size() &&
      std::equal(windowClass.begin(), windowClass.end(),
                 kMessengerClass.begin(), [](char a, char b) {
                   return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
                 });
  return isMessenger ? "com.tencent.xinWeChat" : std::string(windowClass);
}

std::map<std::int32_t, std::string> bundleIdentifiersByProcess(
    const std::vector<ClientWindow>& windows) {
  constexpr std::string_view kMessenger = "com.tencent.xinWeChat";
  std::map<std::int32_t, std::string> identifiers;
  for (const ClientWindow& window : windows) {
    if (!window.processId) {
      continue;
    }
    std::string identifier = bundleIdentifierForClass(window.windowClass);
    const auto [entry, added] =
        identifiers.try_emplace(*window.processId, identifier);
    if (!added && identifier == kMessenger) {
      entry->second = std::move(identifier);
    }
  }
  return identifiers;
}

}  // namespace x11
