// Number pictures of Format: 0 # . , % E+ E- and literals, up to four
// sections (positive; negative; zero; Null).
#include <cmath>

#include "engine/format_function.h"
#include "engine/value_text.h"
#include "format/decimal_digits.h"

namespace tablorn::engine::detail {
namespace {

struct Element {
  enum Kind { kDigit, kPoint, kLiteral, kExponent } kind;
  char placeholder = 0;   // '0' or '#'
  bool fraction = false;  // digit after the point
  std::string text;       // literal, or the exponent marker "E+" ...
  int exponentDigits = 0;
};

struct Layout {
  std::vector<Element> elements;
  int intDigits = 0, intZeros = 0, fracDigits = 0, fracZeros = 0;
  bool grouping = false, scientific = false;
  int scale = 0;  // powers of 1000 divided out by trailing commas
  int percents = 0;
};

void AddLiteral(Layout& l, std::string_view text) {
  if (!l.elements.empty() && l.elements.back().kind == Element::kLiteral) {
    l.elements.back().text += text;
  } else {
    l.elements.push_back(Element{Element::kLiteral, 0, false, std::string(text), 0});
  }
}

// Commas between integer placeholders group thousands; commas right after
// the last integer placeholder divide by 1000 each.
void ReadComma(Layout& l, std::string_view s, size_t i, bool fraction) {
  if (fraction || l.intDigits == 0) return;
  size_t j = i;
  while (j < s.size() && s[j] == ',') ++j;
  if (j < s.size() && (s[j] == '0' || s[j] == '#')) {
    l.grouping = true;
  } else if (i > 0 && (s[i - 1] == '0' || s[i - 1] == '#')) {
    l.scale = static_cast<int>(j - i);
  }
}

Layout ReadLayout(std::string_view s) {
  Layout l;
  bool fraction = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '0' || c == '#') {
      l.elements.push_back(Element{Element::kDigit, c, fraction, {}, 0});
      (fraction ? l.fracDigits : l.intDigits) += 1;
      if (c == '0') (fraction ? l.fracZeros : l.intZeros) += 1;
    } else if (c == '.' && !fraction && !l.scientific) {
      fraction = true;
      l.elements.push_back(Element{Element::kPoint, 0, false, {}, 0});
    } else if (c == ',') {
      if (i == 0 || s[i - 1] != ',') ReadComma(l, s, i, fraction);
    } else if (c == '%') {
      ++l.percents;
      AddLiteral(l, "%");
    } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-') && !l.scientific) {
      Element e{Element::kExponent, 0, false, std::string(s.substr(i, 2)), 0};
      i += 2;
      while (i < s.size() && (s[i] == '0' || s[i] == '#')) {
        e.exponentDigits += s[i] == '0' ? 1 : 0;
        ++i;
      }
      --i;
      l.scientific = true;
      l.elements.push_back(e);
    } else if (c == '"') {
      const size_t end = s.find('"', i + 1);
      AddLiteral(l, s.substr(i + 1, (end == std::string_view::npos ? s.size() : end) - i - 1));
      i = end == std::string_view::npos ? s.size() : end;
    } else if (c == '\\') {
      if (i + 1 < s.size()) AddLiteral(l, s.substr(++i, 1));
    } else if (c != '*' && c != '_') {
      AddLiteral(l, s.substr(i, 1));
    }
  }
  return l;
}

