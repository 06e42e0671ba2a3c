#pragma once

#include <stdexcept>
#include <string>

namespace tablorn {

// A failure that carries one message text for the user. Only the export
// boundary of the run sequence catches it and reports the text unchanged.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tablorn
