/*
 * Builds a line chart as one string of SVG markup. lineChart first finds the range of the data,
 * then makes one Scale per axis and places grid lines, ticks and data points through them, so that
 * they agree. The helper open starts the svg element and lineChart ends it. Titles and labels pass
 * through escapeHtml before they enter the markup.
 */
#include "leaguepage/svg_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>

#include "base/text.h"

namespace {

constexpr double kWidth = 360, kHeight = 200;
constexpr double kLeft = 40, kRight = 10, kTop = 26, kBottom = 34;

// Coordinates with one decimal; pages carry tens of thousands of them, so no printf here.
std::string number(double v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// A round step for about five axis ticks over `span`.
double tickStep(double span) {
  if (span <= 0) return 1;
  double raw = span / 5;
  // A span of 60 gives raw 12 and magnitude 10; 10 is too small, so the step is 20. A span of 37
  // gives 7.4 and 1, hence 10.
  double magnitude = std::pow(10, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (raw <= m * magnitude) return m * magnitude;
  }
  return 10 * magnitude;
}

std::string open(const std::string& title, const char* kind) {
  return formatText("<svg class=\"chart %s\" viewBox=\"0 0 %.0f %.0f\" width=\"%.0f\" height=\"%.0f\" role=\"img\" "
                    "aria-label=\"%s\" xmlns=\"http://www.w3.org/2000/svg\"><title>%s</title>",
                    kind, kWidth, kHeight, kWidth, kHeight, escapeHtml(title).c_str(), escapeHtml(title).c_str()) +
         formatText("<text x=\"%.0f\" y=\"16\" class=\"chart-title\">%s</text>", kLeft, escapeHtml(title).c_str());
}

/// Maps values onto the plot area.
struct Scale {
  double from, to, pixelsFrom, pixelsTo;
  double operator()(double v) const {
    // A single value has no span to divide by and lands in the middle. pixelsFrom may be the
    // larger end, as on the value axis, where low values sit at the bottom and SVG's y grows
    // downwards.
    return to == from ? (pixelsFrom + pixelsTo) / 2 : pixelsFrom + (v - from) / (to - from) * (pixelsTo - pixelsFrom);
  }
};

std::string yAxis(const Scale& y, double low, double high) {
  std::string out;
  const double step = tickStep(high - low);
  // The first tick is the lowest multiple of the step inside the range: 7 to 44 with step 10 gives
  // 10, 20, 30, 40. The small allowance keeps a last tick that repeated adding has pushed just
  // past high.
  for (double t = std::ceil(low / step) * step; t <= high + 1e-9; t += step) {
    out += formatText("<line class=\"grid\" x1=\"%.0f\" x2=\"%.0f\" y1=\"%s\" y2=\"%s\"/>", kLeft, kWidth - kRight,
                      number(y(t)).c_str(), number(y(t)).c_str());
    out += formatText("<text class=\"tick\" x=\"%.0f\" y=\"%s\" text-anchor=\"end\">%g</text>", kLeft - 4,
                      number(y(t) + 4).c_str(), t);
  }
  return out;
}

}  // namespace

std::string escapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Each input character is looked at once, so the '&' of an inserted entity is not escaped
    // again.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string lineChart(const std::string& title, const std::string& xLabel, const std::vector<Series>& series,
                      std::optional<std::pair<double, double>> yRange) {
  double xLow = INFINITY, xHigh = -INFINITY, yLow = INFINITY, yHigh = -INFINITY;
  auto take = [&](double x, double y) {
    xLow = std::min(xLow, x);
    xHigh = std::max(xHigh, x);
    yLow = std::min(yLow, y);
    yHigh = std::max(yHigh, y);
  };
  for (const Series& s : series) {
    for (auto [x, y] : s.points) take(x, y);
  }
  // Limits still crossed mean that no series had a point; the infinities must go before the
  // padding and the tick loops use them.
  if (xLow > xHigh) {
    xLow = 0;
    xHigh = 1;
    yLow = 0;
    yHigh = 1;
  }
  if (yRange) {
    std::tie(yLow, yHigh) = *yRange;
  } else {
    // At least 1 of padding keeps a flat line off the edges: values that are all 5 give an axis
    // from 4 to 6.
    const double yPad = std::max((yHigh - yLow) * 0.1, 1.0);
    yLow = std::floor(yLow - yPad);
    yHigh = std::ceil(yHigh + yPad);
  }
  const Scale x{xLow, xHigh, kLeft + 6, kWidth - kRight - 6};
  const Scale y{yLow, yHigh, kHeight - kBottom, kTop};

  std::string svg = open(title, "lines") + yAxis(y, yLow, yHigh);
  // Smaller steps are raised to 1, so ticks fall on whole numbers: a span of 2 would otherwise
  // give 0.5.
  const double xStep = std::max(1.0, tickStep(xHigh - xLow));
  for (double t = std::ceil(xLow / xStep) * xStep; t <= xHigh + 1e-9; t += xStep) {
    svg += formatText("<text class=\"tick\" x=\"%s\" y=\"%.0f\" text-anchor=\"middle\">%g</text>", number(x(t)).c_str(),
                      kHeight - kBottom + 14, t);
  }
  svg += formatText("<text class=\"axis\" x=\"%.0f\" y=\"%.0f\" text-anchor=\"end\">%s</text>", kWidth - kRight,
                    kHeight - 4, escapeHtml(xLabel).c_str());
  double legendX = kLeft;
  for (const Series& s : series) {
    std::string path;
    for (auto [px, py] : s.points) path += number(x(px)) + "," + number(y(py)) + " ";
    const std::string label = escapeHtml(s.label);
    svg += formatText("<g class=\"series\"><title>%s</title><polyline fill=\"none\" stroke=\"%s\" points=\"%s\"/>",
                      label.c_str(), s.colour.c_str(), path.c_str());
    svg += "</g>";
    if (series.size() > 1) {
      svg += formatText("<text class=\"legend\" x=\"%s\" y=\"%.0f\" fill=\"%s\">%s</text>", number(legendX).c_str(),
                        kHeight - 4, s.colour.c_str(), label.c_str());
      // The label's width is estimated from its bytes before escaping, at 3.5 each: a six-byte
      // label moves the next one by 12 + 21 = 33.
      legendX += 12 + 7 * static_cast<double>(s.label.size()) / 2;
    }
  }
  return svg + "</svg>";
}