// The decimal digits of |value| rounded half away from zero to `decimals`
// places, from its 15 significant digits as Access reads a double.
void FixedDigits(double magnitude, int decimals, std::string& whole, std::string& fraction) {
  whole = "0";
  fraction.clear();
  if (magnitude > 0) {
    const TDecimal15 d = RoundTo15Digits(magnitude);
    const std::string digits = std::to_string(d.digits);
    const int point = d.exponent + 1;
    if (point > 0) {
      whole = point >= 15 ? digits + std::string(static_cast<size_t>(point - 15), '0')
                          : digits.substr(0, static_cast<size_t>(point));
      fraction = point >= 15 ? "" : digits.substr(static_cast<size_t>(point));
    } else {
      fraction = std::string(static_cast<size_t>(-point), '0') + digits;
    }
  }
  const bool up = static_cast<int>(fraction.size()) > decimals && fraction[static_cast<size_t>(decimals)] >= '5';
  fraction.resize(static_cast<size_t>(decimals), '0');
  if (!up) return;
  std::string all = whole + fraction;
  size_t k = all.size();
  while (k > 0 && all[k - 1] == '9') all[--k] = '0';
  if (k == 0) {
    all.insert(all.begin(), '1');
  } else {
    ++all[k - 1];
  }
  whole = all.substr(0, all.size() - fraction.size());
  fraction = all.substr(all.size() - fraction.size());
}

std::string Grouped(const std::string& digits, char decimalSeparator) {
  std::string out;
  const char separator = ThousandsSeparator(decimalSeparator);
  for (size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) out += separator;
    out += digits[k];
  }
  return out;
}

std::string Render(const Layout& l, double magnitude, char decimalSeparator) {
  int exponent = 0;
  if (l.scientific && magnitude > 0) {
    exponent = static_cast<int>(std::floor(std::log10(magnitude))) - std::max(l.intDigits, 1) + 1;
    magnitude /= std::pow(10.0, exponent);
  }
  std::string whole, fraction;
  FixedDigits(magnitude, l.fracDigits, whole, fraction);
  if (l.scientific && static_cast<int>(whole.size()) > std::max(l.intDigits, 1)) {
    ++exponent;
    FixedDigits(magnitude / 10.0, l.fracDigits, whole, fraction);
  }
  if (whole == "0" && l.intZeros == 0) whole.clear();
  if (static_cast<int>(whole.size()) < l.intZeros) whole.insert(0, static_cast<size_t>(l.intZeros) - whole.size(), '0');
  while (static_cast<int>(fraction.size()) > l.fracZeros && !fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
  if (l.grouping) whole = Grouped(whole, decimalSeparator);
  std::string out;
  int intSeen = 0;
  size_t fracUsed = 0;
  for (const Element& e : l.elements) {
    if (e.kind == Element::kLiteral) {
      out += e.text;
    } else if (e.kind == Element::kPoint) {
      out += decimalSeparator;
    } else if (e.kind == Element::kExponent) {
      out += e.text[0];
      if (exponent < 0 || e.text[1] == '+') out += exponent < 0 ? '-' : '+';
      std::string digits = std::to_string(std::abs(exponent));
      if (static_cast<int>(digits.size()) < e.exponentDigits)
        digits.insert(0, static_cast<size_t>(e.exponentDigits) - digits.size(), '0');
      out += digits;
    } else if (e.fraction) {
      if (fracUsed < fraction.size()) out += fraction[fracUsed++];
    } else if (++intSeen == 1) {
      out += whole;  // all integer digits at the first integer placeholder
    }
  }
  return out;
}

}  // namespace

std::vector<std::string_view> PictureSections(std::string_view picture) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] == '"') quoted = !quoted;
    if (!quoted && picture[i] == '\\') ++i;
    if (!quoted && i < picture.size() && picture[i] == ';') {
      sections.push_back(picture.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(picture.substr(start));
  return sections;
}

std::string FormatNumberPicture(double value, std::string_view picture, char decimalSeparator) {
  const std::vector<std::string_view> sections = PictureSections(picture);
  std::string_view section = sections[0];
  bool sign = value < 0;
  if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
    section = sections[1];
    sign = false;
  } else if (value == 0 && sections.size() > 2 && !sections[2].empty()) {
    section = sections[2];
  }
  const Layout layout = ReadLayout(section);
  double magnitude = std::fabs(value) * std::pow(100.0, layout.percents) / std::pow(1000.0, layout.scale);
  std::string text = Render(layout, magnitude, decimalSeparator);
  if (sign && text.find_first_of("123456789") != std::string::npos) text.insert(0, "-");
  return text;
}

}  // namespace tablorn::engine::detail
