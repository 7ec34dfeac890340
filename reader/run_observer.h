#pragma once

#include <string_view>
#include <vector>

#include "platform/image.h"
#include "platform/rect.h"
#include "platform/window.h"
#include "reader/result_document.h"

namespace reader {

// Hears the steps of one reader run as they happen, for a developer's tool
// that shows a person what the reader sees (pane-inspect). pane-reader runs
// without one. An observer only looks: the run does the same work, in the
// same order, with or without it, and every step is told before the run goes
// on, so a failure that ends the run leaves the steps up to it told.
//
// Rectangles are in pixels of the window's screenshot, origin at the top-left
// corner, in whole pixels: exactly what was cut out of the screenshot.
class RunObserver {
 public:
  virtual ~RunObserver() = default;

  // The on-screen window snapshot and the candidate windows kept from it.
  virtual void windowsListed(
      const std::vector<platform::WindowRecord>& /*snapshot*/,
      const std::vector<platform::WindowRecord>& /*candidates*/) {}

  // The compact fragment and the candidate windows whose titles hold it.
  virtual void titlesMatched(
      std::string_view /*compactFragment*/,
      const std::vector<platform::WindowRecord>& /*titleMatches*/) {}

  // --activate brought the title match to the front.
  virtual void switchedTo(const platform::WindowRecord& /*window*/) {}

  // The screenshot of a window of the examination list.
  virtual void windowCaptured(const platform::WindowRecord& /*window*/,
                              const platform::Image& /*screenshot*/) {}

  // The title strip of a window that is no title match: the region read,
  // its lines topmost first, and whether they show the group.
  virtual void titleStripRead(const platform::WindowRecord& /*window*/,
                              const platform::Rect& /*region*/,
                              const std::vector<std::string>& /*lines*/,
                              bool /*showsGroup*/) {}

  // A window accepted as showing the group: where its chat area was cut out
  // and the document recognized from it.
  virtual void windowAccepted(const platform::WindowRecord& /*window*/,
                              const platform::Rect& /*chatArea*/,
                              const ReaderDocument& /*document*/) {}
};

}  // namespace reader
