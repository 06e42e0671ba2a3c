#pragma once

#include <string>
#include <string_view>

namespace tablorn {

// The output of a run: lines that are only ever appended, written once at
// the end with CR LF after every line. Kept as that text directly.
class TOutputBuffer {
 public:
  void Add(std::string_view line) {
    FText.append(line);
    FText.append("\r\n");
  }
  // Every line followed by CR LF; the empty text when there is no line.
  const std::string& Text() const { return FText; }

 private:
  std::string FText;
};

}  // namespace tablorn
