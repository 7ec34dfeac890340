#include "tools/render/text_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace render::detail {
namespace {

struct FontDeleter {
  void operator()(PangoFontDescription* font) const {
    pango_font_description_free(font);
  }
};
struct IterDeleter {
  void operator()(PangoLayoutIter* iter) const { pango_layout_iter_free(iter); }
};

bool isTrailingSpace(char c) { return c == ' ' || c == '\n' || c == '\t'; }

// Whether the character at `at` of `text` is white space: drawn as nothing,
// and part of the line's text all the same.
bool isSpaceAt(const char* text, int at) {
  return g_unichar_isspace(g_utf8_get_char(text + at));
}

// The byte ranges of `line` whose glyphs draw no ink, white space aside:
// characters that the chosen face maps to an empty glyph (WenQuanYi Micro
// Hei's "℃", AR PL SungtiL GB's "|"), which a picture does not show.
std::vector<std::pair<int, int>> inklessClusters(PangoLayoutLine* line,
                                                 const char* text) {
  std::vector<std::pair<int, int>> ranges;
  for (GSList* node = line->runs; node != nullptr; node = node->next) {
    auto* run = static_cast<PangoGlyphItem*>(node->data);
    PangoGlyphItemIter cluster;
    for (bool more = pango_glyph_item_iter_init_start(&cluster, run, text);
         more; more = pango_glyph_item_iter_next_cluster(&cluster)) {
      // A right-to-left cluster's glyphs run from start_glyph down.
      const int step = cluster.start_glyph < cluster.end_glyph ? 1 : -1;
      bool inked = false;
      for (int glyph = cluster.start_glyph; glyph != cluster.end_glyph;
           glyph += step) {
        PangoRectangle ink;
        pango_font_get_glyph_extents(run->item->analysis.font,
                                     run->glyphs->glyphs[glyph].glyph, &ink,
                                     nullptr);
        inked = inked || (ink.width > 0 && ink.height > 0);
      }
      if (!inked && !isSpaceAt(text, cluster.start_index)) {
        ranges.emplace_back(cluster.start_index, cluster.end_index);
      }
    }
  }
  return ranges;
}

// The text of `line` as drawn: its characters less those without ink.
std::string drawnText(PangoLayoutLine* line, const char* text) {
  const int start = line->start_index;
  const int end = start + line->length;
  std::vector<std::pair<int, int>> inkless = inklessClusters(line, text);
  std::sort(inkless.begin(), inkless.end());
  std::string out;
  int at = start;
  for (const auto& [from, to] : inkless) {
    if (from < at) continue;
    out.append(text + at, std::size_t(from - at));
    at = to;
  }
  if (at < end) out.append(text + at, std::size_t(end - at));
  return out;
}

}  // namespace

LayoutPtr makeLayout(cairo_t* cr, const std::string& text, double pixelSize,
                     int wrapWidth, const std::string& family) {
  LayoutPtr layout(pango_cairo_create_layout(cr));
  std::unique_ptr<PangoFontDescription, FontDeleter> font(
      pango_font_description_new());
  pango_font_description_set_family(font.get(), family.c_str());
  pango_font_description_set_absolute_size(font.get(), pixelSize * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), font.get());
  if (wrapWidth > 0) {
    pango_layout_set_width(layout.get(), wrapWidth * PANGO_SCALE);
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_text(layout.get(), text.data(),
                        static_cast<int>(text.size()));
  return layout;
}

Size pixelSize(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  return {logical.width, logical.height};
}

std::vector<TextLine> showLayout(cairo_t* cr, PangoLayout* layout, double x,
                                 double y, Colour colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);

  const char* text = pango_layout_get_text(layout);
  std::vector<TextLine> lines;
  std::unique_ptr<PangoLayoutIter, IterDeleter> iter(
      pango_layout_get_iter(layout));
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter.get());
    std::string lineText = drawnText(line, text);
    while (!lineText.empty() && isTrailingSpace(lineText.back())) {
      lineText.pop_back();
    }
    if (lineText.empty()) {
      continue;
    }
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter.get(), &ink, &logical);
    pango_extents_to_pixels(&ink, nullptr);
    pango_extents_to_pixels(&logical, nullptr);
    // Across, the box runs over the glyphs drawn (the logical extents would
    // take in a wrapped line's trailing space); down, it is the line's
    // full height, so that lines with and without descenders match.
    lines.push_back({std::move(lineText),
                     {x + ink.x, y + logical.y, double(ink.width),
                      double(logical.height)}});
  } while (pango_layout_iter_next_line(iter.get()));
  return lines;
}

void fillRoundedRect(cairo_t* cr, double x, double y, double width,
                     double height, double radius, Colour colour) {
  constexpr double kQuarter = std::numbers::pi / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + width - radius, y + radius, radius, -kQuarter, 0);
  cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, kQuarter);
  cairo_arc(cr, x + radius, y + height - radius, radius, kQuarter,
            2 * kQuarter);
  cairo_arc(cr, x + radius, y + radius, radius, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
  cairo_fill(cr);
}

}  // namespace render::detail

namespace render {

bool fontFamilyInstalled(const std::string& family) {
  PangoFontMap* fonts = pango_cairo_font_map_get_default();  // not owned
  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(fonts, &families, &count);
  bool found = false;
  for (int i = 0; i < count && !found; ++i) {
    found = family == pango_font_family_get_name(families[i]);
  }
  g_free(families);
  return found;
}

}  // namespace render
