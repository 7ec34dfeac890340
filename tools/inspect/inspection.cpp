#include "tools/inspect/inspection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/text.h"

namespace inspect {
namespace {

bool holds(const std::vector<platform::WindowRecord>& windows,
           std::uint32_t windowID) {
  return std::any_of(windows.begin(), windows.end(),
                     [&](const platform::WindowRecord& window) {
                       return window.windowID == windowID;
                     });
}

// Numbers as a person reads them: whole ones without a fraction, others
// with at most `decimals` decimals.
std::string number(double value, int decimals = 2) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string result = text;
  result.erase(result.find_last_not_of('0') + 1);
  if (result.back() == '.') {
    result.pop_back();
  }
  return result;
}

// Cut (not rounded) to three decimals, so that a confidence below 1 never
// reads as 1.
std::string confidence(double value) {
  return number(std::floor(value * 1000) / 1000, 3);
}

std::string quoted(std::string_view text) {
  return "\"" + platform::text::repairUtf8(text) + "\"";
}

std::string describeRect(const platform::Rect& rect) {
  return number(rect.width) + " x " + number(rect.height) + " at (" +
         number(rect.x) + ", " + number(rect.y) + ")";
}

std::string describeWindow(const platform::WindowRecord& window) {
  std::string text = "window " + std::to_string(window.windowID) + ", ";
  if (window.owningApplication) {
    text +=
        "owner " +
        platform::text::repairUtf8(window.owningApplication->bundleIdentifier) +
        " (process " + std::to_string(window.owningApplication->processID) +
        ")";
  } else {
    text += "no owner";
  }
  text += ", title ";
  text += window.title ? quoted(*window.title) : std::string("(none)");
  text += ", " + describeRect(window.frame) + " points";
  return text;
}

}  // namespace

void Inspection::windowsListed(
    const std::vector<platform::WindowRecord>& snapshot,
    const std::vector<platform::WindowRecord>& candidates) {
  snapshot_ = snapshot;
  candidates_ = candidates;
}

void Inspection::titlesMatched(
    std::string_view compactFragment,
    const std::vector<platform::WindowRecord>& titleMatches) {
  compactFragment_ = std::string(compactFragment);
  titleMatches_ = titleMatches;
}

void Inspection::switchedTo(const platform::WindowRecord& window) {
  switchedTo_ = window.windowID;
}

void Inspection::windowCaptured(const platform::WindowRecord& window,
                                const platform::Image& screenshot) {
  examined_.push_back(ExaminedWindow{
      window, screenshot, holds(titleMatches_, window.windowID), {}, {}});
}

void Inspection::titleStripRead(const platform::WindowRecord& window,
                                const platform::Rect& region,
                                const std::vector<std::string>& lines,
                                bool showsGroup) {
  if (!examined_.empty() &&
      examined_.back().window.windowID == window.windowID) {
    examined_.back().titleStrip =
        ExaminedWindow::TitleStrip{region, lines, showsGroup};
  }
}

void Inspection::windowAccepted(const platform::WindowRecord& window,
                                const platform::Rect& chatArea,
                                const reader::ReaderDocument& document) {
  if (!examined_.empty() &&
      examined_.back().window.windowID == window.windowID) {
    examined_.back().acceptance =
        ExaminedWindow::Acceptance{chatArea, document};
  }
}

const ExaminedWindow* Inspection::pictureWindow() const {
  const auto accepted = std::find_if(
      examined_.begin(), examined_.end(),
      [](const ExaminedWindow& examined) { return examined.acceptance; });
  if (accepted != examined_.end()) {
    return &*accepted;
  }
  return examined_.empty() ? nullptr : &examined_.front();
}

void Inspection::print(std::ostream& out,
                       const reader::RunResult& result) const {
  if (snapshot_) {
    out << "Windows on screen: " << snapshot_->size() << ", candidate windows "
        << "(the messenger's, at least 480 x 350 points): "
        << candidates_.size() << "\n";
    for (const platform::WindowRecord& window : *snapshot_) {
      out << "  "
          << (holds(candidates_, window.windowID) ? "candidate  "
                                                  : "not taken  ")
          << describeWindow(window) << "\n";
    }
  } else {
    out << "The window list was not read.\n";
  }

  if (compactFragment_) {
    out << "Fragment without white space: " << quoted(*compactFragment_)
        << "\n";
    out << "Title matches: " << titleMatches_.size() << "\n";
    for (const platform::WindowRecord& window : titleMatches_) {
      out << "  " << describeWindow(window) << "\n";
    }
    if (titleMatches_.empty() && !candidates_.empty()) {
      out << "  none: every candidate window is examined by its title strip\n";
    }
  }
  if (switchedTo_) {
    out << "Switched: activated the messenger and raised window "
        << *switchedTo_ << "\n";
  }

  for (const ExaminedWindow& examined : examined_) {
    out << "Examined window " << examined.window.windowID << ": screenshot "
        << examined.screenshot.width() << " x " << examined.screenshot.height()
        << " pixels\n";
    if (examined.titleMatch) {
      out << "  title match: accepted without reading its title strip\n";
    }
    if (examined.titleStrip) {
      out << "  title strip " << describeRect(examined.titleStrip->region)
          << " reads:";
      if (examined.titleStrip->lines.empty()) {
        out << " nothing";
      }
      for (const std::string& line : examined.titleStrip->lines) {
        out << " " << quoted(line);
      }
      out << "\n  "
          << (examined.titleStrip->showsGroup ? "shows the group"
                                              : "does not show the group")
          << "\n";
    }
    if (examined.acceptance) {
      const auto& lines = examined.acceptance->document.lines;
      out << "  accepted; chat area "
          << describeRect(examined.acceptance->chatArea) << ", " << lines.size()
          << " lines recognized (boxes in pixels of the chat area):\n";
      for (const reader::LineRecord& line : lines) {
        out << "    " << describeRect({line.x, line.y, line.w, line.h})
            << "  confidence " << confidence(line.confidence) << "  "
            << quoted(line.text) << "\n";
      }
    }
  }

  if (result.exitStatus == 0) {
    out << "pane-reader prints (exit status 0):\n" << result.standardOutput;
  } else {
    out << "pane-reader fails (exit status " << result.exitStatus
        << ") with the message:\n"
        << result.standardError;
  }
}

}  // namespace inspect
