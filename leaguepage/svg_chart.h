// Charts drawn as inline SVG as the page is written, for the charts every visit shows; a
// player's charts are drawn by the page's script when his page is opened.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

/// One line of a line chart: (x, y) points in x order.
struct Series {
  std::string label;   // UTF-8, shown in the legend and on hover
  std::string colour;  // any CSS colour
  std::vector<std::pair<double, double>> points;
};

/// A line chart with axes and a legend. `yRange` fixes the value axis, so that charts side by
/// side share one scale; without it the axis fits the values.
std::string lineChart(const std::string& title, const std::string& xLabel, const std::vector<Series>& series,
                      std::optional<std::pair<double, double>> yRange = std::nullopt);

/// Text made safe for HTML and SVG content and attribute values.
std::string escapeHtml(const std::string& text);
