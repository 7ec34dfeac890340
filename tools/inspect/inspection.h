#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/rect.h"
#include "platform/window.h"
#include "reader/capture.h"
#include "reader/result_document.h"
#include "reader/run_observer.h"

namespace inspect {

// What the reader found out about one window it examined.
struct ExaminedWindow {
  platform::WindowRecord window;
  platform::Image screenshot;
  bool titleMatch = false;
  // Read for windows that are no title match.
  struct TitleStrip {
    platform::Rect region;  // pixels of the screenshot
    std::vector<std::string> lines;
    bool showsGroup = false;
  };
  std::optional<TitleStrip> titleStrip;
  // Set when the window was accepted as showing the group.
  struct Acceptance {
    platform::Rect chatArea;  // pixels of the screenshot
    reader::ReaderDocument document;
  };
  std::optional<Acceptance> acceptance;
};

// Everything one observed reader run told, in the order it happened.
class Inspection final : public reader::RunObserver {
 public:
  void windowsListed(
      const std::vector<platform::WindowRecord>& snapshot,
      const std::vector<platform::WindowRecord>& candidates) override;
  void titlesMatched(
      std::string_view compactFragment,
      const std::vector<platform::WindowRecord>& titleMatches) override;
  void switchedTo(const platform::WindowRecord& window) override;
  void windowCaptured(const platform::WindowRecord& window,
                      const platform::Image& screenshot) override;
  void titleStripRead(const platform::WindowRecord& window,
                      const platform::Rect& region,
                      const std::vector<std::string>& lines,
                      bool showsGroup) override;
  void windowAccepted(const platform::WindowRecord& window,
                      const platform::Rect& chatArea,
                      const reader::ReaderDocument& document) override;

  // The window a picture shows best: the first one accepted, else the first
  // one examined; nothing when no window was captured.
  [[nodiscard]] const ExaminedWindow* pictureWindow() const;

  // The whole story for a person: every window on screen and whether it is
  // a candidate, the title matches, each examined window with its title
  // strip text, chat area and lines, and what pane-reader prints.
  void print(std::ostream& out, const reader::RunResult& result) const;

 private:
  std::optional<std::vector<platform::WindowRecord>> snapshot_;
  std::vector<platform::WindowRecord> candidates_;
  std::optional<std::string> compactFragment_;
  std::vector<platform::WindowRecord> titleMatches_;
  std::optional<std::uint32_t> switchedTo_;
  std::vector<ExaminedWindow> examined_;
};

}  // namespace inspect
