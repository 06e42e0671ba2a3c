/*
 * Holds one settings object for the whole process, built with defaults on first use, which callers
 * read by reference, overwrite or swap.
 */
#include "format/format_settings.h"

#include <utility>

namespace tablorn {
namespace {

TFormatSettings& Current() {
  static TFormatSettings settings;
  return settings;
}

}  // namespace

const TFormatSettings& FormatSettings() { return Current(); }

void SetFormatSettings(const TFormatSettings& settings) { Current() = settings; }

void SwapFormatSettings(TFormatSettings& other) { std::swap(Current(), other); }

}  // namespace tablorn
