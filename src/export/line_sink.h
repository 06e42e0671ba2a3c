// Where the writers put their output: lines, in order.
#pragma once

#include <initializer_list>
#include <string_view>

namespace tablorn {

// Where the writers put their output: lines in order, each possibly holding
// CR LF inside. One call per line.
class LineSink {
 public:
  virtual ~LineSink() = default;
  // One line made of several pieces, without joining them first.
  virtual void Add(std::initializer_list<std::string_view> pieces) = 0;
  void Add(std::string_view line) { Add({line}); }
};

}  // namespace tablorn
